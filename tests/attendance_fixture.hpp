/*
 * Fills the global store and the attendance list in place, so a test opens its co-owners first and
 * sets the states of their rows after: opening clears the attendance and puts the rule set back to
 * ProgramRules.
 */
#pragma once
// A small opened co-ownership in the store, built directly: co-owners in
// alphabetical order (row p is co-owner p) with their meeting votes.
#include <cstdint>
#include <initializer_list>
#include <string_view>

#include "meeting/attendance_list.hpp"
#include "data/store.hpp"
#include "data/settings.hpp"

namespace attendancetest {

struct Member {
    std::string_view name;
    std::int32_t votes;
};

inline void openCoownership(std::initializer_list<Member> members, std::int32_t syndicateVotes) {
    auto& s = data::store;
    s.coownerCount = 0;
    // Every slot is emptied, not just those about to be filled, so a longer list opened before
    // leaves no name or votes behind.
    for (int i = 1; i <= data::MAX_COOWNERS; ++i) {
        s.coowners[i].name.clear();
        s.coownerOrder[i] = static_cast<std::int16_t>(i);
        s.coownerVotes[i] = 0;
    }
    for (const Member& m : members) {
        ++s.coownerCount;
        s.coowners[s.coownerCount].name = m.name;
        s.coownerVotes[s.coownerCount] = m.votes;
    }
    s.voteTotalAvailable = syndicateVotes;
    s.residentCount = s.coownerCount;
    s.nonResidentCount = 0;
    s.meetingOpened = true;
    meeting::clearAttendance();
    data::ruleSet = data::RuleSet::ProgramRules;
}

// Writes the row without the toggles: a holder already recorded and the running counts stay as
// they were.
inline void setRow(int row, meeting::AttendanceState state, int proxies = 0, std::int32_t carried = 0) {
    auto& r = meeting::attendanceList[static_cast<std::size_t>(row)];
    r.attendanceState = state;
    r.proxyCount = static_cast<std::uint8_t>(proxies);
    r.carriedVotes = carried;
}

}  // namespace attendancetest
