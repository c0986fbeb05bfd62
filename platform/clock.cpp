// Date, time and delays, real or virtual; the random generator.
#include "platform/clock.hpp"

#include <chrono>
#include <ctime>
#include <random>
#include <thread>

#include "platform/backend.hpp"

namespace sysclock {

namespace {

constexpr std::int64_t MS_PER_DAY = 24LL * 60 * 60 * 1000;

// Days since 1970-01-01 of a proleptic Gregorian date.
constexpr std::int64_t daysFromCivil(int y, int m, int d) {
    // January and February count as months 10 and 11 of the year before, which puts the leap day
    // last.
    y -= m <= 2 ? 1 : 0;
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const std::int64_t yoe = y - era * 400;
    // With March as month 0, (153 * month + 2) / 5 is the number of days before it: April gives
    // 31, May 61.
    const std::int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // An era is 400 years of 146097 days; 719468 moves day 0 from 0000-03-01 to 1970-01-01.
    return era * 146097 + doe - 719468;
}

bool virtualOn = false;
// The virtual clock: milliseconds since 1970-01-01 00:00 (local time, no zone),
// starting on a Monday morning.
std::int64_t virtualMs = daysFromCivil(2000, 1, 3) * MS_PER_DAY + 9LL * 3600000;

// Undoes daysFromCivil with the same March-based years and 400-year eras.
void civilFromDays(std::int64_t z, int& y, int& m, int& d) {
    z += 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const std::int64_t doe = z - era * 146097;
    // Takes the leap days out before dividing by 365: the last day of an era, 146096, becomes
    // 145999 and gives year 399, not 400.
    const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const std::int64_t mp = (5 * doy + 2) / 153;
    d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    y = static_cast<int>(yoe + era * 400 + (m <= 2 ? 1 : 0));
}

DateTime virtualNow() {
    std::int64_t days = virtualMs / MS_PER_DAY;
    std::int64_t ms = virtualMs % MS_PER_DAY;
    DateTime t{};
    civilFromDays(days, t.year, t.month, t.day);
    t.hour = static_cast<int>(ms / 3600000);
    t.minute = static_cast<int>(ms / 60000 % 60);
    t.second = static_cast<int>(ms / 1000 % 60);
    t.hundredths = static_cast<int>(ms / 10 % 100);
    // 1970-01-01 was a Thursday; 0 is Sunday, as DOS counts.
    t.dayOfWeek = static_cast<int>((days % 7 + 7 + 4) % 7);
    return t;
}

DateTime realNow() {
    using namespace std::chrono;
    const auto now = system_clock::now();
    const std::time_t secs = system_clock::to_time_t(now);
    const auto ms = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm local{};
    localtime_r(&secs, &local);
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min,
            local.tm_sec, static_cast<int>(ms / 10), local.tm_wday};
}

}  // namespace

DateTime now() { return virtualOn ? virtualNow() : realNow(); }

void delayMs(int ms) {
    // A negative wait counts as none, so a delay cannot turn the virtual clock back.
    if (ms < 0) ms = 0;
    // Moved before the backend is called, so what runs during its delay sees the wait as over. In
    // virtual time without a backend, nothing sleeps.
    if (virtualOn) virtualMs += ms;
    if (backend::Backend* b = backend::current()) {
        b->delay(ms);
    } else if (!virtualOn) {
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
    }
}

long long epochSeconds() {
    if (!virtualOn) return static_cast<long long>(std::time(nullptr));
    const DateTime t = virtualNow();
    std::tm tm{};
    tm.tm_year = t.year - 1900;
    tm.tm_mon = t.month - 1;
    tm.tm_mday = t.day;
    tm.tm_hour = t.hour;
    tm.tm_min = t.minute;
    tm.tm_sec = t.second;
    // Leaves it to mktime to find out whether summer time applies on that date.
    tm.tm_isdst = -1;
    return static_cast<long long>(std::mktime(&tm));
}

long long steadyMs() {
    // The two clocks have different origins, so only differences taken on the same one mean
    // anything.
    if (virtualOn) return virtualMs;
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

void setVirtual(bool on) { virtualOn = on; }

void setVirtualTime(int year, int month, int day, int hour, int minute) {
    // Seconds and milliseconds restart at 0. This also moves steadyMs, so a wait being measured
    // across the call comes out wrong.
    virtualMs = daysFromCivil(year, month, day) * MS_PER_DAY + (hour * 60LL + minute) * 60000;
}

bool isVirtual() { return virtualOn; }

}  // namespace sysclock

namespace sysrandom {

namespace {
std::mt19937 engine;  // default seed until start-up seeds it
}

void seed(std::uint32_t s) { engine.seed(s); }

void seedFromTimeOfDay() {
    const sysclock::DateTime t = sysclock::now();
    // Hundredths of a second since midnight: 00:01:00.05 gives 6005. The same time on another day
    // gives the same sequence.
    seed(static_cast<std::uint32_t>(((t.hour * 60 + t.minute) * 60 + t.second) * 100 + t.hundredths));
}

int between1And(int n) {
    // Also keeps 0 out of the modulo below; no number is drawn from the engine.
    if (n <= 1) return 1;
    // Reject the top of the 32-bit range that would favour the low values.
    const std::uint64_t range = 1ULL << 32;
    const std::uint64_t span = static_cast<std::uint64_t>(n);
    // For n = 10 the limit is 4294967290: the six values from there up are drawn again, so each
    // remainder is equally likely.
    const std::uint64_t limit = range - range % span;
    for (;;) {
        const std::uint64_t x = engine();
        if (x < limit) return static_cast<int>(x % span) + 1;
    }
}

}  // namespace sysrandom
