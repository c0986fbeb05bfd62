// The ".DFT" settings codec on bytes: the samples write back unchanged, what
// a short or damaged file keeps of the settings in force, and a file too
// large to be one of ours.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <fcntl.h>
#include <unistd.h>

#include "data/settings.hpp"
#include "platform/dos_files.hpp"
#include "tests/data_test_dirs.hpp"
#include "tests/support/run_script.hpp"

namespace {

namespace fs = std::filesystem;
using data::RuleSet;
using data::Settings;
using data::SettingsFile;

// TALMEDOR_SOURCE_DIR has to be defined as a string by the build. The samples are read in place in
// the source tree, and nothing here writes to them.
const fs::path SAMPLES = fs::path(TALMEDOR_SOURCE_DIR) / "tests" / "data_data";

// The casts keep only the low byte of an int, so pass 0 to 255: 322 would silently become 66.
// Sender lines and the PDF-only mark are not parameters and stay at the defaults of Settings.
Settings settingsOf(std::string_view setup, int lines, int paper, RuleSet rules) {
    Settings s;
    s.printer.setupString = setup;
    s.printer.linesPerPage = static_cast<std::uint8_t>(lines);
    s.printer.paperMode = static_cast<std::uint8_t>(paper);
    s.ruleSet = rules;
    return s;
}

// The kind given to the parser must also be given to the formatter, because it decides how many
// lines are written: for the same settings the general file has a rule-set line that the printer
// file lacks.
TEST(SettingsCodec, SamplesWriteBackTheSameBytes) {
    struct Case {
        const char* file;
        SettingsFile kind;
    };
    const Case cases[] = {
        {"TALMEDOR.DFT", SettingsFile::General},
        {"DEFAULT.DFT", SettingsFile::General},
        {"dupont.dft", SettingsFile::Printer},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string bytes = testsupport::readWholeFile(SAMPLES / c.file);
        // Empty bytes also parse with code 0, so a sample that came back empty is stopped here
        // instead of showing up as a puzzling mismatch in the comparison below.
        ASSERT_FALSE(bytes.empty());
        const data::SettingsParse read = data::parseSettings(bytes, Settings{}, c.kind);
        EXPECT_EQ(read.errorCode, 0);
        // Comparing raw bytes also covers the CR LF line ends and the optional lines, which must
        // not appear when the sample does not have them.
        EXPECT_EQ(data::formatSettings(read.settings, c.kind), bytes);
    }
}

TEST(SettingsCodec, WhatTheFileDoesNotHoldKeepsTheSettingsInForce) {
    // Every value differs from the defaults (empty string, 66, 0, ProgramRules), so a setting that
    // was kept can be told from one that was reset.
    const Settings base = settingsOf("27,64", 72, 1, RuleSet::CurrentLaw);
    struct Case {
        const char* what;
        std::string bytes;
        SettingsFile kind;
        Settings expected;
        int code;
    };
    const Case cases[] = {
        {"an empty file empties only the setup string", "", SettingsFile::General, settingsOf("", 72, 1, RuleSet::CurrentLaw), 0},
        {"one line", "27\r\n", SettingsFile::General, settingsOf("27", 72, 1, RuleSet::CurrentLaw), 0},
        {"two lines", "27\r\n60\r\n", SettingsFile::General, settingsOf("27", 60, 1, RuleSet::CurrentLaw), 0},
        {"the general file's rule set", "\r\n66\r\n0\r\n0\r\n", SettingsFile::General, settingsOf("", 66, 0, RuleSet::ProgramRules), 0},
        {"a printer file never sets the rule set", "\r\n66\r\n0\r\n0\r\n", SettingsFile::Printer,
         settingsOf("", 66, 0, RuleSet::CurrentLaw), 0},
        {"a page of 0 lines is the default page", "A\r\n0\r\n0\r\n", SettingsFile::Printer, settingsOf("A", 66, 0, RuleSet::CurrentLaw), 0},
        {"a negative number is the default", "A\r\n-1\r\n2\r\n", SettingsFile::Printer, settingsOf("A", 66, 0, RuleSet::CurrentLaw), 0},
        {"a damaged line 2 stops the read", "B\r\nX\r\n0\r\n0\r\n", SettingsFile::General,
         settingsOf("B", 72, 1, RuleSet::CurrentLaw), dosfs::INVALID_NUMERIC_FORMAT},
        {"a damaged line 3 keeps line 2", "B\r\n50\r\n\r\n0\r\n", SettingsFile::General,
         settingsOf("B", 50, 1, RuleSet::CurrentLaw), dosfs::INVALID_NUMERIC_FORMAT},
        {"a Ctrl-Z ends the file", "B\r\n50\r\n\x1A" "0\r\n", SettingsFile::General, settingsOf("B", 50, 1, RuleSet::CurrentLaw), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const data::SettingsParse read = data::parseSettings(c.bytes, base, c.kind);
        // Code and settings are checked together because a damaged file returns both: the error,
        // and what was read before the bad line.
        EXPECT_EQ(read.errorCode, c.code);
        EXPECT_EQ(read.settings.printer.setupString.view(), c.expected.printer.setupString.view());
        EXPECT_EQ(read.settings.printer.linesPerPage, c.expected.printer.linesPerPage);
        EXPECT_EQ(read.settings.printer.paperMode, c.expected.printer.paperMode);
        EXPECT_EQ(read.settings.ruleSet, c.expected.ruleSet);
    }
}

// A number that can be read but is out of range is no error: the code stays 0, the default is put
// in, and replacedOutOfRange tells the caller. Only the offending setting is replaced, so 19 lines
// give 66 while the setup string "27" stays.
TEST(SettingsCodec, ValuesOutsideTheirRangesAreReplacedByTheDefaults) {
    const Settings base = settingsOf("27,64", 72, 1, RuleSet::ProgramRules);
    struct Case {
        const char* what;
        std::string bytes;
        Settings expected;
        bool replaced;
    };
    // The cases sit on both sides of each limit: 20 and 127 lines pass, 19 and 128 do not. In the
    // setup string one piece above 255 empties the whole string, so "300,27" does not become "27",
    // whereas a piece that is no number leaves the text as it is.
    const Case cases[] = {
        {"all in range", "27,15\r\n20\r\n1\r\n", settingsOf("27,15", 20, 1, RuleSet::ProgramRules), false},
        {"127 lines, the longest page", "27\r\n127\r\n0\r\n", settingsOf("27", 127, 0, RuleSet::ProgramRules), false},
        {"19 lines", "27\r\n19\r\n0\r\n", settingsOf("27", 66, 0, RuleSet::ProgramRules), true},
        {"128 lines", "27\r\n128\r\n0\r\n", settingsOf("27", 66, 0, RuleSet::ProgramRules), true},
        {"322 lines, whose low byte would be 66", "27\r\n322\r\n0\r\n", settingsOf("27", 66, 0, RuleSet::ProgramRules), true},
        {"paper mode 2", "27\r\n60\r\n2\r\n", settingsOf("27", 60, 0, RuleSet::ProgramRules), true},
        {"a setup piece above 255", "300,27\r\n60\r\n1\r\n", settingsOf("", 60, 1, RuleSet::ProgramRules), true},
        {"a setup piece that is no number is sent as 0", "A,27\r\n60\r\n1\r\n", settingsOf("A,27", 60, 1, RuleSet::ProgramRules), false},
        {"255 is a byte", " 255,0\r\n60\r\n1\r\n", settingsOf(" 255,0", 60, 1, RuleSet::ProgramRules), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const data::SettingsParse read = data::parseSettings(c.bytes, base, SettingsFile::Printer);
        EXPECT_EQ(read.errorCode, 0);
        // For 322 lines this is the telling check: 322 - 256 is 66, which is also the default
        // page, so the page length alone cannot tell a truncated number from a replaced one.
        EXPECT_EQ(read.replacedOutOfRange, c.replaced);
        EXPECT_EQ(read.settings.printer.setupString.view(), c.expected.printer.setupString.view());
        EXPECT_EQ(read.settings.printer.linesPerPage, c.expected.printer.linesPerPage);
        EXPECT_EQ(read.settings.printer.paperMode, c.expected.printer.paperMode);
    }
}

TEST(SettingsCodec, TheGeneralFileKeepsTheSenderAsLinesFiveToSeven) {
    const std::string seven = "27\r\n66\r\n1\r\n1\r\nCABINET SYNDIC\r\n3 RUE DU PORT\r\n69002 LYON\r\n";
    const data::SettingsParse read = data::parseSettings(seven, Settings{}, SettingsFile::General);
    EXPECT_EQ(read.settings.senderLines[0].view(), "CABINET SYNDIC");
    EXPECT_EQ(read.settings.senderLines[2].view(), "69002 LYON");
    EXPECT_EQ(data::formatSettings(read.settings, SettingsFile::General), seven);
    // The same settings, sender included, stop after the paper line when written as a printer
    // file.
    EXPECT_EQ(data::formatSettings(read.settings, SettingsFile::Printer), "27\r\n66\r\n1\r\n") << "never in a file's own";

    // Fewer lines still read; lines not given keep the sender in force.
    Settings base;
    base.senderLines[1] = "KEPT";
    const data::SettingsParse five = data::parseSettings("27\r\n66\r\n1\r\n1\r\nCABINET\r\n", base, SettingsFile::General);
    EXPECT_EQ(five.settings.senderLines[0].view(), "CABINET");
    EXPECT_EQ(five.settings.senderLines[1].view(), "KEPT");
    const data::SettingsParse longer =
        data::parseSettings("\r\n66\r\n0\r\n0\r\n" + std::string(40, 'N') + "\r\n", Settings{}, SettingsFile::General);
    EXPECT_EQ(longer.settings.senderLines[0].view(), std::string(30, 'N')) << "30 characters taken";
    // An empty sender is left out altogether, which keeps the file at the four lines it has
    // without one.
    EXPECT_EQ(data::formatSettings(Settings{}, SettingsFile::General), "\r\n66\r\n0\r\n0\r\n") << "no sender, four lines";
}

// A PDF-only printer is one more line, "PDF", only when chosen: the fourth
// of a co-ownership's file, the eighth of the general one (the sender's
// lines written, empty, before it).  A file that gives the paper without it
// gives a printer that prints, whatever was in force; one that stops before
// the paper leaves it as it was.
TEST(SettingsCodec, APdfOnlyPrinterIsALineOfItsOwnOnlyWhenChosen) {
    // The mark is set by hand because settingsOf has no parameter for it.
    Settings pdfOnly = settingsOf("27", 66, 0, RuleSet::CurrentLaw);
    pdfOnly.printer.pdfOnly = true;
    struct Case { const char* what; SettingsFile kind; std::string bytes; };
    const Case cases[] = {
        {"a co-ownership's file", SettingsFile::Printer, "27\r\n66\r\n0\r\nPDF\r\n"},
        {"the general file", SettingsFile::General, "27\r\n66\r\n0\r\n1\r\n\r\n\r\n\r\nPDF\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(data::formatSettings(pdfOnly, c.kind), c.bytes);
        // Parsing starts from default settings, which are not PDF-only, so the mark can only come
        // from the bytes.
        const data::SettingsParse read = data::parseSettings(c.bytes, Settings{}, c.kind);
        EXPECT_EQ(read.errorCode, 0);
        EXPECT_TRUE(read.settings.printer.pdfOnly);
        EXPECT_EQ(data::formatSettings(read.settings, c.kind), c.bytes);
    }
    // From here the settings in force are PDF-only, so a false result proves that the file cleared
    // the mark. Any text other than PDF on that line clears it too.
    EXPECT_FALSE(data::parseSettings("27\r\n66\r\n0\r\n", pdfOnly, SettingsFile::Printer).settings.printer.pdfOnly)
        << "a file of three lines, as the program's own rules write it, prints";
    EXPECT_FALSE(data::parseSettings("27\r\n66\r\n0\r\nAUTRE\r\n", pdfOnly, SettingsFile::Printer).settings.printer.pdfOnly);
    EXPECT_TRUE(data::parseSettings("27\r\n66\r\n", pdfOnly, SettingsFile::Printer).settings.printer.pdfOnly)
        << "no paper given: the printer in force";
    // Blanks around the word do not matter, and filled sender lines do not shift its place.
    EXPECT_TRUE(data::parseSettings("27\r\n66\r\n0\r\n1\r\nA\r\nB\r\nC\r\n PDF \r\n", Settings{},
                                    SettingsFile::General).settings.printer.pdfOnly);
}

// Far beyond any settings file: refused before it is read, and nothing of the
// settings in force changes.
TEST(SettingsCodec, AFileTooLargeToReadChangesNothing) {
    const fs::path dir = testdirs::ownDir("dft-huge");
    testdirs::RemovedWhenPassed cleanup(dir);
    const std::string path = (dir / "HUGE.DFT").string();
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(fd, 0);
    // These 11 bytes are a valid printer file on their own. Had they been read, the setup string
    // would be "27" and the page 60 lines, which the checks below would notice.
    ASSERT_EQ(::write(fd, "27\r\n60\r\n1\r\n", 11), 11);
    // The shift is done in off_t and gives 314,572,800 bytes; the part beyond the 11 written reads
    // as zeros.
    ASSERT_EQ(::ftruncate(fd, off_t{300} << 20), 0);   // sparse: costs no disk
    ::close(fd);
    // Takes any code left from earlier, so that the one checked below belongs to this read.
    dosfs::ioResult();
    data::printerSettings = data::PrinterSettings{};
    data::printerSettings.setupString = "KEPT";
    data::readPrinterSettings(path);
    EXPECT_EQ(dosfs::ioResult(), dosfs::NOT_ENOUGH_MEMORY);
    EXPECT_EQ(data::printerSettings.setupString.view(), "KEPT");
    EXPECT_EQ(data::printerSettings.linesPerPage, data::DEFAULT_LINES_PER_PAGE);
    // printerSettings is global to the process, so the value set here must not reach tests that
    // run later.
    data::printerSettings = data::PrinterSettings{};
}

}  // namespace
