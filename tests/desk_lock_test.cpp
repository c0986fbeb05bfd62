// One program per co-ownership, through the screens: the load that finds
// another program's lock says who holds it and offers to read without
// writing; reading so, every screen that would write a file of the
// co-ownership is refused with its box and writes nothing; a lock left by a
// program that is gone is taken over after the question; the lock follows
// the file in memory (a save under another name, Reset, Quit, a creation).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "attendance/attendance_file.hpp"
#include "data/fic_file.hpp"
#include "data/settings.hpp"
#include "data/store.hpp"
#include "desk/coownership_file.hpp"
#include "meeting/attendance_list.hpp"
#include "meeting/vote_state.hpp"
#include "platform/clock.hpp"
#include "platform/dos_files.hpp"
#include "platform/file_lock.hpp"
#include "platform/graphics.hpp"
#include "printing/printing.hpp"
#include "shell/handlers.hpp"
#include "tests/data_test_dirs.hpp"
#include "tests/support/other_program.hpp"
#include "tests/support/run_script.hpp"
#include "tests/support/script_case.hpp"
#include "tests/support/scripted_input.hpp"
#include "texts/closing_lists.hpp"
#include "texts/text_buffer.hpp"
#include "texts/text_dialogs.hpp"
#include "texts/texts.hpp"
#include "platform/input.hpp"
#include "ui/file_selector.hpp"
#include "ui/widgets.hpp"
#include "voting/tally.hpp"
#include "voting/vote.hpp"
#include "voting/vote_round.hpp"
#include "voting_fixture.hpp"

namespace {

namespace fs = std::filesystem;
using testsupport::readWholeFile;
using testsupport::writeWholeFile;

// Five CRLF lines. HELD_BOX shows the fourth (MARTIN), the second (POSTE-2) and the fifth (the
// date), in that order. The third, 4242, is the process number, which the box does not show.
const std::string OTHER_LOCK = "TALMEDOR\r\nPOSTE-2\r\n4242\r\nMARTIN\r\n02/01/2000 17:45\r\n";
// Lines of the text log as the load screen draws them: x, y, a third number, then the text. The
// tests click near these places, so "Annuler", logged at 369 296, is hit at 395, 293. This box has
// two buttons; the one for a killed program, further down, has "Reprendre" as well.
const std::string HELD_BOX = "320 215 11 Fichier utilisé par MARTIN\n"
                             "320 235 11 sur POSTE-2\n"
                             "320 255 11 depuis 02/01/2000 17:45\n"
                             "205 296 4 Lecture seule\n"
                             "369 296 7 Annuler\n";
const std::string REFUSAL = "320 220 11 Fichier en lecture seule :\n"
                            "320 240 11 aucune modification\n"
                            "320 260 11 ne sera enregistrée.\n";

using Folder = std::map<std::string, std::string>;

Folder folderOf(const fs::path& dir) {
    Folder f;
    for (const auto& e : fs::directory_iterator(dir))
        if (e.path().filename() != "text.log") f[e.path().filename().string()] = readWholeFile(e.path());
    return f;
}

// The screens work on globals (work directory, file name, store, lock, clock), so SetUp puts each
// test on a known state and TearDown undoes what the tests change.
class DeskLock : public ::testing::Test {
protected:
    fs::path dir;
    std::string logPath;
    ShortText<79> savedDirectory;
    ShortText<9> savedName;

    void SetUp() override {
        // Reading the result drops an error an earlier test may have left pending, and the release
        // drops its lock; either would otherwise show up in this test.
        dosfs::ioResult();
        filelock::release();
        dir = testdirs::ownDir("desklock");
        savedDirectory = ui::workDirectory;
        savedName = ui::currentFileName;
        ui::workDirectory = dir.string() + "/";
        // The name a cancelled load must leave in place; the first test checks it.
        ui::currentFileName = "SANSNOM";
        data::resetToNoCoownership();
        data::forgetSideLines();
        data::printerSettings = data::PrinterSettings{};
        data::ruleSet = data::RuleSet::ProgramRules;
        // A copy, so that the saves of the tests write here and not over the shared sample.
        writeWholeFile(dir / "ROSES.FIC", readWholeFile(votingtest::ROSES_FIC));
        logPath = (dir / "text.log").string();
    }
    void TearDown() override {
        // The log and the lock both have files in the test's directory: they are let go first, and
        // the directory is removed last.
        gfx::setTextLogPath(nullptr);
        filelock::release();
        dosfs::ioResult();
        ui::workDirectory = savedDirectory;
        ui::currentFileName = savedName;
        data::resetToNoCoownership();
        data::forgetSideLines();
        meeting::clearAttendance();
        texts::clearEditorText();
        votingtest::resetVote();
        sysclock::setVirtual(false);
        testdirs::removeIfPassed(dir);
    }

    // The load screen on ROSES.FIC, then the answers given.
    std::string load(const std::function<void(scripted::Session&)>& answers) {
        gfx::setTextLogPath(logPath.c_str());
        {
            // The session ends with this block, before the log is closed and read.
            scripted::Session s;
            // The name field is clicked and filled first; the answers are queued behind it, for
            // the boxes that come after the name.
            s.click(380, 208).type("ROSES").enter();
            answers(s);
            desk::loadCoownershipFile();
            // An answer left over means that a box expected by the test never came.
            EXPECT_TRUE(s.allUsed());
        }
        gfx::setTextLogPath(nullptr);
        const std::string log = readWholeFile(logPath);
        // Removed so that the next load of the same test is not matched against the lines of this
        // one.
        fs::remove(logPath);
        return log;
    }
    // Queues a wait until the default button bears this label, so that the next answer goes to the
    // right box. The label is copied into the lambda because it runs later, when the view may no
    // longer be valid. 0xFF stands for no default button and is tested before the widget is looked
    // up.
    static void whenDefaultIs(scripted::Session& s, std::string_view label) {
        s.until([l = std::string(label)] {
            return ui::defaultButton != 0xFF && ui::widget(ui::defaultButton).label.view() == l;
        });
    }
};

TEST_F(DeskLock, AnotherProgramsFileIsReadWithoutWritingOrNotAtAll) {
    writeWholeFile(dir / "ROSES.LCK", OTHER_LOCK);
    // "Annuler": nothing is read, the store stays as it was.
    std::string log = load([](scripted::Session& s) {
        whenDefaultIs(s, "Lecture seule");
        s.click(395, 293);
    });
    EXPECT_TRUE(testsupport::logFollowsExcerpt(log, HELD_BOX));
    EXPECT_EQ(data::store.lotCount, 0);
    EXPECT_FALSE(desk::lastLoadSucceeded());
    EXPECT_EQ(ui::currentFileName.view(), "SANSNOM");

    // "Lecture seule" (the default): read, its lock and its folder untouched.
    const Folder before = folderOf(dir);
    log = load([](scripted::Session& s) {
        whenDefaultIs(s, "Lecture seule");
        s.enter();
    });
    EXPECT_TRUE(testsupport::logFollowsExcerpt(log, HELD_BOX + "320 240 11 Lecture du fichier\n"));
    EXPECT_TRUE(desk::lastLoadSucceeded());
    EXPECT_GT(data::store.lotCount, 0);
    // With the lock held, a load writes ROSES.TMP and its own ROSES.LCK; here the first must be
    // absent and the second must still hold MARTIN's record.
    EXPECT_EQ(folderOf(dir), before) << "no side file, no lock of ours";
    EXPECT_TRUE(filelock::heldReadOnly((dir / "ROSES.FIC").string()));

    // The save of the file read is refused before anything is written.
    gfx::setTextLogPath(logPath.c_str());
    {
        scripted::Session s;
        s.enter();   // the name offered
        whenDefaultIs(s, "VU");
        s.enter();
        desk::saveCoownershipFile();
        EXPECT_TRUE(s.allUsed());
    }
    gfx::setTextLogPath(nullptr);
    EXPECT_TRUE(testsupport::logFollowsExcerpt(readWholeFile(logPath), REFUSAL + "!! Ecriture du fichier\n"));
    EXPECT_EQ(folderOf(dir), before);
}

// Read without the lock, every screen that writes a file of the co-ownership
// shows the refusal and writes nothing.
TEST_F(DeskLock, ReadingWithoutTheLockEveryWriterIsRefusedWithItsBox) {
    // The store is filled without the load screen, so the paths and names that screen would have
    // set are given by hand.
    ASSERT_TRUE(votingtest::openRoses(dir));
    data::store.currentBasePath = (dir / "ROSES").string();
    data::store.currentFileFullName = "ROSES.FIC";
    ui::currentFileName = "ROSES";
    writeWholeFile(dir / "ROSES.P_V", "\n\r**********\n\r\r\nORDRE DU JOUR\r\n");
    writeWholeFile(dir / "ROSES.LIS", "an older list\r\n");
    writeWholeFile(dir / "ROSES.LCK", OTHER_LOCK);
    // Puts a read-only hold in place of the current lock, as "Lecture seule" would. The lock it
    // replaces is kept in a local until the test ends.
    filelock::Lock none = filelock::exchange(filelock::readOnly((dir / "ROSES.FIC").string()));
    texts::setLine(texts::editorText, 1, "PREMIERE RESOLUTION", false);

    struct Writer {
        const char* what;
        std::function<void(scripted::Session&)> steps;
        std::function<void()> run;
    };
    const fs::path d = dir;
    const Writer writers[] = {
        {"the attendance list", [](scripted::Session& s) { s.enter().enter(); }, attendance::saveAttendanceFile},
        {"a text under the co-ownership's name", [](scripted::Session& s) { s.enter(); },
         [] { texts::saveTextAs("PRO"); }},
        {"the minutes", [](scripted::Session&) {}, [] { texts::appendToMinutes(); }},
        {"the closing lists",
         [](scripted::Session& s) {
             s.click(260, 296);                                // no template
             s.until([] { return input::flushing(); }).esc();   // out of the editor once it waits
             s.click(261, 285);                                // the text not saved
             s.click(379, 330);                                // and let go
         },
         texts::runClosing},
        {"the vote detail",
         [](scripted::Session&) {},
         [d] {
             // The tally and the imported state give the writer a vote on point 5 to write, so
             // that the refusal comes from the lock and not from a missing vote.
             votingtest::chooseBuildings({});
             voting::voteSettings.agendaPoint = 5;
             voting::tallyVote();
             meeting::deliberationVoteState = meeting::DeliberationVoteState::VoteImported;
             voting::writeVoteDetailFile((d / "ROSES.SCR").string(), (d / "ROSES.BBK").string());
         }},
        {"the mail merge", [](scripted::Session& s) { s.enter(); }, printing::exportMailMerge},
        {"the attendance sheet's export", [](scripted::Session& s) { s.enter().click(240, 385); },
         printing::printAttendanceSheet},
        {"the printer settings", [](scripted::Session& s) { s.enter(); }, printing::runPrinterSetup},
    };
    // Taken once, after the older files are laid down: each writer is compared with the same
    // folder, so an addition to the minutes or a replaced list would show.
    const Folder before = folderOf(dir);
    for (const Writer& w : writers) {
        SCOPED_TRACE(w.what);
        gfx::setTextLogPath(logPath.c_str());
        {
            scripted::Session s;
            // Keeps a DOS error box from leaving the run waiting; the checks below still require
            // the refusal and no pending error.
            s.answerEveryDosError();
            w.steps(s);
            w.run();
        }
        gfx::setTextLogPath(nullptr);
        EXPECT_EQ(dosfs::ioResult(), 0);
        EXPECT_TRUE(testsupport::logFollowsExcerpt(readWholeFile(logPath), REFUSAL));
        fs::remove(logPath);
        EXPECT_EQ(folderOf(dir), before);
    }
}

TEST_F(DeskLock, ALockLeftByAProgramThatIsGoneIsTakenOverAfterTheQuestion) {
    // The clock is set before the lock is taken, because the box must show that time: 07/06/2024
    // 18:30.
    sysclock::setVirtual(true);
    sysclock::setVirtualTime(2024, 6, 7, 18, 30);
    testsupport::OtherProgram gone;
    ASSERT_TRUE(gone.holdLockOf((dir / "ROSES.FIC").string()));
    // Killed, the program cannot remove its lock: ROSES.LCK stays with the number of a process
    // that no longer runs.
    gone.kill();
    const std::string log = load([](scripted::Session& s) {
        whenDefaultIs(s, "Lecture seule");
        s.click(220, 303);   // "Reprendre"
    });
    // The other program runs on this machine under the same user, so our own record gives the
    // names the box must show.
    const filelock::LockRecord us = filelock::ourRecord();
    EXPECT_TRUE(testsupport::logFollowsExcerpt(log, "320 205 11 Fichier utilisé par " + us.user.str() + "\n" +
                                                        "320 225 11 sur " + us.host.str() + "\n" +
                                                        "320 245 11 depuis 07/06/2024 18:30\n"
                                                        "320 268 12 Ce programme semble fermé.\n"
                                                        "186 306 7 Reprendre\n"
                                                        "285 306 4 Lecture seule\n"
                                                        "419 306 7 Annuler\n"
                                                        "320 240 11 Lecture du fichier\n"));
    EXPECT_TRUE(desk::lastLoadSucceeded());
    EXPECT_TRUE(filelock::holds((dir / "ROSES.FIC").string()));
    // The file must have been rewritten with our process number; its mere presence would prove
    // nothing, since the killed program left one too.
    EXPECT_EQ(filelock::parseLockRecord(readWholeFile(dir / "ROSES.LCK"))->pid, ::getpid());
    EXPECT_TRUE(fs::exists(dir / "ROSES.TMP")) << "ours again: the side file is written";
}

TEST_F(DeskLock, TheLockFollowsTheFileInMemoryAndGoesWithIt) {
    load([](scripted::Session&) {});
    ASSERT_TRUE(desk::lastLoadSucceeded());
    ASSERT_TRUE(fs::exists(dir / "ROSES.LCK"));

    // Saved under another name: that name's lock is taken, the first let go.
    {
        scripted::Session s;
        s.click(380, 208);
        // Clears the name offered: twelve backspaces are more than "ROSES" or "LILAS" needs.
        for (int i = 0; i < 12; ++i) s.backspace();
        s.type("LILAS").enter();
        desk::saveCoownershipFile();
    }
    EXPECT_TRUE(fs::exists(dir / "LILAS.FIC"));
    EXPECT_TRUE(fs::exists(dir / "LILAS.LCK"));
    EXPECT_FALSE(fs::exists(dir / "ROSES.LCK"));

    // Saving over a file another program holds is refused, the lock kept.
    writeWholeFile(dir / "ROSES.LCK", OTHER_LOCK);
    // Kept to show that agreeing to replace the file did not touch it: the lock question comes
    // after that one and before the write.
    const std::string roses = readWholeFile(dir / "ROSES.FIC");
    {
        scripted::Session s;
        s.click(380, 208);
        for (int i = 0; i < 12; ++i) s.backspace();
        s.type("ROSES").enter();
        // "Non" is the default, so the replacement has to be clicked to reach the lock box. There
        // the default is "Annuler", whereas on a load it is "Lecture seule".
        whenDefaultIs(s, "Non");   // "the file exists, replace it?"
        s.click(380, 296);
        whenDefaultIs(s, "Annuler");
        s.enter();
        desk::saveCoownershipFile();
        EXPECT_TRUE(s.allUsed());
    }
    EXPECT_EQ(readWholeFile(dir / "ROSES.FIC"), roses);
    EXPECT_EQ(readWholeFile(dir / "ROSES.LCK"), OTHER_LOCK);
    EXPECT_TRUE(fs::exists(dir / "LILAS.LCK"));
    EXPECT_EQ(ui::currentFileName.view(), "LILAS");

    // Reset lets it go.
    {
        scripted::Session s;
        s.click(395, 285);   // "Oui"
        shell::resetProgram();
    }
    EXPECT_FALSE(fs::exists(dir / "LILAS.LCK"));

    // So does the Quit.
    fs::remove(dir / "ROSES.LCK");
    load([](scripted::Session&) {});
    ASSERT_TRUE(fs::exists(dir / "ROSES.LCK"));
    {
        scripted::Session s;
        s.enter();   // "Oui" is the default
        shell::confirmQuit();
    }
    // A global that would outlast this test, so it is put back by hand; TearDown does not do it.
    shell::quitRequested = false;
    EXPECT_FALSE(fs::exists(dir / "ROSES.LCK"));
}

}  // namespace
