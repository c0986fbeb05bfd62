// The ESC/P interpreter: what each command does to the printed page, input
// it must survive, and a hand-made ".PRN" against the page as printed.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "platform/escp.hpp"
#include "tests/support/run_script.hpp"

namespace {

using namespace std::string_literals;

// Shows a job as text: each line of a sheet ends with a line feed and each sheet with a form feed,
// so a job that prints nothing still gives "\f".
std::string dump(const std::string& bytes) { return escp::textDump(escp::interpret(bytes)); }

// Sets one tab stop and moves to it: ESC D, the column, NUL to end the list, then a tab. tab(34)
// gives the bytes 1B 44 22 00 09. The column must lie between 1 and 127: a 0 would be read as the
// end of the list, leaving no stop at all. "\x1b" and "D" are two literals because D is a hex
// digit and would be taken into the escape.
std::string tab(int column) { return "\x1b" "D"s + static_cast<char>(column) + '\0' + '\t'; }

std::string numberedLines(int n) {
    std::string s;
    for (int i = 1; i <= n; ++i) s += std::to_string(i) + "\r\n";
    return s;
}

// The page that numberedLines prints, for the lines from and to inclusive, closed by its form
// feed; two calls joined together describe two sheets.
std::string numberedDump(int from, int to) {
    std::string s;
    for (int i = from; i <= to; ++i) s += std::to_string(i) + "\n";
    return s + "\f";
}

TEST(EscpInterpreter, EachCommandPlacesTheTextAsTheFormIsPrinted) {
    // Bytes that hold a NUL need the s suffix, since a plain literal turned into a string stops at
    // its first NUL.
    struct Case { const char* what; std::string bytes; std::string page; };
    const Case cases[] = {
        {"lines end with CR LF", "ab\r\ncd\r\n", "ab\ncd\n\f"},
        {"a line feed also returns the carriage", "ab\ncd", "ab\ncd\n\f"},
        {"LF CR and a blank continue a list", "    1,    2,\n\r     3,", "    1,    2,\n     3,\n\f"},
        {"a carriage return alone prints over the line", "  X\rA", "A X\n\f"},
        {"the mark printed again stays one mark", "X\rX\rX", "X\n\f"},
        {"a tab stop at column 34", tab(34) + "COPROPRIETE", std::string(34, ' ') + "COPROPRIETE\n\f"},
        {"stops set one after the other on a line", tab(1) + "Bat" + tab(15) + "1000" + tab(30) + "50",
         " Bat" + std::string(11, ' ') + "1000" + std::string(11, ' ') + "50\n\f"},
        {"a stop behind the head does not move it", "0123456789" + tab(5) + "X", "0123456789X\n\f"},
        {"a stop under the head does not move it", "01234" + tab(5) + "X", "01234X\n\f"},
        {"power-on stops every 8 columns", "\tA\tB", "        A       B\n\f"},
        {"several stops in one command", "\x1b" "D\x04\x08\x00\tA\tB\tC"s, "    A   BC\n\f"},
        {"a list ended by a value not above the last", "\x1b" "D\x06\x03" "\tA"s, "      A\n\f"},
        {"ESC D NUL clears every stop", "\x1b" "D\x00\tA"s, "A\n\f"},
        {"backspace", "AB\bC", "AC\n\f"},
        {"backspace stops at the margin", "\b\bA", "A\n\f"},
        {"12 cpi columns", "\x1bM" + tab(10) + "A", std::string(10, ' ') + "A\n\f"},
        {"ESC @ comes back to 10 cpi and power-on stops", "\x1bM\x1b@\tA", "        A\n\f"},
        {"code page 437", "\x82t\x82 \x85 \xc9\xcd\xbb \xe1", "été à ╔═╗ ß\n\f"},
        {"other control codes print nothing", "a\x07" "b\x00" "c\x7f" "d\x0e" "e\x14" "f"s, "abcdef\n\f"},
        {"an unknown ESC sequence shows its letter", "\x1bzab", "zab\n\f"},
        {"ESC ESC", "\x1b\x1b" "Ex", "x\n\f"},
        {"known commands are skipped whole", "\x1b" "E\x1bW\x01\x1bx\x01\x1bk\x02\x1b-\x01" "ok"s, "ok\n\f"},
        {"bit image, one byte a column", "\x1b*\x00\x03\x00" "abcok"s, "ok\n\f"},
        {"bit image, three bytes a column", "\x1b*\x27\x01\x00" "abcok"s, "ok\n\f"},
        {"graphics with their byte count", "\x1bK\x02\x00" "xyok"s, "ok\n\f"},
        {"an extended command with its length", "\x1b(U\x01\x00\x0aok"s, "ok\n\f"},
        {"vertical tabs are skipped to their NUL", "\x1b" "B\x02\x05\x00ok"s, "ok\n\f"},
        {"an image density we do not know shows as text", "\x1b*c\x00\x00ok"s, "*cok\n\f"},
        {"an ESC at the very end", "ab\x1b", "ab\n\f"},
        {"a page length cut off by the end", "ab\x1b" "C", "ab\n\f"},
        {"graphics cut off by the end", "ab\x1bK\x10\x00xy"s, "ab\n\f"},
        {"an absolute position cut off by the end", "ab\x1b$\x05", "ab\n\f"},
        {"tab stops cut off by the end", "ab\x1b" "D\x05", "ab\n\f"},
        {"an absolute position of one inch", "\x1b$\x3c\x00" "A"s, std::string(10, ' ') + "A\n\f"},
        {"a left margin", "\x1bl\x05" "A\r\nB\r\n" + tab(3) + "C", "     A\n     B\n        C\n\f"},
        {"the carriage ends after 136 columns", std::string(140, 'x'), std::string(136, 'x') + "\nxxxx\n\f"},
        {"a form feed starts a new sheet", "a\x0c" "b", "a\n\fb\n\f"},
        {"a form feed at the end gives no empty sheet", "a\r\n\x0c\r\n", "a\n\f"},
        {"sheets with nothing printed are left out", "a\x0c\x0c  \x0c" "b", "a\n\fb\n\f"},
        {"a job without anything printed is one blank sheet", "\r\n\r\n\x0c", "\f"},
        {"nothing at all is one blank sheet", "", "\f"},
        {"blank lines at the top of a sheet are kept", "\r\n\r\nc", "\n\nc\n\f"},
        {"the page length reached without a form feed", "\x1b" "C\x03" + numberedLines(4),
         numberedDump(1, 3) + numberedDump(4, 4)},
        {"a page length in inches", "\x1b" "C\x00\x01"s + numberedLines(7), numberedDump(1, 6) + numberedDump(7, 7)},
        {"a page length of nothing is refused", "\x1b" "C\x00\x00"s + numberedLines(67),
         numberedDump(1, 66) + numberedDump(67, 67)},
        {"66 lines fill one A4 sheet", numberedLines(67), numberedDump(1, 66) + numberedDump(67, 67)},
        {"a form longer than A4 goes on over the next sheet", "\x1b" "C\x64" + numberedLines(101),
         numberedDump(1, 70) + numberedDump(71, 100) + numberedDump(101, 101)},
        {"the page length counts lines of the spacing in force", "\x1b" "0\x1b" "C\x08" + numberedLines(9),
         numberedDump(1, 8) + numberedDump(9, 9)},
        {"a page length after text: the next job's own sheet", "job1\r\n\x1b" "C\x42job2\r\n",
         "job1\n\fjob2\n\f"},
        {"a reset after text likewise", "a\r\n\x1b@b", "a\n\fb\n\f"},
        {"a page length before any text keeps the sheet", "\x1b@\x1b" "C\x42" "a", "a\n\f"},
    };
    // EXPECT rather than ASSERT, so one failing row does not hide those after it; the row's
    // description says which one failed.
    for (const Case& c : cases) EXPECT_EQ(dump(c.bytes), c.page) << c.what;
}

TEST(EscpInterpreter, RunsCarryTheirPositionsPitchAndSpacing) {
    // Across, positions count 360 to the inch: 36 a column at 10 cpi and 30 at 12 cpi. Down, they
    // count 216 to the inch: 36 a line at six lines to the inch, and 24 after ESC 3 with 0x18.
    const std::string job = "\x1b@\x1b" "C\x42" + tab(15) + "A B\r\n\r\n\x1bM" + tab(10) + "C\x1b" "3\x18" "\r\nD";
    const escp::Document doc = escp::interpret(job);
    ASSERT_EQ(doc.sheets.size(), 1u);
    const auto& runs = doc.sheets[0].runs;
    // The loop below indexes want by the number of runs, so a fourth run would read past its three
    // rows; the ASSERT stops the test first.
    ASSERT_EQ(runs.size(), 3u);
    struct Want { int line, x, y, advance, height; const char* text; };
    const Want want[] = {
        {0, 15 * 36, 72, 36, 36, "A B"},        // 1/3 inch above a form of 11 inches
        {2, 10 * 30, 72 + 2 * 36, 30, 36, "C"},
        {3, 0, 72 + 2 * 36 + 24, 30, 24, "D"},   // the line feed at the new spacing
    };
    for (std::size_t i = 0; i < runs.size(); ++i) {
        SCOPED_TRACE(want[i].text);
        EXPECT_EQ(runs[i].line, want[i].line);
        EXPECT_EQ(runs[i].x, want[i].x);
        EXPECT_EQ(runs[i].y, want[i].y);
        EXPECT_EQ(runs[i].advance, want[i].advance);
        EXPECT_EQ(runs[i].height, want[i].height);
        EXPECT_EQ(runs[i].text, want[i].text);
    }
    // The width is the right edge of the run that reaches furthest: "A B" starts at column 15 and
    // takes 3 cells, the blank inside it included. "C" ends at 330, well short of 648.
    EXPECT_EQ(escp::sheetWidth(doc.sheets[0]), 18 * 36);

    // 70 lines: the form just fits, from the top edge; a longer one starts there too.
    EXPECT_EQ(escp::interpret("\x1b" "C\x46x").sheets[0].runs[0].y, 2);
    // 0x7F asks for 127 lines, 4572 units, which is far taller than the sheet, so no space is left
    // above the form.
    EXPECT_EQ(escp::interpret("\x1b" "C\x7fx").sheets[0].runs[0].y, 0);
}

// Whatever the bytes, the interpreter ends, reads nothing beyond them, and
// keeps every character on the carriage and on its sheet.
TEST(EscpInterpreter, AnyInputGivesSheetsThatHoldTheirText) {
    // An ASSERT in here leaves only the lambda, so the inputs after a failing one are still
    // checked.
    auto check = [](const std::string& bytes) {
        const escp::Document doc = escp::interpret(bytes);
        ASSERT_FALSE(doc.sheets.empty());
        for (const escp::Sheet& sheet : doc.sheets)
            for (const escp::TextRun& r : sheet.runs) {
                // This must come first, as front() and back() on an empty string are undefined.
                // The two checks after it hold runs to starting and ending on a printed character,
                // with blanks left to the positions.
                ASSERT_FALSE(r.text.empty());
                ASSERT_NE(r.text.front(), ' ');
                ASSERT_NE(r.text.back(), ' ');
                ASSERT_GE(r.x, 0);
                // The width is the advance times the bytes of the text, so a run holds one byte
                // for each cell, not UTF-8.
                ASSERT_LE(r.x + r.advance * static_cast<int>(r.text.size()), escp::CARRIAGE_WIDTH);
                ASSERT_GE(r.y, 0);
                ASSERT_LE(r.y + r.height, escp::A4_HEIGHT);
                ASSERT_GE(r.line, 0);
            }
        // The text is thrown away; the call is made to see that any document the interpreter gives
        // can be dumped.
        escp::textDump(doc);
    };
    const std::string sample = "\x1b@\x1b" "C\x42" + tab(34) + "COPROPRIETE\r\n\x1b" "3\xff\x1b" "A\xff" "x\r\n" +
                               "\x1b*\x27\x05\x00" "abc\x1bK\x03\x00" "xy\x1b(U\x02\x00" "a\x1b" "D\x05\x09" + "\x0c\r\n";
    // Goes through every prefix, from the empty job to the whole sample, so that each command in
    // it is also met cut off after each of its bytes.
    for (std::size_t n = 0; n <= sample.size(); ++n) check(sample.substr(0, n));

    // Page ends by the million keep nothing.
    EXPECT_EQ(escp::interpret("\x1b" "C\x01" + std::string(1 << 20, '\n')).sheets.size(), 1u);

    // Bytes drawn with a bias towards ESC, control codes and command letters.
    std::mt19937 rng(20240229);
    // ESC stands here three times to be drawn more often: 3 of 27 characters, taken for one byte
    // in three, makes about one byte in 25 an ESC instead of one in 256.
    const std::string likely = "\x1b\x1b\x1b\r\n\t\x0c\x08\x0f\x12" "CDKL*(@MPg03Al$!B";
    // The seed is fixed, and the generator's sequence is set by the standard, so a round that
    // fails does so again on the next run. Lengths go from 0 to 299 bytes.
    for (int round = 0; round < 3000; ++round) {
        std::string bytes(static_cast<std::size_t>(rng() % 300), '\0');
        for (char& b : bytes)
            b = (rng() % 3 == 0) ? likely[rng() % likely.size()] : static_cast<char>(rng() & 0xFF);
        check(bytes);
    }
}

// A page made by hand as the attendance sheet prints it, against its text as printed.
TEST(EscpInterpreter, AHandMadePrnReadsAsThePagePrinted) {
    const std::string prn = testsupport::readWholeFile(TALMEDOR_SOURCE_DIR "/tests/printing_data/attendance.prn");
    const std::string printed = testsupport::readWholeFile(TALMEDOR_SOURCE_DIR "/tests/printing_data/attendance.txt");
    // Checked apart from the comparison because an empty job still dumps as one blank sheet, which
    // would only show up below as a puzzling difference.
    ASSERT_FALSE(prn.empty());
    ASSERT_FALSE(printed.empty());
    EXPECT_EQ(dump(prn), printed);
}

// Forms a job marks: one that would run past its sheet begins the next, in
// the drawing only; one taller than a sheet stays where it begins.
TEST(EscpInterpreter, AMarkedFormThatWouldNotFitBeginsTheNextSheet) {
    std::string job = "\x1b@\x1b" "C\x42";
    escp::Marks marks;
    // 23 lines, then forms of 24 lines (20 of text): the second's text would end on line 67 of 66.
    for (int i = 0; i < 23; ++i) job += "\r\n";
    for (int form = 1; form <= 4; ++form) {
        // A mark is the offset of the form's first byte, so it has to be taken before the form's
        // text is added.
        marks.forms.push_back(job.size());
        for (int i = 1; i <= 24; ++i) job += (i <= 20 ? "F" + std::to_string(form) + "L" + std::to_string(i) : "") + "\r\n";
    }
    // Without marks the job takes 23 + 4 * 24 = 119 lines, which fit on two sheets of 66.
    const escp::Document plain = escp::interpret(job);
    ASSERT_EQ(plain.sheets.size(), 2u) << "on paper the second form runs over the page end";
    const escp::Document kept = escp::interpret(job, marks);
    ASSERT_EQ(kept.sheets.size(), 3u);
    // Which sheet holds the first and the last line of each form, and the form a run knows.
    for (int form = 1; form <= 4; ++form) {
        SCOPED_TRACE(form);
        // Should neither line be found, both stay -1 and still agree with each other; the
        // comparison with form / 2 is what fails then.
        int firstSheet = -1, lastSheet = -1;
        for (std::size_t s = 0; s < kept.sheets.size(); ++s)
            for (const escp::TextRun& r : kept.sheets[s].runs) {
                // The whole text is compared, because "F1L1" is also how "F1L10" to "F1L19" begin.
                if (r.text == "F" + std::to_string(form) + "L1") {
                    firstSheet = static_cast<int>(s);
                    EXPECT_EQ(r.formLine, 0);
                }
                if (r.text == "F" + std::to_string(form) + "L20") {
                    lastSheet = static_cast<int>(s);
                    // Lines of a form count from 0 at its mark, so L20 is 19 even where the form
                    // was moved to another sheet.
                    EXPECT_EQ(r.formLine, 19);
                }
                if (r.text.rfind("F" + std::to_string(form) + "L", 0) == 0) {
                    EXPECT_EQ(r.form, form - 1);
                }
            }
        EXPECT_EQ(firstSheet, lastSheet);
        EXPECT_EQ(firstSheet, form / 2) << "forms 2 and 3 on the second sheet";
    }
    EXPECT_EQ(escp::textDump(kept).find("F2L1\n"), escp::textDump(kept).find('\f') + 1) << "at the top of its sheet";

    // A form of 80 lines fits no sheet: it begins where it is and goes on over the next.
    std::string tall = "\x1b@\x1b" "C\x42" "avant\r\n";
    escp::Marks one;
    one.forms.push_back(tall.size());
    tall += numberedLines(80);
    const escp::Document over = escp::interpret(tall, one);
    // "avant" and 80 lines make 81, which is two sheets. Moving the form would leave "avant" alone
    // and give three, so this also protects the index runs[1] below.
    ASSERT_EQ(over.sheets.size(), 2u);
    EXPECT_EQ(over.sheets[0].runs[1].text, "1") << "the form stays under the line before it";
}

// Documents of one job each begin a sheet of their own, which knows its document.
TEST(EscpInterpreter, AFurtherDocumentBeginsASheetOfItsOwn) {
    std::string job = "\x1b@\x1b" "C\x42" "lettre un\r\n";
    escp::Marks marks;
    // The first letter has no mark: what comes before the first one is part 0. It has no form feed
    // either, so the mark alone must end its sheet, while the second letter ends with both.
    marks.parts.push_back(job.size());
    job += "lettre deux\r\n\x0c";
    marks.parts.push_back(job.size());
    job += "lettre trois\r\n";
    const escp::Document doc = escp::interpret(job, marks);
    ASSERT_EQ(doc.sheets.size(), 3u);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(doc.sheets[static_cast<std::size_t>(i)].part, i);
    EXPECT_EQ(escp::textDump(doc), "lettre un\n\flettre deux\n\flettre trois\n\f")
        << "a form feed just before a document makes no empty sheet";
}

// Labels side by side are not wrapped by a carriage when the drawing lays them out.
TEST(EscpInterpreter, EndlessLinesKeepWideRowsOnTheirLine) {
    // The row ends at column 109 + 36 = 145. On a carriage of 136 columns it splits into 27 and 9
    // characters, which with "next" makes three runs.
    const std::string job = tab(109) + std::string(36, 'X') + "\r\nnext";
    EXPECT_EQ(escp::interpret(job).sheets[0].runs.size(), 3u) << "the carriage ends at 136 columns";
    escp::Marks endless;
    endless.endlessLines = true;
    const escp::Document doc = escp::interpret(job, endless);
    ASSERT_EQ(doc.sheets[0].runs.size(), 2u);
    EXPECT_EQ(doc.sheets[0].runs[0].x, 109 * 36);
    EXPECT_EQ(doc.sheets[0].runs[0].text.size(), 36u);
    EXPECT_EQ(doc.sheets[0].runs[1].line, 1);
}

}  // namespace
