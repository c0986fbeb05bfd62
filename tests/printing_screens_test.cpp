// The document handlers in process: what they leave on disk and in memory
// when a write fails, and what they leave of the current file name.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "data/store.hpp"
#include "platform/dos_files.hpp"
#include "platform/graphics.hpp"
#include "printing/attendance_sheet.hpp"
#include "printing/printer_output.hpp"
#include "printing/printing.hpp"
#include "tests/data_test_dirs.hpp"
#include "tests/printing_expected.hpp"
#include "tests/printing_fixture.hpp"
#include "tests/support/run_script.hpp"
#include "tests/support/script_case.hpp"
#include "tests/support/scripted_input.hpp"
#include "tests/support/text_log.hpp"
#include "ui/file_selector.hpp"
#include "ui/slots.hpp"
#include "ui/widgets.hpp"

namespace {

namespace fs = std::filesystem;
using namespace printingtest;
using data::store;

// A handler called here keeps asking for input until its boxes are answered, so each test queues
// its keys and clicks in a scripted::Session first and calls the handler afterwards. The queued
// steps wait on the state of the widgets or on the text log. The test then checks that the script
// was used up, and judges the files in dir, the text log or the bytes of a recorded printer.
class DocumentScreens : public ::testing::Test {
protected:
    fs::path dir;
    std::string logPath;

    void SetUp() override {
        dir = testdirs::ownDir("docs");
        // The work directory needs its closing slash, and the file name carries no extension: the
        // tests look for PARC.PUB, PARC.CSV and PARC.L_P under this base.
        ui::workDirectory = dir.string() + "/";
        ui::currentFileName = "PARC";
        logPath = (dir / "text.log").string();
        gfx::setTextLogPath(logPath.c_str());
        // PARC.TMP and text.log are made by the set-up in the same directory as the exports, so
        // both turn up in any listing of what a handler left.
        loadParc((dir / "PARC.TMP").string());
        store.currentBasePath = (dir / "PARC").string();
    }
    void TearDown() override { testdirs::removeIfPassed(dir); }
    // The lines of the excerpt drawn in this order (see tests/README.md).
    ::testing::AssertionResult showedInOrder(const std::string& excerpt) const {
        return testsupport::logFollowsExcerpt(testsupport::readWholeFile(logPath), excerpt);
    }
    std::vector<std::string> filesLeft() const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
        // A directory is listed in no fixed order; sorting lets the result be compared with a
        // literal list, which must itself be written in sorted order.
        std::sort(names.begin(), names.end());
        return names;
    }
    // "Oui" to the question about the file in memory, then "VU" for each box with that button.
    static void answerInMemory(scripted::Session& in) {
        // Enter goes to the default button, so it is held back until widget 1 both reads "Oui" and
        // is the default. Testing the label alone could let the key fall on another button.
        in.until([] { return ui::widget(1).label.view() == "Oui" && ui::defaultButton == 1; }).enter();
    }
    static void whenNoticeShows(scripted::Session& in) {
        // This only waits. The caller must add enter() itself, or the box stays unanswered; the
        // same goes for whenErrorBoxShows, which watches another slot.
        in.until([] { return ui::widget(ui::slots::NOTICE.first).label.view() == "VU" && ui::defaultButton == ui::slots::NOTICE.first; });
    }
    static void whenErrorBoxShows(scripted::Session& in) {
        in.until([] { return ui::widget(ui::slots::DOS_ERROR.first).label.view() == "VU" && ui::defaultButton == ui::slots::DOS_ERROR.first; });
    }
};

TEST_F(DocumentScreens, TheMailMergeInMemoryWritesBothFiles) {
    scripted::Session in;
    answerInMemory(in);
    printing::exportMailMerge();
    EXPECT_TRUE(in.allUsed());
    EXPECT_EQ(testsupport::readWholeFile(dir / "PARC.PUB"), PARC_PUB);
    EXPECT_EQ(testsupport::readWholeFile(dir / "PARC.CSV"), PARC_CSV);
}

TEST_F(DocumentScreens, AMailMergeThatCannotBeWrittenLeavesNoFileAndTellsWhy) {
    // An older export is put in place before the failure is armed: the failed run must neither
    // truncate it nor replace it.
    testsupport::writeWholeFile(dir / "PARC.PUB", "ANCIEN\r\n");
    dosfs::injectWriteFailureAfter(100);
    scripted::Session in;
    answerInMemory(in);
    whenErrorBoxShows(in);
    in.enter();
    printing::exportMailMerge();
    EXPECT_TRUE(in.allUsed());
    EXPECT_TRUE(showedInOrder("320 230 11 Attention Erreur DOS\n320 250 11 No 101\n"));
    EXPECT_EQ(testsupport::readWholeFile(dir / "PARC.PUB"), "ANCIEN\r\n") << "the previous export stays whole";
    EXPECT_EQ(filesLeft(), (std::vector<std::string>{"PARC.PUB", "PARC.TMP", "text.log"}))
        << "no temporary file and no CSV without its PUB";
}

TEST_F(DocumentScreens, AnUnattributedLotStopsTheMailMerge) {
    // Owner 0 means the lot belongs to nobody. One such lot gives the "1" of the notice, and no
    // PUB file may appear.
    store.lots[3].owner = 0;
    scripted::Session in;
    answerInMemory(in);
    whenNoticeShows(in);
    in.enter();
    printing::exportMailMerge();
    EXPECT_TRUE(in.allUsed());
    EXPECT_TRUE(showedInOrder("320 230 11 1 lot(s) non attribué(s)\n320 250 11 à un copropriétaire \n"));
    EXPECT_FALSE(fs::exists(dir / "PARC.PUB"));
}

TEST_F(DocumentScreens, AnExportThatCannotBeWrittenLeavesNoHalfFile) {
    dosfs::injectWriteFailureAfter(1000);
    scripted::Session in;
    answerInMemory(in);
    // The meeting dialog: "ASCII".
    in.until([] { return ui::widget(2).label.view() == "ASCII"; }).click(240, 385);
    whenErrorBoxShows(in);
    in.enter();
    printing::printAttendanceSheet();
    EXPECT_TRUE(in.allUsed());
    EXPECT_TRUE(showedInOrder("320 230 11 Attention Erreur DOS\n320 250 11 No 101\n"));
    EXPECT_FALSE(fs::exists(dir / "PARC.L_P"));
    EXPECT_FALSE(printing::exportToFile) << "the next document goes to the printer";
}

TEST_F(DocumentScreens, ChoosingTheMinutesToPrintKeepsTheCurrentFileName) {
    testsupport::writeWholeFile(dir / "AUTRE.P_V", "LIGNE\r\n");
    setPrinter("27", 66, 1);
    RecordedPrinter printer;
    scripted::Session in;
    in.until([] { return ui::widget(0).label.view() == "OK"; });
    // The typed name differs from the current "PARC" on purpose: the minutes printed come from
    // AUTRE.P_V, while the current name and work directory must come out unchanged.
    in.click(382, 209).esc().type("AUTRE.P_V").enter();
    printing::printMinutes();
    EXPECT_TRUE(in.allUsed());
    // The first byte is the set-up code 27, then ESC C 66 gives the page length (0x42 is 66). The
    // literal is cut around "C" because C is a hex digit and would be swallowed by the escape
    // before it.
    EXPECT_EQ(printer.bytes(), "\x1b\x1b" "C" "\x42" "LIGNE\r\n");
    EXPECT_EQ(ui::currentFileName.view(), "PARC");
    EXPECT_EQ(ui::workDirectory.view(), dir.string() + "/");
}

TEST_F(DocumentScreens, OnSheetFedPaperTheSheetAsksForEachNewSheet) {
    // The last argument is 0 for sheet-fed paper, where the other print tests pass 1 for
    // continuous paper.
    setPrinter("27,64", 66, 0);
    RecordedPrinter printer;
    scripted::Session in;
    // Each new box answered once it is drawn, as a person inserts a sheet.
    const auto boxesDrawn = [this] {
        // The log is read again at each call, so the count follows the drawing while the job runs.
        // Its text is UTF-8, hence the two bytes for the accented letter.
        int n = 0;
        for (const auto& d : testsupport::parseTextLog(testsupport::readWholeFile(logPath)))
            n += d.text == "Veuillez ins\xc3\xa9rer";
        return n;
    };
    // The conditions run later, during the print job, when this loop is over: i must be captured
    // by value, while boxesDrawn may be captured by reference because it outlives the job. The
    // third Enter, for example, waits until exactly three boxes have been drawn, so one box cannot
    // use up two keys.
    for (int i = 1; i <= 5; ++i) in.until([&, i] { return boxesDrawn() == i; }).enter();
    ASSERT_TRUE(printing::startPrintJob());
    printing::writeAttendanceSheet(annualMeeting());
    printing::finishPrintJob();
    EXPECT_TRUE(in.allUsed());
    EXPECT_EQ(boxesDrawn(), 5) << "after the title, before PETIT LUC, after the blocks, and twice in the table";
    const std::string bytes = printer.bytes();
    EXPECT_EQ(bytes.find('\x0c'), std::string::npos);
    // The parts follow each other with no page end between them, although the paper was changed
    // five times.
    EXPECT_EQ(bytes, std::string("\x1b\x40\x1b" "C" "\x42") + titlePage() + bernard() + durand() + martin() + petit() +
                         signaturesAndTableHead() + proxyRows(120))
        << "nothing is sent at a break on sheet-fed paper";
}

}  // namespace
