// The attendance list at its full size of 700 co-owners: redrawing a page,
// marking a co-owner with the running total, and saving then reloading ".LIS".
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "attendance/attendance_file.hpp"
#include "bench/bench_support.hpp"
#include "meeting/attendance_list.hpp"
#include "attendance/attendance_screen.hpp"
#include "data/settings.hpp"
#include "data/store.hpp"
#include "platform/graphics.hpp"
#include "ui/screen.hpp"

namespace {

// Fills names, order and votes directly, without the lots or the analysis, then sets a fixed mix
// of attendance states. Calling it again restores the same starting list, whatever an earlier
// benchmark toggled.
void fullCoownership() {
    auto& s = data::store;
    s.coownershipName = "RESIDENCE LES TILLEULS";
    s.coownerCount = data::MAX_COOWNERS;
    for (int i = 1; i <= data::MAX_COOWNERS; ++i) {
        char name[40];
        // Four padded digits make alphabetical order equal numeric order, which is why the order
        // table can simply be the identity.
        std::snprintf(name, sizeof name, "COPROPRIETAIRE %04d", i);
        s.coowners[i].name = name;
        s.coownerOrder[i] = static_cast<std::int16_t>(i);
        // Votes run from 10 to 99: co-owner 89 has 99, co-owner 90 has 10 again.
        s.coownerVotes[i] = 10 + i % 90;
    }
    // Zeroed first since the store outlives each benchmark; the sum comes to 37520.
    s.voteTotalAvailable = 0;
    for (int i = 1; i <= data::MAX_COOWNERS; ++i) s.voteTotalAvailable += s.coownerVotes[i];
    meeting::clearAttendance();
    for (int p = 1; p <= data::MAX_COOWNERS; p += 3) meeting::attendanceList[p].attendanceState =
        meeting::AttendanceState::Present;
    // Runs after the present marks and overrides them where both fall: row 16 is first marked
    // present, then ends as represented.
    for (int p = 2; p <= data::MAX_COOWNERS; p += 7) meeting::attendanceList[p].attendanceState =
        meeting::AttendanceState::Represented;
}

// Under today's law, every fifth co-owner voted by post.
void withPostalVotes() {
    // The base list must come first, as it clears every mark; the postal votes then replace some,
    // row 10 going from present to by post. The rule set is global and stays changed, so callers
    // put it back.
    fullCoownership();
    data::ruleSet = data::RuleSet::CurrentLaw;
    for (int p = 5; p <= data::MAX_COOWNERS; p += 5) meeting::attendanceList[p].attendanceState =
        meeting::AttendanceState::ByPost;
}

void screenReady() {
    gfx::initGraph();
    ui::applyPalette();
    fullCoownership();
    // Drops the scroll position left by another benchmark, such as 691, before the first draw.
    attendance::attendanceScreen = attendance::AttendanceScreenState{};
    attendance::drawAttendanceScreen();
}

void BM_AttendanceScreenDraw(benchmark::State& state) {
    screenReady();
    for (auto _ : state) {
        attendance::drawAttendanceScreen();
        benchmark::DoNotOptimize(gfx::framebuffer());
    }
}
BENCHMARK(BM_AttendanceScreenDraw)->Unit(benchmark::kMicrosecond);

// A letter jump: names, NP, votes, total and cells of the new page.
void BM_AttendancePageRedraw(benchmark::State& state) {
    screenReady();
    const char letters[] = {'C', 'A'};
    int i = 0;
    for (auto _ : state) {
        // The letters alternate so that two calls in a row never ask for the same one. Every name
        // begins with C, so one jump has matches and the other has none.
        attendance::jumpToLetter(letters[i++ & 1]);
        benchmark::DoNotOptimize(gfx::framebuffer());
    }
}
BENCHMARK(BM_AttendancePageRedraw)->Unit(benchmark::kMicrosecond);

// A P cell: the state, then NP, votes over the whole list, total and cells.
void BM_AttendanceMarkAndTotal(benchmark::State& state) {
    screenReady();
    attendance::attendanceScreen.listTop = 691;   // the last page
    attendance::drawAttendanceScreen();
    for (auto _ : state) {
        // Each pass starts from the state the previous one left, so the time is an average over
        // the cell's successive states.
        attendance::togglePresent(4);
        benchmark::DoNotOptimize(meeting::presentOrRepresentedVotes);
    }
}
BENCHMARK(BM_AttendanceMarkAndTotal)->Unit(benchmark::kMicrosecond);

// The same P cell under today's law: present, by post, absent, in turn.
void BM_AttendanceMarkAndTotalWithPostalVotes(benchmark::State& state) {
    screenReady();
    // Rebuilds the list that screenReady drew, hence the second draw below, before timing starts.
    withPostalVotes();
    attendance::attendanceScreen.listTop = 691;
    attendance::drawAttendanceScreen();
    for (auto _ : state) {
        attendance::togglePresent(4);
        benchmark::DoNotOptimize(meeting::presentOrRepresentedVotes);
    }
    // Without this, benchmarks run later in the same process would be timed under today's law.
    data::ruleSet = data::RuleSet::ProgramRules;
}
BENCHMARK(BM_AttendanceMarkAndTotalWithPostalVotes)->Unit(benchmark::kMicrosecond);

// The folder is emptied on each call, so the first save finds no earlier list there and later ones
// replace the file just read. Both results are checked, so a failure is reported instead of a
// timing.
void saveAndReload(benchmark::State& state) {
    const auto dir = benchsupport::freshDir("attendance");
    const std::string path = (dir / "BENCH.LIS").string(), backup = (dir / "BENCH.BLS").string();
    for (auto _ : state) {
        bool saved = attendance::writeAttendanceList(path, backup);
        auto outcome = attendance::readAttendanceList(path);
        if (!saved || outcome != attendance::ListReadOutcome::Loaded) state.SkipWithError("save or reload failed");
    }
}

void BM_AttendanceFileSaveAndReload(benchmark::State& state) {
    fullCoownership();
    saveAndReload(state);
}
BENCHMARK(BM_AttendanceFileSaveAndReload)->Unit(benchmark::kMicrosecond);

void BM_AttendanceFileSaveAndReloadWithPostalVotes(benchmark::State& state) {
    withPostalVotes();
    saveAndReload(state);
    data::ruleSet = data::RuleSet::ProgramRules;
}
BENCHMARK(BM_AttendanceFileSaveAndReloadWithPostalVotes)->Unit(benchmark::kMicrosecond);

}  // namespace
