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
#include <deque>
#include <limits>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace data {

// Whether a cell is written with the guarding apostrophe.
bool csvCellNeedsGuard(std::string_view cell);
// A cell as read, its guarding apostrophe taken off (parseCsvRecord does it;
// readCsvRecord leaves it to its caller, who may trim blanks first).
std::string_view csvCellWithoutGuard(std::string_view cell);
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
    TooManyCells,         // more cells than the kept reader was given (CsvCells::cellLimit)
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

// The same reading, for a long file: the cells are views of the bytes (or,
// for a cell whose doubled quotes were undone, of room kept from one record
// to the next), so that a record costs no allocation once the first rows
// are read; the separator is given (a spreadsheet saved in French uses ';'),
// and each cell tells whether it was quoted.  The views last until the next
// reading into the same cells.
struct CsvCells {
    std::vector<std::string_view> cells;   // the first `count` are the record's
    std::vector<std::uint8_t> quoted;      // 1 for each of them that was quoted
    std::deque<std::string> room;          // grows without moving what the views see
    std::size_t count = 0;                 // 0 unless problem is None
    std::size_t next = 0;                  // as in CsvRecord
    std::size_t lineFeeds = 0;             // those the record took, in quoted cells and at its end
    CsvProblem problem = CsvProblem::None;
    // A record of more cells is refused (TooManyCells, at the byte that would
    // begin one more): a line of separators alone takes no room past it.
    std::size_t cellLimit = std::numeric_limits<std::size_t>::max();
};
void readCsvRecord(std::string_view bytes, std::size_t from, char separator, CsvCells& into);

}  // namespace data
