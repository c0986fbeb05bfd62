// The printer as every document uses it: its status and problem box, the
// start of a job, columns, page ends on both kinds of paper, and a printer
// that refuses what it is sent.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "data/settings.hpp"
#include "data/store.hpp"
#include "platform/cp437.hpp"
#include "platform/graphics.hpp"
#include "platform/printer_port.hpp"
#include "printing/printer_output.hpp"
#include "tests/data_test_dirs.hpp"
#include "tests/printing_fixture.hpp"
#include "tests/support/pdf_tools.hpp"
#include "tests/support/run_script.hpp"
#include "tests/support/text_log.hpp"
#include "tests/support/scripted_input.hpp"
#include "ui/widgets.hpp"

namespace {

namespace fs = std::filesystem;
using namespace printingtest;
using printing::PrinterProblem;

// The order of the checks is the rule here: one status byte can carry several faults at once, and
// the box names just one. From the cases, a clear 0x10 comes first, then 0x01, 0x08, 0x20 and
// 0x40.
TEST(PrinterStatus, TheFirstProblemInTheOrderOfTheChecks) {
    struct Case {
        const char* what;
        std::uint8_t status;
        PrinterProblem problem;
    };
    // Bit 0x80 alone does not make a printer ready: 0x10 passes without it, while 0x80 is off line
    // because 0x10 is clear. In 0xB8 both 0x08 and 0x20 are set, and 0x08 wins, so the user reads
    // of a transmission error and not of paper.
    const Case cases[] = {
        {"ready", 0x90, PrinterProblem::None},
        {"ready and busy", 0x10, PrinterProblem::None},
        {"not selected", 0x80, PrinterProblem::OffLine},
        {"not selected comes before every other bit", 0x69, PrinterProblem::OffLine},
        {"time-out", 0x91, PrinterProblem::TimeOut},
        {"time-out before the I/O error", 0x99, PrinterProblem::TimeOut},
        {"I/O error", 0x98, PrinterProblem::TransmissionError},
        {"I/O error before the paper", 0xB8, PrinterProblem::TransmissionError},
        {"out of paper", 0xB0, PrinterProblem::OutOfPaper},
        {"out of paper before the acknowledge", 0xF0, PrinterProblem::OutOfPaper},
        {"acknowledge", 0xD0, PrinterProblem::Acknowledge},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(printing::problemOf(c.status), c.problem);
    }
    // These texts go to a CP437 screen, hence \x82 for the e acute. The space after it matters in
    // the source too: a hex escape runs on through every hex digit, and the "d" of "de" would be
    // taken as one.
    EXPECT_EQ(printing::problemText(PrinterProblem::TimeOut), "Erreur Time Out");
    EXPECT_EQ(printing::problemText(PrinterProblem::TransmissionError), "Erreur De transmision");
    EXPECT_EQ(printing::problemText(PrinterProblem::OutOfPaper), "Plus de papier !!");
    EXPECT_EQ(printing::problemText(PrinterProblem::Acknowledge), "Accus\x82 de reception");
    EXPECT_EQ(printing::problemText(PrinterProblem::OffLine), "ON LINE");
}

TEST(PrinterSetupBytes, OneBytePerPieceOfTheSetupString) {
    struct Case {
        const char* setup;
        std::string bytes;
    };
    // Each piece between commas gives one byte, even an empty or unreadable one, which gives 0.
    // Numbers keep their low eight bits: 300 - 256 = 44, or 0x2c. Spaces before a number are
    // skipped, but one after it spoils the piece, so "27 ,64" starts with 0. Of 22 numbers only
    // the first 20 are kept. Expected values holding a zero byte need an explicit length, or the
    // string would end there.
    const Case cases[] = {
        {"27,64", "\x1b\x40"},
        {"300,27", "\x2c\x1b"},
        {"A,27", std::string("\0\x1b", 2)},
        {"", std::string(1, '\0')},
        {"  27,  15", "\x1b\x0f"},
        {"27,", std::string("\x1b\0", 2)},
        {"27 ,64", std::string("\0\x40", 2)},
        {"1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20,21,22",
         "\x01\x02\x03\x04\x05\x06\x07\x08\x09\x0a\x0b\x0c\x0d\x0e\x0f\x10\x11\x12\x13\x14"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.setup);
        EXPECT_EQ(printing::buildSetupBytes(c.setup), c.bytes);
    }
}

TEST(PrintJob, StartsWithTheSetupBytesAndThePageLength) {
    struct Case {
        const char* what;
        const char* setup;
        int lines;
        std::string bytes;
    };
    // After the setup bytes comes ESC C n, the page length in lines: 70 gives 0x46. Lengths from
    // 20 to 127 go out as they are; 0, 19 and 200 fall back to 66, 0x42. An empty setup string
    // still sends its one zero byte. "C" stands in a literal of its own because it is a hex digit
    // and would otherwise join the escape before it.
    const Case cases[] = {
        {"defaults", "", 66, std::string("\0\x1b" "C" "\x42", 4)},
        {"27,64", "27,64", 66, "\x1b\x40\x1b" "C" "\x42"},
        {"70 lines", "27", 70, "\x1b\x1b" "C" "\x46"},
        {"20 lines, the shortest page", "27", 20, "\x1b\x1b" "C" "\x14"},
        {"127 lines, the longest", "27", 127, "\x1b\x1b" "C" "\x7f"},
        {"0 lines is never sent", "27", 0, "\x1b\x1b" "C" "\x42"},
        {"19 lines neither", "27", 19, "\x1b\x1b" "C" "\x42"},
        {"200 lines neither", "27", 200, "\x1b\x1b" "C" "\x42"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The settings go in before the job starts, since the start is what turns them into bytes.
        // The recorder is new for each case, so no case sees the bytes of the one before.
        setPrinter(c.setup, c.lines, 1);
        RecordedPrinter printer;
        ASSERT_TRUE(printing::startPrintJob());
        printing::finishPrintJob();
        EXPECT_EQ(printer.bytes(), c.bytes);
    }
}

TEST(PrintJob, ColumnsAreTabStopsOnPaperAndTabsInAFile) {
    setPrinter("27", 66, 1);
    RecordedPrinter printer;
    // beginJob, unlike startPrintJob, puts no setup bytes or page length in front, so the expected
    // strings here hold just what the test itself prints.
    printing::beginJob();
    printing::tabToColumn(20);
    printing::printText("X");
    // The last argument is a width: the text is cut to its first five characters.
    printing::printAt(34, "ABCDEFGH", 5);
    printing::printAt(1, "KEEP");
    // A column past 255 is held at 255, the largest a single byte can name. It does not wrap round
    // to 44 as a number in the setup string does.
    printing::tabToColumn(300);
    printing::printLine();
    printing::finishPrintJob();
    // Each move sets one tab stop with ESC D, the column and a closing zero, then sends a tab to
    // reach it; column 20 is 0x14. The zero is built as a std::string because inside a plain
    // literal it would end the text early.
    EXPECT_EQ(printer.bytes(), "\x1b" "D" "\x14" + std::string(1, '\0') + "\tX" + "\x1b" "D" "\x22" +
                                   std::string(1, '\0') + "\tABCDE" + "\x1b" "D" "\x01" + std::string(1, '\0') +
                                   "\tKEEP" + "\x1b" "D" "\xff" + std::string(1, '\0') + "\t\r\n");

    // In an export a column is just one tab, whatever its number, and a page end adds nothing to
    // the text. The flag is global, so it is put back below for the tests that follow.
    printing::exportToFile = true;
    printing::tabToColumn(20);
    printing::printAt(34, "ABC");
    printing::endPage();
    EXPECT_EQ(printing::fitLines(60, 10), 0);
    EXPECT_EQ(printing::takeExport(), "\t\tABC");
    printing::exportToFile = false;
    // bytes() hands over what has arrived since the last call and empties the record, so the paper
    // output checked above is not counted again here.
    EXPECT_EQ(printer.bytes(), "") << "an export sends nothing to the printer";
}

TEST(PrintJob, ContinuousPaperEndsAPageWithAFormFeedAndNoBox) {
    // The last argument chooses the paper: 1 is continuous, 0 is fed sheet by sheet.
    setPrinter("", 66, 1);
    RecordedPrinter printer;
    printing::beginJob();
    printing::printLine("A");
    // fitLines takes the lines already used and the lines wanted. A block that fits leaves the
    // count as it was; one that does not, 60 + 7 = 67, ends the page and returns the new count, 0.
    EXPECT_EQ(printing::fitLines(60, 6), 60) << "66 lines hold 60 + 6";
    EXPECT_EQ(printing::fitLines(60, 7), 0);
    printing::printLine("B");
    printing::endPage();
    printing::finishPrintJob();
    EXPECT_EQ(printer.bytes(), "A\r\n\x0c\r\nB\r\n\x0c\r\n");
    // The form feed is followed by a carriage return and line feed, so the new page already has
    // one line used. Sheet-fed paper gets neither and starts at 0.
    EXPECT_EQ(printing::linesAfterPageEnd(), 1);
}

TEST(PrintJob, SheetFedPaperAsksForANewSheetAfterThePageIsSent) {
    setPrinter("", 66, 0);
    struct Case {
        const char* what;
        void (*pageEnd)();
    };
    const Case cases[] = {
        {"a block that does not fit", [] { EXPECT_EQ(printing::fitLines(62, 5), 0); }},
        {"the end of a page", [] { printing::endPage(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RecordedPrinter printer;
        scripted::Session in;
        std::string sentBeforeTheBox;
        int boxes = 0;
        // The script is laid down before the job because the box opens, and waits for its answer,
        // inside the page end. Reading the bytes at that moment proves the order: a page still
        // held back would leave the user changing sheets too early. That reading also empties the
        // record, which is why only "PAGE 2" is left at the end.
        in.until([] { return ui::defaultButton == 0 && ui::widget(0).label.view() == "OK"; }).then([&] {
            ++boxes;
            sentBeforeTheBox = printer.bytes();
        });
        in.enter();
        printing::beginJob();
        printing::printLine("PAGE 1");
        c.pageEnd();
        printing::printLine("PAGE 2");
        printing::finishPrintJob();
        EXPECT_TRUE(in.allUsed());
        EXPECT_EQ(boxes, 1);
        EXPECT_EQ(sentBeforeTheBox, "PAGE 1\r\n") << "the page reaches the printer before the box";
        EXPECT_EQ(printer.bytes(), "PAGE 2\r\n") << "and no form feed is sent";
    }
    EXPECT_EQ(printing::linesAfterPageEnd(), 0);
}

// These tests go through the real port, with its status set by hand and its output chosen by
// TALMEDOR_PRINTER, and not through a recorder. What the user saw is read back from the log of
// drawn texts.
class PrinterProblems : public ::testing::Test {
protected:
    fs::path dir;
    std::string logPath;
    void SetUp() override {
        dir = testdirs::ownDir("prn");
        logPath = (dir / "text.log").string();
        gfx::setTextLogPath(logPath.c_str());
        setPrinter("27", 66, 1);
        printerport::setStatus(0x90);
        ::setenv("TALMEDOR_PDF", "0", 1);   // the tests run in the source tree
    }
    void TearDown() override {
        // The port is closed before the variables go and before the folder is removed, as both
        // still govern where and how it ends its work.
        printerport::close();   // while no PDF is due
        ::unsetenv("TALMEDOR_PRINTER");
        ::unsetenv("TALMEDOR_PDF");
        testdirs::removeIfPassed(dir);
    }
    // The problem texts shown, in order.
    std::vector<std::string> problemsShown() const {
        std::vector<std::string> shown;
        // The box is recognised by where it draws its message, at 320, 245. Moving the message in
        // the box means changing this filter too, or every list comes back empty.
        for (const auto& d : testsupport::parseTextLog(testsupport::readWholeFile(logPath)))
            if (d.x == 320 && d.y == 245) shown.push_back(d.text);
        return shown;
    }
    static void whenProblemBoxShows(scripted::Session& in) {
        // Reprendre is the default button, so Enter and a click at 380, 290 both choose it; a
        // click at 260, 290 chooses Terminer.
        in.until([] { return ui::defaultButton == 10 && ui::widget(10).label.view() == "Reprendre"; });
    }
};

TEST_F(PrinterProblems, OneProblemPerReadingUntilTheUserGivesUp) {
    printerport::setStatus(0x80);
    scripted::Session in;
    whenProblemBoxShows(in);
    // The new status is set while the first box is still open, before the click: Reprendre reads
    // the status again, finds 0xB0 and brings up the second problem.
    in.then([] { printerport::setStatus(0xB0); }).click(380, 290);
    // Both boxes meet the same waiting condition. The idle step stands between them so that the
    // second wait is not met by the first box.
    in.idle();
    whenProblemBoxShows(in);
    in.click(260, 290);
    EXPECT_FALSE(printing::startPrintJob());
    EXPECT_TRUE(in.allUsed());
    EXPECT_EQ(problemsShown(), (std::vector<std::string>{"ON LINE", "Plus de papier !!"}));
    EXPECT_FALSE(fs::exists(dir / "LPT1.PRN"));
    // Given up before it began: the next document starts as any other.
    printerport::setStatus(0x90);
    const std::string out = (dir / "OUT.PRN").string();
    ::setenv("TALMEDOR_PRINTER", out.c_str(), 1);
    ASSERT_TRUE(printing::startPrintJob());
    printing::printLine("SUITE");
    printing::finishPrintJob();
    // The first 0x1b is the setup string "27", the second opens the page length command. Nothing
    // of the job given up earlier comes before them.
    EXPECT_EQ(testsupport::readWholeFile(out), "\x1b\x1b" "C" "\x42" "SUITE\r\n");
}

TEST_F(PrinterProblems, ReprendreOnceThePrinterIsReadyStartsTheJob) {
    const std::string out = (dir / "OUT.PRN").string();
    ::setenv("TALMEDOR_PRINTER", out.c_str(), 1);
    printerport::setStatus(0x98);
    scripted::Session in;
    whenProblemBoxShows(in);
    // The status is mended before Enter is pressed, so the next reading finds the printer ready
    // and startPrintJob returns true after a single box.
    in.then([] { printerport::setStatus(0x90); }).enter();
    ASSERT_TRUE(printing::startPrintJob());
    printing::printLine("LIGNE");
    printing::finishPrintJob();
    EXPECT_TRUE(in.allUsed());
    EXPECT_EQ(problemsShown(), (std::vector<std::string>{"Erreur De transmision"}));
    EXPECT_EQ(testsupport::readWholeFile(out), "\x1b\x1b" "C" "\x42" "LIGNE\r\n");
}

TEST_F(PrinterProblems, ARefusedWriteStopsTheJobWhenTheUserGivesUp) {
    // Sheet-fed paper is chosen on purpose: a page end would normally ask for a sheet, and the
    // script has no answer for that box. A stopped job must therefore pass endPage in silence.
    setPrinter("27", 66, 0);
    const fs::path missing = dir / "absent" / "OUT.PRN";
    ::setenv("TALMEDOR_PRINTER", missing.string().c_str(), 1);
    scripted::Session in;
    whenProblemBoxShows(in);
    in.click(260, 290);
    // The start succeeds because the status is good; the missing folder comes to light only when
    // bytes are written.
    ASSERT_TRUE(printing::startPrintJob());
    printing::printLine("PAGE 1");
    printing::endPage();
    EXPECT_TRUE(printing::jobStopped());
    // The status is still 0x90 here, so the false comes from the stopped job and not from the
    // printer. The stop lasts until finishPrintJob, which clears it for the next job.
    EXPECT_FALSE(printing::checkPrinterReady()) << "a stopped job asks nothing more";
    printing::printLine("PAGE 2");
    printing::finishPrintJob();
    EXPECT_TRUE(in.allUsed()) << "one box for the whole job, and no new sheet asked for";
    EXPECT_EQ(problemsShown(), (std::vector<std::string>{"Erreur De transmision"}));
    EXPECT_FALSE(printing::jobStopped()) << "the next job starts afresh";
    EXPECT_FALSE(fs::exists(missing));
}

TEST_F(PrinterProblems, ARefusedWriteIsSentAgainAfterReprendre) {
    const fs::path later = dir / "later";
    ::setenv("TALMEDOR_PRINTER", (later / "OUT.PRN").string().c_str(), 1);
    scripted::Session in;
    whenProblemBoxShows(in);
    // The folder is made while the box is open, so the same write can succeed after Reprendre. The
    // file must then hold each page once: the refused bytes were kept, and not sent twice.
    in.then([&] { fs::create_directories(later); }).click(380, 290);
    ASSERT_TRUE(printing::startPrintJob());
    printing::printLine("PAGE 1");
    printing::endPage();
    printing::printLine("PAGE 2");
    printing::finishPrintJob();
    EXPECT_TRUE(in.allUsed());
    EXPECT_EQ(testsupport::readWholeFile(later / "OUT.PRN"), "\x1b\x1b" "C" "\x42" "PAGE 1\r\n\x0c\r\nPAGE 2\r\n");
}

// A leading bar makes the rest a shell command that is fed the job. The 3000 lines of 72 bytes
// come to 216000, and the loop ends early once Terminer has stopped the job.
TEST_F(PrinterProblems, APrinterCommandThatFailsIsReported) {
    ::setenv("TALMEDOR_PRINTER", "|exit 3", 1);
    scripted::Session in;
    whenProblemBoxShows(in);
    in.click(260, 290);
    ASSERT_TRUE(printing::startPrintJob());
    // A command that has ended refuses what follows; enough bytes make sure the pipe is full.
    for (int i = 0; i < 3000 && !printing::jobStopped(); ++i) printing::printLine(std::string(70, 'X'));
    printing::finishPrintJob();
    EXPECT_TRUE(in.allUsed());
    EXPECT_EQ(problemsShown(), (std::vector<std::string>{"Erreur De transmision"}));
}

TEST_F(PrinterProblems, AJobRefusedAtItsEndIsSentAgainAfterReprendre) {
    // The command takes every byte, then fails: the job is sent whole once more.
    const fs::path out = dir / "OUT.PRN";
    // The command appends, so the file keeps the bytes of both attempts. Its failure shows only in
    // its exit status, once the job has ended and the pipe is closed.
    const std::string command = "|cat >> '" + out.string() + "'; exit 1";
    ::setenv("TALMEDOR_PRINTER", command.c_str(), 1);
    scripted::Session in;
    whenProblemBoxShows(in);
    in.click(380, 290);
    in.idle();
    whenProblemBoxShows(in);
    in.click(260, 290);
    ASSERT_TRUE(printing::startPrintJob());
    printing::printLine("LIGNE");
    printing::finishPrintJob();
    EXPECT_TRUE(in.allUsed());
    EXPECT_EQ(problemsShown(), (std::vector<std::string>{"Erreur De transmision", "Erreur De transmision"}));
    const std::string job = "\x1b\x1b" "C" "\x42" "LIGNE\r\n";
    // The second attempt begins again at the setup bytes, not at the last line: a job refused at
    // its end is repeated from its very start.
    EXPECT_EQ(testsupport::readWholeFile(out), job + job);
}

// Jobs and the PDF each gives, in a folder of the test's own (the PDFs land
// in the working directory): a job given up leaves none, a job sent again
// makes one; a PDF-only printer; today's law names the PDF in a box.
class JobPdfs : public PrinterProblems {
protected:
    fs::path oldCwd;
    void SetUp() override {
        // The base fixture turns PDFs off, so it must run first; unsetting the variable afterwards
        // turns them on again.
        PrinterProblems::SetUp();
        ::unsetenv("TALMEDOR_PDF");
        oldCwd = fs::current_path();
        fs::current_path(dir);
        data::ruleSet = data::RuleSet::ProgramRules;
        data::printerSettings.pdfOnly = false;
        data::resetToNoCoownership();   // the PDFs are named after "SANSNOM"
    }
    void TearDown() override {
        data::ruleSet = data::RuleSet::ProgramRules;
        data::printerSettings.pdfOnly = false;
        // The port holds a PDF-only flag of its own beside the setting, so both are cleared;
        // either would change how later tests print.
        printerport::setPdfOnly(false);
        // The working directory is put back before the base fixture removes the folder, which
        // would otherwise be the current one.
        fs::current_path(oldCwd);
        PrinterProblems::TearDown();
    }
    std::vector<std::string> pdfs() const {
        std::vector<std::string> names;
        // A directory is listed in no fixed order. The tests here expect one name at most; a test
        // expecting more would have to sort them.
        for (const auto& e : fs::directory_iterator(dir))
            if (e.path().extension() == ".pdf") names.push_back(e.path().filename().string());
        return names;
    }
    static void whenPdfBoxShows(scripted::Session& in) {
        // The new-sheet box also has an OK button, so the slot is compared as well as the label.
        in.until([] { return ui::defaultButton == ui::slots::PDF_WRITTEN.first && ui::widget(ui::slots::PDF_WRITTEN.first).label.view() == "OK"; });
    }
    // The texts the box naming the PDF showed.
    std::vector<std::string> pdfBoxLines() const {
        std::vector<std::string> shown;
        // All three heights are collected, so an unexpected extra line in the box makes the
        // comparison fail.
        for (const auto& d : testsupport::parseTextLog(testsupport::readWholeFile(logPath)))
            if (d.x == 320 && (d.y == 220 || d.y == 240 || d.y == 260)) shown.push_back(d.text);
        return shown;
    }
};

TEST_F(JobPdfs, AJobGivenUpLeavesNoPdf) {
    struct Case {
        const char* what;
        std::string printer;
        std::vector<int> answers;   // the problem box: 1 Reprendre, 0 Terminer
        bool midJobCheck;           // the forms' status check after a form
    };
    const std::string out = (dir / "OUT.PRN").string();
    const Case cases[] = {
        {"a printer that refuses the bytes", (dir / "absent" / "OUT.PRN").string(), {0}, false},
        {"a command that fails at the end, sent again, fails again", "|cat > /dev/null; exit 1", {1, 0}, false},
        {"Terminer at the status check between two forms", out, {0}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ::setenv("TALMEDOR_PRINTER", c.printer.c_str(), 1);
        printerport::setStatus(0x90);
        scripted::Session in;
        for (std::size_t i = 0; i < c.answers.size(); ++i) {
            if (i > 0) in.idle();
            whenProblemBoxShows(in);
            in.click(c.answers[i] == 1 ? 380 : 260, 290);
        }
        printing::beginJob(printing::jobOf(printing::DocumentKind::Acknowledgments));
        printing::beginForm();
        printing::printLine("FORMULAIRE 1");
        if (c.midJobCheck) {
            printerport::setStatus(0xB0);
            EXPECT_FALSE(printing::checkPrinterReady());
            // The printer is made ready again before the job ends, so a missing PDF can only be
            // due to Terminer and not to a bad status at the end.
            printerport::setStatus(0x90);
        }
        printing::finishPrintJob();
        EXPECT_TRUE(in.allUsed());
        EXPECT_EQ(pdfs(), std::vector<std::string>{});
    }
}

TEST_F(JobPdfs, AJobSentAgainAfterReprendreMakesOnePdf) {
    // The command fails the first time it runs, then prints.
    const std::string command = "|if [ -e tried ]; then cat >> OUT.PRN; else touch tried; cat > /dev/null; exit 1; fi";
    ::setenv("TALMEDOR_PRINTER", command.c_str(), 1);
    scripted::Session in;
    whenProblemBoxShows(in);
    in.click(380, 290);
    // The first run creates "tried", swallows the job and fails; the second finds that file and
    // prints. Both names are relative, which works because the fixture has moved into its own
    // folder.
    ASSERT_TRUE(printing::startPrintJob(printing::jobOf(printing::DocumentKind::Minutes)));
    printing::printLine("LIGNE");
    printing::finishPrintJob();
    EXPECT_TRUE(in.allUsed());
    EXPECT_EQ(testsupport::readWholeFile(dir / "OUT.PRN"), "\x1b\x1b" "C" "\x42" "LIGNE\r\n");
    EXPECT_EQ(pdfs(), std::vector<std::string>{"SANSNOM-proces-verbal-0001.pdf"}) << "no co-ownership in memory";
}

// TALMEDOR_PRINTER=pdf, or under today's law "PDF seulement": no byte, no
// status, no sheet asked for; the box names the PDF.  Under today's law the
// box follows every job; under the program's own rules only a PDF-only one.
TEST_F(JobPdfs, APdfOnlyPrinterAndTheBoxThatNamesThePdf) {
    struct Case {
        const char* what;
        const char* printer;         // TALMEDOR_PRINTER
        bool currentLaw, pdfOnlySetting;
        bool pdfOnly, box;
    };
    const Case cases[] = {
        {"TALMEDOR_PRINTER=pdf", "pdf", false, false, true, true},
        {"PDF seulement under today's law", "OUT.PRN", true, true, true, true},
        {"PDF seulement is no choice under the program's own rules", "OUT.PRN", false, true, false, false},
        {"a printer under today's law", "OUT.PRN", true, false, false, true},
        {"a printer under the program's own rules", "OUT.PRN", false, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Clearing the folder lets each case expect number 0001 again and ties OUT.PRN to this
        // case alone. The log is spared because the fixture has already directed the drawn texts
        // to it.
        for (const auto& e : fs::directory_iterator(dir))
            if (e.is_regular_file() && e.path().filename() != "text.log") fs::remove(e.path());
        gfx::setTextLogPath(logPath.c_str());
        ::setenv("TALMEDOR_PRINTER", c.printer, 1);
        data::ruleSet = c.currentLaw ? data::RuleSet::CurrentLaw : data::RuleSet::ProgramRules;
        data::printerSettings.pdfOnly = c.pdfOnlySetting;
        setPrinter("27", 66, 0);   // sheet-fed: a new sheet is asked for at each page end
        // A PDF-only printer reads no status: off line, it is still ready.
        printerport::setStatus(c.pdfOnly ? 0x80 : 0x90);
        scripted::Session in;
        int sheetsAsked = 0;
        if (!c.pdfOnly) {
            // The steps follow the order of the job: the sheet is asked for at endPage, the PDF is
            // named when the job finishes. Queued the other way round, the script would wait for a
            // box that cannot come yet.
            in.until([] { return ui::defaultButton == 0 && ui::widget(0).label.view() == "OK"; }).then([&] { ++sheetsAsked; });
            in.enter();
        }
        if (c.box) {
            whenPdfBoxShows(in);
            in.enter();
        }
        EXPECT_EQ(printing::pdfOnlyPrinter(), c.pdfOnly);
        ASSERT_TRUE(printing::startPrintJob(printing::jobOf(printing::DocumentKind::AttendanceSheet)));
        printing::printLine("PAGE 1");
        printing::endPage();
        printing::printLine("PAGE 2");
        printing::finishPrintJob();
        // Logging is stopped before the log is read and then deleted, so the next case starts with
        // an empty one.
        gfx::setTextLogPath(nullptr);
        EXPECT_TRUE(in.allUsed());
        // Two pages ask for one sheet, because finishing the job does not end the second page.
        EXPECT_EQ(sheetsAsked, c.pdfOnly ? 0 : 1);
        EXPECT_EQ(fs::exists(dir / "OUT.PRN"), !c.pdfOnly);
        const std::vector<std::string> written = pdfs();
        ASSERT_EQ(written.size(), 1u);
        EXPECT_EQ(written[0], "SANSNOM-feuille-de-presence-0001.pdf");
        EXPECT_EQ(testsupport::pdfPageCount(dir / written[0]), 2);
        const std::vector<std::string> box = pdfBoxLines();
        if (c.box) EXPECT_EQ(box, (std::vector<std::string>{"Document enregistré sous", written[0]}));
        else EXPECT_TRUE(box.empty());
        fs::remove(logPath);
    }
}

}  // namespace
