// "Ouverture": a complete file opens the meeting, with the article 22
// reduction applied once and the menu switched to the meeting's items.
#include <string>

#include "meeting/attendance_list.hpp"
#include "data/fic_file.hpp"
#include "data/store.hpp"
#include "files/coownership_file.hpp"
#include "maintenance/analysis.hpp"
#include "platform/cp437.hpp"
#include "platform/short_text.hpp"
#include "maintenance/maintenance.hpp"
#include "meeting/phase.hpp"
#include "ui/file_selector.hpp"
#include "ui/screen.hpp"
#include "ui/widgets.hpp"
#include "meeting/assent.hpp"

namespace maintenance {
namespace {

using data::store;

enum Answer : int { ANSWER_NO = 0, ANSWER_YES = 1 };

// "Is the file in memory the one for this meeting?"
int askIsThisTheFile() {
    ui::openDialog(225, 165, "Attention !", 1);
    ShortText<40> first = std::string_view("Le fichier ");
    first += store.currentFileFullName.view();
    ui::drawText(first.view(), 320, 210);
    ui::drawText("est déja en mémoire vive !"_cp, 320, 230);
    ui::drawText("Est ce celui pour cette", 320, 250);
    ui::drawText("assemblée générale ?"_cp, 320, 270);
    ui::drawButton(255, 302, 50, "Non", ANSWER_NO, ui::ButtonStyle::Raised);
    ui::defaultPending = 0xFF;
    ui::drawButton(385, 302, 50, "Oui", ANSWER_YES, ui::ButtonStyle::Raised);
    ui::flushKeys();
    int answer = -1;
    while (answer != ANSWER_NO && answer != ANSWER_YES) {
        ui::pollMouse();
        answer = ui::hitTestButtons(ui::MouseState.x, ui::MouseState.y, ui::MouseState.buttons, ANSWER_NO, ANSWER_YES);
    }
    ui::lastButtonChoice = static_cast<std::int16_t>(answer);
    ui::closeDialog();
    return answer;
}

}  // namespace

void openMeeting() {
    if (store.lotCount == 0 || askIsThisTheFile() == ANSWER_NO) {
        files::loadCoownershipFile();
        if (!ui::fileChosen) return;
        meeting::clearAttendance();
    }
    if (store.lotCount == 0) return;
    // Idempotent on a valid order; repairs one left stale by removed
    // co-owners before the numbering is fixed for the meeting.
    if (!store.meetingOpened) data::sortCoownersByName();
    data::computeTotalsAndVotes();
    if (!isFileComplete()) {
        showError(store.currentFileFullName.view(), "Fichier incomplet");
        return;
    }
    data::applyMeetingReduction();
    meeting::setAllAssentFlags();
    meeting::advancePhase(meeting::Phase::MeetingOpened);
}

}  // namespace maintenance
