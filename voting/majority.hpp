#pragma once
// The five majorities: which can be reached with the voters of a vote, what
// each requires, and whether a resolution is accepted, under the rule set in
// force.  Pure functions of the figures; the exact boundary of each test is
// stated beside it in majority.cpp.
//
//   ProgramRules  the simple majority counts the votes of every voter:
//                 blank and abstaining votes weigh against the resolution.
//   CurrentLaw    article 24 counts the votes cast only (for more than
//                 against); the reduced double majority is not offered; a
//                 refused article 25 or 26 vote may call for a second vote
//                 at once (articles 25-1 and 26-1), so the articles 25 and
//                 26 are within reach whenever their second vote is.
#include <cstdint>
#include <string_view>

#include "data/settings.hpp"
#include "voting/vote.hpp"

namespace voting {

// The figures of the tally every majority is judged on.
struct MajorityFigures {
    std::int64_t voters = 0;           // NP
    std::int64_t absent = 0;           // NA: absent co-owners concerned
    std::int64_t voterVotes = 0;       // VP
    std::int64_t availableVotes = 0;   // VD = VP + VA
    std::int64_t keyTotal = 0;         // T, after the reduction
};
// Those of a ballot: its défaillants among the absent co-owners.
MajorityFigures figuresOf(const VoteTally& tally, Ballot ballot = Ballot::First);

// How a ballot went.
struct BallotFigures {
    std::int64_t forCount = 0;       // nF
    std::int64_t forVotes = 0;       // F
    std::int64_t againstVotes = 0;   // the votes against
};
BallotFigures ballotFigures(const ChoiceTotals& totals);

// Whether the voters of this vote can reach the majority: the majority
// screen offers only those it can.
bool votersCanReach(MajorityRule rule, const MajorityFigures& f, data::RuleSet rules);

// What a majority asks for: a number of votes and, for the double
// majorities, a number of co-owners for (0 otherwise).
struct Requirement {
    std::int64_t votes = 0;
    std::int64_t coowners = 0;
};
Requirement majorityRequirement(MajorityRule rule, const MajorityFigures& f, const BallotFigures& b,
                                data::RuleSet rules);

// Every verdict needs at least one voter.
bool resolutionAccepted(MajorityRule rule, const MajorityFigures& f, const BallotFigures& b, data::RuleSet rules);

// The second vote a refused first vote calls for, if any.
SecondVote secondVoteAfter(MajorityRule rule, const MajorityFigures& f, const BallotFigures& b,
                           data::RuleSet rules);
// The majority a second vote decides at.
MajorityRule secondVoteMajority(SecondVote second);
// The majority of a ballot of the vote.
MajorityRule ballotMajority(const VoteSettings& settings, const VoteTally& tally, Ballot ballot);

// The label of the majority screen and the name in the result text; under
// today's law both name the article.
std::string_view majorityLabel(MajorityRule rule, data::RuleSet rules);
std::string_view majorityName(MajorityRule rule, data::RuleSet rules);
// The line of the result text before a second vote: the article that called
// for it and the one that decides it.
std::string_view secondVoteHeading(SecondVote second);

}  // namespace voting
