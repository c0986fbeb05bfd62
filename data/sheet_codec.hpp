#pragma once
// The co-ownership as a spreadsheet (".CSV"): one row per lot, its columns
// named by a header row in any order, as an office keeps its lots and owners.
// Pure: no global, no file, no screen.
//
// Reading takes UTF-8 with or without its byte-order mark, or Windows-1252,
// told apart by the bytes; "," or ";" between the cells, told from the header;
// RFC 4180 quotes; CR LF or LF.  Headers are matched without case, accents,
// blanks or punctuation.  Texts become CP437 in the form the input fields
// give them (capitals, accents folded; a letter CP437 lacks becomes its
// capital without accent); any other character without an equivalent
// becomes a blank and is noted.  The blanks around a cell that is not quoted
// go, as a spreadsheet trims them; a quoted cell keeps them, then each text
// loses its leading blanks where the ".FIC" reader strips its line.  Numbers
// may carry blanks or non-breaking spaces between their thousands.  Charge
// keys keep their names as the header gives them, in CP437 (the program's
// own name of a key not used is "Libre"); an empty one is "*", as the
// ".FIC" reader has it.
//
// Rows with the same owner name are the lots of one co-owner: a cell of his
// left empty says nothing, any other must agree with his first row that gives
// that column.  The same holds for the co-ownership's own columns over the
// whole file.
//
// Writing gives exactly what reading takes back: a co-ownership whose texts
// are in the form the fields give is read back as the same co-ownership, and
// its ".FIC" is the same file once saved (but for header line 1, which names
// the program that made the file).
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "data/fic_codec.hpp"
#include "data/store.hpp"

namespace data {

// Well above the largest co-ownership (1500 full rows are under a megabyte):
// anything larger is no co-ownership and is refused before it is read.
inline constexpr std::size_t SHEET_MAX_BYTES = 16u << 20;
// Far more cells than a row of lots has, even with a spreadsheet's empty
// columns after them: a row of more is refused.
inline constexpr std::size_t SHEET_MAX_CELLS = 1000;
// The messages kept, errors and notes each; the rest are only counted.
inline constexpr std::size_t SHEET_MAX_MESSAGES = 10000;

enum class SheetColumn : std::uint8_t {
    None,
    Lot,
    Building,
    Qpc,
    Key2,
    Key3,
    Key4,
    Key5,
    Key6,
    Name,
    Address1,
    Address2,
    PostalCode,
    City,
    Correspondent,
    Identifier,
    CoownerBuilding,
    CoownershipName,
    CoownershipAddress,
    CoownershipPostalCode,
    CoownershipCity,
};
inline constexpr int SHEET_COLUMN_COUNT = 21;

// The columns writing gives, in their order; reading takes them in any order.
inline constexpr SheetColumn SHEET_COLUMNS_WRITTEN[] = {
    SheetColumn::Lot,         SheetColumn::Building,        SheetColumn::Qpc,
    SheetColumn::Key2,        SheetColumn::Key3,            SheetColumn::Key4,
    SheetColumn::Key5,        SheetColumn::Key6,            SheetColumn::Name,
    SheetColumn::Address1,    SheetColumn::Address2,        SheetColumn::PostalCode,
    SheetColumn::City,        SheetColumn::Correspondent,   SheetColumn::Identifier,
    SheetColumn::CoownerBuilding, SheetColumn::CoownershipName, SheetColumn::CoownershipAddress,
    SheetColumn::CoownershipPostalCode, SheetColumn::CoownershipCity,
};

enum class SheetProblem : std::uint8_t {
    // The file as a whole (line 0, or the header's line).
    NotText,               // a NUL byte: a binary file, or text in 16-bit units
    NoHeader,              // nothing but blank lines
    MissingColumn,         // a column that must be there is not
    ColumnTwice,           // two headers name the same column
    TooManyKeys,           // a sixth header that names no column of ours
    NoLot,                 // a header and no row
    TotalsTooLarge,        // figures past 32 bits (see figuresFit)
    // The syntax of a record.
    UnclosedQuote,
    StrayQuote,
    StrayCarriageReturn,
    TooManyCells,          // more than SHEET_MAX_CELLS
    // A row.
    CellsPastHeader,       // a cell that is not empty beyond the last header
    NoLotNumber,
    LotNumberTwice,        // otherLine: the row that gave it first
    NotWholeNumber,
    NumberTooLarge,        // beyond 32 bits
    TextTooLong,           // longer than its field (a key name, on the header's line)
    NoOwnerName,           // an owner's column given on a row without NOM
    CoownerDiffers,        // otherLine: the co-owner's first row giving that column
    CoownershipDiffers,    // otherLine: the first row giving that column
    TooManyLots,
    TooManyCoowners,
    TooManyAddresses,
    TooManyCorrespondents,
    // A note: the row is taken.
    CharacterReplaced,     // a character without an equivalent, now a blank
};

struct SheetMessage {
    int line = 0;   // where the row begins in the file, from 1; 0 for the file as a whole
    SheetProblem problem = SheetProblem::NotText;
    SheetColumn column = SheetColumn::None;
    int otherLine = 0;
};

enum class SheetEncoding : std::uint8_t { Utf8, Utf8WithMark, Windows1252 };

struct SheetResult {
    std::vector<SheetMessage> errors;   // in the order of the file
    std::vector<SheetMessage> notes;
    std::size_t errorsLeftOut = 0, notesLeftOut = 0;
    SheetEncoding encoding = SheetEncoding::Utf8;
    char separator = ',';
    // The header of each key column as read (CP437), for the messages.
    std::array<std::string, KEY_COUNT + 1> keyHeaders;
    bool accepted() const { return errors.empty() && errorsLeftOut == 0; }
    std::size_t errorCount() const { return errors.size() + errorsLeftOut; }
    std::size_t noteCount() const { return notes.size() + notesLeftOut; }
};

// Fills `into` and `side` from the bytes: records emptied first, the
// co-ownership's own fields, key names and lots from the sheet, co-owners
// numbered in the order they first own a lot and sorted by name, `side`
// their ID and ADRESSE_2 with the program's own header line; the file
// identity is left alone.  Refused (any error): what they hold is no
// co-ownership, and the caller drops it.  Both are big: the caller owns them.
SheetResult parseSheet(std::string_view bytes, CoownershipStore& into, FicSideLines& side,
                       const FicLimits& limits = {});

// The sheet of a store, in UTF-8 with "," and CR LF, a row per lot in index
// order: every column of SHEET_COLUMNS_WRITTEN, the co-owner's ID and
// ADRESSE_2 from side by his name, the co-ownership's own columns on every
// row.  Cells are quoted and guarded as the mail-merge's are.
std::string formatSheet(const CoownershipStore& from, const FicSideLines& side);

// The name writing gives a column (a key: its name, as the store holds it).
std::string sheetColumnName(SheetColumn column, const CoownershipStore& from);

// A message as the box and the report list it, in CP437: "Ligne 12 : QPC
// n'est pas un nombre entier".
std::string sheetMessageText(const SheetMessage& message, const SheetResult& result);
// The report written beside the sheet: its name, every error (or, for a
// sheet taken, every note) on a line of its own, and what was left out;
// CP437 with CR LF.
std::string formatSheetReport(const SheetResult& result, std::string_view sheetName);

}  // namespace data
