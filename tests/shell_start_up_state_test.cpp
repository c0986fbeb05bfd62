// What one test leaves, the next never sees: the state the test program puts
// back before every test, piece by piece, changed the way a test or a screen
// changes it.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "attendance/attendance_screen.hpp"
#include "attendance/proxy_verification.hpp"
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
#include "platform/ems.hpp"
#include "platform/graphics.hpp"
#include "platform/headless.hpp"
#include "platform/input.hpp"
#include "platform/printer_port.hpp"
#include "platform/text_screen.hpp"
#include "printing/labels.hpp"
#include "printing/printer_output.hpp"
#include "shell/handlers.hpp"
#include "shell/menu_table.hpp"
#include "shell/start_up_state.hpp"
#include "tests/support/run_script.hpp"
#include "texts/text_buffer.hpp"
#include "texts/text_editor.hpp"
#include "ui/fields.hpp"
#include "ui/file_selector.hpp"
#include "ui/menu.hpp"
#include "ui/screen.hpp"
#include "ui/widgets.hpp"
#include "voting/vote.hpp"

namespace {

// One part of the global state: change spoils it, and expectAtStartUp checks it after the reset.
// Whatever change touches should have its check in the other function, or a reset that forgets it
// goes unnoticed.
struct Piece {
    const char* what;
    std::function<void()> change;
    std::function<void()> expectAtStartUp;
};

// The text log a test opened and never closed.
std::filesystem::path leftLog;

// Looks at colour indexes, not at the colours shown: index 0 everywhere counts as black whatever
// the palette holds.
bool screenIsBlack() {
    const std::uint8_t* fb = gfx::framebuffer();
    for (int i = 0; i < gfx::SCREEN_W * gfx::SCREEN_H; ++i)
        if (fb[i] != 0) return false;
    return true;
}

const Piece PIECES[] = {
    {"a co-ownership read and its meeting under way",
     [] {
         data::store.coownershipName = "LES TILLEULS";
         data::store.coownerCount = 3;
         data::store.currentFileFullName = "TILLEULS.FIC";
         data::store.meetingOpened = true;
         meeting::attendanceList[1] = {meeting::AttendanceState::Present, 2, 1234, 0, {}};
         meeting::presentCount = 1;
         meeting::assentFlag[1] = 1;
         meeting::advancePhase(meeting::Phase::AgendaWritten);
         meeting::deliberationVoteState = meeting::DeliberationVoteState::VoteDone;
     },
     [] {
         EXPECT_TRUE(data::store.coownershipName.empty());
         EXPECT_EQ(data::store.coownerCount, 0);
         // Empty at start-up, whereas Fichier / Reset leaves "SANSNOM.FIC" here: the two resets do
         // not end in the same state.
         EXPECT_TRUE(data::store.currentFileFullName.empty());
         EXPECT_FALSE(data::store.meetingOpened);
         EXPECT_EQ(meeting::attendanceList[1].attendanceState, meeting::AttendanceState::Absent);
         EXPECT_EQ(meeting::attendanceList[1].proxyCount, 0);
         EXPECT_EQ(meeting::presentCount, 0);
         EXPECT_EQ(meeting::assentFlag[1], 0);
         EXPECT_EQ(meeting::phase(), meeting::Phase::NoFile);
         EXPECT_EQ(meeting::deliberationVoteState, meeting::DeliberationVoteState::NoVote);
     }},
    {"the printer settings, the rule set and the sender",
     [] {
         data::printerSettings.linesPerPage = 72;
         data::printerSettings.setupString = "27,64";
         data::ruleSet = data::RuleSet::CurrentLaw;
         data::senderLines[0] = "CABINET LEROY";
     },
     [] {
         // A newly built object gives the expected values, so the check follows the defaults if
         // they change.
         const data::PrinterSettings defaults;
         EXPECT_EQ(data::printerSettings.linesPerPage, defaults.linesPerPage);
         EXPECT_EQ(data::printerSettings.setupString.str(), defaults.setupString.str());
         EXPECT_EQ(data::ruleSet, data::RuleSet::ProgramRules);
         EXPECT_TRUE(data::senderLines[0].empty());
     }},
    {"a script under way, its date set",
     [] {
         headless::Script script;
         headless::ParseError error;
         // A fatal assertion returns from this lambda only: the loop in the test goes on with the
         // reset and the checks.
         ASSERT_TRUE(headless::parseScript("date 2031-05-06 07:08\nwait 5\n", script, error));
         headless::start(std::move(script), {});
         // Moves the fixed clock off its start, so that the check below can tell a clock put back
         // from one merely switched off.
         sysclock::setVirtualTime(2031, 5, 6, 7, 8);
     },
     [] {
         EXPECT_EQ(backend::current(), nullptr);
         EXPECT_FALSE(sysclock::isVirtual()) << "the real clock";
         // Switches to the fixed clock just long enough to read it, then back, so that the pieces
         // after this one find the real clock. The date is packed into one number: 2000 * 10000 +
         // 1 * 100 + 3 = 20000103. A clock left as the change set it would give 20310506.
         sysclock::setVirtual(true);
         const sysclock::DateTime t = sysclock::now();
         sysclock::setVirtual(false);
         EXPECT_EQ(t.year * 10000 + t.month * 100 + t.day, 20000103) << "the fixed clock starts on its Monday";
         EXPECT_EQ(t.hour, 9);
     }},
    {"keys typed ahead, Alt held, a flush and a close request",
     [] {
         input::pushKey({'a', 0x1E});
         input::setShiftState(input::SHIFT_ALT);
         input::beginFlush();
         input::requestClose();
         input::setMouse(10, 20, 1);
     },
     [] {
         EXPECT_EQ(input::keysWaiting(), 0);
         EXPECT_EQ(input::shiftState(), 0);
         EXPECT_FALSE(input::flushing());
         EXPECT_FALSE(input::takeCloseRequest());
         const input::MouseReading m = input::mouseState();
         // The pointer must leave 10, 20, where the change put it, with the button released.
         EXPECT_EQ(m.x, 320);
         EXPECT_EQ(m.y, 240);
         EXPECT_EQ(m.buttons, 0);
         EXPECT_FALSE(input::mouseVisible());
     }},
    {"drawing state, screen, palette and text log",
     [] {
         gfx::initGraph();
         gfx::setColor(3);
         gfx::setTextJustify(gfx::HJust::Center, gfx::VJust::Top);
         gfx::setFillStyle(gfx::FillPattern::Hatch, 4);
         gfx::setRgbPalette(1, 255, 0, 0);
         gfx::putPixel(5, 5, 9);
         // Kept outside the lambda because the check reads the same file after the reset.
         leftLog = testsupport::freshDir("start-up-log") / "text.log";
         gfx::setTextLogPath(leftLog.c_str());
     },
     [] {
         // The mode, the pixels and the palette are read before initGraph is called below, so that
         // they show the work of the reset and not that of opening the graphics mode.
         EXPECT_FALSE(gfx::inGraphicsMode());
         EXPECT_TRUE(screenIsBlack());
         EXPECT_EQ(gfx::paletteColour(1).r, 0);
         EXPECT_EQ(input::mouseRangeHeight(), gfx::SCREEN_H);
         gfx::initGraph();   // what a screen finds once it opens the graphics mode
         const gfx::State s = gfx::state();
         EXPECT_EQ(s.colour, 15);
         EXPECT_EQ(s.hjust, gfx::HJust::Left);
         EXPECT_EQ(s.fillPattern, gfx::FillPattern::Solid);
         // Draws a text with the log supposedly closed: if the path were still in force, "Info"
         // would be found in the file.
         gfx::outTextXY(8, 8, "Info");
         EXPECT_EQ(testsupport::readWholeFile(leftLog), "") << "the log is closed";
     }},
    {"the text screen of the editor",
     [] {
         textscreen::window(5, 5, 20, 10);
         textscreen::setTextAttr(0x1E);
         textscreen::write("texte");
         textscreen::setCursorShape(textscreen::CursorShape::Hidden);
     },
     [] {
         EXPECT_EQ(textscreen::textAttr(), 7);
         // window counts from 1 and cellAt from 0, so this is the corner cell at 5, 5, where the
         // first letter of "texte" was written.
         EXPECT_EQ(textscreen::cellAt(4, 4).ch, ' ');
         EXPECT_EQ(textscreen::whereX(), 1);
         EXPECT_EQ(textscreen::cursorShape(), textscreen::CursorShape::Underline);
     }},
    {"dialogs left open in expanded memory, widgets and menus",
     [] {
         gfx::initGraph();
         // Claimed before the dialogs are opened, so that the screens saved beneath them use
         // expanded memory pages.
         ui::claimExpandedMemory();
         ui::openDialog(200, 100, "Un", ui::Beneath::Saved);
         ui::openDialog(100, 50, "Deux", ui::Beneath::Saved);
         ui::widget(5).label = "VU";
         ui::defaultButton = 5;
         ui::lastExitKey = 13;
         // Fills the menu tables, so that the zero counts and disabled items expected below are
         // the work of the reset.
         shell::installMenuTable();
         ui::copyMode = ui::CopyMode::On;
         ui::copyBuffer = "DUPONT";
         ui::workDirectory = "/tmp/ailleurs/";
         ui::currentFileName = "DUPONT";
     },
     [] {
         EXPECT_EQ(ui::saveDepth(), 0);
         EXPECT_FALSE(ui::emsInUse);
         // A depth of 0 is not enough: the pages that held the saved screens must be given back
         // too, or later tests would run short of them.
         EXPECT_EQ(ems::freePages(), ems::TOTAL_PAGES);
         EXPECT_TRUE(ui::widget(5).label.empty());
         EXPECT_EQ(ui::defaultButton, ui::NO_DEFAULT_BUTTON);
         EXPECT_EQ(ui::lastExitKey, 0);
         for (int count : ui::menuItemCount) EXPECT_EQ(count, 0);
         for (ui::MenuItemState state : ui::menuItemState) EXPECT_EQ(state, ui::MenuItemState::Disabled);
         EXPECT_EQ(ui::menuTitleCount, 0);
         EXPECT_EQ(ui::copyMode, ui::CopyMode::Off);
         EXPECT_TRUE(ui::copyBuffer.empty());
         EXPECT_TRUE(ui::workDirectory.empty());
         // The start-up name is "SANSNOM", not an empty text, unlike the work directory just
         // above.
         EXPECT_EQ(ui::currentFileName.str(), "SANSNOM");
     }},
    {"no expanded memory, a disk failure armed, a printer off line",
     [] {
         ems::setAvailable(false);
         // Both failures are armed but no file operation follows, so they are still waiting when
         // the reset runs. Left armed, they would strike the first writes or the rename of another
         // test.
         dosfs::injectWriteFailureAfter(10);
         dosfs::injectFailure(dosfs::FileOperation::Rename, 1);
         printerport::setStatus(0x30);
     },
     [] {
         EXPECT_TRUE(ems::present());
         EXPECT_FALSE(dosfs::injectedFailure(dosfs::FileOperation::Rename));
         EXPECT_EQ(dosfs::ioResult(), 0);
         EXPECT_NE(printerport::status(), 0x30);
         EXPECT_FALSE(printerport::jobOpen());
     }},
    {"a vote, the editor's text, the documents' choices and the quit asked",
     [] {
         voting::voteSettings.agendaPoint = 5;
         voting::voteTally.voterCount = 3;
         texts::setLine(texts::editorText, 1, "Ordre du jour", false);
         texts::editorCursorRow = 7;
         // Set before printText, so that the text goes to the export, where takeExport would find
         // it if the reset left it there.
         printing::exportToFile = true;
         printing::printText("exporte");
         printing::labelSettings.labelsAcross = 3;
         attendance::verification.verificationClicks = 2;
         attendance::attendanceScreen.listTop = 11;
         maintenance::addressEntryPosition = 4;
         shell::quitRequested = true;
     },
     [] {
         EXPECT_EQ(voting::voteSettings.agendaPoint, voting::VoteSettings{}.agendaPoint);
         EXPECT_EQ(voting::voteTally.voterCount, 0);
         // An empty line reads back as 80 spaces, not as an empty string.
         EXPECT_EQ(texts::lineText(texts::editorText, 1), std::string(80, ' '));
         EXPECT_EQ(texts::editorCursorRow, 1);
         EXPECT_FALSE(printing::exportToFile);
         EXPECT_EQ(printing::takeExport(), "");
         EXPECT_EQ(printing::labelSettings.labelsAcross, 1);
         EXPECT_EQ(attendance::verification.verificationClicks, 0);
         // The list, like the editor's row and the address entry, starts at 1 and not at 0.
         EXPECT_EQ(attendance::attendanceScreen.listTop, 1);
         EXPECT_EQ(maintenance::addressEntryPosition, 1);
         EXPECT_FALSE(shell::quitRequested);
     }},
};

// The pieces run one after the other in the same process. Some checks change state themselves, as
// the drawing piece does when it opens the graphics mode; the reset of the next piece clears that
// away.
TEST(StartUpState, WhatATestLeavesIsPutBack) {
    for (const Piece& p : PIECES) {
        SCOPED_TRACE(p.what);
        p.change();
        shell::resetToStartUpState();
        p.expectAtStartUp();
    }
}

// Blank proxies are drawn by lot: each test draws the same numbers.
TEST(StartUpState, TheRandomDrawStartsFromTheSameSeed) {
    // Eight numbers from 1 to 1000: two different sequences are very unlikely to agree on all of
    // them.
    auto draws = [] {
        std::vector<int> out;
        for (int i = 0; i < 8; ++i) out.push_back(sysrandom::between1And(1000));
        return out;
    };
    // Relies on the state put back before every test: these must be the first numbers drawn since
    // then.
    const std::vector<int> first = draws();
    // Another seed and eight more draws take the generator away from its start. Without them, the
    // last check would say less about the reset.
    sysrandom::seed(1234);
    draws();
    shell::resetToStartUpState();
    EXPECT_EQ(draws(), first);
}

}  // namespace
