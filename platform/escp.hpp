#pragma once
// An interpreter of the ESC/P a dot-matrix printer receives from us: bytes in,
// A4 sheets of positioned text out.  A pure function of its input (no file, no
// global), so it can be fed anything: a damaged or hostile ".PRN" gives a
// result, never a read past the end.
//
// What it understands: ESC @ (reset), ESC C n and ESC C NUL n (page length in
// lines or inches; the current line becomes the top of the form), ESC D ... NUL
// (horizontal tab stops), HT, CR, LF, VT, FF, BS, the pitch commands ESC P
// (10 cpi), ESC M (12 cpi), ESC g (15 cpi), SI / ESC SI / DC2 (condensed on and
// off) and ESC ! n (its pitch bits), the line spacings ESC 0, ESC 1, ESC 2,
// ESC 3 n and ESC A n, ESC l n (left margin) and ESC $ (absolute position).
// Every other ESC/P command of known length is skipped whole; an ESC followed
// by a byte that starts no known command is dropped and that byte is treated
// as text.  Other control codes are ignored.  Bytes 20h-7Eh and 80h-FFh are
// printed as code page 437 characters.
//
// Paper: a wide carriage (a character that would pass 13.6 inches starts a new
// line, as the printer does at its right margin) and A4 sheets.  Each form
// (FF, or the page length reached) starts a new sheet; the port puts an FF in
// the copy it interprets where a sheet-fed page ended, so that too.  A form
// longer than A4 continues on the next sheet rather than being clipped.  A
// page-length command or a reset after text on the sheet starts a new sheet,
// so jobs appended to one file each begin on their own page.  Sheets without
// any printed character are left out, except that a job always gives at least
// one sheet.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace escp {

// Horizontal positions are in 1/360 inch, vertical ones in 1/216 inch: every
// pitch and line spacing we understand is a whole number of these.
inline constexpr int H_UNITS_PER_INCH = 360;
inline constexpr int V_UNITS_PER_INCH = 216;
inline constexpr int A4_WIDTH = 2976;     // 210 mm
inline constexpr int A4_HEIGHT = 2525;    // 297 mm
inline constexpr int CARRIAGE_WIDTH = 4896;  // 13.6 inches: 136 columns at 10 cpi
inline constexpr int NARROW_WIDTH = 2880;    // 8 inches: 80 columns at 10 cpi

// Characters printed side by side at one pitch on one line.  A run starts and
// ends with a character other than a blank.
struct TextRun {
    int line = 0;      // line feeds since the top of the sheet
    int x = 0;         // from the printer's left edge, 1/360 inch
    int y = 0;         // top of the line from the top of the sheet, 1/216 inch
    int advance = 36;  // width of one character, 1/360 inch
    int height = 36;   // line spacing in force, 1/216 inch
    std::string text;  // code page 437, one byte per character cell
};

struct Sheet {
    std::vector<TextRun> runs;
};

struct Document {
    std::vector<Sheet> sheets;   // never empty
};

Document interpret(std::string_view bytes);

// The sheets as text, the way they were printed: one line per line feed, each
// character at its column (its position divided by its own width), blanks at
// line ends and empty lines at the end of a sheet dropped, each sheet ended
// by a form feed.  UTF-8.
std::string textDump(const Document& doc);

// The widest extent of a sheet's text from the printer's left edge, 1/360 inch.
int sheetWidth(const Sheet& sheet);

}  // namespace escp
