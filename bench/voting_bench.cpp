// A vote on a full file of 1500 lots and 700 co-owners: the tally, a page of
// the show-of-hands grid, and the result text and vote detail of 700 voters.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "bench/bench_support.hpp"
#include "data/store.hpp"
#include "meeting/assent.hpp"
#include "meeting/attendance_list.hpp"
#include "meeting/vote_state.hpp"
#include "platform/graphics.hpp"
#include "ui/screen.hpp"
#include "voting/result_text.hpp"
#include "voting/tally.hpp"
#include "voting/vote.hpp"
#include "voting/vote_entry.hpp"
#include "voting/vote_round.hpp"

namespace {

// Starts from cleared records, attendance and settings, so a benchmark does not inherit what an
// earlier one left. Callers make their own changes after it, since it would undo them.
void fullCoownership() {
    auto& s = data::store;
    data::clearStoreRecords();
    s.coownershipName = "RESIDENCE LES TILLEULS";
    s.keyNames[2] = "ASCENSEUR";
    s.coownerCount = data::MAX_COOWNERS;
    for (int i = 1; i <= data::MAX_COOWNERS; ++i) {
        char name[40];
        std::snprintf(name, sizeof name, "COPROPRIETAIRE %04d", i);
        s.coowners[i].name = name;
    }
    s.lotCount = data::MAX_LOTS;
    for (int i = 1; i <= data::MAX_LOTS; ++i) {
        data::Lot& lot = s.lots[i];
        lot.number = std::to_string(i);
        // Ten letters in turn: lot 1 is in B, lot 9 in J, lot 10 in A. The closing 0 makes the two
        // bytes a C string.
        const char building[] = {static_cast<char>('A' + i % 10), 0};
        lot.building = building;
        lot.quoteParts[1] = 10 + i % 50;
        // Lots 3, 6, 9 and so on have no part in key 2; the others have 5 to 24, so lot 20 has 5
        // and lot 19 has 24.
        lot.quoteParts[2] = i % 3 == 0 ? 0 : 5 + i % 20;
        // With 700 co-owners, lot 699 goes to number 700 and lot 700 back to number 1, so the
        // owner is never 0. Over 1500 lots, owners 2 to 101 get three lots and the rest two.
        lot.owner = static_cast<std::int16_t>(1 + i % data::MAX_COOWNERS);
    }
    data::sortCoownersByName();
    data::rebuildBuildingTable();
    data::applyMeetingReduction();
    meeting::clearAttendance();
    // The test for 3 comes first, so number 21 is absent, not represented. Out of 700 that gives
    // 233 absent, 67 represented and 400 present.
    for (int p = 1; p <= data::MAX_COOWNERS; ++p)
        meeting::attendanceList[p].attendanceState = p % 3 == 0   ? meeting::AttendanceState::Absent
                                                     : p % 7 == 0 ? meeting::AttendanceState::Represented
                                                                  : meeting::AttendanceState::Present;
    meeting::setAllAssentFlags();
    // Leaves out buildings 4, 8 and so on. buildingCount must be up to date here, so the table is
    // rebuilt first.
    for (int b = 1; b <= s.buildingCount; ++b) s.buildings[b].selected = b % 4 != 0 ? 1 : 0;
    // Back to the defaults before the fields are set: amendedResolution stays on after the last
    // postal tally run and would otherwise carry over.
    voting::voteSettings = voting::VoteSettings{};
    voting::voteSettings.selectedKey = 2;
    voting::voteSettings.agendaPoint = 7;
    voting::voteSettings.expenseAmount = 125000;
    voting::voteSettings.majorityRule = voting::MajorityRule::AbsoluteMajority;
}

// Every co-owner present or represented votes.
void everybodyVotes() {
    fullCoownership();
    for (int p = 1; p <= data::MAX_COOWNERS; ++p)
        if (meeting::attendanceList[p].attendanceState == meeting::AttendanceState::Absent)
            meeting::attendanceList[p].attendanceState = meeting::AttendanceState::Present;
    for (int b = 1; b <= data::store.buildingCount; ++b) data::store.buildings[b].selected = 1;
    voting::voteSettings.selectedKey = data::QPC_KEY;
    // Has to follow the attendance, building and key changes, because it fills the voter list that
    // the next loop walks.
    voting::tallyVote();
    const voting::VoteChoice cycle[] = {voting::VoteChoice::For, voting::VoteChoice::Against, voting::VoteChoice::Blank,
                                        voting::VoteChoice::Abstention, voting::VoteChoice::For};
    // Voter 1 is against, 2 blank, 3 abstains, 4 and 5 are for, then the pattern repeats: two in
    // five are for.
    for (int k = 1; k <= voting::voteTally.voterCount; ++k) voting::voteTally.voters[k].choice = cycle[k % 5];
    meeting::deliberationVoteState = meeting::DeliberationVoteState::VoteDone;
}

// Under today's law every fifth co-owner there voted by post.
void withPostalVotes() {
    // Run after fullCoownership, which clears the attendance. Number 5 becomes a postal voter,
    // number 15 stays absent and number 35 changes from represented to postal.
    for (int p = 5; p <= data::MAX_COOWNERS; p += 5)
        if (meeting::attendanceList[p].attendanceState != meeting::AttendanceState::Absent)
            meeting::attendanceList[p].attendanceState = meeting::AttendanceState::ByPost;
}

void BM_VoteTally(benchmark::State& state) {
    fullCoownership();
    for (auto _ : state) {
        voting::VoteTally t = voting::computeVoteTally(data::store, meeting::attendanceList, voting::voteSettings);
        benchmark::DoNotOptimize(t.voterVotes);
    }
}
BENCHMARK(BM_VoteTally)->Unit(benchmark::kMicrosecond);

// The postal voters counted, or on an amended resolution counted absent.
void BM_VoteTallyWithPostalVotes(benchmark::State& state) {
    fullCoownership();
    withPostalVotes();
    // Set after fullCoownership, which resets the settings.
    voting::voteSettings.amendedResolution = state.range(0) != 0;
    for (auto _ : state) {
        voting::VoteTally t = voting::computeVoteTally(data::store, meeting::attendanceList, voting::voteSettings);
        benchmark::DoNotOptimize(t.voterVotes);
    }
}
BENCHMARK(BM_VoteTallyWithPostalVotes)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// A letter jump on the grid: names, cells, votes and the total of the new page.
void BM_ShowOfHandsPageRedraw(benchmark::State& state) {
    everybodyVotes();
    gfx::initGraph();
    ui::applyPalette();
    voting::showOfHands = voting::ShowOfHandsState{};
    voting::showOfHands.currentQuestion = voting::VoteChoice::For;
    // Drawn once in full before the timing, so the loop measures the page redraw only.
    voting::drawShowOfHandsScreen();
    int i = 0;
    for (auto _ : state) {
        // Gives 1, 11, 21 up to 681, then 1 again after 69 pages, so the top stays within 700
        // voters and changes on each pass.
        voting::showOfHands.listTop = static_cast<std::int16_t>(1 + (i++ % 69) * 10);
        voting::drawShowOfHandsPage();
        benchmark::DoNotOptimize(gfx::framebuffer());
    }
}
BENCHMARK(BM_ShowOfHandsPageRedraw)->Unit(benchmark::kMicrosecond);

void BM_VoteResultAndDetailText(benchmark::State& state) {
    everybodyVotes();
    const voting::VoteContext vote{data::store, meeting::attendanceList, voting::voteSettings, voting::voteTally,
                                   data::RuleSet::ProgramRules};
    for (auto _ : state) {
        auto paragraphs = voting::voteResultText(vote);
        std::string detail = voting::formatVoteDetail(vote);
        benchmark::DoNotOptimize(paragraphs.data());
        benchmark::DoNotOptimize(detail.data());
    }
}
BENCHMARK(BM_VoteResultAndDetailText)->Unit(benchmark::kMicrosecond);

void BM_VoteResultAndDetailTextWithPostalVotes(benchmark::State& state) {
    fullCoownership();
    withPostalVotes();
    // fullCoownership left some buildings out. Unlike in everybodyVotes, the absent stay absent.
    for (int b = 1; b <= data::store.buildingCount; ++b) data::store.buildings[b].selected = 1;
    voting::voteSettings.selectedKey = data::QPC_KEY;
    voting::tallyVote();
    const voting::VoteChoice cycle[] = {voting::VoteChoice::For, voting::VoteChoice::Against,
                                        voting::VoteChoice::Abstention};
    // Voter 1 is against, 2 abstains and 3 is for; nobody votes blank here.
    for (int k = 1; k <= voting::voteTally.voterCount; ++k) voting::voteTally.voters[k].choice = cycle[k % 3];
    const voting::VoteContext vote{data::store, meeting::attendanceList, voting::voteSettings, voting::voteTally,
                                   data::RuleSet::CurrentLaw};
    for (auto _ : state) {
        auto paragraphs = voting::voteResultText(vote);
        std::string detail = voting::formatVoteDetail(vote);
        benchmark::DoNotOptimize(paragraphs.data());
        benchmark::DoNotOptimize(detail.data());
    }
}
BENCHMARK(BM_VoteResultAndDetailTextWithPostalVotes)->Unit(benchmark::kMicrosecond);

// The same written to disk through a temporary file, synced, with its backup.
void BM_VoteDetailFileWrite(benchmark::State& state) {
    everybodyVotes();
    const auto dir = benchsupport::freshDir("vote");
    const std::string path = (dir / "BENCH_07.SCR").string(), backup = (dir / "BENCH_07.BBK").string();
    for (auto _ : state) {
        // From the second pass on, the file of the pass before is already there. A failed write
        // reports an error for the benchmark instead of a time.
        if (voting::writeVoteDetailFile(path, backup) != voting::DetailWrite::Written) state.SkipWithError("write failed");
    }
}
BENCHMARK(BM_VoteDetailFileWrite)->Unit(benchmark::kMicrosecond);

}  // namespace
