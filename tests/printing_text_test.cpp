// The minutes and the vote details as printed: lines copied with their page
// breaks, long lines wrapped instead of cut short.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "printing/printer_output.hpp"
#include "printing/text_printout.hpp"
#include "tests/printing_fixture.hpp"

namespace {

using namespace printingtest;

std::string printed(const std::string& file, int linesPerPage = 66) {
    setPrinter("27", linesPerPage, 1);
    RecordedPrinter printer;
    // The line count is a global that outlives a job. Left over from an earlier call, it would
    // move the first page break and make the result depend on the order of the calls.
    printing::printedLineCount = 0;
    EXPECT_TRUE(printing::startPrintJob());
    printing::writeTextPrintout(file);
    printing::finishPrintJob();
    return printer.bytes();
}

// Both ends are included, so numbered(64, 100) gives 37 lines; successive ranges join without a
// gap or a repeat.
std::string numbered(int from, int to) {
    std::string out;
    for (int i = from; i <= to; ++i) out += line("LIGNE " + std::to_string(i));
    return out;
}

// The 27 of the set-up, then ESC C 66. The pieces are separate because "C" directly after \x1b
// would be read as a further hex digit.
const std::string JOB_START = "\x1b\x1b" "C" "\x42";
const std::string PAGE_END = "\x0c\r\n";

// With 66 lines to the page, the break comes after the 63rd printed line.
TEST(TextPrintout, AHundredLinesGiveSixtyThreeThenThirtySeven) {
    EXPECT_EQ(printed(numbered(1, 100)), JOB_START + numbered(1, 63) + PAGE_END + numbered(64, 100));
}

TEST(TextPrintout, FollowingPagesCarrySixtyTwoLinesAndNoPageEndFollowsTheLast) {
    // 63 + 62 = 125, so the 125th line fills the second page and its page end is sent at once,
    // though no line follows it. With 124 lines the page is one short and the job ends without it.
    EXPECT_EQ(printed(numbered(1, 125)), JOB_START + numbered(1, 63) + PAGE_END + numbered(64, 125) + PAGE_END);
    EXPECT_EQ(printed(numbered(1, 124)), JOB_START + numbered(1, 63) + PAGE_END + numbered(64, 124));
}

TEST(TextPrintout, TheMinutesSeparatorIsSentAsRead) {
    // Lines are split at the line feed, and a single carriage return just before it belongs to the
    // line end. So "\r\r\n" is a line holding one carriage return, and a bare "\n" is an empty
    // line; both go out with CR LF after them.
    const std::string minutes = "ORDRE DU JOUR\r\n\n\r**********\n\r\r\nRESOLUTION 1\r\n";
    EXPECT_EQ(printed(minutes), JOB_START + "ORDRE DU JOUR\r\n" + "\r\n" + "\r**********\r\n" + "\r\r\n" +
                                    "RESOLUTION 1\r\n");
}

// A text typed with control characters cannot give the printer a command:
// Escape, Ctrl+L, a tab, any byte below 32 reaches it as a blank.  Only the
// carriage returns of the minutes' separator are the document's own.
TEST(TextPrintout, ControlCharactersOfATypedTextArePrintedAsBlanks) {
    // The zero byte is added as a character because a literal would end there when turned into a
    // string. Bytes 7, 0 and 31 each give one blank, hence the three before the "!".
    const std::string typed = std::string("PAGE\x1b" "C\x01" "COURTE\x0c" "ET\x1b@RESET\tFIN\x07") + '\0' + "\x1f!\r\n";
    EXPECT_EQ(printed(typed), JOB_START + "PAGE C" + std::string(1, ' ') + "COURTE ET @RESET FIN   !\r\n");
    EXPECT_EQ(printed("\n\r**********\n\r\r\nTEXTE\x1b\r\n"), JOB_START + "\r\n\r**********\r\n\r\r\nTEXTE \r\n");
}

TEST(TextPrintout, ALastLineWithoutItsEndAndAFileEndMark) {
    EXPECT_EQ(printed("UN\r\nDEUX"), JOB_START + "UN\r\nDEUX\r\n");
    // Byte 0x1a ends the text, so "TROIS" is never printed; an empty text sends the set-up codes
    // and no line at all.
    EXPECT_EQ(printed("UN\nDEUX\r\n\x1aTROIS\r\n"), JOB_START + "UN\r\nDEUX\r\n");
    EXPECT_EQ(printed(""), JOB_START);
}

TEST(TextPrintout, LongLinesAreWrappedAtABlank) {
    const std::string w10 = "ABCDEFGHI ";   // nine letters and a blank
    struct Case {
        const char* what;
        std::string line;
        std::vector<std::string> pieces;
    };
    // The width is 80, and the blank at which a line is cut is dropped. Seven times w10 is 70
    // characters and the next word has 16, which would reach 86: the cut falls on the blank in
    // column 70 and leaves a first piece of 69. A blank in column 81 still counts, so 80 full
    // characters stay together. With a single blank at the very start, the first piece is empty.
    const Case cases[] = {
        {"empty", "", {""}},
        {"80 characters stay whole", std::string(80, 'X'), {std::string(80, 'X')}},
        {"81 without a blank: cut after 80", std::string(81, 'X'), {std::string(80, 'X'), "X"}},
        {"the last blank before the edge", w10 + w10 + w10 + w10 + w10 + w10 + w10 + "ABCDEFGHIJKLMNOP",
         {w10 + w10 + w10 + w10 + w10 + w10 + "ABCDEFGHI", "ABCDEFGHIJKLMNOP"}},
        {"a blank in column 80", std::string(79, 'X') + " " + "YYYY", {std::string(79, 'X'), "YYYY"}},
        {"a blank just past column 80", std::string(80, 'X') + " " + "YYYY", {std::string(80, 'X'), "YYYY"}},
        {"only the blank of the cut is dropped", std::string(70, 'X') + "   " + std::string(20, 'Y'),
         {std::string(70, 'X') + "  ", std::string(20, 'Y')}},
        {"wrapped again and again", std::string(200, 'Z'), {std::string(80, 'Z'), std::string(80, 'Z'), std::string(40, 'Z')}},
        {"a blank only at the start", " " + std::string(85, 'Q'), {"", std::string(80, 'Q'), "QQQQQ"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The pieces come back as views; they are turned into strings below so that both sides of
        // the comparison have the same type.
        const std::vector<std::string_view> got = printing::wrapForPrinting(c.line);
        EXPECT_EQ(std::vector<std::string>(got.begin(), got.end()), c.pieces);
    }
}

TEST(TextPrintout, EachWrappedPieceCountsOnThePage) {
    const std::string w10 = "ABCDEFGHI ";
    std::string paragraph;
    for (int i = 0; i < 17; ++i) paragraph += w10;   // 170 characters: three printed lines
    // Without its last blank the paragraph has 169 characters: 79 and a dropped blank, twice, then
    // the nine letters left.
    paragraph.pop_back();
    const std::string piece = w10 + w10 + w10 + w10 + w10 + w10 + w10 + "ABCDEFGHI";
    // The 62 short lines and the first piece make 63, so the page ends in the middle of the
    // paragraph. Counting the paragraph as one line would put the break after its third piece.
    EXPECT_EQ(printed(numbered(1, 62) + line(paragraph)),
              JOB_START + numbered(1, 62) + line(piece) + PAGE_END + line(piece) + line("ABCDEFGHI"));
}

}  // namespace
