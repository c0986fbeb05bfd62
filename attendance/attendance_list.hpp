#pragma once
// The per-meeting attendance list, indexed by row of coownerOrder (1..700).
#include <array>
#include <cstdint>

#include "data/store.hpp"

namespace attendance {

enum class AttendanceState : std::uint8_t { Absent = 0, Present = 1, Represented = 2 };

struct AttendanceRow {
    AttendanceState attendanceState = AttendanceState::Absent;
    std::uint8_t proxyCount = 0;
    std::int32_t carriedVotes = 0;
};

extern std::array<AttendanceRow, data::MAX_COOWNERS + 1> attendanceList;
extern std::int16_t presentCount;
extern std::int16_t representedCount;
extern std::int32_t presentOrRepresentedVotes;

void clearAttendance();
void countAttendance();

// Menu handler.
void runAttendance();

}  // namespace attendance
