// The printer port against real destinations: files, commands, devices that
// are missing or refuse, the status byte, and the PDF written at each job's end.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "platform/printer_port.hpp"
#include "tests/support/pdf_tools.hpp"
#include "tests/support/run_script.hpp"

namespace {

namespace fs = std::filesystem;
using printerport::Step;

// Each test prints inside a fresh directory of its own (the PDFs land in the
// working directory), with the settings it sets put back afterwards.
class PrinterPort : public ::testing::Test {
protected:
    // The test's own directory. It is the working directory while a test runs, so relative names
    // such as LPT1.PRN resolve inside it.
    fs::path dir;
    fs::path oldCwd;

    // The old directory is saved before the change, or TearDown would have nowhere to return to.
    // Both variables are cleared so that settings of the shell running the tests cannot change a
    // destination or turn the PDFs off.
    void SetUp() override {
        oldCwd = fs::current_path();
        dir = testsupport::freshDir("printer-port");
        fs::current_path(dir);
        unsetenv("TALMEDOR_PRINTER");
        unsetenv("TALMEDOR_PDF");
    }
    // The order matters: the job ends first, while its destination, its PDF setting and its
    // directory still hold, then the environment is cleared. The process leaves the directory
    // before removing it.
    void TearDown() override {
        printerport::endJob();   // in the test's directory, where its PDF goes
        unsetenv("TALMEDOR_PRINTER");
        unsetenv("TALMEDOR_PDF");
        fs::current_path(oldCwd);
        // With an error code, remove_all reports a failure instead of throwing, so a failed
        // clean-up does not fail the test.
        std::error_code ec;
        fs::remove_all(dir, ec);
    }

    // The last argument makes setenv replace an earlier value, which lets one test change
    // destination several times.
    static void printTo(const std::string& destination) { setenv("TALMEDOR_PRINTER", destination.c_str(), 1); }
};

// The length is given because the job holds a NUL, where the constructor would otherwise stop: 3
// bytes of ESC C 66, 7 of text, CR LF, NUL and form feed make 14. The literal is split after \x1b
// because C is a hexadecimal digit and would be read as part of the escape.
const std::string JOB1("\x1b" "C" "\x42" "ligne 1\r\n\x00\x0c", 14);
const std::string JOB2 = "\x1b@fin\r\n";

// Two jobs go to each destination. The raw bytes must pile up unchanged in one file, while each
// job gets a PDF with its own number.
TEST_F(PrinterPort, RawBytesReachEachDestinationJobAfterJobAndEachJobGetsItsPdf) {
    struct Case { const char* what; const char* setting; const char* file; };
    const Case cases[] = {
        {"the default LPT1.PRN", nullptr, "LPT1.PRN"},
        {"a file", "out.prn", "out.prn"},
        {"a command", "|cat >> piped.prn", "piped.prn"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Emptying the directory restarts the PDF numbers at 0001 for each case and removes what
        // the previous case printed.
        for (const auto& e : fs::directory_iterator(dir)) fs::remove(e.path());
        // A null setting stands for the variable being absent, which is not the same as an empty
        // value.
        if (c.setting) printTo(c.setting);
        else unsetenv("TALMEDOR_PRINTER");
        EXPECT_EQ(printerport::status(), printerport::READY);

        printerport::beginJob();
        // The first write ends after "li", in the middle of a word: the cut must show neither in
        // the raw file nor in the PDF's text.
        EXPECT_TRUE(printerport::write(JOB1.substr(0, 5)));
        EXPECT_TRUE(printerport::write(JOB1.substr(5)));
        printerport::JobResult first = printerport::endJob();
        printerport::beginJob();
        EXPECT_TRUE(printerport::write(JOB2));
        printerport::JobResult second = printerport::endJob();

        EXPECT_EQ(first.end.step, Step::None);
        EXPECT_EQ(second.end.step, Step::None);
        // Both jobs in one file show that the second one is added after the first instead of
        // replacing it.
        EXPECT_EQ(testsupport::readWholeFile(c.file), JOB1 + JOB2);
        EXPECT_TRUE(first.pdf.written);
        EXPECT_EQ(first.pdf.path, "LPT1-0001.pdf");
        EXPECT_EQ(second.pdf.path, "LPT1-0002.pdf");
        // The helper gives one \n per line and one \f per page. The first job ends with a form
        // feed and the second does not, yet each makes exactly one page.
        EXPECT_EQ(testsupport::pdfTextInCells("LPT1-0001.pdf"), "ligne 1\n\f");
        EXPECT_EQ(testsupport::pdfTextInCells("LPT1-0002.pdf"), "fin\n\f");
        EXPECT_EQ(testsupport::pdfInfo("LPT1-0002.pdf", "Title"), "LPT1-0002") << "a job that says nothing of itself";
    }
}

TEST_F(PrinterPort, ACommandSeesOneJobAsOneStream) {
    // wc counts what one run of the command received.
    printTo("|wc -c >> counts.txt");
    for (int job = 0; job < 2; ++job) {
        printerport::beginJob();
        // Ten writes of 10 bytes make 100. Had each write started the command anew, wc would have
        // logged lines of 10 instead.
        for (int i = 0; i < 10; ++i) ASSERT_TRUE(printerport::write("0123456789"));
        printerport::endJob();
    }
    const std::string counts = testsupport::readWholeFile("counts.txt");
    EXPECT_EQ(std::atoi(counts.c_str()), 100);
    // Each run of wc adds one line, so the second job's count starts just after the first newline.
    EXPECT_EQ(std::atoi(counts.c_str() + counts.find('\n') + 1), 100);
}

TEST_F(PrinterPort, AMissingDeviceIsUnreachableAndNeverCreated) {
    // The process number makes it unlikely that a device of this name exists, or that two runs at
    // once share it.
    const std::string device = "/dev/talmedor-no-such-lp-" + std::to_string(::getpid());
    printTo(device);
    EXPECT_EQ(printerport::status(), printerport::UNREACHABLE) << "shown as off line before the job";
    printerport::beginJob();
    EXPECT_FALSE(printerport::write("abc"));
    // The step tells an open that failed from a write that was refused. A plain file name such as
    // out.prn is created when absent, but a missing device must give ENOENT.
    EXPECT_EQ(printerport::lastFailure().step, Step::Open);
    EXPECT_EQ(printerport::lastFailure().error, ENOENT);
    const printerport::JobResult r = printerport::endJob();
    EXPECT_FALSE(fs::exists(device));
    EXPECT_FALSE(r.pdf.written) << "nothing was printed";
    // No PDF with error 0 means that none was due. A PDF that was tried and failed carries its
    // errno, as when the working directory is gone.
    EXPECT_EQ(r.pdf.error, 0);
}

// The null device takes all bytes and knows nothing of printer status, which must count as ready.
// The full device opens normally and refuses each write, so its failure belongs to the Write step.
TEST_F(PrinterPort, ADeviceWithoutPrinterStatusIsReadyAndItsRefusalsAreReported) {
    printTo("/dev/null");
    EXPECT_EQ(printerport::status(), printerport::READY);
    printerport::beginJob();
    EXPECT_TRUE(printerport::write("abc\r\n"));
    EXPECT_EQ(printerport::endJob().end.step, Step::None);

    printTo("/dev/full");
    printerport::beginJob();
    // The refusal has to come back from write itself, not wait for the end of the job, so that the
    // caller can offer to send the bytes again.
    EXPECT_FALSE(printerport::write("abc\r\n"));
    EXPECT_EQ(printerport::lastFailure().step, Step::Write);
    EXPECT_EQ(printerport::lastFailure().error, ENOSPC);
    EXPECT_FALSE(printerport::write("abc\r\n")) << "sent again, refused again";
    EXPECT_FALSE(printerport::endJob().pdf.written);
}

TEST_F(PrinterPort, ACommandThatFailsIsReported) {
    // A command that is not found may be over before the first write reaches
    // it: the job then fails at that write instead of at its end.
    struct Case { const char* what; const char* setting; std::size_t bytes; Step step; int error; int exitStatus;
                  // Set for a command whose shell can exit before the bytes arrive, which makes
                  // either outcome correct.
                  bool mayEndFirst = false; };
    const Case cases[] = {
        {"a command that fails", "|cat > /dev/null; exit 3", 10, Step::Close, 0, 3},
        {"a command that does not exist", "|talmedor-no-such-command 2>/dev/null", 10, Step::Close, 0, 127, true},
        {"a command killed by a signal", "|cat > /dev/null; kill -9 $$", 10, Step::Close, 0, 128 + 9},
        {"a command that stops reading", "|head -c 1 > /dev/null", 4u << 20, Step::Write, EPIPE, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        printTo(c.setting);
        printerport::beginJob();
        // Ten bytes fit in the pipe, so a command that reads them and then fails is noticed only
        // at the close. Four megabytes are far more than a pipe holds, so with head gone after one
        // byte the write must meet EPIPE.
        const bool written = printerport::write(std::string(c.bytes, 'x'));
        const printerport::JobResult r = printerport::endJob();
        if (c.mayEndFirst && !written) {
            // The failure of the write can still be read after endJob, which has already run at
            // this point.
            EXPECT_EQ(printerport::lastFailure().step, Step::Write);
            EXPECT_EQ(printerport::lastFailure().error, EPIPE);
            continue;
        }
        // A refused write is read from lastFailure, a failure at the end from the job's result.
        const printerport::Failure f = c.step == Step::Write ? printerport::lastFailure() : r.end;
        EXPECT_EQ(written, c.step != Step::Write);
        EXPECT_EQ(f.step, c.step);
        EXPECT_EQ(f.error, c.error);
        // A command killed by a signal is reported the shell's way, as 128 plus the signal: 128 +
        // 9 = 137 for kill -9.
        EXPECT_EQ(f.exitStatus, c.exitStatus);
    }
}

TEST_F(PrinterPort, AfterARefusalTheNextWriteOpensTheDestinationAgain) {
    // The folder "later" does not exist yet, so the first open fails. Creating it below removes
    // the cause while the job is still open.
    printTo((dir / "later" / "out.prn").string());
    printerport::beginJob();
    EXPECT_FALSE(printerport::write("lost\r\n"));
    EXPECT_EQ(printerport::lastFailure().step, Step::Open);
    fs::create_directories(dir / "later");
    EXPECT_TRUE(printerport::write("sent again\r\n")) << "the user's Reprendre";
    const printerport::JobResult r = printerport::endJob();
    EXPECT_EQ(r.end.step, Step::None);
    // Refused bytes are not kept for later: "lost" reaches neither the file nor the PDF, so a
    // caller must send them again itself.
    EXPECT_EQ(testsupport::readWholeFile(dir / "later" / "out.prn"), "sent again\r\n");
    EXPECT_EQ(testsupport::pdfTextInCells(r.pdf.path), "sent again\n\f") << "the PDF holds what was printed";
}

TEST_F(PrinterPort, TheScriptedStatusOverridesTheDestinationsOwn) {
    // A plain file, a device without printer status and a missing device: the scripted value must
    // win even where the real answer would be ready or unreachable.
    for (const char* setting : {"out.prn", "/dev/null", "/dev/talmedor-no-such-lp"}) {
        SCOPED_TRACE(setting);
        printTo(setting);
        printerport::setStatus(0x18);
        EXPECT_EQ(printerport::status(), 0x18);
        printerport::setStatus(0x90);
        EXPECT_EQ(printerport::status(), 0x90);
        // Without this the last check would read the scripted value instead of the destination's
        // own status.
        printerport::clearStatus();
    }
    printTo("out.prn");
    EXPECT_EQ(printerport::status(), printerport::READY);
}

TEST(PrinterStatus, DriverBitsBecomeTheBiosBits) {
    // Parallel port status register: 7 not busy, 6 acknowledge (low when
    // active), 5 paper out, 4 selected, 3 no error (low on error).
    struct Case { const char* what; int port; std::uint8_t bios; };
    // In the BIOS byte, acknowledge and error are set when active, while the port's lines are low
    // then. Bits 6 and 3 are therefore inverted, the other upper bits kept and the low three
    // dropped: 0xDF with 0x48 flipped is 0x97, and without its low bits 0x90.
    const Case parallel[] = {
        {"ready, lines idle", 0xDF, 0x90},
        {"ready", 0xD8, 0x90},
        {"off line", 0xC8, 0x80},
        {"out of paper", 0xF8, 0xB0},
        {"out of paper with its fault", 0xF0, 0xB8},
        {"error", 0xD0, 0x98},
        {"busy", 0x58, 0x10},
        {"acknowledging", 0x98, 0xD0},
        {"nothing connected", 0x00, 0x48},
    };
    for (const Case& c : parallel) EXPECT_EQ(printerport::biosStatusFromParallel(c.port), c.bios) << c.what;
    // USB printer class port status: 5 paper empty, 4 selected, 3 not error.
    const Case usb[] = {
        {"ready", 0x18, 0x90},
        {"out of paper", 0x38, 0xB0},
        {"error", 0x10, 0x98},
        {"off line", 0x08, 0x80},
        {"nothing set", 0x00, 0x88},
        {"reserved bits", 0xC7 | 0x18, 0x90},
    };
    // USB has no busy or acknowledge bit, so the BIOS byte always shows not busy (0x80) and bit 3
    // is inverted: 0x10 becomes 0x80 + 0x10 + 0x08 = 0x98. Bits outside 3 to 5 are ignored, so
    // 0xDF gives the same as 0x18.
    for (const Case& c : usb) EXPECT_EQ(printerport::biosStatusFromUsb(c.port), c.bios) << c.what;
}

TEST_F(PrinterPort, PdfsAreNumberedAboveTheHighestOneThereWhateverItsName) {
    // The highest number that counts is 40, from a file of another prefix, so the next is 41. The
    // names with 0099 in a .PDF extension, with ten digits, with no dash or with no number must
    // not raise it.
    for (const char* name : {"LPT1-0007.pdf", "LPT1-12.pdf", "PLATANES-etiquettes-0040.pdf", "LPT1-x.pdf",
                             "LPT1-0099.PDF", "notes-1234567890.pdf", "2024.pdf"})
        testsupport::writeWholeFile(name, "not ours");
    printerport::beginJob();
    printerport::write("page\r\n");
    EXPECT_EQ(printerport::endJob().pdf.path, "LPT1-0041.pdf");
    // A file already there is left alone, even one named just as the port names its own.
    EXPECT_EQ(testsupport::readWholeFile("LPT1-0007.pdf"), "not ours");
    EXPECT_EQ(testsupport::pdfPageCount("LPT1-0041.pdf"), 1);
}

// A job that says what it is gets a PDF named after its co-ownership's file
// and its document, and titled after them.
TEST_F(PrinterPort, APdfIsNamedAfterTheCoownershipAndTheDocument) {
    printerport::JobInfo sheet;
    sheet.kind = "feuille-de-presence";
    sheet.filePrefix = "PLATANES";
    sheet.pdf.title = "Feuille de pr\xC3\xA9sence";
    sheet.pdf.coownership = "LES PLATANES";
    // The creator is not part of JobInfo: it holds for the jobs that follow until it is set again,
    // hence the reset below.
    printerport::setCreator("TALMEDOR 3.00 EMS");
    printerport::beginJob(sheet);
    printerport::write("feuille\r\n");
    const printerport::JobResult first = printerport::endJob();
    printerport::JobInfo labels = sheet;
    labels.kind = "etiquettes";
    // The space becomes a dash and the slash disappears, giving PLA-TANES. A slash left in would
    // have made the name a path into another folder.
    labels.filePrefix = "PLA TA/NES";
    printerport::beginJob(labels);
    printerport::write("etiquette\r\n");
    const printerport::JobResult second = printerport::endJob();
    printerport::setCreator("TALMEDOR");
    EXPECT_EQ(first.pdf.path, "PLATANES-feuille-de-presence-0001.pdf");
    // The number goes on from the first PDF although prefix and kind differ: one sequence serves
    // the whole directory.
    EXPECT_EQ(second.pdf.path, "PLA-TANES-etiquettes-0002.pdf") << "only letters, digits and dashes in a name";
    EXPECT_EQ(testsupport::pdfInfo(first.pdf.path, "Title"), "Feuille de présence — LES PLATANES");
    EXPECT_EQ(testsupport::pdfInfo(first.pdf.path, "Creator"), "TALMEDOR 3.00 EMS");
    EXPECT_EQ(testsupport::pdfFooters(first.pdf.path)[0], "Feuille de présence — LES PLATANES Page 1 / 1");
}

// TALMEDOR_PRINTER=pdf, or the program's own choice: no byte leaves, the
// printer is always ready, and the PDF is written even with PDFs turned off.
TEST_F(PrinterPort, APdfOnlyPrinterSendsNothingAndWritesThePdf) {
    struct Case { const char* what; bool env; };
    for (const Case c : {Case{"TALMEDOR_PRINTER=pdf", true}, Case{"the setting", false}}) {
        SCOPED_TRACE(c.what);
        // The directory must start empty, since the files are counted at the end of each pass.
        for (const auto& e : fs::directory_iterator(dir)) fs::remove(e.path());
        // Written in capitals here: the value is recognised whatever its case.
        if (c.env) printTo("PDF");
        else printerport::setPdfOnly(true);
        setenv("TALMEDOR_PDF", "off", 1);
        // A scripted status of 0x80 would show the printer off line. It must be ignored when there
        // is no printer to ask.
        printerport::setStatus(0x80);
        EXPECT_TRUE(printerport::pdfOnly());
        EXPECT_EQ(printerport::status(), printerport::READY) << "no printer, no status";
        printerport::beginJob();
        EXPECT_TRUE(printerport::write("\x1b" "C\x42" "page un\r\n"));
        printerport::newSheet();
        EXPECT_TRUE(printerport::write("page deux\r\n"));
        const printerport::JobResult r = printerport::endJob();
        // Undone before the checks, because ASSERT_TRUE leaves the test at once and TearDown does
        // not reset this choice.
        printerport::setPdfOnly(false);
        unsetenv("TALMEDOR_PRINTER");
        EXPECT_EQ(r.end.step, Step::None);
        ASSERT_TRUE(r.pdf.written);
        EXPECT_EQ(testsupport::pdfTextInCells(r.pdf.path), "page un\n\fpage deux\n\f");
        int files = 0;
        for (const auto& e : fs::directory_iterator(dir)) files += e.is_regular_file();
        EXPECT_EQ(files, 1) << "the PDF alone: no LPT1.PRN";
    }
    EXPECT_FALSE(printerport::pdfOnly());
}

// A job whose end failed (a command that ended with an error) did not reach
// its printer whole: no PDF until it is sent again and goes through, then one.
TEST_F(PrinterPort, AJobWhoseEndFailedGivesNoPdfUntilItGoesThrough) {
    // cat reads all its input before the shell exits with 3, so the write succeeds and only the
    // end of the job fails.
    printTo("|cat > /dev/null; exit 3");
    printerport::JobInfo info;
    info.kind = "proces-verbal";
    info.filePrefix = "ROSES";
    printerport::beginJob(info);
    printerport::markForm();
    ASSERT_TRUE(printerport::write("ligne\r\n"));
    const printerport::JobResult failed = printerport::endJob();
    EXPECT_EQ(failed.end.step, Step::Close);
    EXPECT_FALSE(failed.pdf.written);
    EXPECT_FALSE(fs::exists("ROSES-proces-verbal-0001.pdf"));
    // "Reprendre": the same job again, as it was told.
    printTo("again.prn");
    // The job's description is not given again: restartJob keeps the earlier one, as the
    // ROSES-proces-verbal name below shows.
    printerport::restartJob();
    ASSERT_TRUE(printerport::write("ligne\r\n"));
    const printerport::JobResult through = printerport::endJob();
    // The failed attempt used up no number, so the job that goes through is still 0001.
    EXPECT_EQ(through.pdf.path, "ROSES-proces-verbal-0001.pdf");
    // The line appears once: the text of the failed attempt is not carried into the new one.
    EXPECT_EQ(testsupport::pdfTextInCells(through.pdf.path), "ligne\n\f");
}

// A job may give, besides its own PDF, one PDF per document it holds in a
// folder it names; documents one after the other of one file name share it.
TEST_F(PrinterPort, OnePdfPerDocumentInTheFolderTheJobNames) {
    fs::create_directories("convocations");
    printerport::JobInfo info;
    info.kind = "convocations";
    info.filePrefix = "PLATANES";
    info.pdf.title = "Convocations";
    info.partsFolder = "convocations";
    // The second run finds the folder's PDFs in place. They are written over under the same names,
    // while the job's own PDF takes the next number.
    for (int run = 1; run <= 2; ++run) {
        SCOPED_TRACE(run);
        printerport::beginJob(info);
        printerport::write("\x1b@\x1b" "C\x42");
        printerport::markPart({"Convocation \xE2\x80\x94 DUPONT JEAN", "DUPONT-JEAN"});
        printerport::write("Monsieur DUPONT\r\n\x0c");
        // Same file name as the part just before, so this document continues DUPONT-JEAN.pdf
        // instead of starting a file.
        printerport::markPart({"Formulaire \xE2\x80\x94 DUPONT JEAN", "DUPONT-JEAN"});
        printerport::write("formulaire\r\n");
        // Marked before the bytes that precede it are written: 5 bytes on.
        printerport::markPart({"Convocation \xE2\x80\x94 MARTIN PAUL", "MARTIN-PAUL"}, 5);
        // The mark's offset counts Xx, CR, LF and the form feed: 2 + 2 + 1 = 5. Those bytes still
        // belong to the form before it, and MARTIN's part starts at "Monsieur".
        printerport::write("Xx\r\n\x0cMonsieur MARTIN\r\n");
        const printerport::JobResult r = printerport::endJob();
        ASSERT_TRUE(r.pdf.written);
        EXPECT_EQ(r.pdf.error, 0) << "a letter printed again replaces its PDF";
        // The job's own PDF and two part files make three; the three marked documents need only
        // two files because DUPONT's share one.
        EXPECT_EQ(r.pdf.files, 3);
        EXPECT_EQ(r.pdf.partFiles, 2);
        EXPECT_EQ(r.pdf.path, "PLATANES-convocations-000" + std::to_string(run) + ".pdf");
        EXPECT_EQ(testsupport::pdfTextInCells(r.pdf.path), "Monsieur DUPONT\n\fformulaire\nXx\n\fMonsieur MARTIN\n\f");
    }
    EXPECT_EQ(testsupport::pdfTextInCells("convocations/DUPONT-JEAN.pdf"), "Monsieur DUPONT\n\fformulaire\nXx\n\f");
    EXPECT_EQ(testsupport::pdfTextInCells("convocations/MARTIN-PAUL.pdf"), "Monsieur MARTIN\n\f");
    EXPECT_EQ(testsupport::pdfInfo("convocations/MARTIN-PAUL.pdf", "Title"), "Convocation — MARTIN PAUL");
    // A shared file takes its title from the first of its documents.
    EXPECT_EQ(testsupport::pdfInfo("convocations/DUPONT-JEAN.pdf", "Title"), "Convocation — DUPONT JEAN");
    const auto footers = testsupport::pdfFooters("convocations/DUPONT-JEAN.pdf");
    ASSERT_EQ(footers.size(), 2u);
    // Pages are counted per document, not per file: each of the two pages is 1 / 1 under its own
    // title.
    EXPECT_EQ(footers[0], "Convocation — DUPONT JEAN Page 1 / 1");
    EXPECT_EQ(footers[1], "Formulaire — DUPONT JEAN Page 1 / 1");
}

TEST_F(PrinterPort, TalmedorPdfOrTheCallerTurnsThePdfOff) {
    for (const char* off : {"0", "off", "No", "FALSE"}) {
        SCOPED_TRACE(off);
        setenv("TALMEDOR_PDF", off, 1);
        printerport::beginJob();
        printerport::write("page\r\n");
        const printerport::JobResult r = printerport::endJob();
        EXPECT_FALSE(r.pdf.written);
        EXPECT_EQ(r.pdf.error, 0);
    }
    setenv("TALMEDOR_PDF", "1", 1);
    printerport::beginJob();
    printerport::write("X\r");
    EXPECT_FALSE(printerport::endJob(printerport::Pdf::Skip).pdf.written) << "an alignment mark is no document";
    EXPECT_FALSE(fs::exists("LPT1-0001.pdf"));
    // Four jobs with the PDF turned off and the alignment mark: neither way of doing without a PDF
    // holds back raw bytes.
    EXPECT_EQ(testsupport::readWholeFile("LPT1.PRN"), "page\r\npage\r\npage\r\npage\r\nX\r");
    printerport::beginJob();
    printerport::write("page\r\n");
    // Pdf::Skip holds for the one endJob it is given to, so the next job gets its PDF again.
    EXPECT_TRUE(printerport::endJob().pdf.written);
}

TEST_F(PrinterPort, APdfThatCannotBeWrittenLeavesTheRawJobWhole) {
    // The working directory is gone: the PDF cannot be created there.
    const fs::path raw = dir / "raw.prn";
    // The full path keeps the raw file reachable once the working directory is gone.
    printTo(raw.string());
    fs::create_directories(dir / "gone");
    fs::current_path(dir / "gone");
    // Linux lets a process remove the directory it stands in. Creating a file by relative name
    // then fails with ENOENT, the error expected in the result.
    fs::remove(dir / "gone");
    printerport::beginJob();
    EXPECT_TRUE(printerport::write("ligne 1\r\n"));
    EXPECT_TRUE(printerport::write("ligne 2\r\n"));
    const printerport::JobResult r = printerport::endJob();
    EXPECT_EQ(r.end.step, Step::None);
    EXPECT_FALSE(r.pdf.written);
    EXPECT_EQ(r.pdf.error, ENOENT);
    EXPECT_EQ(testsupport::readWholeFile(raw), "ligne 1\r\nligne 2\r\n");
    fs::current_path(dir);
    // Only the raw file may remain, so a failed PDF must not leave a partial or temporary file
    // behind.
    for (const auto& e : fs::directory_iterator(dir)) EXPECT_EQ(e.path().filename(), "raw.prn") << "nothing left";
}

TEST_F(PrinterPort, SheetFedPageEndsArePagesOfThePdfButNoBytes) {
    printerport::beginJob();
    printerport::write("\x1b" "C" "\x42" "page un\r\n");
    printerport::newSheet();
    printerport::write("page deux\r\n");
    // A sheet ended with nothing after it: the page break takes effect only if more is printed,
    // which keeps the PDF at two pages.
    printerport::newSheet();
    const printerport::JobResult r = printerport::endJob();
    EXPECT_EQ(testsupport::readWholeFile("LPT1.PRN"), "\x1b" "C" "\x42" "page un\r\npage deux\r\n");
    EXPECT_EQ(testsupport::pdfPageCount(r.pdf.path), 2) << "no empty page after the last sheet";
    EXPECT_EQ(testsupport::pdfTextInCells(r.pdf.path), "page un\n\fpage deux\n\f");
}

TEST_F(PrinterPort, AWriteOutsideAJobBeginsOneAndCloseEndsIt) {
    EXPECT_FALSE(printerport::jobOpen());
    EXPECT_TRUE(printerport::write("seul\r\n"));
    EXPECT_TRUE(printerport::jobOpen());
    printerport::close();
    EXPECT_FALSE(printerport::jobOpen());
    EXPECT_EQ(testsupport::readWholeFile("LPT1.PRN"), "seul\r\n");
    EXPECT_TRUE(fs::exists("LPT1-0001.pdf"));
    // Ending a job when none is open is allowed and gives an empty result. TearDown relies on this
    // after each test that has closed its own job.
    const printerport::JobResult none = printerport::endJob();
    EXPECT_FALSE(none.pdf.written) << "no job, no PDF";
}

}  // namespace
