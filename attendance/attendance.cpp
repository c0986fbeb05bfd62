// "Liste des présents": the reload offer, the list, and on leaving with
// somebody there the quorum and the saved list.
#include "attendance/attendance.hpp"

#include "attendance/attendance_file.hpp"
#include "attendance/attendance_screen.hpp"
#include "attendance/quorum.hpp"
#include "meeting/attendance_list.hpp"
#include "meeting/phase.hpp"

namespace attendance {

void runAttendance() {
    meeting::countAttendance();
    if (meeting::attendeeCount() == 0 && askReloadList()) {
        if (loadAttendanceFile() == LoadResult::Refused) meeting::clearAttendance();
    }
    runAttendanceScreen();
    meeting::countAttendance();
    if (meeting::attendeeCount() >= 1) {
        showQuorum();
        saveAttendanceFile();
        meeting::advancePhase(meeting::Phase::AttendanceTaken);
    }
}

}  // namespace attendance
