// Print jobs as PDF, checked with real PDF readers: the text a reader finds,
// the embedded font, the margins, the footers and the title, the page count
// and the look of a page; and prn2pdf.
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
    // The error code overload does not throw, so a directory that cannot be removed does not fail
    // a test that passed.
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }

    // Writes without leave to replace, so each PDF of a test needs its own name; a second use of a
    // name would give EEXIST instead of 0. The check does not stop the test, and the path is
    // returned either way.
    fs::path write(const std::string& pdf, const std::string& name) {
        const fs::path path = dir / (name + ".pdf");
        EXPECT_EQ(printpdf::writeFileSafely(path.string(), pdf, false), 0);
        return path;
    }
    // The job drawn and written as the port does at a job's end.
    fs::path pdfOf(const std::string& bytes, const std::string& name) {
        printpdf::Metadata meta;
        // The name serves as title as well as file name, which is why tests find it again in the
        // footers and in the document information.
        meta.title = name;
        meta.createdAt = "2024-02-29T10:30:00";
        const printpdf::Rendered r = printpdf::render(escp::interpret(bytes), meta);
        EXPECT_EQ(r.error, 0);
        return write(r.pdf, name);
    }
};

std::string tab(int column) { return "\x1b" "D"s + static_cast<char>(column) + '\0' + '\t'; }

TEST_F(PrintPdf, AReaderFindsThePagesTextAsPrinted) {
    const fs::path pdf = pdfOf(testsupport::readWholeFile(DATA / "attendance.prn"), "attendance");
    EXPECT_EQ(testsupport::pdfPageCount(pdf), 3);
    // Compares against the same text file as the interpreter's own test, so the drawing may
    // neither lose nor shift a character on its way to the PDF.
    EXPECT_EQ(testsupport::pdfTextInCells(pdf), testsupport::readWholeFile(DATA / "attendance.txt"));
    const std::string text = testsupport::pdfText(pdf);
    for (const char* phrase : {"Feuille de présence de l'assemblée générale ANNUELLE du 5/3/1995",
                               "Représentant les lots suivants :", "- CONTROLE DES POUVOIRS -"})
        EXPECT_NE(text.find(phrase), std::string::npos) << phrase << " searchable";

    // Real text in an embedded font (a subset), with its Unicode mapping.
    const std::string fonts = testsupport::runCommand("pdffonts " + testsupport::quoted(pdf)).out;
    // A subset font's name begins with a tag and a plus sign, so finding the plus before the name
    // shows that only part of the font was embedded.
    EXPECT_NE(fonts.find("+DejaVuSansMono"), std::string::npos) << fonts;
    // pdffonts answers yes or no in its columns for embedding, subset and Unicode map, so a single
    // " no " anywhere means that some font lacks one of them.
    EXPECT_EQ(fonts.find(" no "), std::string::npos) << "every font embedded, with its Unicode map\n" << fonts;
    EXPECT_EQ(testsupport::pdfInfo(pdf, "Title"), "attendance");
    EXPECT_EQ(testsupport::pdfInfo(pdf, "Creator"), "TALMEDOR");
    // The creation time that pdfOf passes has no zone and comes back unchanged as UTC.
    EXPECT_EQ(testsupport::pdfInfo(pdf, "CreationDate"), "Thu Feb 29 10:30:00 2024 UTC");
    // 210 by 297 mm in points: 210 / 25.4 * 72 = 595.276 and 297 / 25.4 * 72 = 841.89.
    EXPECT_EQ(testsupport::pdfInfo(pdf, "Page size"), "595.276 x 841.89 pts (A4)");
    // Every page named and numbered below its text, in a small type.
    const std::vector<std::string> footers = testsupport::pdfFooters(pdf);
    EXPECT_EQ(footers, (std::vector<std::string>{"attendance Page 1 / 3", "attendance Page 2 / 3", "attendance Page 3 / 3"}));
    const testsupport::Margins m = testsupport::pdfMargins(pdf);
    EXPECT_GE(m.left, 12.0);
    EXPECT_GE(m.right, 12.0);
    EXPECT_GE(m.top, 12.0);
    EXPECT_GE(m.bottom, 12.0);
}

// The 80 columns and the 66 lines of a full page, rows of stars at its edges,
// on sheet-fed paper (the port's page ends) as on continuous paper (form
// feeds): 12 mm of paper on every side, nothing cut.
TEST_F(PrintPdf, AFullPageKeepsItsMarginsOnEitherPaper) {
    // Rows of W and of stars take turns, beginning with W, so a row lost, doubled or out of place
    // shows in the text compared below.
    auto rows = [](int n, std::string_view end) {
        std::string out;
        for (int i = 0; i < n; ++i) out += std::string(80, i % 2 ? '*' : 'W') + std::string(end);
        return out;
    };
    // A full page ends by itself; the page end after it starts the second one
    // (on continuous paper with the line end that follows the form feed).
    struct Case { const char* what; std::string pageEnd; std::string secondPage; };
    // The second page has 65 rows because on continuous paper the line end after the form feed
    // already uses its first line: 1 + 65 fills the 66 exactly, and one more row would open a
    // third page.
    const Case cases[] = {{"sheet-fed", "\x0c", rows(65, "\n")}, {"continuous", "\x0c\r\n", "\n" + rows(65, "\n")}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path pdf = pdfOf("\x1b@\x1b" "C\x42" + rows(66, "\r\n") + c.pageEnd + rows(65, "\r\n"), c.what);
        ASSERT_EQ(testsupport::pdfPageCount(pdf), 2);
        const testsupport::Margins m = testsupport::pdfMargins(pdf);
        EXPECT_GE(m.left, 12.0);
        EXPECT_GE(m.right, 12.0);
        EXPECT_GE(m.top, 12.0);
        EXPECT_GE(m.bottom, 12.0);
        // At 10 cpi, 80 columns measure 203.2 mm, but margins of 12 mm leave 186 mm of the 210, so
        // the text has to be narrowed. The upper limit catches narrowing it more than needed.
        EXPECT_LE(m.left, 13.5) << "the text as wide as the margins leave";
        EXPECT_EQ(testsupport::pdfTextInCells(pdf), rows(66, "\n") + "\f" + c.secondPage + "\f");
    }
}

TEST_F(PrintPdf, EveryCodePage437CharacterIsFoundAsItsUnicodeCharacter) {
    std::string job;
    // Leaves out the blank, 0x20, and 0xFF, the no-break space, neither of which leaves a mark on
    // the page. The counter is an int, as a signed char could not reach 0xFE.
    for (int c = 0x21; c <= 0xFE; ++c) {
        // 0x7F prints nothing. Skipping it here also skips the line end that 127 % 32 == 31 would
        // add, so 0x60 to 0x9F form one row of 63 characters, still within 80 columns.
        if (c == 0x7F) continue;
        job += static_cast<char>(c);
        if (c % 32 == 31) job += "\r\n";
    }
    const fs::path pdf = pdfOf(job, "cp437");
    EXPECT_EQ(testsupport::pdfTextInCells(pdf), escp::textDump(escp::interpret(job)));
}

TEST_F(PrintPdf, TwelveCpiFromTheSetupStringDrawsNarrowerCells) {
    // 91 columns at 12 cpi take 7.58 inches, less than the 8 inches of 80 columns at 10 cpi, so
    // this row needs no narrowing beyond that of an ordinary page.
    const std::string job = "\x1b@\x1bM" + tab(90) + "X\r\n" + "0123456789";
    testsupport::CellGrid elite;
    // 12 characters to the inch are 72 / 12 = 6 points each, before the scale at which pages are
    // drawn. Read with the grid for 10 cpi, the text would land in the wrong cells.
    elite.width = 6.0 * testsupport::CellGrid::SCALE;
    EXPECT_EQ(testsupport::pdfTextInCells(pdfOf(job, "elite"), elite), std::string(90, ' ') + "X\n0123456789\n\f");
}

TEST_F(PrintPdf, AFormLongerThanA4GoesOnOverTheNextPage) {
    std::string job = "\x1b" "C\x64";
    for (int i = 1; i <= 100; ++i) job += "ligne " + std::to_string(i) + "\r\n";
    const fs::path pdf = pdfOf(job, "long");
    ASSERT_EQ(testsupport::pdfPageCount(pdf), 2);
    // The first and last words of each page's text.
    std::vector<std::string> first(3), last(3);
    for (const testsupport::PdfWord& w : testsupport::pdfWords(pdf)) {
        // Footers would otherwise be taken for the last words of a page. The test on the page
        // number keeps the indexes below within the vectors.
        if (w.yMin >= testsupport::FOOTER_TOP_PT || w.page < 1 || w.page > 2) continue;
        if (first[static_cast<std::size_t>(w.page)].empty()) first[static_cast<std::size_t>(w.page)] = w.text;
        last[static_cast<std::size_t>(w.page)] = w.text;
    }
    EXPECT_EQ(last[1], "70");
    EXPECT_EQ(first[2], "ligne");
    const std::string text = testsupport::pdfText(pdf);
    EXPECT_NE(text.find("ligne 71\n"), std::string::npos);
    EXPECT_GE(testsupport::pdfMargins(pdf).bottom, 12.0);
}

TEST_F(PrintPdf, APageLooksAsPrinted) {
    const fs::path pdf = pdfOf(testsupport::readWholeFile(DATA / "attendance.prn"), "attendance");
    // Extracted text says little about the look of a page, so two pages are also compared with
    // stored pictures. A deliberate change to the drawing needs new pictures.
    EXPECT_TRUE(testsupport::pdfPageMatchesGolden(pdf, 1, 60, DATA / "expected" / "attendance-page1.png"));
    EXPECT_TRUE(testsupport::pdfPageMatchesGolden(pdf, 2, 60, DATA / "expected" / "attendance-page2.png"));
}

// A saved ".PRN" of labels four across reaches column 144: the page is
// narrowed to fit between the margins, every column alike.
TEST_F(PrintPdf, ARowWiderThanA4IsNarrowedToFit) {
    const char* names[] = {"DUPONT JEAN", "MARTIN PAUL", "CABINET GERANCE", "LEROY ANNE"};
    const char* towns[] = {"75011   PARIS", "69006   LYON", "13001   MARSEILLE", "33000   BORDEAUX"};
    const int columns[] = {1, 37, 73, 109};
    std::string job = "\x1b@\x1b" "C\x42";
    for (int row = 0; row < 2; ++row) {
        for (int i = 0; i < 4; ++i) job += tab(columns[i]) + names[i];
        job += "\r\n";
        for (int i = 0; i < 4; ++i) job += tab(columns[i]) + towns[i];
        // The first line end closes the row of towns and the other three leave blank lines, so a
        // label takes five lines.
        job += "\r\n\r\n\r\n\r\n";
    }
    const escp::Document doc = escp::interpret(job);
    // The widest line is the one with the towns: "33000   BORDEAUX" starts at column 109 and has
    // 16 characters, so the sheet is 125 columns wide.
    EXPECT_EQ(escp::sheetWidth(doc.sheets[0]), (109 + 16) * 36);
    const fs::path pdf = pdfOf(job, "wide");
    testsupport::CellGrid narrowed;
    // The grid starts out at the size for 80 columns. 125 columns in the same space shrink it by
    // 80 / 125, or 0.64, and the height goes by the same factor, so the letters keep their
    // proportions.
    narrowed.width = narrowed.width * 80 / 125;
    narrowed.height = narrowed.height * 80 / 125;
    // The gaps bring each name to its column: 1 + 11 + 25 = 37, 37 + 11 + 25 = 73 and 73 + 15 + 21
    // = 109.
    const std::string row = std::string(" DUPONT JEAN") + std::string(25, ' ') + "MARTIN PAUL" + std::string(25, ' ') +
                            "CABINET GERANCE" + std::string(21, ' ') + "LEROY ANNE\n";
    const std::string townRow = std::string(" 75011   PARIS") + std::string(23, ' ') + "69006   LYON" +
                              std::string(24, ' ') + "13001   MARSEILLE" + std::string(19, ' ') + "33000   BORDEAUX\n";
    // The three blank lines after the last label are missing here, because blank lines at the end
    // of a sheet are not part of its text.
    EXPECT_EQ(testsupport::pdfTextInCells(pdf, narrowed), row + townRow + "\n\n\n" + row + townRow + "\f");
    EXPECT_GE(testsupport::pdfMargins(pdf).right, 12.0);
    EXPECT_TRUE(testsupport::pdfPageMatchesGolden(pdf, 1, 60, DATA / "expected" / "wide-rows.png"));
}

// A job that says what it is: its title names the document and the
// co-ownership, each document of it is numbered on its own, and a PDF may
// hold one of them alone.
TEST_F(PrintPdf, DocumentsOfAJobAreNamedAndNumberedOnTheirOwn) {
    std::string job = "\x1b@\x1b" "C\x42";
    escp::Marks marks;
    for (const char* name : {"DUPONT JEAN", "MARTIN PAUL"}) {
        // The first mark comes after the setup commands, so those are part 0 and the letters are
        // parts 1 and 2. Part 0 prints nothing and gets no page.
        marks.parts.push_back(job.size());
        job += "Lettre de " + std::string(name) + "\r\n\x0c" + "suite\r\n";
    }
    const escp::Document doc = escp::interpret(job, marks);
    printpdf::Metadata meta;
    meta.title = "Convocations";
    meta.coownership = "LES PLATANES";
    meta.creator = "TALMEDOR 3.00 EMS";
    // Indexed by part, hence the empty title in front for part 0. The three bytes are a dash in
    // UTF-8.
    meta.partTitles = {"", "Convocation \xE2\x80\x94 DUPONT JEAN", "Convocation \xE2\x80\x94 MARTIN PAUL"};
    const printpdf::Rendered all = printpdf::render(doc, meta);
    ASSERT_EQ(all.error, 0);
    const fs::path whole = write(all.pdf, "all");
    EXPECT_EQ(testsupport::pdfInfo(whole, "Title"), "Convocations — LES PLATANES");
    EXPECT_EQ(testsupport::pdfInfo(whole, "Creator"), "TALMEDOR 3.00 EMS");
    EXPECT_EQ(testsupport::pdfFooters(whole),
              (std::vector<std::string>{"Convocation — DUPONT JEAN — LES PLATANES Page 1 / 2",
                                        "Convocation — DUPONT JEAN — LES PLATANES Page 2 / 2",
                                        "Convocation — MARTIN PAUL — LES PLATANES Page 1 / 2",
                                        "Convocation — MARTIN PAUL — LES PLATANES Page 2 / 2"}));

    // Picks part 2 alone. The title is then that document's own instead of the job's, and pages
    // counts only what was drawn.
    const printpdf::Rendered second = printpdf::render(doc, meta, {2, 2});
    const fs::path alone = write(second.pdf, "second");
    EXPECT_EQ(second.pages, 2);
    EXPECT_EQ(testsupport::pdfInfo(alone, "Title"), "Convocation — MARTIN PAUL — LES PLATANES");
    EXPECT_EQ(testsupport::pdfTextInCells(alone), "Lettre de MARTIN PAUL\n\fsuite\n\f");
}

TEST_F(PrintPdf, WriteFileSafelyNeverReplacesUnlessAsked) {
    const fs::path path = dir / "LPT1-0001.pdf";
    testsupport::writeWholeFile(path, "someone else's");
    // Refusal comes back as an errno value, and the file that was there must keep its content.
    EXPECT_EQ(printpdf::writeFileSafely(path.string(), "ours", false), EEXIST);
    EXPECT_EQ(testsupport::readWholeFile(path), "someone else's");
    EXPECT_EQ(printpdf::writeFileSafely(path.string(), "ours", true), 0);
    EXPECT_EQ(testsupport::readWholeFile(path), "ours");
    // A missing directory is reported, not created, even when replacing is allowed.
    EXPECT_EQ(printpdf::writeFileSafely((dir / "missing" / "x.pdf").string(), "ours", true), ENOENT);
    int files = 0;
    // Counted after a refusal, a replacement and a failure, so none of the three may leave a
    // second file behind.
    for (const auto& e : fs::directory_iterator(dir)) files += e.is_regular_file() ? 1 : 0;
    EXPECT_EQ(files, 1) << "no temporary file left";
}

TEST_F(PrintPdf, Prn2pdfRendersASavedPrnTheSameWay) {
    fs::copy_file(DATA / "attendance.prn", dir / "LPT1.PRN");
    const std::string tool = "'" PRN2PDF_BINARY "'";
    // Each command runs inside the test's directory, so names given without a path, and the PDF
    // named after the input, stay in there and go with it.
    const std::string cd = "cd " + testsupport::quoted(dir) + " && ";

    EXPECT_EQ(testsupport::runCommand(cd + tool + " LPT1.PRN").exitCode, 0);
    EXPECT_EQ(testsupport::pdfTextInCells(dir / "LPT1.pdf"), testsupport::readWholeFile(DATA / "attendance.txt"));
    // A bare ".PRN" says nothing of itself: it is titled by its file's name.
    EXPECT_EQ(testsupport::pdfInfo(dir / "LPT1.pdf", "Title"), "LPT1.PRN");
    EXPECT_EQ(testsupport::pdfFooters(dir / "LPT1.pdf")[0], "LPT1.PRN Page 1 / 3");
    EXPECT_EQ(testsupport::runCommand(cd + tool + " LPT1.PRN sortie.pdf").exitCode, 0);
    EXPECT_EQ(testsupport::pdfPageCount(dir / "sortie.pdf"), 3);

    const testsupport::CommandRun text = testsupport::runCommand(cd + tool + " --text LPT1.PRN");
    EXPECT_EQ(text.exitCode, 0);
    EXPECT_EQ(text.out, testsupport::readWholeFile(DATA / "attendance.txt"));

    // Errors go to standard error, so it is joined to the output that is captured. Exit code 1
    // stands for a file that cannot be read or written, 2 for a wrong command line.
    const testsupport::CommandRun missing = testsupport::runCommand(cd + tool + " ABSENT.PRN 2>&1");
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_NE(missing.out.find("cannot read ABSENT.PRN"), std::string::npos) << missing.out;
    const testsupport::CommandRun unwritable = testsupport::runCommand(cd + tool + " LPT1.PRN nowhere/x.pdf 2>&1");
    EXPECT_EQ(unwritable.exitCode, 1);
    EXPECT_NE(unwritable.out.find("cannot write nowhere/x.pdf"), std::string::npos) << unwritable.out;
    // Three wrong command lines: no file at all, an option without its file, and an unknown
    // option.
    EXPECT_EQ(testsupport::runCommand(cd + tool + " 2>/dev/null").exitCode, 2);
    EXPECT_EQ(testsupport::runCommand(cd + tool + " --text 2>/dev/null").exitCode, 2);
    EXPECT_EQ(testsupport::runCommand(cd + tool + " --no-such-option 2>/dev/null").exitCode, 2);
}

// Its help and version answer on standard output, as the program's do.
TEST(Prn2pdf, HelpAndVersionAnswerOnStandardOutput) {
    const std::string tool = "'" PRN2PDF_BINARY "'";
    // Standard error is dropped, so help printed there would arrive as an empty string and fail
    // the checks.
    const testsupport::CommandRun help = testsupport::runCommand(tool + " --help 2>/dev/null");
    EXPECT_EQ(help.exitCode, 0);
    // rfind with position 0 can match only at the start, so the usage line has to come first.
    EXPECT_EQ(help.out.rfind("usage: prn2pdf FILE.PRN [OUT.pdf]\n", 0), 0u) << help.out;
    EXPECT_NE(help.out.find("--text"), std::string::npos);
    const testsupport::CommandRun version = testsupport::runCommand(tool + " --version 2>/dev/null");
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_EQ(version.out, "prn2pdf 3.00 EMS\n");
}

}  // namespace
