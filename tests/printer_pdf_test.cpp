// Print jobs as PDF, checked with real PDF readers: the text a reader finds,
// the embedded font, the page count and the look of a page; and prn2pdf.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/escp.hpp"
#include "platform/print_pdf.hpp"
#include "tests/support/pdf_tools.hpp"
#include "tests/support/run_script.hpp"

namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

const fs::path DATA = TALMEDOR_SOURCE_DIR "/tests/printing_data";

class PrintPdf : public ::testing::Test {
protected:
    fs::path dir;
    void SetUp() override { dir = testsupport::freshDir("print-pdf"); }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }

    // The job drawn and written as the port does at a job's end.
    fs::path pdfOf(const std::string& bytes, const std::string& name) {
        int error = 0;
        const std::string pdf = printpdf::render(escp::interpret(bytes), {name, "2024-02-29T10:30:00"}, error);
        EXPECT_EQ(error, 0);
        const fs::path path = dir / (name + ".pdf");
        EXPECT_EQ(printpdf::writeFileSafely(path.string(), pdf, false), 0);
        return path;
    }
};

std::string tab(int column) { return "\x1b" "D"s + static_cast<char>(column) + '\0' + '\t'; }

TEST_F(PrintPdf, AReaderFindsThePagesTextAsPrinted) {
    const fs::path pdf = pdfOf(testsupport::readWholeFile(DATA / "attendance.prn"), "attendance");
    EXPECT_EQ(testsupport::pdfPageCount(pdf), 3);
    EXPECT_EQ(testsupport::pdfTextInCells(pdf), testsupport::readWholeFile(DATA / "attendance.txt"));
    const std::string text = testsupport::pdfText(pdf);
    for (const char* phrase : {"Feuille de présence de l'assemblée générale ANNUELLE du 5/3/1995",
                               "Représentant les lots suivants :", "- CONTROLE DES POUVOIRS -"})
        EXPECT_NE(text.find(phrase), std::string::npos) << phrase << " searchable";

    // Real text in an embedded font, with its Unicode mapping.
    const std::string fonts = testsupport::runCommand("pdffonts " + testsupport::quoted(pdf)).out;
    EXPECT_NE(fonts.find("DejaVuSansMono"), std::string::npos) << fonts;
    EXPECT_EQ(fonts.find(" no "), std::string::npos) << "every font embedded, with its Unicode map\n" << fonts;
    const std::string info = testsupport::runCommand("pdfinfo " + testsupport::quoted(pdf)).out;
    auto field = [&info](const std::string& name) {
        const std::size_t at = info.find(name + ":");
        if (at == std::string::npos) return std::string();
        const std::size_t from = info.find_first_not_of(' ', at + name.size() + 1);
        return info.substr(from, info.find('\n', from) - from);
    };
    EXPECT_EQ(field("Title"), "attendance");
    EXPECT_EQ(field("Creator"), "TALMEDOR");
    EXPECT_EQ(field("CreationDate"), "Thu Feb 29 10:30:00 2024 UTC");
    EXPECT_EQ(field("Page size"), "595.276 x 841.89 pts (A4)");
}

TEST_F(PrintPdf, EveryCodePage437CharacterIsFoundAsItsUnicodeCharacter) {
    std::string job;
    for (int c = 0x21; c <= 0xFE; ++c) {
        if (c == 0x7F) continue;
        job += static_cast<char>(c);
        if (c % 32 == 31) job += "\r\n";
    }
    const fs::path pdf = pdfOf(job, "cp437");
    EXPECT_EQ(testsupport::pdfTextInCells(pdf), escp::textDump(escp::interpret(job)));
}

TEST_F(PrintPdf, TwelveCpiFromTheSetupStringDrawsNarrowerCells) {
    const std::string job = "\x1b@\x1bM" + tab(90) + "X\r\n" + "0123456789";
    testsupport::CellGrid elite;
    elite.width = 6.0;
    EXPECT_EQ(testsupport::pdfTextInCells(pdfOf(job, "elite"), elite), std::string(90, ' ') + "X\n0123456789\n\f");
}

TEST_F(PrintPdf, AFormLongerThanA4GoesOnOverTheNextPage) {
    std::string job = "\x1b" "C\x64";
    for (int i = 1; i <= 100; ++i) job += "ligne " + std::to_string(i) + "\r\n";
    const fs::path pdf = pdfOf(job, "long");
    ASSERT_EQ(testsupport::pdfPageCount(pdf), 2);
    const std::string text = testsupport::pdfText(pdf);
    const std::string second = text.substr(text.find('\f') + 1);
    EXPECT_EQ(second.substr(0, 9), "ligne 71\n");
    EXPECT_NE(text.find("ligne 70\n\f"), std::string::npos);
}

TEST_F(PrintPdf, APageLooksAsPrinted) {
    const fs::path pdf = pdfOf(testsupport::readWholeFile(DATA / "attendance.prn"), "attendance");
    EXPECT_TRUE(testsupport::pdfPageMatchesGolden(pdf, 1, 60, DATA / "expected" / "attendance-page1.png"));
    EXPECT_TRUE(testsupport::pdfPageMatchesGolden(pdf, 2, 60, DATA / "expected" / "attendance-page2.png"));
}

// Four labels of 90 mm across reach column 144: the page is narrowed to fit A4.
TEST_F(PrintPdf, ARowWiderThanA4IsNarrowedToFit) {
    const char* names[] = {"DUPONT JEAN", "MARTIN PAUL", "CABINET GERANCE", "LEROY ANNE"};
    const char* towns[] = {"75011   PARIS", "69006   LYON", "13001   MARSEILLE", "33000   BORDEAUX"};
    const int columns[] = {1, 37, 73, 109};
    std::string job = "\x1b@\x1b" "C\x42";
    for (int row = 0; row < 2; ++row) {
        for (int i = 0; i < 4; ++i) job += tab(columns[i]) + names[i];
        job += "\r\n";
        for (int i = 0; i < 4; ++i) job += tab(columns[i]) + towns[i];
        job += "\r\n\r\n\r\n\r\n";
    }
    const escp::Document doc = escp::interpret(job);
    EXPECT_EQ(escp::sheetWidth(doc.sheets[0]), (109 + 16) * 36);
    const fs::path pdf = pdfOf(job, "labels");
    // Every column narrowed alike: 125 columns in the width of 80.
    testsupport::CellGrid narrowed;
    narrowed.width = 7.2 * 80 / 125;
    const std::string row = std::string(" DUPONT JEAN") + std::string(25, ' ') + "MARTIN PAUL" + std::string(25, ' ') +
                            "CABINET GERANCE" + std::string(21, ' ') + "LEROY ANNE\n";
    const std::string townRow = std::string(" 75011   PARIS") + std::string(23, ' ') + "69006   LYON" +
                              std::string(24, ' ') + "13001   MARSEILLE" + std::string(19, ' ') + "33000   BORDEAUX\n";
    EXPECT_EQ(testsupport::pdfTextInCells(pdf, narrowed), row + townRow + "\n\n\n" + row + townRow + "\f");
    EXPECT_TRUE(testsupport::pdfPageMatchesGolden(pdf, 1, 60, DATA / "expected" / "labels-4-across.png"));
}

TEST_F(PrintPdf, WriteFileSafelyNeverReplacesUnlessAsked) {
    const fs::path path = dir / "LPT1-0001.pdf";
    testsupport::writeWholeFile(path, "someone else's");
    EXPECT_EQ(printpdf::writeFileSafely(path.string(), "ours", false), EEXIST);
    EXPECT_EQ(testsupport::readWholeFile(path), "someone else's");
    EXPECT_EQ(printpdf::writeFileSafely(path.string(), "ours", true), 0);
    EXPECT_EQ(testsupport::readWholeFile(path), "ours");
    EXPECT_EQ(printpdf::writeFileSafely((dir / "missing" / "x.pdf").string(), "ours", true), ENOENT);
    int files = 0;
    for (const auto& e : fs::directory_iterator(dir)) files += e.is_regular_file() ? 1 : 0;
    EXPECT_EQ(files, 1) << "no temporary file left";
}

TEST_F(PrintPdf, Prn2pdfRendersASavedPrnTheSameWay) {
    fs::copy_file(DATA / "attendance.prn", dir / "LPT1.PRN");
    const std::string tool = "'" PRN2PDF_BINARY "'";
    const std::string cd = "cd " + testsupport::quoted(dir) + " && ";

    EXPECT_EQ(testsupport::runCommand(cd + tool + " LPT1.PRN").exitCode, 0);
    EXPECT_EQ(testsupport::pdfTextInCells(dir / "LPT1.pdf"), testsupport::readWholeFile(DATA / "attendance.txt"));
    EXPECT_EQ(testsupport::runCommand(cd + tool + " LPT1.PRN sortie.pdf").exitCode, 0);
    EXPECT_EQ(testsupport::pdfPageCount(dir / "sortie.pdf"), 3);

    const testsupport::CommandRun text = testsupport::runCommand(cd + tool + " --text LPT1.PRN");
    EXPECT_EQ(text.exitCode, 0);
    EXPECT_EQ(text.out, testsupport::readWholeFile(DATA / "attendance.txt"));

    const testsupport::CommandRun missing = testsupport::runCommand(cd + tool + " ABSENT.PRN 2>&1");
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_NE(missing.out.find("cannot read ABSENT.PRN"), std::string::npos) << missing.out;
    const testsupport::CommandRun unwritable = testsupport::runCommand(cd + tool + " LPT1.PRN nowhere/x.pdf 2>&1");
    EXPECT_EQ(unwritable.exitCode, 1);
    EXPECT_NE(unwritable.out.find("cannot write nowhere/x.pdf"), std::string::npos) << unwritable.out;
    EXPECT_EQ(testsupport::runCommand(cd + tool + " 2>/dev/null").exitCode, 2);
    EXPECT_EQ(testsupport::runCommand(cd + tool + " --text 2>/dev/null").exitCode, 2);
}

}  // namespace
