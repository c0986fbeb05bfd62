// The machine stand-ins: random draws, the virtual clock, expanded memory,
// the keyboard buffer and the mouse driver's counter.
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/backend.hpp"
#include "platform/clock.hpp"
#include "platform/ems.hpp"
#include "platform/input.hpp"

namespace {

// --- random ---------------------------------------------------------------------

std::vector<int> draws(std::uint32_t seed, int n, int count) {
    sysrandom::seed(seed);
    std::vector<int> v;
    for (int i = 0; i < count; ++i) v.push_back(sysrandom::between1And(n));
    return v;
}

TEST(Random, DrawsStayWithin1ToNAndReachBothEnds) {
    for (int n : {1, 2, 3, 7, 100, 700, 1500}) {
        sysrandom::seed(static_cast<std::uint32_t>(n));
        bool sawOne = false, sawN = false;
        // 20 * n + 100 draws, 30100 for n = 1500, make it very unlikely to miss either end; with
        // the fixed seed the outcome is the same on every run.
        for (int i = 0; i < 20 * n + 100; ++i) {
            const int v = sysrandom::between1And(n);
            ASSERT_GE(v, 1) << "n " << n;
            ASSERT_LE(v, n) << "n " << n;
            sawOne = sawOne || v == 1;
            sawN = sawN || v == n;
        }
        EXPECT_TRUE(sawOne && sawN) << "n " << n;
    }
    sysrandom::seed(1);
    for (int i = 0; i < 1000; ++i) {
        // The largest int as n: a mapping that overflows would show as 0 or a negative value.
        // There is no upper check, since no int could exceed it.
        const int v = sysrandom::between1And(0x7FFFFFFF);
        ASSERT_GE(v, 1);
    }
}

TEST(Random, TheSameSeedGivesTheSameDrawsOnEveryMachine) {
    // Pinned values: the generator and the mapping are ours, not the library's.
    EXPECT_EQ(draws(12345, 6, 12), draws(12345, 6, 12));
    EXPECT_NE(draws(12345, 6, 12), draws(12346, 6, 12));
    const std::vector<int> pinned = draws(5489, 10, 8);
    EXPECT_EQ(pinned, (std::vector<int>{3, 3, 5, 6, 5, 2, 10, 6}));
}

TEST(Random, DrawsAreEvenlySpread) {
    // 3 does not divide 2^32: a plain modulo would favour 1 very slightly;
    // a mapping with a real bias or an off-by-one shows here.
    for (int n : {3, 7}) {
        sysrandom::seed(99);
        // Indexed by the value itself: slot 0 stays unused and 7, the largest n, needs slot 7.
        std::array<int, 8> count{};
        const int total = 70000;
        for (int i = 0; i < total; ++i) ++count[static_cast<std::size_t>(sysrandom::between1And(n))];
        for (int v = 1; v <= n; ++v) {
            // Allows 5 percent either way: for n = 7, 10000 expected and 500 off at most; for n =
            // 3, 23333 and 1166.
            EXPECT_NEAR(count[static_cast<std::size_t>(v)], total / n, total / n / 20) << "n " << n << " value " << v;
        }
    }
}

TEST(Random, SeedingFromTheFixedClockIsReproducible) {
    const bool was = sysclock::isVirtual();
    sysclock::setVirtual(true);
    sysclock::setVirtualTime(2000, 1, 3, 9, 0);
    sysrandom::seedFromTimeOfDay();
    const int first = sysrandom::between1And(1000000);
    // The clock has not moved, so the same time gives the same seed and the draw repeats.
    sysrandom::seedFromTimeOfDay();
    EXPECT_EQ(sysrandom::between1And(1000000), first);
    sysclock::delayMs(10);
    sysrandom::seedFromTimeOfDay();
    EXPECT_NE(sysrandom::between1And(1000000), first) << "another time of day, another sequence";
    sysclock::setVirtualTime(2000, 1, 3, 9, 0);
    sysclock::setVirtual(was);
}

// --- clock ----------------------------------------------------------------------

struct ClockScope {
    // Member initialisers run before the constructor body, so this holds the mode from before
    // setVirtual(true). The destructor restores it also when a failed ASSERT leaves the test
    // early.
    bool was = sysclock::isVirtual();
    ClockScope() { sysclock::setVirtual(true); }
    ~ClockScope() {
        sysclock::setVirtualTime(2000, 1, 3, 9, 0);
        sysclock::setVirtual(was);
    }
};

TEST(VirtualClock, DatesGiveTheirDayOfTheWeekAndDelaysRollOver) {
    ClockScope scope;
    // Start date and time, the delay, then the expected date, time and day of the week, with
    // Sunday as 0. The start has no seconds field and counts as second 0, so 61000 ms after 23:59
    // gives 00:00:01 the next day.
    struct C { int y, mo, d, h, mi; int delayMs; int ey, emo, ed, eh, emi, es, dow; };
    // 90 * 60000 ms is an hour and a half, from 10:30 to 12:00 on the same day. 86400000 ms is a
    // full day, which leads from 28 February to the 29th in 2024 but to 1 March in 2023.
    const C cases[] = {
        {2000, 1, 3, 9, 0, 0, 2000, 1, 3, 9, 0, 0, 1},
        {2000, 2, 28, 23, 59, 60000, 2000, 2, 29, 0, 0, 0, 2},   // a century leap year
        {2100 - 1, 12, 31, 23, 59, 60000, 2100, 1, 1, 0, 0, 0, 5},
        {2023, 12, 31, 23, 59, 61000, 2024, 1, 1, 0, 0, 1, 1},
        {2024, 2, 28, 12, 0, 86400000, 2024, 2, 29, 12, 0, 0, 4},
        {2023, 2, 28, 12, 0, 86400000, 2023, 3, 1, 12, 0, 0, 3},
        {1980, 1, 1, 0, 0, 0, 1980, 1, 1, 0, 0, 0, 2},
        {2024, 6, 30, 10, 30, 90 * 60000, 2024, 6, 30, 12, 0, 0, 0},
    };
    for (const C& c : cases) {
        sysclock::setVirtualTime(c.y, c.mo, c.d, c.h, c.mi);
        sysclock::delayMs(c.delayMs);
        const sysclock::DateTime t = sysclock::now();
        const std::string what = std::to_string(c.y) + "-" + std::to_string(c.mo) + "-" + std::to_string(c.d);
        EXPECT_EQ(t.year, c.ey) << what;
        EXPECT_EQ(t.month, c.emo) << what;
        EXPECT_EQ(t.day, c.ed) << what;
        EXPECT_EQ(t.hour, c.eh) << what;
        EXPECT_EQ(t.minute, c.emi) << what;
        EXPECT_EQ(t.second, c.es) << what;
        EXPECT_EQ(t.dayOfWeek, c.dow) << what;
    }
}

TEST(VirtualClock, ShortDelaysAddUpToHundredths) {
    ClockScope scope;
    sysclock::setVirtualTime(2000, 1, 3, 9, 0);
    for (int i = 0; i < 25; ++i) sysclock::delayMs(100);
    sysclock::delayMs(-5);  // never goes back
    const sysclock::DateTime t = sysclock::now();
    // 25 * 100 ms is 2500 ms, or 2 s and 50 hundredths; the negative delay takes nothing off.
    EXPECT_EQ(t.second, 2);
    EXPECT_EQ(t.hundredths, 50);
}

// --- expanded memory -------------------------------------------------------------------

TEST(ExpandedMemory, MappedPagesKeepTheirContentWhenMappedAwayAndBack) {
    ASSERT_TRUE(ems::present());
    const int freeBefore = ems::freePages();
    ASSERT_GE(freeBefore, 5);
    const int a = ems::allocate(4);
    ASSERT_GE(a, 0);
    EXPECT_EQ(ems::freePages(), freeBefore - 4);
    std::uint8_t* frame = ems::pageFrame();
    ASSERT_NE(frame, nullptr);
    for (int p = 0; p < 4; ++p) {
        // Arguments are handle, page of the handle, page of the frame. Page p is filled with 0x10
        // + p, so a later read tells which page is showing.
        ASSERT_TRUE(ems::map(a, p, p));
        std::memset(frame + p * ems::PAGE_SIZE, 0x10 + p, ems::PAGE_SIZE);
    }
    const int b = ems::allocate(1);
    ASSERT_GE(b, 0);
    ASSERT_TRUE(ems::map(b, 0, 2));
    EXPECT_EQ(frame[2 * ems::PAGE_SIZE], 0) << "a new page starts empty";
    frame[2 * ems::PAGE_SIZE] = 0x99;
    ASSERT_TRUE(ems::map(a, 2, 2));
    EXPECT_EQ(frame[2 * ems::PAGE_SIZE + 100], 0x12) << "the first handle's page is back";
    EXPECT_EQ(frame[3 * ems::PAGE_SIZE], 0x13) << "other physical pages are untouched";
    // Page 0 of b was written through frame page 2 and is read through frame page 0: content
    // belongs to the handle's page, not to its place in the frame.
    ASSERT_TRUE(ems::map(b, 0, 0));
    EXPECT_EQ(frame[0], 0x99) << "the second handle's page kept what was written";
    EXPECT_TRUE(ems::release(b));
    EXPECT_TRUE(ems::release(a));
    EXPECT_EQ(ems::freePages(), freeBefore);
}

TEST(ExpandedMemory, FailingCallsReportTheManagersStatus) {
    const int freeBefore = ems::freePages();
    // One page held, so that "more than free" asks for no more than is installed.
    const int held = ems::allocate(1);
    ASSERT_GE(held, 0);
    struct C { const char* what; int pages; std::uint8_t status; };
    const C allocations[] = {
        {"no pages", 0, 0x89},
        {"more than installed", ems::TOTAL_PAGES + 1, 0x87},
        {"more than free", ems::freePages() + 1, 0x88},
    };
    for (const C& c : allocations) {
        EXPECT_EQ(ems::allocate(c.pages), -1) << c.what;
        EXPECT_EQ(ems::lastError(), c.status) << c.what;
    }
    ASSERT_TRUE(ems::release(held));
    const int h = ems::allocate(2);
    ASSERT_GE(h, 0);
    // Three refusals told apart by status: an unknown handle, page 2 of a handle that has just 0
    // and 1, and frame page 4 where 0 to 3 exist.
    EXPECT_FALSE(ems::map(h + 100, 0, 0));
    EXPECT_EQ(ems::lastError(), 0x83);
    EXPECT_FALSE(ems::map(h, 2, 0));
    EXPECT_EQ(ems::lastError(), 0x8A);
    EXPECT_FALSE(ems::map(h, 0, 4));
    EXPECT_EQ(ems::lastError(), 0x8B);
    EXPECT_TRUE(ems::release(h));
    EXPECT_FALSE(ems::release(h)) << "a handle is released once";
    EXPECT_EQ(ems::lastError(), 0x83);
    EXPECT_EQ(ems::freePages(), freeBefore);
}

TEST(ExpandedMemory, TurnedOffTheManagerIsAbsent) {
    ems::setAvailable(false);
    EXPECT_FALSE(ems::present());
    EXPECT_EQ(ems::freePages(), 0);
    EXPECT_EQ(ems::pageFrame(), nullptr);
    EXPECT_EQ(ems::allocate(1), -1);
    // The switch outlasts this test, so it must be on again for the tests that need expanded
    // memory.
    ems::setAvailable(true);
    EXPECT_TRUE(ems::present());
}

// --- keyboard buffer and mouse driver ---------------------------------------------------

TEST(KeyboardBuffer, HoldsSixteenKeysInOrderAndLosesTheSeventeenth) {
    backend::Backend* was = backend::current();
    // No backend for the length of the test, so the keys in the buffer are those pushed here; the
    // one found is put back at the end.
    backend::install(nullptr);
    input::clearKeys();
    for (int i = 0; i < input::KEY_BUFFER_SIZE; ++i)
        EXPECT_TRUE(input::pushKey({static_cast<std::uint8_t>('a' + i), static_cast<std::uint8_t>(i)}));
    EXPECT_FALSE(input::pushKey({'!', 0})) << "a full buffer refuses";
    const std::uint64_t takenBefore = input::keysTaken();
    for (int i = 0; i < 3; ++i) EXPECT_EQ(input::readKey().ch, 'a' + i);
    EXPECT_TRUE(input::pushKey({'#', 0})) << "room again after reading";
    for (int i = 3; i < input::KEY_BUFFER_SIZE; ++i) EXPECT_EQ(input::readKey().ch, 'a' + i);
    EXPECT_EQ(input::readKey().ch, '#');
    EXPECT_FALSE(input::keyPressed());
    // keysTaken() is a running total, so the difference counts: 16 keys plus #. The refused ! is
    // not among them.
    EXPECT_EQ(input::keysTaken() - takenBefore, std::uint64_t(input::KEY_BUFFER_SIZE + 1));
    backend::install(was);
}

TEST(MouseDriver, TheShowHideCounterStartsHiddenAndNeverCountsAboveVisible) {
    backend::Backend* was = backend::current();
    backend::install(nullptr);
    input::mouseReset();
    EXPECT_FALSE(input::mouseVisible()) << "hidden after the reset";
    const input::MouseReading m = input::mousePoll();
    EXPECT_EQ(m.x, 320);
    EXPECT_EQ(m.y, 240);
    struct Step { char op; bool visible; };
    // Hides add up and surplus shows do not. Counting from -1, with 0 as visible: show 0, hide -1,
    // hide -2, show -1 and still hidden, show 0; two more shows stay at 0, so the single hide
    // after them is enough to hide the pointer.
    const Step steps[] = {{'s', true},  {'h', false}, {'h', false}, {'s', false}, {'s', true},
                          {'s', true},  {'s', true},  {'h', false}, {'s', true}};
    int i = 0;
    for (const Step& s : steps) {
        if (s.op == 's') input::mouseShow();
        else input::mouseHide();
        EXPECT_EQ(input::mouseVisible(), s.visible) << "step " << i++;
    }
    // Coordinates off the screen land on its nearest edge: 700 becomes 639, -3 becomes 0.
    input::mouseSetPosition(700, -3);
    const input::MouseReading clamped = input::mousePoll();
    EXPECT_EQ(clamped.x, 639);
    EXPECT_EQ(clamped.y, 0);
    input::mouseReset();
    backend::install(was);
}

}  // namespace
