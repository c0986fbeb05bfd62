#pragma once
// Today's law: what a deliberation's vote takes from the mail of the
// meeting.  When its agenda point is a resolution of "<name>.RES", the vote
// settings take the resolution's key and buildings and the majority screen
// starts on its article's majority; the postal voters' choices come from
// the forms received ("<name>.VPC"), the second vote's from the form's
// second line.  Under the program's own rules nothing is read.
#include <array>

#include "data/store.hpp"
#include "meeting/postal_forms_file.hpp"
#include "meeting/resolutions_file.hpp"
#include "voting/vote.hpp"

namespace voting {

// The majority a resolution's article requires.
MajorityRule majorityOfArticle(meeting::Article article);

// The resolution's key into the settings and its buildings chosen in the
// building table (every building for "*").
void takeResolutionSettings(const meeting::Resolution& resolution, VoteSettings& settings,
                            data::CoownershipStore& store);

// The choices the forms give the voters of a tally, by voter (1..voterCount):
// a postal voter of the tally whose row has a form, on an agenda point that
// is a resolution, has his line's choice (a line left blank an abstention);
// every other voter None, entered by hand.  A ballot without a line on the
// form (a second vote the resolution's article does not call for) is None.
struct FormChoices {
    std::array<VoteChoice, data::MAX_COOWNERS + 1> first{};
    std::array<VoteChoice, data::MAX_COOWNERS + 1> second{};
    VoteChoice of(int voter, Ballot ballot) const {
        if (voter < 1 || voter > data::MAX_COOWNERS) return VoteChoice::None;
        return (ballot == Ballot::First ? first : second)[static_cast<std::size_t>(voter)];
    }
};
FormChoices formChoicesFor(const meeting::ResolutionsFile& resolutions, const meeting::PostalFormsFile& forms,
                           const VoteTally& tally, int agendaPoint);

// --- the vote in memory ---------------------------------------------------------------
// Read when the vote of a deliberation starts (from the editor), under
// today's law only: the boxes of a read name the lines refused.
void readMeetingMail();
// Nothing read: no resolution, no form, no choice.
void forgetMeetingMail();
// The resolution of the agenda point, or nullptr (none read, or not there).
const meeting::Resolution* resolutionOfPoint(int agendaPoint);
// The forms' choices for voteTally, once it is tallied; the vote entry
// takes them.
extern FormChoices formChoices;
void takeFormChoices();

}  // namespace voting
