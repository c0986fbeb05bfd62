// Placeholder definitions, replaced as each piece is written.
#include "platform/ems.hpp"

namespace ems {
void setAvailable(bool /*on*/) {}
bool present() { return {};}
int freePages() { return {};}
std::uint8_t* pageFrame() { return {};}
int allocate(int /*pages*/) { return {};}
bool map(int /*handle*/, int /*logicalPage*/, int /*physicalPage*/) { return {};}
bool release(int /*handle*/) { return {};}
std::uint8_t lastError() { return {};}
}
