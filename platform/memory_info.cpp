// Free conventional memory as the about box shows it.  There is no 640 KB
// limit here, so the figure is a fixed, plausible one; scripted runs get a
// round value their screenshots can rely on.
#include "platform/memory_info.hpp"

#include "platform/clock.hpp"

namespace meminfo {

namespace {
constexpr long SCRIPTED_FREE_KB = 512;
constexpr long WINDOW_FREE_KB = 560;
}  // namespace

long freeConventionalKb() { return sysclock::isVirtual() ? SCRIPTED_FREE_KB : WINDOW_FREE_KB; }

}  // namespace meminfo
