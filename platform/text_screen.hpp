#pragma once
// The 80x25 colour text screen (8x16 font), with a text window and a cursor,
// used by the text editor and the DOS shell interlude.
#include <cstdint>
#include <string_view>

namespace textscreen {

inline constexpr int COLS = 80;
inline constexpr int ROWS = 25;
inline constexpr int CELL_W = 8;
inline constexpr int CELL_H = 16;

struct Cell { std::uint8_t ch; std::uint8_t attr; };

const Cell* cells();                 // ROWS * COLS, row-major
Cell cellAt(int col, int row);       // 0-based

// Window and cursor coordinates are 1-based within the window.
void window(int x1, int y1, int x2, int y2);
void setTextAttr(std::uint8_t attr);
std::uint8_t textAttr();
void clrScr();
void clrEol();
void gotoXY(int x, int y);
int whereX();
int whereY();
// At the cursor, wraps and scrolls within the window; CR, LF, BS and BEL act
// as on the real screen.  Each run of characters on a row goes to the text
// log at (column * 8, row * 16) in the colour attr & 15.  putCell is not logged.
void write(std::string_view text);
void writeLine(std::string_view text);
void putCell(int col, int row, std::uint8_t ch, std::uint8_t attr);  // 0-based, screen coordinates

// Direct writes into the screen memory, as a full-screen program makes them:
// text from (col, row) (0-based) in attr, cut at the end of the row, with no
// cursor move, no wrap and no scroll, so the last cell of the screen can be
// written.  Logged like write().
void writeAt(int col, int row, std::string_view text, std::uint8_t attr);
// Moves rows top..bottom (0-based, full width) one row up or down; the row
// that comes free is filled with blanks in attr.
enum class Scroll : std::uint8_t { Up, Down };
void scrollRows(int top, int bottom, Scroll direction, std::uint8_t attr);

enum class CursorShape : std::uint8_t { Hidden, Underline, Block };
void setCursorShape(CursorShape shape);
CursorShape cursorShape();
int cursorCol();  // 0-based screen coordinates
int cursorRow();

void reset();     // attribute 7, full window, cleared, cursor home, underline cursor

}  // namespace textscreen
