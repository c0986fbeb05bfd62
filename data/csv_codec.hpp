#pragma once
// Comma-separated values as RFC 4180 has them, for the exports and for a
// spreadsheet read back.  A cell is quoted when it holds a comma, a quote, a
// CR or an LF, or begins or ends with a blank (which a spreadsheet would
// trim); a quote inside a quoted cell is doubled.  A row ends with CR LF; a
// reader takes CR LF or LF.  The cells are bytes as they are: the caller
// converts the text.  Pure: no global, no file, no screen.
//
// A cell a spreadsheet would run as a formula (it begins with "=", "+",
// "-", "@", a tab or a CR; a plain negative number is none) is written with
// an apostrophe before it, which spreadsheets show as text; so is a cell
// that begins with an apostrophe before such a text, so that the reader,
// which takes that apostrophe off again, gives back every cell as it was.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace data {

// Whether a cell is written with the guarding apostrophe.
bool csvCellNeedsGuard(std::string_view cell);
// One cell, guarded and quoted where it needs to be, added to out.
void appendCsvCell(std::string& out, std::string_view cell);
// The cells joined by commas, with the CR LF that ends the row.
void appendCsvRow(std::string& out, std::span<const std::string> cells);
std::string formatCsvRow(std::span<const std::string> cells);

enum class CsvProblem : std::uint8_t {
    None,
    UnclosedQuote,        // a quoted cell runs to the end of the bytes
    StrayQuote,           // a quote inside a cell not quoted, or anything but a comma or a line end after a closing one
    StrayCarriageReturn,  // a CR not quoted and not followed by LF
};

struct CsvRecord {
    std::vector<std::string> cells;   // unquoted; empty unless problem is None
    // Where the next record begins (after the line end); on a problem, the
    // offset of the byte at fault (the end of the bytes for an unclosed quote).
    std::size_t next = 0;
    CsvProblem problem = CsvProblem::None;
};

// The record that begins at from: an empty line is one empty cell, and so
// is from at the end of the bytes (a reader stops there).  The last record
// need not end with a line end.
CsvRecord parseCsvRecord(std::string_view bytes, std::size_t from = 0);

}  // namespace data
