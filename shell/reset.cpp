// Fichier / Reset: empties the program and brings the menu back to its start
// states.  Nothing is written to disk.
#include "attendance/attendance_list.hpp"
#include "data/fic_file.hpp"
#include "data/store.hpp"
#include "platform/cp437.hpp"
#include "platform/graphics.hpp"
#include "shell/handlers.hpp"
#include "shell/menu_table.hpp"
#include "ui/desktop.hpp"
#include "ui/screen.hpp"
#include "ui/widgets.hpp"

namespace shell {

namespace {

constexpr int NO_SLOT = 0, YES_SLOT = 1;

int askReset() {
    ui::openDialog(270, 130, "Reset du programme", 0);
    gfx::setTextJustify(gfx::HJust::Center, gfx::VJust::Center);
    ui::drawText("Attention le reset", 320, 230);
    ui::drawText("est irréversible !"_cp, 320, 250);
    ui::defaultPending = 0xFF;
    ui::drawButton(245, 285, 50, "Non", NO_SLOT, ui::ButtonStyle::Raised);
    ui::drawButton(395, 285, 50, "Oui", YES_SLOT, ui::ButtonStyle::Raised);
    return ui::waitForChoice(NO_SLOT, YES_SLOT);
}

void resetEverything() {
    restoreMeetingMenuStates();
    // Header, lots, co-owners and the file identity: the next meeting must not
    // write into the files of the co-ownership read before.
    data::emptyStore();
    data::forgetSideLines();
    // With the list go the proxies and carried votes of the previous meeting.
    attendance::clearAttendance();
}

}  // namespace

void resetProgram() {
    if (askReset() == YES_SLOT) resetEverything();
    ui::drawDesktop();
}

}  // namespace shell
