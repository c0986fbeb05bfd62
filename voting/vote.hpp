#pragma once
// One vote of a deliberation: its settings (key, buildings, expense, agenda
// point, majority), its tally (who votes with how many votes, who is absent,
// the article 22 reduction of this vote) and the voters' choices.
//
// Figures are kept in 64 bits: a co-owner's votes on a charge key are a sum
// over up to 1500 lots of 32-bit quote-parts, and every product of them
// (thresholds, shares of an expense) must not wrap.
#include <array>
#include <cstdint>
#include <string_view>

#include "data/settings.hpp"
#include "data/store.hpp"
#include "meeting/attendance_list.hpp"

namespace voting {

using meeting::AttendanceRows;

enum class MajorityRule : std::uint8_t {
    None = 0,
    SimpleMajority = 1,
    AbsoluteMajority = 2,
    ReducedDoubleMajority = 3,
    DoubleMajority = 4,
    Unanimity = 5,
};
inline constexpr int MAJORITY_COUNT = 5;

enum class VoteChoice : std::uint8_t { None = 0, For = 1, Against = 2, Blank = 3, Abstention = 4 };
inline constexpr int CHOICE_SLOTS = 5;   // indexed by VoteChoice, None included

// The text of a choice: "Pour", "Contre", "Blanc", "Abstention"; empty for none.
std::string_view choiceText(VoteChoice choice);

// The unit of the expense of a vote: francs under the program's own rules,
// euros under today's law.
std::string_view currencyText(data::RuleSet rules);

// The second vote that today's law orders at once after some refused votes.
enum class SecondVote : std::uint8_t {
    None = 0,
    Article25_1 = 1,   // an article 25 vote refused with a third of the votes: again at article 24
    Article26_1 = 2,   // an article 26 vote refused with half the voters and a third of the votes: at article 25
};

// The first vote, or the second vote that followed it.
enum class Ballot : std::uint8_t { First = 0, Second = 1 };

struct VoteSettings {
    int selectedKey = data::QPC_KEY;   // 1..6; exactly one key at a time
    bool standardVote = true;          // selectedKey is the co-ownership quote-part
    std::int32_t expenseAmount = 0;    // "Dépense à répartir", whole units of currencyText; 0: none
    std::int16_t agendaPoint = 0;      // 0: not given
    MajorityRule majorityRule = MajorityRule::None;
    // Today's law: the resolution was amended during the meeting, so a
    // postal vote for it is that of a défaillant (defaultedIn).  Kept for
    // the whole deliberation.
    bool amendedResolution = false;
    // Today's law: the majority of the resolution of the agenda point, which
    // the majority screen starts on; None when the point is no resolution.
    MajorityRule proposedMajority = MajorityRule::None;
};

struct Voter {
    std::int16_t coowner = 0;
    std::int16_t row = 0;              // his row of the attendance list
    std::int64_t votes = 0;            // in this vote; the reduced votes for the reduced co-owner
    meeting::AttendanceState attendance = meeting::AttendanceState::Present;   // Present, Represented or ByPost
    bool holdsProxies = false;         // his row holds proxies: he votes as proxy holder too
    VoteChoice choice = VoteChoice::None;        // the last ballot's
    VoteChoice firstChoice = VoteChoice::None;   // the first ballot's, once a second vote followed
};

struct VoteTally {
    std::int64_t keyTotalSelected = 0;      // T, after the reduction
    std::int64_t keyTotalUnreduced = 0;
    std::int32_t voterCount = 0;            // NP
    std::int64_t voterVotes = 0;            // VP
    std::int32_t representedVoterCount = 0; // NR
    std::int64_t representedVoterVotes = 0; // VR
    std::int32_t postalVoterCount = 0;      // NC: the voters who voted by post
    std::int64_t postalVoterVotes = 0;      // VC
    std::int32_t absentConcernedCount = 0;  // NA
    std::int64_t absentConcernedVotes = 0;  // VA
    std::int16_t reducedCoowner = 0;        // 0: nobody reduced in this vote
    std::int64_t votesBeforeReduction = 0;
    std::int64_t reducedVotes = 0;
    SecondVote secondVote = SecondVote::None;
    bool amendedResolution = false;         // the settings' when the tally was made
    std::array<Voter, data::MAX_COOWNERS + 1> voters{};   // 1..voterCount, in the order of the list
    // By row of the list: an absent co-owner the vote concerns (NA counts them).
    std::array<bool, data::MAX_COOWNERS + 1> absentConcernedRow{};

    std::int64_t availableVotes() const { return voterVotes + absentConcernedVotes; }   // VD
};

// The vote of the deliberation in progress.
extern VoteSettings voteSettings;
extern VoteTally voteTally;

// A voter's choice in a ballot.
VoteChoice choiceIn(const VoteTally& tally, const Voter& voter, Ballot ballot);
// The ballot whose choices decide: the second when there was one.
Ballot decidingBallot(const VoteTally& tally);

// On a resolution amended during the meeting, a postal voter whose form says
// Pour in a ballot is défaillant in it: he counts there as an absent
// co-owner, his votes with theirs, and his Pour for nobody.  His Contre and
// his Abstention count as entered.  The entry takes every form first; the
// amendment is applied to what it gave.
bool defaultedIn(const VoteTally& tally, const Voter& voter, Ballot ballot);
struct Defaulted {
    std::int32_t count = 0;
    std::int64_t votes = 0;
};
Defaulted defaultedOf(const VoteTally& tally, Ballot ballot);

// How many voters made each choice in a ballot, and their votes; a
// défaillant's choice counts for nobody.
struct ChoiceTotals {
    std::array<std::int32_t, CHOICE_SLOTS> choiceCount{};
    std::array<std::int64_t, CHOICE_SLOTS> choiceVotes{};
    std::int32_t countOf(VoteChoice c) const { return choiceCount[static_cast<std::size_t>(c)]; }
    std::int64_t votesOf(VoteChoice c) const { return choiceVotes[static_cast<std::size_t>(c)]; }
};
ChoiceTotals totalsOf(const VoteTally& tally, Ballot ballot);

}  // namespace voting
