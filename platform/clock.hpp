#pragma once
// Date, time, delays and the random generator.  In scripted runs the clock is
// fixed (unless the script sets it), delays take no real time and the random
// seed is fixed, so runs are reproducible.
#include <cstdint>

namespace sysclock {

struct DateTime { int year, month, day, hour, minute, second, hundredths, dayOfWeek; };
DateTime now();
void delayMs(int ms);
// now() as seconds since the epoch, the way file times are kept (a virtual
// time taken as local time).
long long epochSeconds();
// A steady count of milliseconds for measuring waits: the virtual clock's in
// scripted runs (where delays move it), else the host's monotonic clock.
long long steadyMs();

// Used by the headless backend.
void setVirtual(bool on);
void setVirtualTime(int year, int month, int day, int hour, int minute);
bool isVirtual();

}  // namespace sysclock

namespace sysrandom {
// A 32-bit Mersenne Twister (mt19937) with an unbiased mapping to 1..n.
void seed(std::uint32_t s);
void seedFromTimeOfDay();     // fixed seed in scripted runs
int between1And(int n);       // uniform in 1..n; n >= 1
}  // namespace sysrandom
