#pragma once
// The co-ownership file ".FIC" as bytes: a header of 19 lines, then one block
// of 20 lines per lot, CP437 with CR LF.  Pure: no global, no file, no screen;
// the disk steps are in data/fic_file.hpp.
//
// The file repeats in every lot block what it knows of the lot's co-owner;
// the reader rebuilds the co-owners, addresses and correspondents by name
// (the first block of a co-owner fixes them).  Lines 15 and 16 of a
// co-owner's first block and header line 1 have no place in the store: they
// travel beside it as FicSideLines, so that a file read and saved again keeps
// them.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "data/store.hpp"
#include "platform/short_text.hpp"

namespace data {

inline constexpr int FIC_HEADER_LINES = 19;
inline constexpr int FIC_LOT_BLOCK_LINES = 20;
// Header line 1 of a file the program makes itself; readers ignore the line.
inline constexpr std::string_view FIC_HEADER_TEXT = "TALMEDOR 3.00";

struct FicSideEntry {
    ShortText<38> name;
    ShortText<40> identifier;   // line 15
    ShortText<40> secondLine;   // line 16
};

struct FicSideLines {
    ShortText<30> headerLine{FIC_HEADER_TEXT};
    std::array<FicSideEntry, MAX_COOWNERS + 1> entries{};   // 1..count, co-owners in the order the file first names them
    int count = 0;
};

// TotalsTooLarge: figures derived from the lots would not fit their 32-bit
// fields (see figuresFit).
enum class ReadOutcome { Ok, IoError, TooManyLots, TooManyCoowners, TooManyAddresses, TooManyCorrespondents, TotalsTooLarge };

struct FicParseResult {
    ReadOutcome outcome = ReadOutcome::Ok;
    // For IoError: the DOS code of the damage, INVALID_NUMERIC_FORMAT (106)
    // for a number line that holds no number, DISK_READ_ERROR (100) for a
    // file cut short.  0 otherwise.
    int errorCode = 0;
};

// How much of each kind the read takes before it gives up.  A file cannot
// name more addresses or correspondents than co-owners (each comes with a
// new co-owner), so with the store's capacities only the lots and co-owners
// can overflow; smaller limits show the other two outcomes.  Limits above the
// store's capacities count as those.
struct FicLimits {
    int lots = MAX_LOTS;
    int coowners = MAX_COOWNERS;
    int addresses = MAX_ADDRESSES;
    int correspondents = MAX_CORRESPONDENTS;
};

// Fills `into` from the bytes: its records are emptied first
// (clearStoreRecords), its co-ownership fields, key names and lots taken from
// the file, and its co-owners sorted by name; its file identity is left
// alone.  `side` gets header line 1 and lines 15 and 16 of each co-owner.
// Any outcome but Ok leaves part of a file in both: the caller empties them.
// A blank line ending the file is no lot.  The store is big: the caller owns it.
FicParseResult parseFic(std::string_view bytes, CoownershipStore& into, FicSideLines& side, const FicLimits& limits = {});

// The file of a store: header line 1 from side, and for the first block of
// each co-owner the lines 15 and 16 that side holds under its name (empty
// when none).  Lots past MAX_LOTS and links out of range are never written.
std::string formatFic(const CoownershipStore& from, const FicSideLines& side);

// The side file ".TMP": for each entry its name, line 16 and line 15.
std::string formatSideFile(const FicSideLines& side);

}  // namespace data
