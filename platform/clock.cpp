// Placeholder definitions, replaced as each piece is written.
#include "platform/clock.hpp"

namespace sysclock {
DateTime now() { return {};}
void delayMs(int /*ms*/) {}
void setVirtual(bool /*on*/) {}
void setVirtualTime(int /*year*/, int /*month*/, int /*day*/, int /*hour*/, int /*minute*/) {}
bool isVirtual() { return {};}
}
namespace sysrandom {
void seed(std::uint32_t /*s*/) {}
void seedFromTimeOfDay() {}
int between1And(int /*n*/) { return {};}
}
