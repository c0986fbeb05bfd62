// "Ouverture": a complete file opens the meeting, with the article 22
// reduction applied once and the menu switched to the meeting's items.
#include <string>

#include "data/fic_file.hpp"
#include "data/store.hpp"
#include "desk/coownership_file.hpp"
#include "maintenance/analysis.hpp"
#include "maintenance/maintenance.hpp"
#include "meeting/assent.hpp"
#include "meeting/attendance_list.hpp"
#include "meeting/phase.hpp"
#include "platform/cp437.hpp"
#include "platform/short_text.hpp"
#include "ui/dialog.hpp"
#include "ui/file_selector.hpp"
#include "ui/slots.hpp"

namespace maintenance {
namespace {

using data::store;

enum Answer : int { ANSWER_NO = 0, ANSWER_YES = 1 };

constexpr ui::DialogButton THIS_FILE_BUTTONS[] = {{"Non", 255, 302, 50, ANSWER_NO}, {"Oui", 385, 302, 50, ANSWER_YES}};

// "Is the file in memory the one for this meeting?"
int askIsThisTheFile() {
    // The first line keeps to forty characters, however long the name.
    ShortText<40> first = std::string_view("Le fichier ");
    first += store.currentFileFullName.view();
    const ui::DialogText lines[] = {{first.view(), 210},
                                    {"est déja en mémoire vive !"_cp, 230},
                                    {"Est ce celui pour cette", 250},
                                    {"assemblée générale ?"_cp, 270}};
    return ui::runDialog({.width = 225, .height = 165, .title = "Attention !", .texts = lines,
                          .buttons = THIS_FILE_BUTTONS, .defaultAnswer = ANSWER_YES,
                          .firstSlot = ui::slots::QUESTION.first});
}

}  // namespace

void openMeeting() {
    if (store.lotCount == 0 || askIsThisTheFile() == ANSWER_NO) {
        desk::loadCoownershipFile();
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
    // The votes choose among 80 buildings at most: a meeting on more could
    // never put the lots of the others to a vote of their own.
    data::rebuildBuildingTable();
    if (store.buildingTableOverflow) {
        showError(store.currentFileFullName.view(), "Plus de 80 batiments !");
        return;
    }
    data::applyMeetingReduction();
    meeting::setAllAssentFlags();
    meeting::advancePhase(meeting::Phase::MeetingOpened);
}

}  // namespace maintenance
