// Placeholder definitions, replaced as each piece is written.
#include "platform/screenshot.hpp"

namespace screenshot {
bool writePng(const std::string& /*path*/) { return {};}
void render(unsigned char* /*out*/, int& /*width*/, int& /*height*/) {}
}
