// The postal forms received, as the attendance list knows them.
#include "attendance/postal_forms_received.hpp"

#include <bitset>

#include "data/settings.hpp"
#include "data/store.hpp"
#include "desk/mail_files.hpp"
#include "meeting/attendance_list.hpp"
#include "meeting/postal_forms_file.hpp"
#include "meeting/resolutions_file.hpp"

namespace attendance {

namespace {
// Keeps one bit per co-owner row for the postal forms received and turns absent rows with a form
// into postal voters; readFormsReceived must run first, since the other functions answer from its
// bits.
std::bitset<data::MAX_COOWNERS + 1> rowsWithForm;
}

void forgetFormsReceived() { rowsWithForm.reset(); }

void readFormsReceived() {
    forgetFormsReceived();
    if (data::ruleSet != data::RuleSet::CurrentLaw) return;
    meeting::ResolutionsFile resolutions;
    // The forms are read against these resolutions, so without any there is nothing to match. Each
    // early return leaves the bits cleared.
    if (desk::readResolutionsFile(resolutions) != desk::MailFileRead::Read || resolutions.resolutionCount == 0) return;
    meeting::PostalFormsFile forms;
    if (desk::readPostalFormsFile(resolutions, forms) != desk::MailFileRead::Read) return;
    for (const meeting::PostalForm& f : forms.forms)
        if (meeting::rowExists(f.row)) rowsWithForm.set(static_cast<std::size_t>(f.row));
}

bool formReceived(int row) {
    // The range test comes first because bitset::test throws on an index outside the set.
    return row >= 1 && row <= data::MAX_COOWNERS && rowsWithForm.test(static_cast<std::size_t>(row));
}

int markPostalVoters() {
    int marked = 0;
    for (int row = 1; row <= data::store.coownerCount && row <= data::MAX_COOWNERS; ++row) {
        meeting::AttendanceRow& r = meeting::attendanceList[static_cast<std::size_t>(row)];
        // A present or represented row keeps its state; only an absent one is changed and counted.
        if (!formReceived(row) || r.attendanceState != meeting::AttendanceState::Absent) continue;
        r.attendanceState = meeting::AttendanceState::ByPost;
        meeting::setProxyCount(row, 0);
        ++marked;
    }
    return marked;
}

}  // namespace attendance
