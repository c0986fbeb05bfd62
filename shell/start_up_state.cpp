// The program's state as it starts, layer by layer from the bottom.  A value
// kept inside one screen's file and set again each time that screen opens
// (the grid's first row, the status row the editor last wrote) needs nothing
// here; everything another screen or a later call can read does.
#include "shell/start_up_state.hpp"

#include <cstring>
#include <random>

#include "attendance/attendance_file.hpp"
#include "attendance/attendance_screen.hpp"
#include "attendance/blank_proxy_draw.hpp"
#include "attendance/proxy_verification.hpp"
#include "data/fic_file.hpp"
#include "data/settings.hpp"
#include "data/store.hpp"
#include "maintenance/address_entry.hpp"
#include "meeting/assent.hpp"
#include "meeting/attendance_list.hpp"
#include "meeting/phase.hpp"
#include "meeting/vote_state.hpp"
#include "platform/backend.hpp"
#include "platform/clock.hpp"
#include "platform/dos_files.hpp"
#include "platform/file_lock.hpp"
#include "platform/ems.hpp"
#include "platform/graphics.hpp"
#include "platform/headless.hpp"
#include "platform/host_shell.hpp"
#include "platform/input.hpp"
#include "platform/printer_port.hpp"
#include "platform/text_screen.hpp"
#include "printing/acknowledgments.hpp"
#include "printing/attendance_sheet.hpp"
#include "printing/labels.hpp"
#include "printing/printer_output.hpp"
#include "printing/text_printout.hpp"
#include "shell/handlers.hpp"
#include "texts/text_boxes.hpp"
#include "texts/text_buffer.hpp"
#include "texts/text_editor.hpp"
#include "ui/fields.hpp"
#include "ui/file_selector.hpp"
#include "ui/menu.hpp"
#include "ui/screen.hpp"
#include "ui/widgets.hpp"
#include "voting/vote.hpp"
#include "voting/vote_entry.hpp"
#include "voting/vote_settings_screen.hpp"

namespace shell {

namespace {

// The expanded-memory stand-in's page frame: four pages.
constexpr int EMS_FRAME_BYTES = 4 * ems::PAGE_SIZE;

// Nothing may deliver input or end the run while the rest is put back.
void stopInput() {
    headless::stop();
    backend::install(nullptr);
    hostshell::setRunner(nullptr);
}

// Before the screen and the expanded memory: the levels may lie in its page frame.
void emptySaveStack() {
    while (ui::saveDepth() > 0) ui::restoreRegion();
    ui::releaseExpandedMemory();
    ui::emsHandle = 0;
}

void resetPlatform() {
    // A job left open ends without a PDF of its own: it is no document.
    if (printerport::jobOpen()) printerport::endJob(printerport::Pdf::Skip);
    printerport::clearStatus();

    dosfs::clearInjectedFailures();
    dosfs::setOperationHook(nullptr);
    dosfs::ioResult();
    // The co-ownership's lock goes as it goes at Quit.
    filelock::release();
    printerport::setCommandWait(nullptr);

    // Every handle is released whoever took it (the manager has one handle
    // per page at most); a handle never taken is refused, and the free-page
    // count then clears that error.
    ems::setAvailable(true);
    for (int handle = 0; handle < ems::TOTAL_PAGES; ++handle) ems::release(handle);
    std::memset(ems::pageFrame(), 0, EMS_FRAME_BYTES);
    ems::freePages();

    gfx::setTextLogPath(nullptr);
    gfx::restoreCrtMode();   // screen, drawing state and text screen
    for (int index = 0; index < 16; ++index) gfx::setRgbPalette(index, 0, 0, 0);
    input::mouseSetRange(gfx::SCREEN_W, gfx::SCREEN_H);

    input::clearKeys();
    input::setShiftState(0);
    while (input::flushing()) input::endFlush();
    input::takeCloseRequest();
    input::mouseReset();

    sysclock::setVirtual(false);
    sysclock::setVirtualTime(2000, 1, 3, 9, 0);
    sysrandom::seed(std::mt19937::default_seed);
}

void resetToolkit() {
    ui::MouseState = {};
    ui::lastScanCode = 0;
    for (int slot = 0; slot < ui::WIDGET_SLOTS; ++slot) ui::widget(slot) = {};
    ui::defaultPending = false;
    ui::defaultButton = ui::NO_DEFAULT_BUTTON;
    ui::lastExitKey = 0;
    ui::lastButtonChoice = 0;

    ui::menuItems = {};
    ui::menuItemCount = {};
    ui::menuTitles = {};
    ui::menuTitleCount = 0;
    ui::menuItemState = {};
    ui::menuTitleLeft = {};
    ui::menuTitleWidth = {};

    ui::fieldCursor = 0;
    ui::copyMode = ui::CopyMode::Off;
    ui::copyBuffer.clear();

    ui::workDirectory.clear();
    ui::currentFileName = "SANSNOM";
    ui::fileChosen = false;
}

void resetStoreAndMeeting() {
    static const data::CoownershipStore EMPTY_STORE{};
    data::store = EMPTY_STORE;
    data::forgetSideLines();
    data::printerSettings = {};
    data::ruleSet = data::RuleSet::ProgramRules;
    data::senderLines = {};

    meeting::resetPhase();
    meeting::clearAttendance();
    meeting::presentCount = 0;
    meeting::representedCount = 0;
    meeting::postalCount = 0;
    meeting::presentOrRepresentedVotes = 0;
    meeting::assentFlag = {};
    meeting::deliberationVoteState = meeting::DeliberationVoteState::NoVote;
}

void resetFeatures() {
    maintenance::addressEntryPosition = 1;

    attendance::attendanceRecordsRead = 0;
    attendance::attendanceScreen = {};
    attendance::drawCandidates = {};
    attendance::drawCandidateCount = 0;
    attendance::verificationMark = {};
    attendance::verification = {};

    texts::lastAnswerKey = 0;
    texts::clearEditorText();
    texts::importLine = 1;
    texts::editorTopLine = 0;
    texts::editorCursorRow = 1;
    texts::editorColumn = 1;
    texts::insertMode = false;

    voting::voteSettings = {};
    voting::voteTally = {};
    voting::showOfHands = {};
    voting::voteSettingsScreen = {};

    printing::captureOutput(false);
    printing::exportToFile = false;
    printing::takeExport();
    printing::acknowledgmentIdentifier.clear();
    printing::meetingInfo = {};
    printing::labelSettings = {};
    printing::printedLineCount = 0;

    quitRequested = false;
}

}  // namespace

void resetToStartUpState() {
    stopInput();
    emptySaveStack();
    resetPlatform();
    resetToolkit();
    resetStoreAndMeeting();
    resetFeatures();
}

}  // namespace shell
