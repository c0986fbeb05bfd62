// One page of each document as the PDF of its job shows it: the text a PDF
// reader finds is the page the interpreter reads from the printer's bytes,
// and the page looks like its reference picture.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/escp.hpp"
#include "platform/print_pdf.hpp"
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

const fs::path EXPECTED = fs::path(DATA_DIR) / "expected";

struct Page {
    const char* name;
    std::string (*job)();   // the printer's bytes of the document
    int page;
    const char* phrase;     // found by a PDF reader on that page
};

std::string sheetJob() {
    RecordedPrinter printer;
    printing::startPrintJob();
    printing::writeAttendanceSheet(annualMeeting());
    printing::finishPrintJob();
    return printer.bytes();
}

std::string labelsJob() {
    RecordedPrinter printer;
    printing::LabelSettings s;
    s.labelsAcross = 2;
    printing::computeLabelColumns(s);
    printing::startPrintJob();
    printing::writeLabels(s);
    printing::finishPrintJob();
    return printer.bytes();
}

std::string formsJob() {
    printing::acknowledgmentIdentifier = "PV AG A";
    data::senderLines = {ShortText<30>("CABINET SYNDIC"), ShortText<30>("3 RUE DU PORT"), ShortText<30>("69002 LYON")};
    RecordedPrinter printer;
    printing::beginJob();
    for (int i = 0; i < printing::LINES_BEFORE_FIRST_FORM; ++i) printing::printLine();
    printing::writeAcknowledgmentForm(data::findCoowner("BERNARD ANNE"));
    printing::writeAcknowledgmentForm(data::findCoowner("MARTIN PAUL"));
    printing::finishPrintJob();
    return printer.bytes();
}

std::string textJob(const char* file) {
    RecordedPrinter printer;
    printing::printedLineCount = 0;
    printing::startPrintJob();
    printing::writeTextPrintout(testsupport::readWholeFile(DATA_DIR + file));
    printing::finishPrintJob();
    return printer.bytes();
}

TEST(DocumentPages, EachDocumentReadsAndLooksAsPrinted) {
    const Page pages[] = {
        {"sheet-blocks", sheetJob, 2, "Représentant les lots suivants :"},
        {"labels-2-across", labelsJob, 1, "CABINET LEROY"},
        {"acknowledgment-forms", formsJob, 1, "CABINET SYNDIC"},
        {"minutes", [] { return textJob("PARC.P_V"); }, 1, "remplacer la cabine et la machinerie"},
        {"vote-details", [] { return textJob("ASCENSEUR.SCR"); }, 1, "ABSENTS SUR LA LISTE DES PRESENTS"},
    };
    const testdirs::RemovedWhenPassed dir(testdirs::ownDir("pages"));
    for (const Page& p : pages) {
        SCOPED_TRACE(p.name);
        loadParc();
        setPrinter("27,64", 66, 1);
        const std::string job = p.job();
        int error = 0;
        const escp::Document doc = escp::interpret(job);
        const std::string pdfBytes = printpdf::render(doc, {p.name, "1995-03-05T09:00:00"}, error);
        ASSERT_EQ(error, 0);
        const fs::path pdf = dir.path / (std::string(p.name) + ".pdf");
        ASSERT_EQ(printpdf::writeFileSafely(pdf.string(), pdfBytes, true), 0);
        EXPECT_EQ(testsupport::pdfTextInCells(pdf), escp::textDump(doc));
        const std::string text = testsupport::pdfText(pdf);
        std::size_t pageStart = 0;
        for (int i = 1; i < p.page; ++i) pageStart = text.find('\f', pageStart) + 1;
        EXPECT_NE(text.substr(pageStart, text.find('\f', pageStart) - pageStart).find(p.phrase), std::string::npos)
            << p.phrase;
        EXPECT_TRUE(testsupport::pdfPageMatchesGolden(pdf, p.page, 60, EXPECTED / (std::string(p.name) + ".png")));
    }
}

}  // namespace
