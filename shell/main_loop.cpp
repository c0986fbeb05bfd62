// Start-up, the main loop and shut-down: the spine of the program.  The loop
// holds no business logic; every handler runs its dialogs and returns here.
#include "shell/main_loop.hpp"

#include <string>

#include "data/store.hpp"
#include "desk/coownership_file.hpp"
#include "desk/settings_file.hpp"
#include "meeting/attendance_list.hpp"
#include "platform/clock.hpp"
#include "platform/dos_files.hpp"
#include "platform/ems.hpp"
#include "platform/printer_port.hpp"
#include "shell/handlers.hpp"
#include "shell/menu_table.hpp"
#include "shell/version.hpp"
#include "ui/screen.hpp"

namespace shell {

void startUp(const StartOptions& options) {
    // The processor needs no check here; the graphics driver and the fonts are
    // part of the program, so nothing is registered or read from disk.
    quitRequested = false;
    dosfs::ignoreFileSizeLimitSignal();
    printerport::setCreator("TALMEDOR " + std::string(VERSION_TEXT));
    if (!options.ems) ems::setAvailable(false);
    ui::claimExpandedMemory();
    installMenuTable();
    ui::resetMouse();
    ui::initGraphics(ui::lastMenuTitle());
    ui::applyPalette();
    data::clearStoreRecords();
    meeting::clearAttendance();
    desk::drawDesktop();
    showTitleBox();
    if (options.newUserFolder) desk::startNewUser();
    desk::readGeneralSettings();
    // The rule set read decides which titles and items the menus show.
    applyMenuPhase();
    // What a run that was killed left: the PDF it was writing goes, a file
    // it was saving for the first time is offered back.
    printerport::removeLeftTemporaries();
    offerInterruptedSaves();
    sysrandom::seedFromTimeOfDay();
}

void runMainLoop() {
    do {
        // Every screen sets the justification, fill and colour it draws
        // with, so nothing of the previous handler's drawing state counts.
        const ui::MenuChoice choice = ui::pollMenu();
        dispatchMenuChoice(choice);
        applyMenuPhase();
        ui::pollMouse();
    } while (!quitRequested);
}

int shutDown() {
    ui::releaseExpandedMemory();
    ui::closeGraphics();
    return 0;
}

}  // namespace shell
