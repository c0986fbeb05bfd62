// Placeholder definitions, replaced as each piece is written.
#include "attendance/attendance_list.hpp"

namespace attendance {
std::array<AttendanceRow, data::MAX_COOWNERS + 1> attendanceList;
std::int16_t presentCount = 0;
std::int16_t representedCount = 0;
std::int32_t presentOrRepresentedVotes = 0;
void clearAttendance() {}
void countAttendance() {}
void runAttendance() {}
}
