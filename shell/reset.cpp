// Fichier / Reset: empties the program and brings the menu back to its start
// states.  Nothing is written to disk.
#include "data/fic_file.hpp"
#include "data/store.hpp"
#include "desk/coownership_file.hpp"
#include "meeting/attendance_list.hpp"
#include "meeting/phase.hpp"
#include "platform/cp437.hpp"
#include "platform/file_lock.hpp"
#include "shell/handlers.hpp"
#include "ui/dialog.hpp"
#include "ui/slots.hpp"

namespace shell {

namespace {

enum Answer { NO = 0, YES = 1 };

constexpr ui::DialogText LINES[] = {{"Attention le reset", 230}, {"est irréversible !"_cp, 250}};
constexpr ui::DialogButton BUTTONS[] = {{"Non", 245, 285, 50, NO}, {"Oui", 395, 285, 50, YES}};
// Not saved beneath: the desktop is drawn again on either answer.
constexpr ui::DialogLayout RESET_BOX = {.width = 270, .height = 130, .title = "Reset du programme",
                                        .saveBeneath = false, .anchor = ui::TextAnchor::Middle, .texts = LINES,
                                        .buttons = BUTTONS, .defaultAnswer = NO,
                                        .firstSlot = ui::slots::QUESTION.first};

void resetEverything() {
    meeting::resetPhase();
    // Header, lots, co-owners and the file identity: the next meeting must not
    // write into the files of the co-ownership read before.
    data::resetToNoCoownership();
    data::forgetSideLines();
    // With the list go the proxies and carried votes of the previous meeting.
    meeting::clearAttendance();
    // And the co-ownership's lock: another desk may take the file now.
    filelock::release();
}

}  // namespace

void resetProgram() {
    if (ui::runDialog(RESET_BOX) == YES) resetEverything();
    desk::drawDesktop();
}

}  // namespace shell
