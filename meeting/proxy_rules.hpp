#pragma once
// The legal limit on proxies, under the rule set chosen in the settings.
//   Program:  more than three mandates only while the votes stay below 5 %
//             of the syndicate's (exactly 5 % is over); the draw keeps its
//             own test, the absent co-owner's votes plus those carried
//             staying below 5 % rounded down.
//   Current:  more than three mandates only while the holder's own votes
//             plus his mandants' do not exceed 10 % (exactly 10 % is within);
//             one test for the verification and the draw.
#include <cstdint>

#include "meeting/attendance_list.hpp"
#include "data/settings.hpp"

namespace meeting {

inline constexpr int MAX_PROXIES_FREE = 3;
inline constexpr int PROXY_VOTE_SHARE_PERCENT = 5;
inline constexpr int PROXY_VOTE_SHARE_PERCENT_CURRENT = 10;
inline constexpr int MAX_PROXY_COUNT = 255;   // what a row can hold

// The share the law reminder quotes.
int proxyVoteSharePercent(data::RuleSet rules);

// Whether a holder of `mandates` mandates who disposes of `votes` (for a
// co-owner holder his own included) stays within the limit.
bool mandatesWithinLimit(data::RuleSet rules, int mandates, std::int64_t votes, std::int64_t syndicateVotes);

// The votes a present holder disposes of before a new proxy: what he carries,
// or his own votes while he carries nothing.
std::int64_t holderVotes(const AttendanceRow& row, std::int32_t ownVotes);

// Whether a row may receive the blank proxy of an absent co-owner of
// `absentVotes` votes.  A row already at 255 proxies never may.
bool isDrawCandidate(data::RuleSet rules, const AttendanceRow& row, std::int32_t ownVotes,
                     std::int32_t absentVotes, std::int32_t syndicateVotes);

// 100 × votes / syndicate votes, rounded to the nearest (halves upwards);
// 0 when the syndicate has no votes.
std::int64_t sharePercent(std::int64_t votes, std::int64_t syndicateVotes);

}  // namespace meeting
