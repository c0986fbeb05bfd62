// The ".DFT" settings files and the DOS error box that reports a damaged one.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <iterator>
#include <cerrno>
#include <string>

#include "data/fic_file.hpp"
#include "platform/backend.hpp"
#include "platform/dos_files.hpp"
#include "platform/graphics.hpp"
#include "platform/input.hpp"
#include "data/settings.hpp"
#include "desk/settings_file.hpp"
#include "tests/data_test_dirs.hpp"
#include "shell/handlers.hpp"
#include "tests/support/run_script.hpp"
#include "tests/support/scripted_input.hpp"
#include "ui/file_selector.hpp"

namespace {

namespace fs = std::filesystem;
using data::printerSettings;
using data::RuleSet;
using testsupport::readWholeFile;
using testsupport::writeWholeFile;

// Answers every box with Enter, as a user taking the default would.
struct EnterEveryPoll : backend::Backend {
    // Keeps at most one Enter waiting, and adds none during a flush, which would otherwise find
    // the queue filled again while emptying it.
    void poll() override {
        if (!input::flushing() && input::keysWaiting() == 0) input::pushKey({13, input::scan::ENTER});
    }
    // Waits return at once, so the tests do not spend real time on them.
    void delay(int) override {}
};

// The fixture takes the name Settings, so this file imports only single names from data and leaves
// out data::Settings, which would clash with it.
class Settings : public ::testing::Test {
protected:
    fs::path dir;
    void SetUp() override {
        dir = testdirs::ownDir("dft");
        // desk::readGeneralSettings and desk::writeGeneralSettings take no path: they find
        // TALMEDOR.DFT through this global, whose value ends in a slash.
        ui::workDirectory = dir.string() + "/";
    }
    void TearDown() override { testdirs::removeIfPassed(dir); }
    std::string path(const std::string& name) const { return (dir / name).string(); }
};

TEST_F(Settings, ReadingTakesWhatTheFileHolds) {
    struct Case {
        const char* what;
        std::string content;   // empty: no file
        const char* setup;
        int lines;
        int paper;
    };
    // 322 and 257 have low bytes 66 and 1, so a paper mode of 0 shows that 257 was replaced and
    // not truncated. The cut at 34 counts characters, not codes: five times "27,64," makes 30, and
    // "27,6" fills the rest, turning the last 64 into a 6.
    const Case cases[] = {
        {"three lines", "27,64\r\n72\r\n1\r\n", "27,64", 72, 1},
        {"no file changes nothing", "", "", 66, 0},
        {"numbers outside their ranges replaced by the defaults", "27\r\n322\r\n257\r\n", "27", 66, 0},
        {"setup string cut to 34 characters", "27,64,27,64,27,64,27,64,27,64,27,64,27,64\r\n60\r\n0\r\n",
         "27,64,27,64,27,64,27,64,27,64,27,6", 60, 0},
        {"only the setup line", "27,120\r\n", "27,120", 66, 0},
        {"a page of 0 lines would never end", "\r\n0\r\n1\r\n", "", 66, 1},
        {"LF line ends", "27,48\n70\n1\n", "27,48", 70, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Settings that a file does not give stay in force, so each case must start from the
        // defaults and not from the case before.
        printerSettings = data::PrinterSettings{};
        fs::remove(dir / "DUPONT.DFT");
        // Written in lower case but read below as DUPONT.DFT: the file layer has to find a name
        // whatever its case.
        if (!c.content.empty()) writeWholeFile(dir / "dupont.dft", c.content);
        data::readPrinterSettings(path("DUPONT.DFT"));
        EXPECT_EQ(printerSettings.setupString.view(), c.setup);
        EXPECT_EQ(printerSettings.linesPerPage, c.lines);
        EXPECT_EQ(printerSettings.paperMode, c.paper);
        // Zero is also expected when there is no file: a missing settings file is not an error.
        EXPECT_EQ(dosfs::ioResult(), 0);
        fs::remove(dir / "dupont.dft");
    }
}

TEST_F(Settings, TheGeneralFileMayCarryTheRuleSet) {
    struct Case {
        const char* what;
        std::string content;
        RuleSet before, after;
    };
    // Where the file should change the rule set, it starts at the opposite value. An unknown
    // number or text on this line is passed over without an error code, unlike text on the page or
    // paper line.
    const Case cases[] = {
        {"current rules", "\r\n66\r\n0\r\n1\r\n", RuleSet::ProgramRules, RuleSet::CurrentLaw},
        {"the program's own rules", "\r\n66\r\n0\r\n0\r\n", RuleSet::CurrentLaw, RuleSet::ProgramRules},
        {"three lines keep the rule set", "\r\n66\r\n0\r\n", RuleSet::ProgramRules, RuleSet::ProgramRules},
        {"blanks around the value", "\r\n66\r\n0\r\n 1 \r\n", RuleSet::ProgramRules, RuleSet::CurrentLaw},
        {"a value we do not know", "\r\n66\r\n0\r\n7\r\n", RuleSet::ProgramRules, RuleSet::ProgramRules},
        {"text we do not know", "\r\n66\r\n0\r\nRIEN\r\n", RuleSet::CurrentLaw, RuleSet::CurrentLaw},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        writeWholeFile(dir / "TALMEDOR.DFT", c.content);
        data::ruleSet = c.before;
        desk::readGeneralSettings();
        EXPECT_EQ(data::ruleSet, c.after);
        EXPECT_EQ(dosfs::ioResult(), 0);
    }
    // The per-file companion never carries it.
    writeWholeFile(dir / "X.DFT", "\r\n66\r\n0\r\n1\r\n");
    // The file above says 1, the current law, so starting from the other value would reveal a read
    // that took its fourth line.
    data::ruleSet = RuleSet::ProgramRules;
    data::readPrinterSettings(path("X.DFT"));
    EXPECT_EQ(data::ruleSet, RuleSet::ProgramRules);
}

TEST_F(Settings, WritingGivesThreeLinesOrFourForTheGeneralFile) {
    printerSettings.setupString = "27,64,27,67,0,12";
    printerSettings.linesPerPage = 72;
    printerSettings.paperMode = 1;
    data::ruleSet = RuleSet::CurrentLaw;
    // Both files come from the same settings in memory; the general one differs only by the
    // rule-set line at its end.
    data::writePrinterSettings(path("DUPONT.DFT"));
    desk::writeGeneralSettings();
    EXPECT_EQ(readWholeFile(dir / "DUPONT.DFT"), "27,64,27,67,0,12\r\n72\r\n1\r\n");
    EXPECT_EQ(readWholeFile(dir / "TALMEDOR.DFT"), "27,64,27,67,0,12\r\n72\r\n1\r\n1\r\n");
    EXPECT_EQ(dosfs::ioResult(), 0);

    // Memory is set to other values first, so the checks below can only pass with what the file
    // brings back.
    printerSettings = data::PrinterSettings{};
    data::ruleSet = RuleSet::ProgramRules;
    desk::readGeneralSettings();
    EXPECT_EQ(printerSettings.setupString.view(), "27,64,27,67,0,12");
    EXPECT_EQ(printerSettings.linesPerPage, 72);
    EXPECT_EQ(printerSettings.paperMode, 1);
    EXPECT_EQ(data::ruleSet, RuleSet::CurrentLaw);
}

TEST_F(Settings, WritingTheSameSettingsAgainLeavesTheFileAndAnyOtherIsWrittenAnew) {
    printerSettings.setupString = "27,64";
    const std::string file = path("DUPONT.DFT");
    data::writePrinterSettings(file);
    const std::string expected = readWholeFile(dir / "DUPONT.DFT");
    struct stat first {};
    ASSERT_EQ(::stat(file.c_str(), &first), 0);
    data::writePrinterSettings(file);
    struct stat again {};
    ASSERT_EQ(::stat(file.c_str(), &again), 0);
    // Putting a new file in place by rename would give the name another inode, so equal numbers
    // show that the second write left the file alone.
    EXPECT_EQ(again.st_ino, first.st_ino);   // not replaced
    // The second text is the expected one with a line added and the third is its first four
    // characters, "27,6". A comparison that stopped at the shorter length would wrongly take
    // either for unchanged.
    for (const std::string& other : {std::string("27\r\n66\r\n0\r\n"), expected + "PDF\r\n", expected.substr(0, 4)}) {
        writeWholeFile(dir / "DUPONT.DFT", other);
        data::writePrinterSettings(file);
        EXPECT_EQ(readWholeFile(dir / "DUPONT.DFT"), expected);
    }
    printerSettings.linesPerPage = 72;
    data::writePrinterSettings(file);
    EXPECT_EQ(readWholeFile(dir / "DUPONT.DFT"), "27,64\r\n72\r\n0\r\n");
    EXPECT_EQ(dosfs::ioResult(), 0);
}

TEST_F(Settings, ADamagedNumberIsReportedInTheErrorBoxAndChangesNothing) {
    EnterEveryPoll answer;
    // The error box waits for a key, so the backend that presses Enter must be in place before the
    // read.
    backend::install(&answer);
    const std::string log = path("text.log");
    gfx::setTextLogPath(log.c_str());

    writeWholeFile(dir / "TALMEDOR.DFT", "27,64\r\nSOIXANTE\r\n1\r\n");
    desk::readGeneralSettings();

    gfx::setTextLogPath(nullptr);
    // The backend is a local object of this test and must be uninstalled before it goes out of
    // scope.
    backend::install(nullptr);
    EXPECT_EQ(printerSettings.setupString.view(), "27,64");
    EXPECT_EQ(printerSettings.linesPerPage, 66);
    EXPECT_EQ(printerSettings.paperMode, 0);   // not read past the damaged line
    EXPECT_EQ(dosfs::ioResult(), 0);           // reported and cleared
    const std::string shown = readWholeFile(log);
    EXPECT_NE(shown.find("320 230 11 Attention Erreur DOS\n"), std::string::npos) << shown;
    // 106 is the Turbo Pascal run-time code for an invalid numeric format, here caused by SOIXANTE
    // where a number belongs.
    EXPECT_NE(shown.find("320 250 11 No 106\n"), std::string::npos) << shown;
    EXPECT_NE(shown.find(" VU\n"), std::string::npos) << shown;
}

}  // namespace

namespace {

// A co-ownership's own printer settings in memory stay out of the general
// file when the rule set is changed: only its rule-set line is rewritten.
TEST_F(Settings, TheRuleSetBoxKeepsTheGeneralFilesPrinterLines) {
    gfx::initGraph();
    // All three printer lines differ from the values put in memory below, so a leak of any one of
    // them into the file would show.
    writeWholeFile(dir / "TALMEDOR.DFT", "27,64\r\n66\r\n0\r\n0\r\n");
    printerSettings.setupString = "27,15";   // what a co-ownership's .DFT brought
    printerSettings.linesPerPage = 72;
    printerSettings.paperMode = 1;
    // The clicks are queued before the box opens, because chooseRuleSet returns only once it has
    // been answered. The choice has to come before the confirmation.
    scripted::Session in;
    in.click(205, 250);   // "Loi en vigueur"
    in.click(260, 300);   // "Valider"
    shell::chooseRuleSet();
    EXPECT_EQ(data::ruleSet, RuleSet::CurrentLaw);
    EXPECT_EQ(readWholeFile(dir / "TALMEDOR.DFT"), "27,64\r\n66\r\n0\r\n1\r\n");
    EXPECT_EQ(printerSettings.linesPerPage, 72) << "the settings in memory stay the co-ownership's";
}

// A sample that could not be copied is told, and the folder is left
// without its settings so that the next start is a first start again.
TEST_F(Settings, ANewUserWhoseSampleCouldNotBeCopiedGetsItAtTheNextStart) {
    gfx::initGraph();
    EnterEveryPoll answer;
    // The message about the failed copy waits for a key, which this backend supplies.
    backend::install(&answer);
    // Only the first write fails, as on a full disk, so the copies after it can still succeed.
    dosfs::injectFailure(dosfs::FileOperation::Write, 1, ENOSPC);
    desk::startNewUser();
    dosfs::clearInjectedFailures();
    EXPECT_EQ(data::ruleSet, RuleSet::CurrentLaw) << "this session still runs as a new user's";
    EXPECT_FALSE(fs::exists(dir / "TALMEDOR.DFT"));
    // Counts the directory afresh at each call, so it serves both before and after the second
    // start.
    const auto files = [&] { return std::distance(fs::directory_iterator(dir), fs::directory_iterator()); };
    EXPECT_EQ(files(), 4) << "the other samples are copied";
    desk::startNewUser();
    // Two more than after the failed start, TALMEDOR.DFT being one of them.
    EXPECT_EQ(files(), 6);
    EXPECT_TRUE(fs::exists(dir / "TALMEDOR.DFT"));
    EXPECT_EQ(dosfs::ioResult(), 0);
}

}  // namespace
