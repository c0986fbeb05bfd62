// Loading and saving through the file selector: what the user sees and what
// stays on disk and in memory, answered the way a person would.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "data/fic_file.hpp"
#include "data/store.hpp"
#include "desk/coownership_file.hpp"
#include "platform/cp437.hpp"
#include "platform/dos_files.hpp"
#include "platform/graphics.hpp"
#include "data/settings.hpp"
#include "tests/data_test_dirs.hpp"
#include "tests/support/run_script.hpp"
#include "tests/support/script_case.hpp"
#include "tests/support/scripted_input.hpp"
#include "ui/file_selector.hpp"
#include "ui/widgets.hpp"

namespace {

namespace fs = std::filesystem;
using data::store;
using testsupport::readWholeFile;
using testsupport::writeWholeFile;

// Read straight from the source tree. Tests copy a fixture into their own directory before the
// selector works on it, so a save never writes over the original.
const fs::path FIXTURES = fs::path(TALMEDOR_SOURCE_DIR) / "tests" / "data_data";

// Each test queues its keys and clicks in a scripted::Session first, then calls the desk function,
// which consumes them while its dialogs run. The order matters because the dialog call only
// returns once it has been answered. Checking allUsed() afterwards proves that no queued step was
// left over, so every expected box really came up. The results are then read from the global
// store, the ui state, the disk and the text log.
class FileDialogs : public ::testing::Test {
protected:
    fs::path dir;
    std::string logPath;

    // The store and ui state are globals shared by all tests in the process, so each test starts
    // from an empty co-ownership, its own work directory and its own log.
    void SetUp() override {
        dir = testdirs::ownDir("dlg");   // short: the selector's path field holds 79 characters
        ui::workDirectory = dir.string() + "/";
        data::resetToNoCoownership();
        logPath = (dir / "text.log").string();
        gfx::setTextLogPath(logPath.c_str());
    }
    void TearDown() override { testdirs::removeIfPassed(dir); }

    std::string shown() const { return readWholeFile(logPath); }
    // The lines of the excerpt drawn in this order (see tests/README.md).
    ::testing::AssertionResult showedInOrder(const std::string& excerpt) const {
        return testsupport::logFollowsExcerpt(shown(), excerpt);
    }

    // Types a name into the selector's name field and leaves it with Enter (which takes "OK").
    static void chooseName(scripted::Session& s, std::string_view name, int erase = 0) {
        s.click(380, 208);
        for (int i = 0; i < erase; ++i) s.backspace();
        s.type(name).enter();
    }
    // Holds back the steps queued after it until the default button carries this label. The label
    // is copied into a std::string because the predicate runs later, when the caller's view may be
    // gone. 0xFF means no default button and is tested first, so it is never used as a widget
    // index.
    static void whenBoxShows(scripted::Session& s, std::string_view firstButton) {
        s.until([label = std::string(firstButton)] {
            return ui::defaultButton != 0xFF && ui::widget(ui::defaultButton).label.view() == label;
        });
    }
};

TEST_F(FileDialogs, LoadingReadsTheChosenFileWithItsSettings) {
    // The copy is named in lower case while the selector is given DUPONT, so the load must find
    // the file whatever the case of its name on disk.
    fs::copy_file(FIXTURES / "dupont.fic", dir / "dupont.fic");
    // The settings file next to the .FIC: the first line becomes the setup string and the second
    // the lines per page, as checked below.
    writeWholeFile(dir / "DUPONT.DFT", "27,64\r\n72\r\n1\r\n");
    {
        scripted::Session s;
        chooseName(s, "DUPONT");
        desk::loadCoownershipFile();
        EXPECT_TRUE(s.allUsed());
    }
    EXPECT_TRUE(ui::fileChosen);
    EXPECT_TRUE(desk::lastLoadSucceeded());
    EXPECT_EQ(store.lotCount, 6);
    EXPECT_EQ(store.coownerCount, 4);
    EXPECT_EQ(store.currentFileFullName.view(), "DUPONT.FIC");
    EXPECT_EQ(store.currentBasePath.str(), dir.string() + "/DUPONT");
    // The display path is kept to its first 50 characters, so a long test directory shows up cut.
    EXPECT_EQ(store.currentFileDisplayPath.str(), dosfs::expandPath(dir.string() + "/DUPONT.FIC").substr(0, 50));
    EXPECT_EQ(store.currentFileSize, static_cast<std::int32_t>(fs::file_size(dir / "dupont.fic")));
    EXPECT_NE(store.currentFileTime, 0u);
    EXPECT_EQ(data::printerSettings.linesPerPage, 72);
    EXPECT_EQ(data::printerSettings.setupString.view(), "27,64");
    EXPECT_TRUE(fs::exists(dir / "DUPONT.TMP"));
    EXPECT_TRUE(showedInOrder("320 240 11 Lecture du fichier\n320 260 11 DUPONT.FIC\n"));
}

TEST_F(FileDialogs, LeavingTheSelectorChangesNothing) {
    fs::copy_file(FIXTURES / "dupont.fic", dir / "DUPONT.FIC");
    // Fills the store without the selector, so there are 6 lots to lose if leaving the dialog
    // changed anything.
    ASSERT_EQ(data::readFic((dir / "DUPONT.FIC").string(), ""), data::ReadOutcome::Ok);
    ui::currentFileName = "DUPONT";
    {
        // A name that does not exist brings the selector back; Esc then leaves it.
        scripted::Session s;
        chooseName(s, "ABSENT");
        // Esc must reach the second selector, not the first. The second search starts one
        // character past the first match, so the title has to be in the log twice.
        s.until([this] {   // the selector again
            const std::string log = shown(), title = "320 107 7 Selecteur de fichier\n";
            auto first = log.find(title);
            return first != std::string::npos && log.find(title, first + 1) != std::string::npos;
        });
        s.esc();
        desk::loadCoownershipFile();
        EXPECT_TRUE(s.allUsed());
    }
    EXPECT_FALSE(ui::fileChosen);
    // ABSENT was typed and accepted in the field, yet the earlier name comes back.
    EXPECT_EQ(ui::currentFileName.view(), "DUPONT");
    EXPECT_EQ(ui::workDirectory.str(), dir.string() + "/");
    EXPECT_EQ(store.lotCount, 6);
}

// A file the store cannot take whole is refused with a box, and nothing of it
// stays in memory to be saved or opened.
TEST_F(FileDialogs, AFailedLoadIsReportedAndLeavesTheStoreEmpty) {
    std::string damaged = readWholeFile(FIXTURES / "dupont.fic");
    // The 7 characters replaced are CR LF, three digits and CR LF. If the fixture lost its 120
    // line, find would return npos and replace would throw, so the case cannot pass unnoticed on
    // an undamaged file.
    damaged.replace(damaged.find("\r\n120\r\n"), 7, "\r\n12O\r\n");   // a letter O for a zero

    // Builds a well-formed file whose lots share their owners in rotation: with 5 owners, lot 1
    // gets NOM 0, lot 5 NOM 4 and lot 6 NOM 0 again.
    auto blocks = [](int lots, int owners) {
        std::string text = "TALMEDOR 3.00\r\nGRANDE\r\n\r\nPARIS\r\n75015\r\n";
        for (int i = 0; i < 14; ++i) text += "\r\n";
        for (int i = 1; i <= lots; ++i) {
            text += std::to_string(i) + "\r\nA\r\n1\r\n0\r\n0\r\n0\r\n0\r\n0\r\nNOM " + std::to_string((i - 1) % owners) +
                    "\r\nRUE\r\nPARIS\r\n75015\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n";
        }
        return text;
    };
    struct Case {
        const char* what;
        std::string content;
        std::vector<std::string> lines;   // as the text log shows them
    };
    // Each oversized file breaks one limit only, by one: 1501 lots with 5 owners, then 701 owners
    // on 701 lots, well under the 1500 lots allowed. The damaged number and the cut file must give
    // different error numbers, 106 and 100.
    const Case cases[] = {
        {"a damaged number", damaged, {"320 230 11 Attention Erreur DOS", "320 250 11 No 106"}},
        {"a truncated file", readWholeFile(FIXTURES / "dupont.fic").substr(0, 300), {"320 230 11 Attention Erreur DOS", "320 250 11 No 100"}},
        {"more lots than the store holds", blocks(1501, 5),
         {"320 220 11 Fichier trop grand !", "320 240 11 Limite atteinte :", "320 260 11 1500 lots"}},
        {"more co-owners than the store holds", blocks(701, 701),
         {"320 220 11 Fichier trop grand !", "320 260 11 700 copropriétaires"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Refills the store on every pass; otherwise the empty store left by the previous case
        // would satisfy the checks below.
        ASSERT_EQ(data::readFic((FIXTURES / "dupont.fic").string(), ""), data::ReadOutcome::Ok);
        writeWholeFile(dir / "BAD.FIC", c.content);
        // whenBoxShows looks at the live widgets, so a VU left by the previous case could release
        // the Enter before the new box is up.
        ui::widget(0).label = "";
        gfx::setTextLogPath(logPath.c_str());
        {
            scripted::Session s;
            chooseName(s, "BAD");
            whenBoxShows(s, "VU");
            s.enter();
            desk::loadCoownershipFile();
            EXPECT_TRUE(s.allUsed());
        }
        std::string excerpt;
        for (const auto& line : c.lines) excerpt += line + "\n";
        EXPECT_TRUE(showedInOrder(excerpt)) << shown();
        EXPECT_FALSE(desk::lastLoadSucceeded());
        EXPECT_EQ(store.lotCount, 0);
        EXPECT_EQ(store.coownerCount, 0);
        EXPECT_TRUE(store.coownershipName.empty());
        // The name the store goes by when it holds no file.
        EXPECT_EQ(store.currentFileFullName.view(), "SANSNOM.FIC");
        EXPECT_TRUE(store.currentBasePath.empty());
        EXPECT_EQ(readWholeFile(dir / "BAD.FIC"), c.content);
        EXPECT_EQ(dosfs::ioResult(), 0);
    }
}

TEST_F(FileDialogs, SavingOverTheFileReadLastKeepsItsBackupWithoutAsking) {
    fs::copy_file(FIXTURES / "dupont.fic", dir / "dupont.fic");
    {
        scripted::Session s;
        chooseName(s, "DUPONT");
        desk::loadCoownershipFile();
    }
    ASSERT_EQ(store.lotCount, 6);
    // Makes memory differ from the disk, so the backup (old bytes) and the new file (33) can be
    // told apart.
    store.lots[3].quoteParts[1] = 33;
    data::printerSettings.linesPerPage = 70;
    {
        scripted::Session s;
        s.enter();   // the name offered is the file's own
        desk::saveCoownershipFile();
        EXPECT_TRUE(s.allUsed());
    }
    EXPECT_EQ(readWholeFile(dir / "DUPONT.BAK"), readWholeFile(FIXTURES / "dupont.fic"));
    // Reading back replaces the store, so the 33 checked next comes from the disk and not from the
    // change made above.
    ASSERT_EQ(data::readFic((dir / "DUPONT.FIC").string(), ""), data::ReadOutcome::Ok);
    EXPECT_EQ(store.lots[3].quoteParts[1], 33);
    EXPECT_EQ(readWholeFile(dir / "DUPONT.DFT"), "\r\n70\r\n0\r\n");
    // The replace question must not have been drawn before the writing message.
    EXPECT_TRUE(showedInOrder("!! Faut il le remplacer ?\n320 240 11 Ecriture du fichier\n"));
}

TEST_F(FileDialogs, SavingOverAnotherFileAsksFirst) {
    fs::copy_file(FIXTURES / "dupont.fic", dir / "DUPONT.FIC");
    {
        scripted::Session s;
        chooseName(s, "DUPONT");
        desk::loadCoownershipFile();
    }
    ASSERT_EQ(store.lotCount, 6);
    writeWholeFile(dir / "AUTRE.FIC", "another co-ownership\r\n");

    // "Non" is the default: Enter keeps the other file, and the name in memory.
    {
        scripted::Session s;
        // The field already offers DUPONT, which has to be erased first.
        chooseName(s, "AUTRE", 10);
        whenBoxShows(s, "Non");
        s.enter();
        desk::saveCoownershipFile();
        EXPECT_TRUE(s.allUsed());
    }
    EXPECT_TRUE(showedInOrder("320 220 11 Le fichier AUTRE.FIC\n"
                              "320 240 11 existe déja sur le disque.\n"
                              "320 260 11 Faut il le remplacer ?\n"));
    EXPECT_EQ(readWholeFile(dir / "AUTRE.FIC"), "another co-ownership\r\n");
    EXPECT_FALSE(fs::exists(dir / "AUTRE.BAK"));
    EXPECT_EQ(ui::currentFileName.view(), "DUPONT");
    EXPECT_EQ(store.currentFileFullName.view(), "DUPONT.FIC");
    EXPECT_EQ(store.currentBasePath.str(), dir.string() + "/DUPONT");   // nothing written: the minutes stay

    // "Oui" replaces it, keeping it as the backup.
    ui::widget(0).label = "";
    {
        scripted::Session s;
        chooseName(s, "AUTRE", 10);
        whenBoxShows(s, "Non");
        // Enter would take Non, so the other button is clicked.
        s.click(380, 296);
        desk::saveCoownershipFile();
        EXPECT_TRUE(s.allUsed());
    }
    EXPECT_EQ(readWholeFile(dir / "AUTRE.BAK"), "another co-ownership\r\n");
    // Nothing was changed in memory since the load, so the saved bytes must equal the fixture
    // exactly.
    EXPECT_EQ(readWholeFile(dir / "AUTRE.FIC"), readWholeFile(FIXTURES / "dupont.fic"));
    EXPECT_EQ(ui::currentFileName.view(), "AUTRE");
    EXPECT_EQ(store.currentFileFullName.view(), "AUTRE.FIC");
    // The file written last names the minutes, as the one read last did.
    EXPECT_EQ(store.currentBasePath.str(), dir.string() + "/AUTRE");
}

TEST_F(FileDialogs, AFullDiskShowsTheErrorAndLosesNothing) {
    fs::copy_file(FIXTURES / "dupont.fic", dir / "DUPONT.FIC");
    writeWholeFile(dir / "DUPONT.BAK", "older version\r\n");
    {
        scripted::Session s;
        chooseName(s, "DUPONT");
        desk::loadCoownershipFile();
    }
    ASSERT_EQ(store.lotCount, 6);
    const auto identity = store.currentFileHostPath;
    // An unsaved change, so that memory and DUPONT.FIC differ when the save fails.
    store.lots[1].quoteParts[1] = 1;
    ui::currentFileName = "DUPONT";
    // The failure strikes once writing has begun, so there is a partial file to clean up. The
    // setting is global to dosfs and stays on until reset.
    dosfs::injectWriteFailureAfter(200);
    {
        scripted::Session s;
        chooseName(s, "NOUVEAU", 10);
        whenBoxShows(s, "VU");
        s.enter();
        desk::saveCoownershipFile();
        EXPECT_TRUE(s.allUsed());
    }
    // Lifted before any later file work, which would otherwise fail too.
    dosfs::injectWriteFailureAfter(-1);
    EXPECT_TRUE(showedInOrder("320 230 11 Attention Erreur DOS\n320 250 11 No 101\n"));
    // The half-written file is gone, and the earlier file and its older backup are untouched.
    EXPECT_FALSE(fs::exists(dir / "NOUVEAU.FIC"));
    EXPECT_EQ(readWholeFile(dir / "DUPONT.FIC"), readWholeFile(FIXTURES / "dupont.fic"));
    EXPECT_EQ(readWholeFile(dir / "DUPONT.BAK"), "older version\r\n");
    EXPECT_EQ(ui::currentFileName.view(), "DUPONT");
    EXPECT_EQ(store.currentFileHostPath, identity);
    EXPECT_EQ(store.currentBasePath.str(), dir.string() + "/DUPONT");   // a failed save names no minutes
    EXPECT_EQ(dosfs::ioResult(), 0);
}

}  // namespace
