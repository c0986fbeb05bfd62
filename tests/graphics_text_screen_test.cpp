// The 80x25 text screen: window, cursor, wrapping and scrolling.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <unistd.h>

#include "platform/graphics.hpp"
#include "platform/input.hpp"
#include "platform/text_screen.hpp"

namespace {

// Characters of a screen rectangle (0-based, inclusive), one line per row.
std::string chars(int c1, int r1, int c2, int r2) {
    std::string s;
    for (int r = r1; r <= r2; ++r) {
        // The cast lets codes above 7F compare equal to the same \x escapes in an expected string.
        for (int c = c1; c <= c2; ++c) s += static_cast<char>(textscreen::cellAt(c, r).ch);
        s += '\n';
    }
    return s;
}

// There is no SetUp, so the tests count on starting as after reset(): blank cells of attribute 7,
// the full window and the cursor home. The control character test, for one, expects blanks it
// never wrote.
class TextScreen : public ::testing::Test {};

TEST_F(TextScreen, ResetGivesABlankGreyScreenWithTheCursorHome) {
    // A changed cell and a hidden cursor give reset() something to undo.
    textscreen::putCell(5, 5, 'x', 0x4E);
    textscreen::setCursorShape(textscreen::CursorShape::Hidden);
    textscreen::reset();
    for (int r = 0; r < textscreen::ROWS; ++r)
        for (int c = 0; c < textscreen::COLS; ++c) {
            const auto cell = textscreen::cellAt(c, r);
            // ASSERT stops at the first wrong cell; a broken reset could otherwise report 2000 of
            // them.
            ASSERT_TRUE(cell.ch == ' ' && cell.attr == 7) << c << "," << r;
        }
    EXPECT_EQ(textscreen::textAttr(), 7);
    EXPECT_EQ(textscreen::whereX(), 1);
    EXPECT_EQ(textscreen::whereY(), 1);
    EXPECT_EQ(textscreen::cursorShape(), textscreen::CursorShape::Underline);
}

TEST_F(TextScreen, WindowCoordinatesAreOneBasedAndRelative) {
    // The corners are 1-based and inclusive, which makes 10 columns by 3 rows, and setting the
    // window homes the cursor. cursorCol() and cursorRow() count from 0 on the whole screen, hence
    // 10 and 5.
    textscreen::window(11, 6, 20, 8);
    EXPECT_EQ(textscreen::whereX(), 1);
    EXPECT_EQ(textscreen::whereY(), 1);
    EXPECT_EQ(textscreen::cursorCol(), 10);
    EXPECT_EQ(textscreen::cursorRow(), 5);
    textscreen::gotoXY(4, 2);
    EXPECT_EQ(textscreen::cursorCol(), 13);
    EXPECT_EQ(textscreen::cursorRow(), 6);
    // Outside the window: the cursor stays.
    for (auto [x, y] : {std::pair{11, 1}, std::pair{1, 4}, std::pair{0, 1}, std::pair{1, 0}}) {
        textscreen::gotoXY(x, y);
        EXPECT_EQ(textscreen::whereX(), 4) << x << "," << y;
        EXPECT_EQ(textscreen::whereY(), 2) << x << "," << y;
    }
    // A window that does not fit the screen is refused.
    textscreen::window(70, 1, 81, 25);
    textscreen::window(5, 5, 4, 6);
    // The last cell of the first window is used as a probe. Screen position (19, 7) is 10 + 9 and
    // 5 + 2, so neither refused window, the one past column 80 or the one with its right side
    // before its left, has taken effect.
    textscreen::gotoXY(10, 3);
    EXPECT_EQ(textscreen::cursorCol(), 19);
    EXPECT_EQ(textscreen::cursorRow(), 7);
}

TEST_F(TextScreen, WriteWrapsAndScrollsInsideTheWindowOnly) {
    // Filling the screen with '#' makes any write or scroll outside the window visible. The
    // pictures below include one cell all round it.
    for (int r = 0; r < textscreen::ROWS; ++r)
        for (int c = 0; c < textscreen::COLS; ++c) textscreen::putCell(c, r, '#', 7);
    textscreen::window(3, 2, 7, 4);  // 5 columns, 3 rows
    textscreen::setTextAttr(0x1F);
    textscreen::clrScr();
    textscreen::write("abcdefgh");
    EXPECT_EQ(chars(1, 0, 7, 4), "#######\n#abcde#\n#fgh  #\n#     #\n#######\n");
    // A line that fills the window's width has already moved the cursor on, so
    // the line end adds an empty line, as on the real text screen.
    textscreen::writeLine("ij");
    EXPECT_EQ(chars(1, 0, 7, 4), "#######\n#fghij#\n#     #\n#     #\n#######\n");
    // The cursor is on the last row, so each five letters fill it and scroll at once: "klmno"
    // moves up one row, then "pqrst" pushes it to the top. The bottom row is left blank with the
    // cursor at its start, which is why the "u" needs no further scroll.
    textscreen::write("klmnopqrst");
    EXPECT_EQ(chars(1, 0, 7, 4), "#######\n#klmno#\n#pqrst#\n#     #\n#######\n");
    EXPECT_EQ(textscreen::whereX(), 1);
    EXPECT_EQ(textscreen::whereY(), 3);
    textscreen::write("u");
    EXPECT_EQ(chars(1, 0, 7, 4), "#######\n#klmno#\n#pqrst#\n#u    #\n#######\n");
    EXPECT_EQ(textscreen::cellAt(2, 3).attr, 0x1F);   // the new row has the current attribute
    EXPECT_EQ(textscreen::cellAt(0, 1).attr, 7);      // outside the window nothing moved
}

TEST_F(TextScreen, ControlCharactersMoveTheCursor) {
    textscreen::window(1, 1, 10, 3);
    // X replaces the c, then Z replaces the a, which gives "ZbX". The line feed comes with the
    // cursor in column 2, so the q lands there on the next row.
    textscreen::write("abc\bX");      // backspace steps back
    textscreen::write("\rZ");         // carriage return to column 1
    textscreen::write("\nq");         // line feed keeps the column
    textscreen::write("\a");          // the bell shows nothing
    textscreen::write("\r\b");        // no backspace past the window's left edge
    EXPECT_EQ(chars(0, 0, 9, 1), "ZbX       \n q        \n");
    EXPECT_EQ(textscreen::whereX(), 1);
    EXPECT_EQ(textscreen::whereY(), 2);
    // The cursor stayed at column 1, so the second of these glyphs replaces the q.
    textscreen::write("\x01\xC9\xCD");  // other codes are glyphs
    EXPECT_EQ(chars(0, 1, 3, 1), "\x01\xC9\xCD \n");
}

TEST_F(TextScreen, ClearingUsesTheCurrentAttributeWithinTheWindow) {
    textscreen::window(5, 5, 14, 6);
    textscreen::setTextAttr(0x1E);
    // Ten characters fill the first row, columns 4 to 13 of the screen, and the cursor wraps, so
    // it has to be brought back before clrEol.
    textscreen::write("0123456789");
    textscreen::setTextAttr(0x4F);
    textscreen::gotoXY(4, 1);
    textscreen::clrEol();
    EXPECT_EQ(chars(4, 4, 13, 4), "012       \n");
    // The cursor is at screen column 7: column 6 before it keeps its old attribute, columns 7 to
    // 13 take the new one, and column 14 lies outside the window.
    EXPECT_EQ(textscreen::cellAt(6, 4).attr, 0x1E);
    EXPECT_EQ(textscreen::cellAt(7, 4).attr, 0x4F);
    EXPECT_EQ(textscreen::cellAt(13, 4).attr, 0x4F);
    EXPECT_EQ(textscreen::cellAt(14, 4).attr, 7);
    EXPECT_EQ(textscreen::whereX(), 4);  // clrEol leaves the cursor

    textscreen::setTextAttr(0x10);
    textscreen::clrScr();
    // Two opposite corners of the window are checked, then the cells just left of it and just
    // below it.
    EXPECT_EQ(textscreen::cellAt(4, 4).attr, 0x10);
    EXPECT_EQ(textscreen::cellAt(13, 5).attr, 0x10);
    EXPECT_EQ(textscreen::cellAt(3, 4).attr, 7);
    EXPECT_EQ(textscreen::cellAt(4, 6).attr, 7);
    EXPECT_EQ(textscreen::whereX(), 1);
    EXPECT_EQ(textscreen::whereY(), 1);
}

TEST_F(TextScreen, PutCellIgnoresTheWindowAndTheCursor) {
    textscreen::window(10, 10, 20, 12);
    textscreen::putCell(0, 0, 'P', 0x2A);
    // putCell counts from 0, so the last valid column is 79 and the last valid row 24.
    textscreen::putCell(80, 0, 'Q', 0x2A);  // off the screen: ignored
    textscreen::putCell(0, 25, 'Q', 0x2A);
    EXPECT_EQ(textscreen::cellAt(0, 0).ch, 'P');
    EXPECT_EQ(textscreen::cellAt(0, 0).attr, 0x2A);
    EXPECT_EQ(textscreen::cursorCol(), 9);
    EXPECT_EQ(textscreen::cursorRow(), 9);
    EXPECT_EQ(textscreen::cells()[0].ch, 'P');
}

TEST_F(TextScreen, DirectWritesReachTheLastCellWithoutScrolling) {
    textscreen::setTextAttr(0x1F);
    textscreen::window(1, 1, 80, 25);
    // The same text sent through write() would wrap after its last character and scroll the
    // screen.
    textscreen::writeAt(0, 24, std::string(80, 'k'), 0x3F);      // the whole last row
    textscreen::writeAt(75, 0, "0123456789", 0x4F);                // cut at the row's end
    textscreen::writeAt(-3, 1, "abcdef", 0x1E);                    // starts left of the screen
    textscreen::writeAt(0, 25, "nothing", 0x1E);                   // below the screen
    EXPECT_EQ(chars(0, 24, 79, 24), std::string(80, 'k') + "\n") << "nothing scrolled";
    EXPECT_EQ(textscreen::cellAt(79, 24).attr, 0x3F);
    EXPECT_EQ(chars(75, 0, 79, 0), "01234\n");
    // The first three letters fall left of the screen, so the d lands in column 0. The blank in
    // column 3 also shows that the digits cut off in row 0 did not run on into row 1.
    EXPECT_EQ(chars(0, 1, 3, 1), "def \n");
    EXPECT_EQ(textscreen::cellAt(0, 1).attr, 0x1E);
    EXPECT_EQ(textscreen::whereX(), 1) << "the cursor does not move";
    EXPECT_EQ(textscreen::whereY(), 1);
}

TEST_F(TextScreen, DirectWritesGoToTheTextLogAtTheirCell) {
    // The process number keeps test programs running at the same time out of each other's log.
    const auto log = std::filesystem::temp_directory_path() /
                     ("talmedor-textscreen-" + std::to_string(static_cast<long>(::getpid())) + ".log");
    gfx::setTextLogPath(log.c_str());
    textscreen::writeAt(39, 1, "EDITEUR DE TEXTE  ", 0x1F);
    textscreen::writeAt(0, 24, " F1 Aide", 0x3F);
    textscreen::putCell(3, 3, 'x', 0x2E);   // a cell's colours, not a text
    // Logging is switched off before the file is read back, so that later tests do not write to
    // it.
    gfx::setTextLogPath(nullptr);
    std::ifstream in(log);
    std::stringstream text;
    text << in.rdbuf();
    std::filesystem::remove(log);
    // A log line holds x, y, the foreground colour and the text. Cells are turned into pixels at 8
    // by 16: column 39, row 1 gives 312 and 16, row 24 gives 384, and both attributes have 15 in
    // their low four bits. Spaces at either end of the text are kept, and putCell leaves no line.
    EXPECT_EQ(text.str(), "312 16 15 EDITEUR DE TEXTE  \n0 384 15  F1 Aide\n");
}

TEST_F(TextScreen, ABandOfRowsScrollsByOneRow) {
    // Each row gets its own letter, A for row 0 up to Y for row 24, so a moved row can be
    // recognised.
    for (int r = 0; r < textscreen::ROWS; ++r) textscreen::writeAt(0, r, std::string(80, static_cast<char>('A' + r)), 7);
    // Both rows are 0-based and belong to the band. D in row 3 drops out, E moves up into its
    // place, and C above and X below stay where they are.
    textscreen::scrollRows(3, 22, textscreen::Scroll::Up, 0x1E);
    EXPECT_EQ(chars(0, 2, 0, 4), "C\nE\nF\n");
    EXPECT_EQ(chars(0, 22, 0, 23), " \nX\n") << "the row that came free is blank";
    EXPECT_EQ(textscreen::cellAt(0, 22).attr, 0x1E);
    // Scrolling back does not restore the D: row 3 comes free and is blank, while W returns to row
    // 22 and pushes out the blank that was there.
    textscreen::scrollRows(3, 22, textscreen::Scroll::Down, 0x1E);
    EXPECT_EQ(chars(0, 2, 0, 4), "C\n \nE\n");
    EXPECT_EQ(chars(79, 22, 79, 23), "W\nX\n");
}

TEST(MouseRange, TheTextModeCountsEightUnitsPerCell) {
    gfx::initGraph();
    // 470 is valid in graphics mode but beyond the 200 units of text mode, 25 rows of 8, so the
    // mode change has to pull the pointer in.
    input::setMouse(600, 470, 0);
    EXPECT_EQ(input::mouseState().y, 470);
    gfx::restoreCrtMode();
    EXPECT_EQ(input::mouseRangeWidth(), 640);
    EXPECT_EQ(input::mouseRangeHeight(), 200);
    EXPECT_EQ(input::mouseState().y, 199) << "the mode change brings the pointer within the range";
    // A position set while in text mode is limited in the same way: 479 becomes 199, while 639 is
    // still within the 80 columns of 8.
    input::setMouse(639, 479, 1);
    EXPECT_EQ(input::mouseState().x, 639);
    EXPECT_EQ(input::mouseState().y, 199);
    // Going back to graphics mode widens the range again, and leaves that mode in force for the
    // tests that follow.
    gfx::initGraph();
    input::setMouse(320, 479, 0);
    EXPECT_EQ(input::mouseState().y, 479);
}

}  // namespace
