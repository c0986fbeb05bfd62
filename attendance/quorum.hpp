#pragma once
// The quorum: who is there, the votes they hold, and which majorities the
// assembly can still reach with them.
#include <array>
#include <cstdint>
#include <string>

#include "data/settings.hpp"

namespace attendance {

struct QuorumFigures {
    std::int32_t attendees = 0;        // N: present or represented, postal voters included
    std::int32_t coowners = 0;         // M: co-owners of the last analysis
    std::int32_t votes = 0;            // V: their votes
    std::int32_t syndicateVotes = 0;   // S: voteTotalAvailable
    std::int32_t postalVoters = 0;     // of N, those who voted by post
    std::int32_t withoutHolder = 0;    // of N, today's law: the represented without a holder recorded
};

enum class Majority : std::uint8_t { Simple, Absolute, ReducedDouble, Double, Unanimity };
inline constexpr std::array<Majority, 5> MAJORITIES = {Majority::Simple, Majority::Absolute,
                                                       Majority::ReducedDouble, Majority::Double,
                                                       Majority::Unanimity};

// Whether the assembly, as the attendance list makes it up, can reach the
// majority at all: the quorum screen's answer for each.  Under today's law
// the simple majority (article 24) is reachable with one co-owner there, the
// absolute and double majorities (articles 25 and 26) as soon as their
// second votes are (a third of the votes there), and the reduced double
// majority is not offered.
bool assemblyCanReach(Majority majority, const QuorumFigures& q, data::RuleSet rules);

// From the attendance list and the store (counts the list first).
QuorumFigures currentQuorum();

// The four lines of the statement, CP437, as the quorum screen writes them.
std::array<std::string, 4> quorumStatement(const QuorumFigures& q);
// The line under it naming the postal voters among N; empty when there is none.
std::string postalVotersLine(const QuorumFigures& q);
// The line under the majorities naming the represented co-owners whose
// proxy's holder is not recorded; empty when there is none.
std::string withoutHolderLine(const QuorumFigures& q);
// The short line naming the rule set in force.
std::string_view ruleSetLine();

// The "Quorum" screen; returns when "Suite" is pressed.
void showQuorum();

}  // namespace attendance
