#pragma once
// Who votes, with how many votes: the tally of a vote from its settings, the
// attendance list and the store.  Pure: the store, the list and the settings
// are read, nothing else is touched.
#include <cstdint>

#include "data/settings.hpp"
#include "data/store.hpp"
#include "voting/vote.hpp"

namespace voting {

// Whether the building selection leaves the lots without a building out:
// it does while only some buildings are chosen.  With every building chosen,
// or a file without building references, every lot takes part.
bool everyLotTakesPart(const data::CoownershipStore& store);

// The tally of a vote.  A co-owner's votes are the sum of the selected key
// over his lots that take part; he is concerned when one of those values is
// not 0.  The first present or represented co-owner (in list order) whose
// positive votes exceed half the vote's total (integer division) is reduced
// to the total of the others, and the total becomes twice that -- unless the
// reduction would leave him nothing.  Under the program's own rules absent
// co-owners are never reduced; under today's law the first co-owner
// concerned, whatever his attendance, is, and an absent one's reduced votes
// are the absent co-owners'.  A postal voter is a voter, on an amended
// resolution too: his form decides there whether he is défaillant
// (defaultedIn).
VoteTally computeVoteTally(const data::CoownershipStore& store, const AttendanceRows& rows,
                           const VoteSettings& settings, data::RuleSet rules = data::RuleSet::ProgramRules);

// What "Suite paramétrage" finds.
enum class SettingsCheck : std::uint8_t {
    Incomplete,        // no building chosen (in a file that has some) or no agenda point: refused silently
    NobodyConcerned,   // no voter, or a total for the vote that is not positive
    Complete,
};
SettingsCheck checkVoteSettings(const data::CoownershipStore& store, const VoteSettings& settings,
                                const VoteTally& tally);

// A voter's share of the expense: expense × votes / the unreduced total,
// truncated toward zero, the reduced co-owner paying on his votes before the
// reduction.  0 when the total is 0.
std::int64_t expenseShare(const VoteSettings& settings, const VoteTally& tally, const Voter& voter);

// The tally of the vote in memory (voteSettings, the attendance list, the
// store, the rule set in force) into voteTally; every absent co-owner loses
// his assent.  The défaillants of an amended resolution lose theirs once
// their forms are entered (clearAssentOfDefaulted).
void tallyVote();
// Every défaillant of the deciding ballot loses his assent: he is notified.
void clearAssentOfDefaulted();

}  // namespace voting
