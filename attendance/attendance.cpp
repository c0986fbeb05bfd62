// "Liste des présents": the reload offer, the postal forms received, the
// list, and on leaving with somebody there the quorum and the saved list.
#include "attendance/attendance.hpp"

#include "attendance/attendance_file.hpp"
#include "attendance/attendance_screen.hpp"
#include "attendance/postal_forms_received.hpp"
#include "attendance/quorum.hpp"
#include "meeting/attendance_list.hpp"
#include "meeting/phase.hpp"

namespace attendance {

void runAttendance() {
    meeting::countAttendance();
    const bool nobodyYet = meeting::attendeeCount() == 0;
    bool listReadBack = false;
    if (nobodyYet && askReloadList()) {
        const LoadResult read = loadAttendanceFile();
        if (read == LoadResult::Refused) meeting::clearAttendance();
        listReadBack = read == LoadResult::Loaded;
    }
    // Today's law: the forms received make their authors postal voters, unless
    // the list read back says what each co-owner is.
    readFormsReceived();
    if (nobodyYet && !listReadBack) markPostalVoters();
    runAttendanceScreen();
    meeting::countAttendance();
    if (meeting::attendeeCount() >= 1) {
        showQuorum();
        saveAttendanceFile();
        meeting::advancePhase(meeting::Phase::AttendanceTaken);
    }
}

}  // namespace attendance
