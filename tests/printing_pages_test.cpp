// Each document as the PDF of its job shows it, printed through the real
// port into a folder of the test's own: its name, title and footers, the
// margins of its pages, the text a PDF reader finds (the text the
// interpreter reads from the printer's bytes), a page against its reference
// picture; forms kept whole; labels laid out on their stock.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "data/settings.hpp"
#include "platform/escp.hpp"
#include "platform/printer_port.hpp"
#include "printing/acknowledgments.hpp"
#include "printing/attendance_sheet.hpp"
#include "printing/labels.hpp"
#include "printing/printer_output.hpp"
#include "printing/text_printout.hpp"
#include "tests/data_test_dirs.hpp"
#include "tests/printing_expected.hpp"
#include "tests/printing_fixture.hpp"
#include "tests/support/pdf_tools.hpp"
#include "tests/support/run_script.hpp"

namespace {

namespace fs = std::filesystem;
using namespace printingtest;
using printing::DocumentKind;

const fs::path EXPECTED = fs::path(DATA_DIR) / "expected";

// The printer to out.prn in a folder of the test's own, where the PDF of
// each job lands; the folder goes when the test passed.
class PrintedPdf : public ::testing::Test {
protected:
    fs::path dir, oldCwd;
    void SetUp() override {
        oldCwd = fs::current_path();
        dir = testdirs::ownDir("pdf-pages");
        fs::current_path(dir);
        setenv("TALMEDOR_PRINTER", "out.prn", 1);
        unsetenv("TALMEDOR_PDF");
        printerport::setStatus(0x90);
        printing::captureOutput(false);
        printing::exportToFile = false;
        data::ruleSet = data::RuleSet::ProgramRules;
        loadParc();
        setPrinter("27,64", 66, 1);
    }
    void TearDown() override {
        data::senderLines = {};
        printerport::endJob();
        printerport::clearStatus();
        unsetenv("TALMEDOR_PRINTER");
        fs::current_path(oldCwd);
        testdirs::removeIfPassed(dir);
    }

    // The one PDF the folder holds, moved out of it, with the printer's bytes.
    struct Printed {
        fs::path pdf;
        std::string name;
        std::string bytes;
    };
    Printed take(const std::string& as) {
        Printed p;
        for (const auto& e : fs::directory_iterator(dir))
            if (e.path().extension() == ".pdf") {
                EXPECT_TRUE(p.name.empty()) << "one PDF a job";
                p.name = e.path().filename().string();
            }
        if (p.name.empty()) return p;
        fs::create_directories(dir / "taken");
        p.pdf = dir / "taken" / (as + ".pdf");
        fs::rename(dir / p.name, p.pdf);
        p.bytes = testsupport::readWholeFile(dir / "out.prn");
        fs::remove(dir / "out.prn");
        return p;
    }
};

void sheetJob() {
    printing::startPrintJob(printing::jobOf(DocumentKind::AttendanceSheet));
    printing::writeAttendanceSheet(annualMeeting());
    printing::finishPrintJob();
}

void labelsJob(int across, int heightMm, int widthMm) {
    printing::LabelSettings s;
    s.labelsAcross = static_cast<std::uint8_t>(across);
    s.labelHeightMm = static_cast<std::int16_t>(heightMm);
    s.labelWidthMm = static_cast<std::int16_t>(widthMm);
    printing::computeLabelColumns(s);
    printing::PrintJob job = printing::jobOf(DocumentKind::Labels);
    job.labels = printing::labelStock(s);
    printing::startPrintJob(job);
    printing::writeLabels(s);
    printing::finishPrintJob();
}

void formsJob(const std::vector<const char*>& names) {
    printing::acknowledgmentIdentifier = "PV AG A";
    data::senderLines = {ShortText<30>("CABINET SYNDIC"), ShortText<30>("3 RUE DU PORT"), ShortText<30>("69002 LYON")};
    printing::beginJob(printing::jobOf(DocumentKind::Acknowledgments));
    for (int i = 0; i < printing::LINES_BEFORE_FIRST_FORM; ++i) printing::printLine();
    for (const char* name : names) printing::writeAcknowledgmentForm(data::findCoowner(name));
    printing::finishPrintJob();
}

void textJob(const char* file, DocumentKind kind) {
    printing::printedLineCount = 0;
    printing::startPrintJob(printing::jobOf(kind));
    printing::writeTextPrintout(testsupport::readWholeFile(DATA_DIR + file));
    printing::finishPrintJob();
}

// A text's lines that hold something, in order: how a page break or a
// moved form does not change what is read.
std::string filledLines(const std::string& pages) {
    std::string out;
    std::size_t from = 0;
    for (std::size_t end; (end = pages.find_first_of("\n\f", from)) != std::string::npos; from = end + 1)
        if (end > from) out += pages.substr(from, end - from) + "\n";
    return out;
}

TEST_F(PrintedPdf, EachDocumentIsNamedTitledNumberedAndReadsAsPrinted) {
    struct Document {
        const char* name;
        void (*print)();
        const char* file;       // the PDF's name
        const char* title;      // and its title
        int page;
        const char* phrase;     // found by a PDF reader on that page
    };
    const Document documents[] = {
        {"sheet-blocks", sheetJob, "PARC-feuille-de-presence-0001.pdf", "Feuille de présence", 2,
         "Représentant les lots suivants :"},
        {"acknowledgment-forms", [] { formsJob({"BERNARD ANNE", "MARTIN PAUL"}); },
         "PARC-accuses-de-reception-0001.pdf", "Accusés de réception", 1, "CABINET SYNDIC"},
        {"minutes", [] { textJob("PARC.P_V", DocumentKind::Minutes); }, "PARC-proces-verbal-0001.pdf",
         "Procès-verbal", 1, "remplacer la cabine et la machinerie"},
        {"vote-details", [] { textJob("ASCENSEUR.SCR", DocumentKind::VoteDetails); },
         "PARC-details-des-votes-0001.pdf", "Détails des votes", 1, "ABSENTS SUR LA LISTE DES PRESENTS"},
    };
    for (const Document& d : documents) {
        SCOPED_TRACE(d.name);
        d.print();
        const Printed p = take(d.name);
        ASSERT_EQ(p.name, d.file);
        const std::string name = std::string(d.title) + " — RESIDENCE DU PARC";
        EXPECT_EQ(testsupport::pdfInfo(p.pdf, "Title"), name);
        const std::vector<std::string> footers = testsupport::pdfFooters(p.pdf);
        for (std::size_t i = 0; i < footers.size(); ++i)
            EXPECT_EQ(footers[i], name + " Page " + std::to_string(i + 1) + " / " + std::to_string(footers.size()));
        const testsupport::Margins m = testsupport::pdfMargins(p.pdf);
        EXPECT_GE(m.left, 12.0);
        EXPECT_GE(m.right, 12.0);
        EXPECT_GE(m.top, 12.0);
        EXPECT_GE(m.bottom, 12.0);
        EXPECT_EQ(filledLines(testsupport::pdfTextInCells(p.pdf)), filledLines(escp::textDump(escp::interpret(p.bytes))));
        const std::string text = testsupport::pdfText(p.pdf);
        std::size_t pageStart = 0;
        for (int i = 1; i < d.page; ++i) pageStart = text.find('\f', pageStart) + 1;
        EXPECT_NE(text.substr(pageStart, text.find('\f', pageStart) - pageStart).find(d.phrase), std::string::npos)
            << d.phrase;
        EXPECT_TRUE(testsupport::pdfPageMatchesGolden(p.pdf, d.page, 60, EXPECTED / (std::string(d.name) + ".png")));
    }
}

// Forms of 24 lines after 23 empty ones, on pages of 66: on paper the sixth
// runs over the page end; in the PDF it begins the next page, and every
// form stands on one page.
TEST_F(PrintedPdf, EachAcknowledgmentFormStandsOnOnePage) {
    formsJob(std::vector<const char*>(8, "BERNARD ANNE"));
    const Printed p = take("forms");
    ASSERT_FALSE(p.name.empty());
    // Where each form's first line (its identifier) and last (the sender's town) are.
    std::vector<int> firstPage, lastPage;
    for (const testsupport::PdfWord& w : testsupport::pdfWords(p.pdf)) {
        if (w.yMin >= testsupport::FOOTER_TOP_PT) continue;
        if (w.text == "PV") firstPage.push_back(w.page);
        if (w.text == "LYON") lastPage.push_back(w.page);
    }
    ASSERT_EQ(firstPage.size(), 8u);
    EXPECT_EQ(firstPage, lastPage);
    EXPECT_EQ(firstPage, (std::vector<int>{1, 1, 2, 2, 3, 3, 3, 4}));
    // On paper the fifth form begins on the second page and ends on the third.
    const std::string paper = escp::textDump(escp::interpret(p.bytes));
    std::vector<int> paperFirst, paperLast;
    int page = 1;
    for (std::size_t from = 0, end; (end = paper.find_first_of("\n\f", from)) != std::string::npos; from = end + 1) {
        const std::string line = paper.substr(from, end - from);
        if (line.find("PV AG A") != std::string::npos) paperFirst.push_back(page);
        if (line.find("69002 LYON") != std::string::npos) paperLast.push_back(page);
        if (paper[end] == '\f') ++page;
    }
    EXPECT_EQ(paperFirst, (std::vector<int>{1, 1, 2, 2, 2, 3, 3, 3}));
    EXPECT_EQ(paperLast, (std::vector<int>{1, 1, 2, 2, 3, 3, 3, 4}));
    EXPECT_TRUE(testsupport::pdfPageMatchesGolden(p.pdf, 3, 60, EXPECTED / "acknowledgment-forms-moved.png"));
}

// Labels on their stock: each in a cell of its size, the cells centred on
// the page, 3 mm inside; its lines cut to the cell, never wrapped.
TEST_F(PrintedPdf, LabelsAreLaidOutOnTheirStock) {
    struct Stock {
        const char* name;
        int across, heightMm, widthMm;
        double left, top, cellWidth, cellHeight;   // mm, as the stock is laid out
        int rows;                                  // of PARC's four labels
        const char* golden;
    };
    const Stock stocks[] = {
        {"3 x 8 of 70 x 37", 3, 37, 70, 0, 0.5, 70, 37, 2, "labels-3x8.png"},
        {"2 x 7 of 99 x 38", 2, 38, 99, 6, 15.5, 99, 38, 2, nullptr},
        // 4 x 90 mm is wider than A4: drawn narrower, to fit its width.
        {"4 across of 90 x 40", 4, 40, 90, 0, (297 - 12 * 40 * 210.0 / 360) / 2, 90 * 210.0 / 360, 40 * 210.0 / 360, 1,
         "labels-4-across.png"},
    };
    for (const Stock& s : stocks) {
        SCOPED_TRACE(s.name);
        labelsJob(s.across, s.heightMm, s.widthMm);
        const Printed p = take("labels");
        ASSERT_EQ(p.name.substr(0, 16), "PARC-etiquettes-");
        // The first word of each label, at its cell's corner.
        // In the order of the co-owners' names: BERNARD, DURAND, MARTIN (his correspondent), PETIT.
        const char* firstWords[] = {"BERNARD", "DURAND", "CABINET", "PETIT"};
        const std::vector<testsupport::PdfWord> words = testsupport::pdfWords(p.pdf);
        for (int i = 0; i < 4; ++i) {
            SCOPED_TRACE(firstWords[i]);
            const int row = i / s.across, column = i % s.across;
            const double padding = 3 * s.cellWidth / s.widthMm;
            bool found = false;
            for (const testsupport::PdfWord& w : words) {
                if (w.text != firstWords[i] || found) continue;
                found = true;
                EXPECT_NEAR(w.xMin / testsupport::PT_PER_MM, s.left + column * s.cellWidth + padding, 0.3);
                EXPECT_NEAR(w.yMin / testsupport::PT_PER_MM, s.top + row * s.cellHeight + padding, 1.0);
            }
            EXPECT_TRUE(found);
        }
        int lastRow = 0;
        for (const testsupport::PdfWord& w : words)
            if (w.yMin < testsupport::FOOTER_TOP_PT) lastRow = std::max(lastRow, static_cast<int>(w.yMin / testsupport::PT_PER_MM));
        EXPECT_LT(lastRow, s.top + s.rows * s.cellHeight) << "no row past the labels";
        if (s.golden) {
            EXPECT_TRUE(testsupport::pdfPageMatchesGolden(p.pdf, 1, 60, EXPECTED / s.golden));
        }
    }

    // 40 mm wide: 34 mm inside, 13 characters; the building's name keeps its first ones.
    labelsJob(3, 37, 40);
    const Printed narrow = take("narrow");
    const std::string text = testsupport::pdfText(narrow.pdf);
    EXPECT_EQ(text.find("RESIDENCE DU PARC"), std::string::npos);
    EXPECT_NE(text.find("RESIDENCE DU"), std::string::npos);
    EXPECT_EQ(text.find("PARC\n"), std::string::npos) << "never wrapped onto a line of its own";
}

}  // namespace
