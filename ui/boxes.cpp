// Placeholder definitions, replaced as each piece is written.
#include "ui/boxes.hpp"

namespace ui {
int askYesNo(int /*width*/, int /*height*/, std::string_view /*title*/, std::initializer_list<BoxLine> /*lines*/) { return {};}
void showNotYetAvailable() {}
}
