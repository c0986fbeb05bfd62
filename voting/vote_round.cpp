/*
 * Drives one vote from its settings to its result, then supplies that result to the deliberation's
 * text and to the detail file. runVoteRound loops between the settings and the majority screens,
 * takes one or two ballots, and clears assents according to the deciding one. Settings, tally and
 * vote state are shared globals, so the text and file functions work on what the last round left
 * there and give nothing while the state is NoVote.
 */
#include "voting/vote_round.hpp"

#include <algorithm>
#include <array>

#include "data/settings.hpp"
#include "meeting/assent.hpp"
#include "meeting/vote_state.hpp"
#include "platform/dos_files.hpp"
#include "platform/number_text.hpp"
#include "ui/file_boxes.hpp"
#include "voting/majority.hpp"
#include "voting/majority_screen.hpp"
#include "voting/result_screen.hpp"
#include "voting/result_text.hpp"
#include "voting/tally.hpp"
#include "voting/vote.hpp"
#include "voting/vote_entry.hpp"
#include "voting/vote_settings_screen.hpp"

namespace voting {

namespace {

using meeting::DeliberationVoteState;

// The assent of every co-owner before the vote of this deliberation, so that
// a vote replaced takes back what it cleared.
std::array<std::uint8_t, data::MAX_COOWNERS + 1> assentBeforeVote{};
// True once assentBeforeVote holds a real copy; restoring without one would write the array's
// initial zeros over the flags.
bool assentKept = false;

VoteContext currentVote() {
    return {data::store, meeting::attendanceList, voteSettings, voteTally, data::ruleSet};
}

void clearAssentOfOpponents() {
    const Ballot deciding = decidingBallot(voteTally);
    for (int k = 1; k <= voteTally.voterCount; ++k) {
        const Voter& v = voteTally.voters[static_cast<std::size_t>(k)];
        // The co-owner number indexes assentFlag, so one outside 1..MAX_COOWNERS is passed over.
        if (choiceIn(voteTally, v, deciding) == VoteChoice::Against && v.coowner >= 1 && v.coowner <= data::MAX_COOWNERS)
            meeting::assentFlag[static_cast<std::size_t>(v.coowner)] = 0;
    }
}

// The entry, and the second vote it may call for at once.
void takeVotes(VoteType type) {
    runVoteEntry(type, Ballot::First);
    const SecondVote second = secondVoteAfter(voteSettings.majorityRule, figuresOf(voteTally, Ballot::First),
                                              ballotFigures(totalsOf(voteTally, Ballot::First)), data::ruleSet);
    if (second == SecondVote::None) return;
    // The first choices are copied before secondVote is set: from then on choiceIn reads the first
    // ballot from firstChoice, while choice takes the second ballot.
    for (int k = 1; k <= voteTally.voterCount; ++k) {
        Voter& v = voteTally.voters[static_cast<std::size_t>(k)];
        v.firstChoice = v.choice;
    }
    voteTally.secondVote = second;
    announceSecondVote(second);
    runVoteEntry(type, Ballot::Second);
}

}  // namespace

void runVoteRound() {
    auto& state = meeting::deliberationVoteState;
    if (state == DeliberationVoteState::VoteImported) return;
    if (state == DeliberationVoteState::VoteDone) {
        if (assentKept) meeting::assentFlag = assentBeforeVote;
    } else {
        // Copied only when no vote stands, so a vote replaced several times in a row still goes
        // back to the flags from before the first one.
        assentBeforeVote = meeting::assentFlag;
        assentKept = true;
    }
    // Outside the loop, so that coming back from the majority screen finds the settings as they
    // were entered.
    prepareVoteSettings();
    for (;;) {
        // Leaving through the settings therefore ends with no vote recorded, even when an earlier
        // one was being replaced.
        state = DeliberationVoteState::NoVote;
        if (runVoteSettings() == SettingsExit::BackToEditor) return;
        tallyVote();
        if (runMajoritySelection() == MajorityExit::BackToSettings) continue;
        takeVotes(askVoteType());
        clearAssentOfOpponents();
        clearAssentOfDefaulted();
        showVoteResult(decidingBallot(voteTally));
        return;
    }
}

bool voteRecorded() { return meeting::deliberationVoteState != DeliberationVoteState::NoVote; }

std::vector<std::string> voteResultParagraphs() {
    if (!voteRecorded()) return {};
    return voteResultText(currentVote());
}

DetailWrite writeVoteDetailFile(std::string_view path, std::string_view backupPath) {
    if (!voteRecorded()) return DetailWrite::NoVote;
    const std::string bytes = formatVoteDetail(currentVote());
    dosfs::SafeWriter writer;
    bool written = writer.begin(path);
    if (written) {
        writer.file().write(bytes);
        written = writer.commit(backupPath);
    }
    if (!written) {
        const int code = dosfs::ioResult();
        // A failed write may leave no DOS code, and the box needs one to show.
        ui::showDosError(code != 0 ? code : dosfs::DISK_WRITE_ERROR);
        return DetailWrite::Failed;
    }
    // In place, but the old file could not become the backup: say so.
    ui::checkIoResult();
    return DetailWrite::Written;
}

std::string deliberationFileName(std::string_view fileName, int agendaPoint) {
    constexpr std::size_t NAME_PART = DELIBERATION_NAME_LENGTH - 2;   // and two digits of the point
    const std::size_t end = fileName.find_last_not_of(' ');
    const std::size_t kept = end == std::string_view::npos ? 0 : std::min(end + 1, NAME_PART);
    std::string name(fileName.substr(0, kept));
    // "AB" with point 7 gives AB____07; with point 123 it gives AB____12.
    name.resize(NAME_PART, '_');
    std::string point = numtext::decimal(agendaPoint < 0 ? 0 : agendaPoint);
    if (point.size() < 2) point.insert(0, 1, '0');
    return name + point.substr(0, 2);
}

}  // namespace voting
