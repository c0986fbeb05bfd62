// The 80x25 text screen: cells of character and attribute, a text window
// with its own 1-based coordinates, and a cursor that wraps and scrolls
// inside the window, as DOS programs expect of the text screen.
#include "platform/text_screen.hpp"

#include <algorithm>
#include <array>
#include <string>

#include "platform/graphics.hpp"

namespace textscreen {

namespace {

constexpr std::uint8_t DEFAULT_ATTR = 7;
constexpr char BELL = 7, BACKSPACE = 8, LINE_FEED = 10, CARRIAGE_RETURN = 13;

std::array<Cell, ROWS * COLS> makeBlankScreen() {
    std::array<Cell, ROWS * COLS> s{};
    s.fill({' ', DEFAULT_ATTR});
    return s;
}

std::array<Cell, ROWS * COLS> screen = makeBlankScreen();
// Window corners, 0-based and inclusive, in screen coordinates.
int winLeft = 0, winTop = 0, winRight = COLS - 1, winBottom = ROWS - 1;
std::uint8_t attr = DEFAULT_ATTR;
int curCol = 0, curRow = 0;  // screen coordinates
CursorShape shape = CursorShape::Underline;

// Does no range check: callers clip their coordinates or use the cursor and window, which are kept
// inside the screen.
Cell& at(int col, int row) { return screen[static_cast<std::size_t>(row * COLS + col)]; }

// Both columns are included, and the blanks take the current attribute, so clearing also paints
// the background colour.
void clearRow(int row, int fromCol, int toCol) {
    for (int c = fromCol; c <= toCol; ++c) at(c, row) = {' ', attr};
}

// Goes from the top down, so each row is read before it is overwritten. Columns outside the window
// stay put.
void scrollWindowUp() {
    for (int r = winTop; r < winBottom; ++r)
        for (int c = winLeft; c <= winRight; ++c) at(c, r) = at(c, r + 1);
    clearRow(winBottom, winLeft, winRight);
}

// Keeps the column; returning to the left edge is up to the caller.
void newLine() {
    if (curRow < winBottom) ++curRow;
    else scrollWindowUp();
}

// Written characters go to the text log one run per row, where the run began.
struct Run {
    int col = -1, row = -1;
    std::string text;
    // Must run before the cursor leaves the run's row or jumps within it, or the next character
    // would be logged as if it followed on. The log takes pixel positions, hence the cell sizes.
    void flush() {
        if (!text.empty()) gfx::logText(col * CELL_W, row * CELL_H, attr & 15, text);
        text.clear();
    }
    void add(char ch) {
        if (text.empty()) { col = curCol; row = curRow; }
        text.push_back(ch);
    }
};

}  // namespace

const Cell* cells() { return screen.data(); }

// Outside the screen this answers a default blank rather than reading past the array.
Cell cellAt(int col, int row) {
    if (col < 0 || col >= COLS || row < 0 || row >= ROWS) return {' ', DEFAULT_ATTR};
    return at(col, row);
}

// Corners outside the screen or crossed leave the window as it was.
void window(int x1, int y1, int x2, int y2) {
    if (x1 < 1 || y1 < 1 || x2 > COLS || y2 > ROWS || x1 > x2 || y1 > y2) return;
    winLeft = x1 - 1;
    winTop = y1 - 1;
    winRight = x2 - 1;
    winBottom = y2 - 1;
    // The cursor has to move into the new window, because write stores at the cursor unchecked.
    // After window(10, 5, 20, 8) it stands at screen column 9, row 4, which whereX and whereY
    // report as 1, 1.
    curCol = winLeft;
    curRow = winTop;
    gfx::touchFrame();
}

void setTextAttr(std::uint8_t a) { attr = a; }
std::uint8_t textAttr() { return attr; }

void clrScr() {
    for (int r = winTop; r <= winBottom; ++r) clearRow(r, winLeft, winRight);
    curCol = winLeft;
    curRow = winTop;
    gfx::touchFrame();
}

// Clears up to the window's right edge, not the screen's, and leaves the cursor where it is.
void clrEol() {
    clearRow(curRow, curCol, winRight);
    gfx::touchFrame();
}

void gotoXY(int x, int y) {
    const int col = winLeft + x - 1, row = winTop + y - 1;
    // A position outside the window is ignored whole: neither coordinate is taken over or clipped.
    if (x < 1 || y < 1 || col > winRight || row > winBottom) return;
    curCol = col;
    curRow = row;
    gfx::touchFrame();
}

int whereX() { return curCol - winLeft + 1; }
int whereY() { return curRow - winTop + 1; }

void write(std::string_view text) {
    Run run;
    for (char ch : text) {
        switch (ch) {
        case BELL: break;
        // Only steps left, erasing nothing, and stops at the window's edge without going up a row.
        case BACKSPACE:
            run.flush();
            if (curCol > winLeft) --curCol;
            break;
        case LINE_FEED:
            run.flush();
            newLine();
            break;
        case CARRIAGE_RETURN:
            run.flush();
            curCol = winLeft;
            break;
        default:
            // Comes before the cursor moves, since a new run notes its starting cell from it.
            run.add(ch);
            at(curCol, curRow) = {static_cast<std::uint8_t>(ch), attr};
            if (curCol < winRight) {
                ++curCol;
            } else {
                // The wrap happens as soon as the last column is filled, not at the next
                // character. In a full-width window above the bottom rows, writeLine with 80
                // characters therefore leaves an empty row below them.
                run.flush();
                curCol = winLeft;
                newLine();
            }
        }
    }
    run.flush();
    gfx::touchFrame();
}

void writeLine(std::string_view text) {
    write(text);
    write("\r\n");
}

// Takes 0-based screen coordinates and ignores the window; the cursor does not move.
void putCell(int col, int row, std::uint8_t ch, std::uint8_t a) {
    if (col < 0 || col >= COLS || row < 0 || row >= ROWS) return;
    at(col, row) = {ch, a};
    gfx::touchFrame();
}

void writeAt(int col, int row, std::string_view text, std::uint8_t a) {
    if (row < 0 || row >= ROWS || col >= COLS) return;
    // The part left of the screen is dropped: "HELLO" at column -2 shows "LLO" from column 0.
    if (col < 0) {
        const std::size_t skip = static_cast<std::size_t>(-col);
        text.remove_prefix(std::min(skip, text.size()));
        col = 0;
    }
    // Text is cut at the right edge and does not wrap: from column 78 two characters remain.
    text = text.substr(0, std::min<std::size_t>(text.size(), static_cast<std::size_t>(COLS - col)));
    if (text.empty()) return;
    Cell* out = &at(col, row);
    for (std::size_t i = 0; i < text.size(); ++i) out[i] = {static_cast<std::uint8_t>(text[i]), a};
    gfx::logText(col * CELL_W, row * CELL_H, a & 15, text);
    gfx::touchFrame();
}

// Moves whole screen rows by one, whatever the window is, and fills the freed row with attribute
// a. When top equals bottom nothing moves and that row is just blanked.
void scrollRows(int top, int bottom, Scroll direction, std::uint8_t a) {
    top = std::max(top, 0);
    bottom = std::min(bottom, ROWS - 1);
    if (top > bottom) return;
    Cell* first = &at(0, top);
    const std::size_t rowCells = COLS;
    // Rows 5 to 7 move 2 * 80 = 160 cells, one row fewer than the range holds.
    const std::size_t moved = static_cast<std::size_t>(bottom - top) * rowCells;
    if (direction == Scroll::Up) {
        std::copy(first + rowCells, first + rowCells + moved, first);
        std::fill(first + moved, first + moved + rowCells, Cell{' ', a});
    } else {
        // Source and destination overlap, so moving down has to copy from the end; a forward copy
        // would repeat the first row all the way down.
        std::copy_backward(first, first + moved, first + moved + rowCells);
        std::fill(first, first + rowCells, Cell{' ', a});
    }
    gfx::touchFrame();
}

void setCursorShape(CursorShape s) {
    shape = s;
    gfx::touchFrame();
}
CursorShape cursorShape() { return shape; }
int cursorCol() { return curCol; }
int cursorRow() { return curRow; }

void reset() {
    attr = DEFAULT_ATTR;
    winLeft = 0;
    winTop = 0;
    winRight = COLS - 1;
    winBottom = ROWS - 1;
    // Uses the default attribute over the whole screen, where clrScr uses the current one inside
    // the window.
    screen.fill({' ', DEFAULT_ATTR});
    curCol = 0;
    curRow = 0;
    shape = CursorShape::Underline;
    gfx::touchFrame();
}

}  // namespace textscreen
