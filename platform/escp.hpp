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
//
// A job may also say where each of its forms and documents begins (Marks,
// byte offsets into the bytes).  A form that would not fit on what is left
// of its sheet then begins a new one, as long as it fits a sheet of its own;
// a document always begins a new sheet.  Such breaks exist only in the
// drawing: the printer itself never received them.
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
    int form = -1;     // the form it belongs to (index into Marks::forms), -1 before the first
    int formLine = 0;  // line feeds since its form began (since the job began outside a form)
    int x = 0;         // from the printer's left edge, 1/360 inch
    int y = 0;         // top of the line from the top of the sheet, 1/216 inch
    int advance = 36;  // width of one character, 1/360 inch
    int height = 36;   // line spacing in force, 1/216 inch
    std::string text;  // code page 437, one byte per character cell
};

struct Sheet {
    std::vector<TextRun> runs;
    int part = 0;         // the document of the job it belongs to: the number of Marks::parts passed
    int formTop = 0;      // where the form (page) in force at its start begins, 1/216 inch from its top
    int formHeight = A4_HEIGHT;   // how much of that form the sheet holds
};

struct Document {
    std::vector<Sheet> sheets;   // never empty
};

struct Marks {
    std::vector<std::size_t> forms;   // ascending byte offsets where a form begins
    std::vector<std::size_t> parts;   // ascending byte offsets where a further document begins
    // No carriage: a line goes on to the right however long it is (labels
    // side by side are laid out by the drawing, not wrapped by the printer).
    bool endlessLines = false;
};

Document interpret(std::string_view bytes, const Marks& marks = {});

// The sheets as text, the way they were printed: one line per line feed, each
// character at its column (its position divided by its own width), blanks at
// line ends and empty lines at the end of a sheet dropped, each sheet ended
// by a form feed.  UTF-8.
std::string textDump(const Document& doc);

// The widest extent of a sheet's text from the printer's left edge, 1/360 inch.
int sheetWidth(const Sheet& sheet);

}  // namespace escp
