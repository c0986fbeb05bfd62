/*
 * Decides whether a holder may have a further proxy under the rule set in force. Up to three
 * mandates need no vote test; beyond that, votes are weighed against the syndicate's in whole
 * numbers. Under the current law the draw reuses the general test, with the new proxy already
 * counted.
 */
#include "meeting/proxy_rules.hpp"

namespace meeting {

int proxyVoteSharePercent(data::RuleSet rules) {
    return rules == data::RuleSet::CurrentLaw ? PROXY_VOTE_SHARE_PERCENT_CURRENT : PROXY_VOTE_SHARE_PERCENT;
}

bool mandatesWithinLimit(data::RuleSet rules, int mandates, std::int64_t votes, std::int64_t syndicateVotes) {
    if (mandates <= MAX_PROXIES_FREE) return true;
    if (rules == data::RuleSet::CurrentLaw)
        return votes * PROXY_VOTE_SHARE_PERCENT_CURRENT <= syndicateVotes;   // "n'excède pas" 10 %
    // Multiplying avoids rounding: of 1000 votes, 49 gives 980 and passes, 50 gives 1000 and
    // fails.
    return votes * (100 / PROXY_VOTE_SHARE_PERCENT) < syndicateVotes;           // strictly below 5 %
}

std::int64_t holderVotes(const AttendanceRow& row, std::int32_t ownVotes) {
    return row.carriedVotes != 0 ? row.carriedVotes : ownVotes;
}

bool isDrawCandidate(data::RuleSet rules, const AttendanceRow& row, std::int32_t ownVotes,
                     std::int32_t absentVotes, std::int32_t syndicateVotes) {
    if (row.attendanceState != AttendanceState::Present) return false;
    if (row.proxyCount >= MAX_PROXY_COUNT) return false;
    if (rules == data::RuleSet::CurrentLaw)
        return mandatesWithinLimit(rules, row.proxyCount + 1, holderVotes(row, ownVotes) + absentVotes,
                                   syndicateVotes);
    if (row.proxyCount < MAX_PROXIES_FREE) return true;
    // Rounded down: 1010 votes give a limit of 50, so 49 passes and 50 does not.
    std::int64_t limit = std::int64_t{syndicateVotes} * PROXY_VOTE_SHARE_PERCENT / 100;
    return std::int64_t{absentVotes} + row.carriedVotes < limit;
}

std::int64_t sharePercent(std::int64_t votes, std::int64_t syndicateVotes) {
    if (syndicateVotes <= 0) return 0;
    // Adding half the divisor rounds halves up: 1 vote of 8 gives 208 / 16 = 13.
    std::int64_t twice = 200 * votes + syndicateVotes;
    std::int64_t q = twice / (2 * syndicateVotes);
    if (twice % (2 * syndicateVotes) != 0 && twice < 0) --q;   // floor for negative figures
    return q;
}

}  // namespace meeting
