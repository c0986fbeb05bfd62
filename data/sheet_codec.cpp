// The co-ownership as a spreadsheet: bytes to store and back.
#include "data/sheet_codec.hpp"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <functional>

#include "data/csv_codec.hpp"
#include "data/record_index.hpp"
#include "platform/cp437.hpp"
#include "platform/number_text.hpp"

namespace data {

namespace {

using Column = SheetColumn;
using Problem = SheetProblem;

// The enum's value doubles as the index into COLUMN_SPECS, cellOf_ and buffers_, so a column
// inserted in SheetColumn shifts all three at once; specsInOrder checks the first at compile time.
constexpr std::size_t column(Column c) { return static_cast<std::size_t>(c); }
// Precondition: isKey(c). Key2 gives 2 and Key6 gives 6, the same numbers that index keyNames and
// keyHeaders. A column before Key2 would wrap the unsigned subtraction round to a huge index,
// which is why callers test isKey first.
constexpr std::size_t keyIndex(Column c) { return column(c) - column(Column::Key2) + 2; }   // 2..6
// The inverse of keyIndex, for key numbers 2 to 6: keyColumn(3) is Key3. There is no check here;
// readHeader compares nextKey with KEY_COUNT before calling.
constexpr Column keyColumn(int key) { return static_cast<Column>(column(Column::Key2) + static_cast<std::size_t>(key - 2)); }
constexpr bool isKey(Column c) { return c >= Column::Key2 && c <= Column::Key6; }

// --- the columns -----------------------------------------------------------------------

struct ColumnSpec {
    Column column;
    std::string_view name;   // as writing gives it
    // Counted in CP437 bytes after conversion, not in bytes of the sheet. The keys have 0 because
    // their names have a limit of their own, 15, checked in readHeader and shown again by
    // sheetMessageText.
    int capacity;            // of its text; 0 for a number
    bool stripped;           // leading blanks go, as the ".FIC" reader strips the line
};

constexpr ColumnSpec COLUMN_SPECS[SHEET_COLUMN_COUNT] = {
    {Column::None, "", 0, false},
    {Column::Lot, "LOT", 5, true},
    {Column::Building, "BATIMENT", 3, false},
    {Column::Qpc, "QPC", 0, false},
    {Column::Key2, "CLE 2", 0, false},
    {Column::Key3, "CLE 3", 0, false},
    {Column::Key4, "CLE 4", 0, false},
    {Column::Key5, "CLE 5", 0, false},
    {Column::Key6, "CLE 6", 0, false},
    {Column::Name, "NOM", 38, true},
    {Column::Address1, "ADRESSE_1", 50, true},
    {Column::Address2, "ADRESSE_2", 40, true},
    {Column::PostalCode, "C_P", 0, false},
    {Column::City, "VILLE", 30, true},
    {Column::Correspondent, "CORRESPONDANT", 38, true},
    {Column::Identifier, "ID", 40, true},
    {Column::CoownerBuilding, "BATIMENT_COPROPRIETAIRE", 3, true},
    {Column::CoownershipName, "COPROPRIETE", 30, true},
    {Column::CoownershipAddress, "ADRESSE_COPROPRIETE", 30, true},
    {Column::CoownershipPostalCode, "C_P_COPROPRIETE", 5, true},
    {Column::CoownershipCity, "VILLE_COPROPRIETE", 30, true},
};
// spec() indexes the table without a search, so a row out of place would give one column the name
// and capacity of another. A forgotten row is caught too: the zeroed row left at the end says
// Column::None, which belongs at index 0 alone.
constexpr bool specsInOrder() {
    for (int i = 0; i < SHEET_COLUMN_COUNT; ++i)
        if (column(COLUMN_SPECS[i].column) != static_cast<std::size_t>(i)) return false;
    return true;
}
static_assert(specsInOrder());
constexpr const ColumnSpec& spec(Column c) { return COLUMN_SPECS[column(c)]; }

// Headers as they are compared: capitals without accents, letters and digits only.
struct HeaderAlias {
    std::string_view key;
    Column column;
};
// Two aliases may lead to one column: a sheet with both QPC and TANTIEMES gets ColumnTwice for the
// second. The keys have no entry, because a header not found here becomes the next charge key; a
// new alias therefore takes that word away from the key names.
constexpr HeaderAlias HEADER_ALIASES[] = {
    {"LOT", Column::Lot},
    {"BATIMENT", Column::Building},
    {"QPC", Column::Qpc},
    {"TANTIEMES", Column::Qpc},
    {"NOM", Column::Name},
    {"ADRESSE1", Column::Address1},
    {"ADRESSE2", Column::Address2},
    {"CP", Column::PostalCode},
    {"CODEPOSTAL", Column::PostalCode},
    {"VILLE", Column::City},
    {"CORRESPONDANT", Column::Correspondent},
    {"ID", Column::Identifier},
    {"BATIMENTCOPROPRIETAIRE", Column::CoownerBuilding},
    {"COPROPRIETE", Column::CoownershipName},
    {"ADRESSECOPROPRIETE", Column::CoownershipAddress},
    {"CPCOPROPRIETE", Column::CoownershipPostalCode},
    {"CODEPOSTALCOPROPRIETE", Column::CoownershipPostalCode},
    {"VILLECOPROPRIETE", Column::CoownershipCity},
};
// A sheet without one of these is refused at its header. The other columns may be absent, and then
// read as empty text or as 0.
constexpr Column REQUIRED_COLUMNS[] = {Column::Lot, Column::Qpc, Column::Name};

// The owner's columns besides his name, in the order his fields are kept.
constexpr Column OWNER_COLUMNS[] = {Column::Address1, Column::Address2,      Column::PostalCode, Column::City,
                                    Column::Correspondent, Column::Identifier, Column::CoownerBuilding};
constexpr std::size_t OWNER_FIELDS = std::size(OWNER_COLUMNS);
// Gives the index into PendingCoowner's givenOn and raw. The fallback OWNER_FIELDS is one past
// their end, so a column passed here must be listed in OWNER_COLUMNS.
constexpr std::size_t ownerField(Column c) {
    for (std::size_t i = 0; i < OWNER_FIELDS; ++i)
        if (OWNER_COLUMNS[i] == c) return i;
    return OWNER_FIELDS;
}
constexpr Column IDENTITY_COLUMNS[] = {Column::CoownershipName, Column::CoownershipAddress,
                                       Column::CoownershipPostalCode, Column::CoownershipCity};

// --- characters ------------------------------------------------------------------------

constexpr char QUOTE = '"';
constexpr char APOSTROPHE = '\'';
constexpr std::string_view EMPTY_KEY_NAME = "*";


// The blanks a spreadsheet may put between groups of digits, the non-breaking and thin ones among
// them. readNumber uses this for its groups and appendCharacter to turn such characters into a
// plain blank, so an addition here changes both numbers and texts.
constexpr bool isSpaceLike(char32_t cp) {
    return cp == 0x20 || cp == 0x09 || cp == 0xA0 || cp == 0x2007 || cp == 0x2009 || cp == 0x202F;
}

// Windows-1252's characters 0x80..0x9F; 0 where it has none.
constexpr char32_t WINDOWS_1252_HIGH[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0, 0x017D, 0,
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0, 0x017E, 0x0178,
};
// Stands for the Windows-1252 bytes that have no character. appendCharacter has no form for it, so
// the cell gets a blank and a note like one for an unknown letter.
constexpr char32_t NO_CHARACTER = 0xFFFD;

// Decides the encoding of a sheet without a mark. One badly formed sequence anywhere makes the
// answer false and the whole sheet Windows-1252, so the test has to be strict: a lone 0xE9
// followed by a letter is an accented letter there, not UTF-8.
bool validUtf8(std::string_view s) {
    const auto* p = reinterpret_cast<const unsigned char*>(s.data());
    const std::size_t n = s.size();
    std::size_t i = 0;
    while (i < n) {
        // ASCII thirty-two bytes at a time, then eight.
        for (; i + 32 <= n; i += 32) {
            std::uint64_t words[4];
            // Copied with memcpy because p + i need not be aligned for a 64-bit read. A high bit
            // in one of the four words ends this quick loop, and the steps below find out which
            // byte it was.
            std::memcpy(words, p + i, 32);
            if (((words[0] | words[1] | words[2] | words[3]) & 0x8080808080808080ull) != 0) break;
        }
        // The quick loop can end exactly at the end of the text; p[i] below would then read past
        // it.
        if (i == n) break;
        if (i + 8 <= n) {
            std::uint64_t word;
            std::memcpy(&word, p + i, 8);
            if ((word & 0x8080808080808080ull) == 0) {
                i += 8;
                continue;
            }
        }
        const unsigned char b = p[i];
        if (b < 0x80) {
            ++i;
            continue;
        }
        std::size_t extra = 0;
        char32_t cp = 0, lowest = 0;
        // 0xC0 and 0xC1 are left out because they could only start an overlong form of an ASCII
        // character. 0x80 to 0xBF are continuation bytes and cannot lead, and above 0xF4 the code
        // point would pass U+10FFFF.
        if (b >= 0xC2 && b <= 0xDF) {
            extra = 1;
            cp = b & 0x1Fu;
            lowest = 0x80;
        } else if (b >= 0xE0 && b <= 0xEF) {
            extra = 2;
            cp = b & 0x0Fu;
            lowest = 0x800;
        } else if (b >= 0xF0 && b <= 0xF4) {
            extra = 3;
            cp = b & 0x07u;
            lowest = 0x10000;
        } else {
            return false;
        }
        // The sequence is cut off by the end of the text: with n = 5, a two-byte lead at i = 4
        // gives 4 + 1 >= 5. The loop below may then read p[i + k] without a test of its own.
        if (i + extra >= n) return false;
        for (std::size_t k = 1; k <= extra; ++k) {
            const unsigned char c = p[i + k];
            if ((c & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (c & 0x3Fu);
        }
        // Lead and continuation bytes can be right and the character still wrong. E0 80 80 decodes
        // to 0, below its lowest value 0x800, so it is overlong; ED A0 80 decodes to 0xD800, a
        // surrogate; F4 90 80 80 decodes to 0x110000, past the last code point.
        if (cp < lowest || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
        i += extra + 1;
    }
    return true;
}

// One character of a cell, whatever the encoding; i moves past it.
char32_t nextCharacter(std::string_view s, std::size_t& i, SheetEncoding encoding) {
    // Precondition: i < s.size(). ASCII is answered first because both encodings agree on it.
    const auto b = static_cast<unsigned char>(s[i]);
    if (b < 0x80) {
        ++i;
        return b;
    }
    if (encoding == SheetEncoding::Windows1252) {
        ++i;
        // From 0xA0 up, a Windows-1252 byte is its own code point, so the table needs to cover
        // just the 32 bytes below.
        if (b >= 0xA0) return b;
        const char32_t cp = WINDOWS_1252_HIGH[b - 0x80];
        return cp == 0 ? NO_CHARACTER : cp;
    }
    return cp437::decodeUtf8(s, i);
}

// The CP437 byte of each code point up to U+25FF (0: none), the printable
// ones only: a text of the store never holds a control byte, which would
// break the lines of its file.
constexpr std::size_t CP437_LOOKUP_SIZE = 0x2600;
struct Cp437Lookup {
    std::array<unsigned char, CP437_LOOKUP_SIZE> byte{};
};
// Turns the table TO_UNICODE round, so that a character is found with one array access. The
// entries not filled stay 0, which appendCharacter takes for no byte.
constexpr Cp437Lookup makeCp437Lookup() {
    Cp437Lookup t;
    for (int b = 0x20; b < 0x100; ++b) {
        if (b == 0x7F || b == 0xFF) continue;   // the house and the non-breaking space are no text of ours
        const char32_t cp = cp437::TO_UNICODE[static_cast<std::size_t>(b)];
        if (cp < CP437_LOOKUP_SIZE) t.byte[cp] = static_cast<unsigned char>(b);
    }
    return t;
}
constexpr Cp437Lookup CP437_LOOKUP = makeCp437Lookup();

// Latin letters CP437 lacks, as their letter without accent (same case); 0: not a letter of ours.
constexpr char LATIN_1_LETTERS[64 + 1] =
    "AAAAAA\0CEEEEIIII" "DNOOOOO\0OUUUUY\0\0"   // U+00C0..U+00DF
    "aaaaaa\0ceeeeiiii" "dnooooo\0ouuuuy\0y";   // U+00E0..U+00FF

// Appends the CP437 form of one character; false when it has none.
bool appendCharacter(std::string& out, char32_t cp) {
    // ASCII does not come through here: cp437Text copies printable ASCII itself and replaces
    // control bytes. A code point below 0x80 would fall through to the default and be answered
    // false.
    if (cp < CP437_LOOKUP_SIZE && cp >= 0x80) {
        if (isSpaceLike(cp)) {
            out += ' ';
            return true;
        }
        // CP437's own byte comes before the unaccented fallback below. A small e acute has one,
        // 0x82, and keeps its accent here; a capital A acute has none and becomes A through
        // LATIN_1_LETTERS[0xC1 - 0xC0].
        if (const unsigned char b = CP437_LOOKUP.byte[cp]; b != 0) {
            out += static_cast<char>(b);
            return true;
        }
    }
    // The zero entries keep signs that are not letters out: the multiplication sign, 0xD7, finds
    // '\0' at index 23 and, having no case below either, is answered false.
    if (cp >= 0xC0 && cp <= 0xFF && LATIN_1_LETTERS[cp - 0xC0] != '\0') {
        out += LATIN_1_LETTERS[cp - 0xC0];
        return true;
    }
    switch (cp) {
        // One character can add two bytes here and three for the ellipsis below, so a text may
        // grow in conversion. That is why capacities are compared after the conversion and not on
        // the cell.
        case 0x0152: out += "OE"; return true;
        case 0x0153: out += "oe"; return true;
        case 0x0160: out += 'S'; return true;
        case 0x0161: out += 's'; return true;
        case 0x017D: out += 'Z'; return true;
        case 0x017E: out += 'z'; return true;
        case 0x0178: out += 'Y'; return true;
        case 0x2018: case 0x2019: case 0x201A: case 0x201B: case 0x2032: out += APOSTROPHE; return true;
        case 0x201C: case 0x201D: case 0x201E: case 0x2033: out += QUOTE; return true;
        case 0x2010: case 0x2011: case 0x2012: case 0x2013: case 0x2014: case 0x2212: out += '-'; return true;
        case 0x2026: out += "..."; return true;
        default: return false;
    }
}

enum class TextForm : std::uint8_t {
    Field,     // as an input field gives it: capitals, accents folded
    AsGiven,   // letters as they are (the names of the keys)
};

constexpr bool printableAscii(unsigned char b) { return b >= 0x20 && b < 0x7F; }
// Changes a to z and nothing else. The accented CP437 bytes pass through unchanged, so a caller
// that wants them folded has to apply withoutAccent first.
constexpr std::array<char, 256> makeCapitals() {
    std::array<char, 256> t{};
    for (int b = 0; b < 256; ++b) t[static_cast<std::size_t>(b)] = static_cast<char>(b >= 'a' && b <= 'z' ? b - 'a' + 'A' : b);
    return t;
}
constexpr std::array<char, 256> CAPITALS = makeCapitals();

// The same on eight bytes at once (the order of the bytes does not matter).
constexpr std::uint64_t EACH_BYTE = 0x0101010101010101ull, HIGH_BITS = 0x8080808080808080ull;
// Answers for the eight bytes together, not for a single one of them. A subtraction may borrow
// from the next byte and mark it wrongly, but that takes a lower byte that was already out of
// range, so the answer for the word stays right.
constexpr bool printableAsciiWord(std::uint64_t w) {
    const bool high = (w & HIGH_BITS) != 0;
    const bool control = ((w - EACH_BYTE * 0x20) & ~w & HIGH_BITS) != 0;    // a byte below 0x20
    // A byte 0x7F becomes 0 here, and the next line is the same borrow test, this time looking for
    // a zero byte.
    const std::uint64_t del = w ^ (EACH_BYTE * 0x7F);
    const bool deleteByte = ((del - EACH_BYTE) & ~del & HIGH_BITS) != 0;    // a byte 0x7F
    return !high && !control && !deleteByte;
}
// On bytes below 0x80: no sum carries into the next byte.
constexpr std::uint64_t capitalsOfWord(std::uint64_t w) {
    // For 'a', 0x61 + 0x1F = 0x80 sets the high bit, while '`' stops at 0x7F. On the next line 'z'
    // gives 0x7A + 5 = 0x7F and '{' gives 0x80. A small letter has the first bit and not the
    // second, and 0x80 >> 2 is the 0x20 to take off.
    const std::uint64_t fromA = w + EACH_BYTE * (0x80 - 'a');       // high bit: 'a' or above
    const std::uint64_t pastZ = w + EACH_BYTE * (0x80 - 'z' - 1);   // high bit: above 'z'
    const std::uint64_t lower = fromA & ~pastZ & HIGH_BITS;
    return w - (lower >> 2);                                        // 0x20 off each small letter
}
// The bytes are the edges of the ranges: z, {, a, `, Z, A, blank and z again. Just the small
// letters may change.
static_assert(capitalsOfWord(0x7A7B61605A41207Aull) == 0x5A7B41605A41205Aull);
// 0x7E is the last byte accepted; 0x7F, 0x1F and 0x80 each break one of the three conditions.
static_assert(printableAsciiWord(0x7E20414243444546ull) && !printableAsciiWord(0x7F20414243444546ull) &&
              !printableAsciiWord(0x1F20414243444546ull) && !printableAsciiWord(0x8020414243444546ull));

// A cell of printable ASCII without a small letter is already its field's
// text, as a sheet the program exported gives every cell.
bool alreadyFieldText(std::string_view cell) {
    // An empty cell answers true. When the answer is true, text() uses the cell's own view and
    // copies nothing, so this must refuse whatever cp437Text would change: small letters, control
    // bytes and bytes above 0x7E.
    std::size_t i = 0;
    for (; i + 8 <= cell.size(); i += 8) {
        std::uint64_t word;
        std::memcpy(&word, cell.data() + i, 8);
        if (!printableAsciiWord(word) || capitalsOfWord(word) != word) return false;
    }
    for (; i < cell.size(); ++i) {
        const auto b = static_cast<unsigned char>(cell[i]);
        if (!printableAscii(b) || CAPITALS[b] != static_cast<char>(b)) return false;
    }
    return true;
}

// The cell as CP437 text into out; false when a character had no
// equivalent (it is a blank then).
bool cp437Text(std::string& out, std::string_view cell, SheetEncoding encoding, TextForm form) {
    // The caller's buffer is reused from cell to cell; its capacity stays but the former text must
    // go.
    out.clear();
    bool allKnown = true;
    std::size_t i = 0;
    while (i < cell.size()) {
        // Plain ASCII in one piece, eight bytes at a time where it can:
        // nearly every text is nothing else.
        std::size_t run = i;
        // In the AsGiven form this is skipped and the byte loop below measures the run alone,
        // since capitalsOfWord would change the letters.
        if (form == TextForm::Field) {
            for (; run + 8 <= cell.size(); run += 8) {
                std::uint64_t word;
                std::memcpy(&word, cell.data() + run, 8);
                if (!printableAsciiWord(word)) break;
                word = capitalsOfWord(word);
                out.append(reinterpret_cast<const char*>(&word), 8);
            }
            // The whole words are already in out. Moving i here leaves just the tail for the
            // append below; without it they would be added twice.
            i = run;
        }
        while (run < cell.size() && printableAscii(static_cast<unsigned char>(cell[run]))) ++run;
        if (run > i) {
            const std::size_t from = out.size();
            out.append(cell.data() + i, run - i);
            if (form == TextForm::Field)
                for (std::size_t k = from; k < out.size(); ++k) out[k] = CAPITALS[static_cast<unsigned char>(out[k])];
            i = run;
        }
        // The run may have reached the end, and the next line reads cell[i].
        if (i == cell.size()) break;
        const auto b = static_cast<unsigned char>(cell[i]);
        const std::size_t from = out.size();
        // A byte that stops the run is a control byte, 0x7F, or part of a character above ASCII.
        // The test b < 0x80 comes first, so a control byte is not decoded and becomes a blank with
        // a note; a line break inside a quoted cell ends up so.
        if (b < 0x80 || !appendCharacter(out, nextCharacter(cell, i, encoding))) {
            // nextCharacter has moved i for the other characters. A control byte has to be stepped
            // over here, or the loop would stay on it.
            if (b < 0x80) ++i;
            out += ' ';
            allKnown = false;
            continue;
        }
        // Only the bytes just added are folded, from `from` on. withoutAccent has to come before
        // CAPITALS, which knows plain letters alone.
        if (form == TextForm::Field)
            for (std::size_t k = from; k < out.size(); ++k)
                out[k] = CAPITALS[numtext::withoutAccent(static_cast<unsigned char>(out[k]))];
    }
    return allKnown;
}

// --- numbers ---------------------------------------------------------------------------

enum class NumberRead : std::uint8_t { Ok, Empty, NotWhole, TooLarge };

// A whole number: blanks around it, an optional sign, digits that may be
// grouped by three with one blank or non-breaking space between the groups
// ("1 234", "12 345 678").  `characters` is the caller's room for the cell's.
NumberRead readNumber(std::string_view cell, SheetEncoding encoding, std::int32_t& value, std::u32string& characters) {
    // A cell that cannot be read leaves 0, so the rest of the row can still be checked while the
    // error is told.
    value = 0;
    // A writer that guards every sign puts an apostrophe before a negative
    // figure too: in a column of numbers it can only be that.
    if (cell.size() > 1 && cell[0] == '\'' && (cell[1] == '-' || cell[1] == '+')) cell.remove_prefix(1);
    // Digits alone, maybe signed: the way nearly every figure comes.
    if (!cell.empty() && cell.size() <= 10) {
        const bool sign = cell[0] == '-' || cell[0] == '+';
        std::int64_t v = 0;
        std::size_t i = sign ? 1 : 0;
        for (; i < cell.size() && cell[i] >= '0' && cell[i] <= '9'; ++i) v = v * 10 + (cell[i] - '0');
        // At least one digit is required after the sign. A lone "-" goes on to the general
        // reading, which finds no digit and answers NotWhole.
        if (i == cell.size() && cell.size() > (sign ? 1u : 0u)) {
            if (cell[0] == '-') v = -v;
            if (v > INT32_MAX || v < INT32_MIN) return NumberRead::TooLarge;
            value = static_cast<std::int32_t>(v);
            return NumberRead::Ok;
        }
    }
    // The general way: decoded to code points first, because a non-breaking space is one byte in
    // Windows-1252 and two in UTF-8.
    characters.clear();
    for (std::size_t i = 0; i < cell.size();) characters += nextCharacter(cell, i, encoding);
    std::size_t lo = 0, hi = characters.size();
    while (lo < hi && isSpaceLike(characters[lo])) ++lo;
    while (hi > lo && isSpaceLike(characters[hi - 1])) --hi;
    if (lo == hi) return NumberRead::Empty;
    bool negative = false;
    // The sign must touch the first digit. In "- 5" the loop meets the blank while groupLength is
    // 0 and answers NotWhole.
    if (characters[lo] == '+' || characters[lo] == '-') negative = characters[lo++] == '-';
    std::int64_t magnitude = 0;
    std::size_t digits = 0, groups = 0, groupLength = 0;
    bool grouped = true;   // every group but the first of three digits
    for (std::size_t i = lo; i < hi; ++i) {
        const char32_t cp = characters[i];
        if (cp >= '0' && cp <= '9') {
            // Beyond twelve digits the sum stops growing, so a very long figure cannot overflow
            // it; digits goes on counting and makes the figure TooLarge at the end.
            if (digits < 12) magnitude = magnitude * 10 + (cp - '0');
            ++digits;
            ++groupLength;
        } else if (isSpaceLike(cp) && groupLength > 0) {
            // A group is judged when the blank after it is met: the first may have one to three
            // digits, the next ones exactly three. "1234 567" fails here on its first group. Two
            // blanks in a row find groupLength at 0 and leave through NotWhole.
            grouped = grouped && (groups == 0 ? groupLength <= 3 : groupLength == 3);
            ++groups;
            groupLength = 0;
        } else {
            return NumberRead::NotWhole;
        }
    }
    if (digits == 0 || groupLength == 0) return NumberRead::NotWhole;
    // The last group has no blank after it and is judged here: "1 234" ends with three digits and
    // gives 1234, "12 34" ends with two and is refused. With no blank at all, groups is 0 and the
    // length is free.
    if (groups > 0 && !(grouped && groupLength == 3)) return NumberRead::NotWhole;
    if (negative) magnitude = -magnitude;
    if (digits > 10 || magnitude > INT32_MAX || magnitude < INT32_MIN) return NumberRead::TooLarge;
    value = static_cast<std::int32_t>(magnitude);
    return NumberRead::Ok;
}

// --- reading ---------------------------------------------------------------------------

// The text without the blanks around it; nothing for blanks only.
std::string_view trimmed(std::string_view t) {
    // Looks for the plain blank alone, which is enough after cp437Text: tabs and the other kinds
    // of space have become blanks by then.
    std::size_t first = 0, end = t.size();
    while (first < end && t[first] == ' ') ++first;
    while (end > first && t[end - 1] == ' ') --end;
    return t.substr(first, end - first);
}

// A cell as its text stands: the blanks around an unquoted cell trimmed,
// the guard taken off.
std::string_view cellText(std::string_view cell, bool quoted) {
    // Quotes are a way to keep blanks that matter, so a quoted cell is left as wide as it is. The
    // apostrophe is looked for after the trimming, as it guards the first character of the text.
    if (!quoted) {
        std::size_t first = 0, end = cell.size();
        while (first < end && (cell[first] == ' ' || cell[first] == '\t')) ++first;
        while (end > first && (cell[end - 1] == ' ' || cell[end - 1] == '\t')) --end;
        cell = cell.substr(first, end - first);
    }
    return !cell.empty() && cell.front() == '\'' ? csvCellWithoutGuard(cell) : cell;
}

// The separator of a sheet: the one its header line holds more of outside quotes.
char separatorOf(std::string_view bytes, std::size_t from) {
    // A doubled quote inside a quoted cell flips inQuotes twice and changes nothing. With the
    // header "NOM, PRENOM";LOT;QPC, its first cell quoted, no comma and two semicolons are
    // counted, so the answer is ';'. A tie, or a header of a single cell, gives the comma.
    std::size_t commas = 0, semicolons = 0;
    bool inQuotes = false;
    for (std::size_t i = from; i < bytes.size(); ++i) {
        const char c = bytes[i];
        if (c == QUOTE) inQuotes = !inQuotes;
        else if (!inQuotes && c == '\n') break;
        else if (!inQuotes && c == ',') ++commas;
        else if (!inQuotes && c == ';') ++semicolons;
    }
    return semicolons > commas ? ';' : ',';
}

// Where the first line holding something else than blanks and separators
// begins (bytes.size() when none does), and its line number.
std::size_t firstFilledLine(std::string_view bytes, int& line) {
    // Lets a sheet begin with empty rows and keeps its line numbers right: when the header stands
    // under two rows of bare separators, line is 3 and the messages count from there.
    std::size_t lineStart = 0;
    line = 1;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const char c = bytes[i];
        if (c == '\n') {
            lineStart = i + 1;
            ++line;
        } else if (c != ' ' && c != '\t' && c != '\r' && c != ',' && c != ';') {
            return lineStart;
        }
    }
    return bytes.size();
}

// What the rows said of one co-owner, gathered until they are all read. His index in pending_ is
// the number the lots already carry, and buildCoowners makes the store's record from it later.
struct PendingCoowner {
    ShortText<38> name;
    ShortText<50> address1;
    ShortText<40> address2;
    std::int32_t postalCode = 0;
    ShortText<30> city;
    ShortText<38> correspondent;
    ShortText<40> identifier;
    ShortText<3> building;
    std::array<int, OWNER_FIELDS> givenOn{};   // the row that first gave each field; 0: none yet
    int firstLine = 0;
    // The bare cells of the file that gave the name and each field, as they
    // are written there: a later row that writes them the same needs no
    // reading.
    std::string_view rawName;
    std::array<std::string_view, OWNER_FIELDS> raw{};
};

// Sizes well above the number of records keep the probes short and leave free slots for them to
// stop at. Slot value 0 means free, which works because the records are numbered from 1. Raising a
// table's limit calls for raising these too.
constexpr std::size_t LOT_INDEX_SLOTS = 4096;     // over twice MAX_LOTS
constexpr std::size_t RECORD_INDEX_SLOTS = 2048;  // over twice the other tables

// Reads one sheet into the store. Lots go there row by row, while co-owners gather in pending_ and
// become records at the end, when all their rows have been compared. Errors are collected and
// reading goes on where it can, so one pass tells as many as possible. The object serves for one
// read(): it consumes bytes_ and finish() moves the result out.
class SheetReader {
public:
    SheetReader(std::string_view bytes, CoownershipStore& into, FicSideLines& side, const FicLimits& limits)
        : bytes_(bytes), into_(into), side_(side) {
        // The caller may lower the limits but not raise them above the MAX values, which size the
        // arrays of the store and of this class.
        maxLots_ = std::min(limits.lots, MAX_LOTS);
        maxCoowners_ = std::min(limits.coowners, MAX_COOWNERS);
        maxAddresses_ = std::min(limits.addresses, MAX_ADDRESSES);
        maxCorrespondents_ = std::min(limits.correspondents, MAX_CORRESPONDENTS);
    }

    SheetResult read() {
        record_.cellLimit = SHEET_MAX_CELLS;
        clearStoreRecords(into_);
        // readRow adds lots by raising this count and writes at the new value, so it has to start
        // from 0.
        into_.lotCount = 0;
        into_.coownershipName.clear();
        into_.coownershipAddress.clear();
        into_.coownershipPostalCode.clear();
        into_.coownershipCity.clear();
        side_.count = 0;
        side_.headerLine = FIC_HEADER_TEXT;

        if (bytes_.find('\0') != std::string_view::npos) {
            error(0, Problem::NotText);
            return finish();
        }
        // The mark has to go before the header is read, since it would otherwise be taken for
        // characters of the first cell.
        if (bytes_.substr(0, 3) == "\xEF\xBB\xBF") {
            result_.encoding = SheetEncoding::Utf8WithMark;
            bytes_.remove_prefix(3);
        } else {
            // Pure ASCII counts as Utf8, which changes nothing, as both encodings read it alike.
            result_.encoding = validUtf8(bytes_) ? SheetEncoding::Utf8 : SheetEncoding::Windows1252;
        }
        int headerLine = 1;
        const std::size_t headerAt = firstFilledLine(bytes_, headerLine);
        if (headerAt >= bytes_.size()) {
            error(0, Problem::NoHeader);
            return finish();
        }
        result_.separator = separatorOf(bytes_, headerAt);
        // recordRead takes its line number from nextLine_, so this must be set before the header
        // is read.
        nextLine_ = headerLine;
        // Without a sound header cellOf_ cannot be relied on, and the rows would give errors that
        // merely follow from it.
        if (!readHeader(headerAt)) return finish();
        readRows();
        // Runs even when rows had errors, so that too many addresses or correspondents are told in
        // the same pass.
        buildCoowners();
        // These two checks wait for a sheet without other errors. If the single lot was refused
        // for its number, that message is enough, and "aucun lot" would hide the cause.
        if (result_.accepted() && into_.lotCount == 0) error(0, Problem::NoLot);
        if (result_.accepted() && !figuresFit(into_)) error(0, Problem::TotalsTooLarge);
        // Comes last: until buildCoowners is done, a co-owner's number has to equal his index in
        // pending_. The side lines need no such order here, as formatSheet finds them by name.
        if (result_.accepted()) sortCoownersByName(into_);
        return finish();
    }

private:
    // --- messages ----------------------------------------------------------------------
    void keep(std::vector<SheetMessage>& list, std::size_t& leftOut, const SheetMessage& m) {
        // A sheet wrong on each row would fill the list without end; past the limit the messages
        // are counted, and formatSheetReport gives that number on its last line.
        if (list.size() < SHEET_MAX_MESSAGES) list.push_back(m);
        else ++leftOut;
    }
    void error(int line, Problem p, Column c = Column::None, int other = 0) {
        keep(result_.errors, result_.errorsLeftOut, {line, p, c, other});
    }
    void note(int line, Column c) { keep(result_.notes, result_.notesLeftOut, {line, Problem::CharacterReplaced, c, 0}); }

    SheetResult finish() {
        // The co-owners' own checks come after the rows: the list goes by line.
        auto byLine = [](const SheetMessage& a, const SheetMessage& b) { return a.line < b.line; };
        std::stable_sort(result_.errors.begin(), result_.errors.end(), byLine);
        std::stable_sort(result_.notes.begin(), result_.notes.end(), byLine);
        return std::move(result_);
    }

    // The record at `at`, which begins the line nextLine_; its cells as their
    // texts stand.
    bool recordRead(std::size_t at) {
        // A quoted cell may contain line breaks, so one record can cover several lines. line_ is
        // where it begins, and the line feeds counted in it move nextLine_ on to the next record.
        line_ = nextLine_;
        readCsvRecord(bytes_, at, result_.separator, record_);
        nextLine_ = line_ + static_cast<int>(record_.lineFeeds);
        if (record_.problem == CsvProblem::None) {
            // texts_ grows and does not shrink, to spare the allocations. Entries from
            // record_.count on are left over from wider rows, so readers must compare with the
            // count, as cell() and blankRow() do.
            texts_.resize(std::max(texts_.size(), record_.count));
            for (std::size_t i = 0; i < record_.count; ++i) texts_[i] = cellText(record_.cells[i], record_.quoted[i]);
            return true;
        }
        Problem p = Problem::StrayCarriageReturn;
        switch (record_.problem) {
            case CsvProblem::UnclosedQuote: p = Problem::UnclosedQuote; break;
            case CsvProblem::StrayQuote: p = Problem::StrayQuote; break;
            case CsvProblem::TooManyCells: p = Problem::TooManyCells; break;
            case CsvProblem::StrayCarriageReturn:
            case CsvProblem::None: break;
        }
        // A quote left open or a row too wide is told where it begins;
        // another fault on the line of its byte, which a quoted cell may have
        // carried further.
        const std::size_t fault =
            p == Problem::UnclosedQuote || p == Problem::TooManyCells ? at : std::min(record_.next, bytes_.size());
        const int faultLine = line_ + static_cast<int>(std::count(bytes_.begin() + static_cast<std::ptrdiff_t>(at),
                                                                  bytes_.begin() + static_cast<std::ptrdiff_t>(fault), '\n'));
        error(faultLine, p);
        return false;
    }

    // --- the header ----------------------------------------------------------------------
    bool readHeader(std::size_t at) {
        if (!recordRead(at)) return false;
        next_ = record_.next;
        // Trailing empty headers (a spreadsheet's empty columns) name nothing.
        std::size_t width = record_.count;
        while (width > 0 && texts_[width - 1].empty()) --width;
        // Rows are held to this width: readRows reports a filled cell beyond it.
        width_ = width;
        int nextKey = 2;
        bool keysOverflowed = false;
        for (std::size_t i = 0; i < width; ++i) {
            const std::string_view header = texts_[i];
            const bool bare = record_.quoted[i] == 0;
            if (!cp437Text(text_, header, result_.encoding, TextForm::Field)) note(line_, Column::None);
            // Reduced like the keys of HEADER_ALIASES: "Adresse 1" and "ADRESSE_1" both become
            // ADRESSE1, "C.P." becomes CP.
            std::string key;
            for (char c : text_)
                if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) key += c;
            Column found = Column::None;
            for (const HeaderAlias& a : HEADER_ALIASES)
                if (a.key == key) found = a.column;
            // Keys are numbered by position, whatever their header says: LOT;QPC;ASCENSEUR;NOM;EAU
            // makes ASCENSEUR key 2 and EAU key 3. An empty header between filled ones is a key as
            // well. A misspelt "VILE" also lands here, and its texts are then reported as not
            // being whole numbers.
            if (found == Column::None) {
                // A header that names no column of ours is the next charge key.
                if (nextKey > KEY_COUNT) {
                    if (!keysOverflowed) error(line_, Problem::TooManyKeys);
                    keysOverflowed = true;
                    continue;
                }
                found = keyColumn(nextKey);
                // Converted a second time because text_ holds the capitals made for the
                // comparison, while a key's name keeps its letters as written.
                cp437Text(text_, header, result_.encoding, TextForm::AsGiven);
                // An empty name is "*", as the ".FIC" reads it back.
                std::string_view name = numtext::withoutLeadingBlanks(bare ? trimmed(text_) : std::string_view(text_));
                if (name.empty()) name = EMPTY_KEY_NAME;
                // The full header is kept apart from the store, so that messages name a key as the
                // user wrote it, even when it is too long.
                result_.keyHeaders[static_cast<std::size_t>(nextKey)] = std::string(name);
                if (name.size() > 15) error(line_, Problem::TextTooLong, found);
                into_.keyNames[static_cast<std::size_t>(nextKey)] = name;
                ++nextKey;
            }
            // Concerns the named columns; a key cannot come twice, since nextKey has just moved
            // on. The first of the two cells keeps the column.
            if (cellOf_[column(found)] >= 0) {
                error(line_, Problem::ColumnTwice, found);
                continue;
            }
            cellOf_[column(found)] = static_cast<int>(i);
        }
        for (Column c : REQUIRED_COLUMNS)
            if (cellOf_[column(c)] < 0) error(line_, Problem::MissingColumn, c);
        // All the headers have been looked at by now, so a sheet with two missing columns gets
        // both messages at once.
        return result_.accepted();
    }

    // --- the rows -------------------------------------------------------------------------
    std::string_view cell(Column c) const {
        // -1 means the header lacks this column. A row shorter than the header is treated the
        // same: its missing cells are empty, with no error.
        const int i = cellOf_[column(c)];
        if (i < 0 || static_cast<std::size_t>(i) >= record_.count) return {};
        return texts_[static_cast<std::size_t>(i)];
    }

    bool quoted(Column c) const {
        const int i = cellOf_[column(c)];
        return i >= 0 && static_cast<std::size_t>(i) < record_.count && record_.quoted[static_cast<std::size_t>(i)] != 0;
    }

    // The text of a column in its field's form; empty when too long (told).
    std::string_view text(Column c, std::string& buffer) {
        // The result is a view, either of the sheet or of the buffer given. The buffer must stay
        // untouched while the view is in use, which is why callers pass one per column: lotNumber
        // is still needed after the building has been read.
        const ColumnSpec& s = spec(c);
        std::string_view t = cell(c);
        noted_ = false;
        if (!alreadyFieldText(t)) {
            noted_ = !cp437Text(buffer, t, result_.encoding, TextForm::Field);
            if (noted_) note(line_, c);
            t = buffer;
        }
        // Done after the conversion, so that non-breaking spaces at the ends, now plain blanks, go
        // as well.
        if (!quoted(c)) t = trimmed(t);
        if (s.stripped) t = numtext::withoutLeadingBlanks(t);
        // Too long is an error and not a cut, since two names cut to the same 38 characters would
        // become one co-owner. The empty answer looks like an empty cell; callers tell them apart
        // by comparing errorCount() before and after.
        if (t.size() > static_cast<std::size_t>(s.capacity)) {
            error(line_, Problem::TextTooLong, c);
            return {};
        }
        return t;
    }

    std::int32_t number(Column c) {
        std::int32_t value = 0;
        // An empty cell counts as 0 with no message. A wrong one also gives 0, but its error
        // already refuses the sheet.
        switch (readNumber(cell(c), result_.encoding, value, characters_)) {
            case NumberRead::Ok:
            case NumberRead::Empty: break;
            case NumberRead::NotWhole: error(line_, Problem::NotWholeNumber, c); break;
            case NumberRead::TooLarge: error(line_, Problem::NumberTooLarge, c); break;
        }
        return value;
    }

    // A row of bare separators, as spreadsheets leave below their data, must not count as a lot
    // without a number.
    bool blankRow() const {
        for (std::size_t i = 0; i < record_.count; ++i)
            if (!texts_[i].empty()) return false;
        return true;
    }

    void readRows() {
        while (next_ < bytes_.size()) {
            // After an open or stray quote, the place where the next row begins is not known;
            // going on would give errors about rows that do not exist.
            if (!recordRead(next_)) return;   // the rest cannot be told apart
            next_ = record_.next;
            if (blankRow()) continue;
            for (std::size_t i = width_; i < record_.count; ++i)
                if (!texts_[i].empty()) {
                    // One message for the row is enough, however many cells stick out. The row is
                    // still read, for its other errors.
                    error(line_, Problem::CellsPastHeader);
                    break;
                }
            readRow();
        }
    }

    void readRow() {
        // Keeps a number that was too long, already told, from being reported as empty too.
        const std::size_t errorsBefore = result_.errorCount();
        const std::string_view lotNumber = text(Column::Lot, buffers_[column(Column::Lot)]);
        if (lotNumber.empty() && result_.errorCount() == errorsBefore) error(line_, Problem::NoLotNumber);
        const std::string_view building = text(Column::Building, buffers_[column(Column::Building)]);
        KeyValues quoteParts{};
        quoteParts[QPC_KEY] = number(Column::Qpc);
        for (int k = 2; k <= KEY_COUNT; ++k) quoteParts[static_cast<std::size_t>(k)] = number(keyColumn(k));

        // The owner and the co-ownership are read before the lot number is judged, so a row with a
        // missing or repeated number still has its other cells checked.
        std::int16_t owner = ownerOfRow();
        readIdentity();

        if (lotNumber.empty()) return;
        const std::size_t slot = lotIndex_.probe(hashText(lotNumber), [&](std::size_t i) {
            return into_.lots[i].number == lotNumber;
        });
        if (const std::int16_t seen = lotIndex_.slots[slot]) {
            // Gives the line that first used the number. The first lot stays as it was, and this
            // row adds none.
            error(line_, Problem::LotNumberTwice, Column::Lot, lotLines_[static_cast<std::size_t>(seen)]);
            return;
        }
        // Told once, at the first lot too many. The rows after it are still checked, but their
        // lots are not stored.
        if (into_.lotCount >= maxLots_) {
            if (!lotsOverflowed_) error(line_, Problem::TooManyLots);
            lotsOverflowed_ = true;
            return;
        }
        ++into_.lotCount;
        const auto i = static_cast<std::size_t>(into_.lotCount);
        Lot& lot = into_.lots[i];
        lot.number = lotNumber;
        lot.building = building;
        lot.quoteParts = quoteParts;
        lot.owner = owner;
        // The slot was found before the lot was stored; it is still the right one, because nothing
        // was put in lotIndex_ in between.
        lotIndex_.slots[slot] = into_.lotCount;
        lotLines_[i] = line_;
    }

    // Whether a cell is a view of the file (not of room a reading made up),
    // so that it stays while the file is read.
    bool inFile(std::string_view v) const {
        // The cell may point into another block of memory, and the plain <= says nothing reliable
        // about pointers of different arrays; std::less_equal orders them all.
        const std::less_equal<const char*> notAfter;
        return notAfter(bytes_.data(), v.data()) && notAfter(v.data() + v.size(), bytes_.data() + bytes_.size());
    }
    // A bare cell read without a note: the same bytes bare read the same.
    // (A quoted cell keeps blanks a bare one loses, so only bare ones count.)
    bool rememberable(Column c, std::string_view raw) const { return !noted_ && !quoted(c) && inFile(raw); }
    bool sameAsRemembered(Column c, std::string_view raw, std::string_view remembered) const {
        // Empty stands for nothing remembered yet, hence the first test.
        return !remembered.empty() && !quoted(c) && raw == remembered;
    }

    // The co-owner the row names (0: none), his fields taken or checked.
    std::int16_t ownerOfRow() {
        // Two lookups. The first compares the bytes of the cell as written and spares the
        // conversion for a name already met; the second compares the name in its field form, so
        // "Dupont" and "DUPONT" are one co-owner.
        const std::string_view rawName = cell(Column::Name);
        const std::size_t rawSlot = rawNameIndex_.probe(hashText(rawName), [&](std::size_t k) {
            return pending_[k].rawName == rawName;
        });
        // A quoted cell is kept from this shortcut, since its blanks count and the same bytes
        // unquoted could read otherwise.
        std::int16_t k = rawName.empty() || quoted(Column::Name) ? 0 : rawNameIndex_.slots[rawSlot];
        if (k == 0) {
            const std::size_t errorsBefore = result_.errorCount();
            const std::string_view name = text(Column::Name, buffers_[column(Column::Name)]);
            if (result_.errorCount() != errorsBefore) return 0;   // too long: told
            // A lot may have no owner, and then 0 is a proper answer. An address or a
            // correspondent without a name has nobody to belong to, so each filled cell of that
            // kind is an error.
            if (name.empty()) {
                for (Column c : OWNER_COLUMNS)
                    if (!cell(c).empty()) error(line_, Problem::NoOwnerName, c);
                return 0;
            }
            const std::size_t slot = coownerIndex_.probe(hashText(name), [&](std::size_t j) {
                return pending_[j].name == name;
            });
            k = coownerIndex_.slots[slot];
            if (k == 0) {
                // pending_[0] is a filler, so the number of co-owners is one less than the size.
                // As elsewhere, the overflow is told once.
                if (static_cast<int>(pending_.size()) - 1 >= maxCoowners_) {
                    if (!coownersOverflowed_) error(line_, Problem::TooManyCoowners);
                    coownersOverflowed_ = true;
                    return 0;
                }
                pending_.emplace_back();
                k = static_cast<std::int16_t>(pending_.size() - 1);
                coownerIndex_.slots[slot] = k;
                pending_.back().name = name;
                pending_.back().firstLine = line_;
            }
            PendingCoowner& named = pending_[static_cast<std::size_t>(k)];
            // One spelling per co-owner is remembered, the first bare one read without a note.
            // Rows that spell him otherwise still find him, by way of the full reading.
            if (named.rawName.empty() && rememberable(Column::Name, rawName)) {
                named.rawName = rawName;
                rawNameIndex_.slots[rawSlot] = k;
            }
        }
        PendingCoowner& p = pending_[static_cast<std::size_t>(k)];
        takeOwnerText(p, p.address1, Column::Address1);
        takeOwnerText(p, p.address2, Column::Address2);
        takeOwnerText(p, p.city, Column::City);
        takeOwnerText(p, p.correspondent, Column::Correspondent);
        takeOwnerText(p, p.identifier, Column::Identifier);
        takeOwnerText(p, p.building, Column::CoownerBuilding);
        const std::string_view rawCode = cell(Column::PostalCode);
        std::string_view& rememberedCode = p.raw[ownerField(Column::PostalCode)];
        // An empty code says nothing about the co-owner, but a written 0 does: it counts as given,
        // and a later 75001 would differ from it.
        if (!rawCode.empty() && !sameAsRemembered(Column::PostalCode, rawCode, rememberedCode)) {
            const std::size_t errorsBeforeCode = result_.errorCount();
            const std::int32_t code = number(Column::PostalCode);
            if (result_.errorCount() == errorsBeforeCode)
                agree(p, Column::PostalCode, p.postalCode == code, [&] {
                    p.postalCode = code;
                    if (!quoted(Column::PostalCode) && inFile(rawCode)) rememberedCode = rawCode;
                });
        }
        return k;
    }

    // A field of the co-owner: the first row that gives it sets it, the
    // others must agree.  A cell left empty gives nothing.
    template <typename Set>
    void agree(PendingCoowner& p, Column c, bool same, Set set) {
        int& given = p.givenOn[ownerField(c)];
        if (given == 0) {
            set();
            given = line_;
        } else if (!same) {
            error(line_, Problem::CoownerDiffers, c, given);
        }
    }
    template <int N>
    void takeOwnerText(PendingCoowner& p, ShortText<N>& field, Column c) {
        const std::string_view raw = cell(c);
        std::string_view& remembered = p.raw[ownerField(c)];
        if (raw.empty() || sameAsRemembered(c, raw, remembered)) return;
        const std::size_t errorsBefore = result_.errorCount();
        const std::string_view t = text(c, buffers_[column(c)]);
        if (result_.errorCount() != errorsBefore) return;   // too long: told
        agree(p, c, field == t, [&] {
            field = t;
            // Set together with the value, so it is the spelling of the row that gave the field.
            // When that cell was quoted or had a note, nothing is remembered and later rows are
            // read in full.
            if (rememberable(c, raw)) remembered = raw;
        });
    }

    void readIdentity() {
        for (std::size_t i = 0; i < std::size(IDENTITY_COLUMNS); ++i) {
            const Column c = IDENTITY_COLUMNS[i];
            const std::string_view raw = cell(c);
            if (raw.empty() || sameAsRemembered(c, raw, identityRaw_[i])) continue;
            const std::size_t errorsBefore = result_.errorCount();
            const std::string_view t = text(c, buffers_[column(c)]);
            if (result_.errorCount() != errorsBefore) continue;
            // The rule of agree(), for the co-ownership as a whole: the first filled cell of a
            // column sets it and later rows must repeat it or leave it empty.
            if (identityGivenOn_[i] == 0) {
                identityGivenOn_[i] = line_;
                identityField(c) = t;
                if (rememberable(c, raw)) identityRaw_[i] = raw;
            } else if (identityField(c) != t) {
                error(line_, Problem::CoownershipDiffers, c, identityGivenOn_[i]);
            }
        }
    }
    // Needs the four columns of IDENTITY_COLUMNS to stand side by side in the enum, in that order.
    std::string& identityField(Column c) { return identity_[column(c) - column(Column::CoownershipName)]; }

    // --- the co-owners, their addresses and correspondents ----------------------------------
    void buildCoowners() {
        into_.coownershipName = identityField(Column::CoownershipName);
        into_.coownershipAddress = identityField(Column::CoownershipAddress);
        into_.coownershipPostalCode = identityField(Column::CoownershipPostalCode);
        into_.coownershipCity = identityField(Column::CoownershipCity);

        // Co-owners with the same address or correspondent share one record; the indexes find it
        // without going through the whole table.
        RecordIndex<RECORD_INDEX_SLOTS> addressIndex, correspondentIndex;
        bool addressesOverflowed = false, correspondentsOverflowed = false;
        for (std::size_t k = 1; k < pending_.size(); ++k) {
            const PendingCoowner& p = pending_[k];
            std::int16_t address = 0, correspondent = 0;
            // With nothing given the co-owner keeps address 0, which stands for none. The second
            // address line does not count here, as it is kept in the side lines and not in the
            // address record.
            if (!p.address1.empty() || !p.city.empty() || p.postalCode != 0) {
                const std::size_t slot = addressIndex.probe(
                    hashText(p.city, hashText(p.address1)) ^ static_cast<std::uint32_t>(p.postalCode), [&](std::size_t a) {
                        const PostalAddress& x = into_.addresses[a];
                        return x.postalCode == p.postalCode && x.line == p.address1 && x.city == p.city;
                    });
                address = addressIndex.slots[slot];
                if (address == 0) {
                    // The co-owner is still added, with address 0, so that the numbering below
                    // does not slip; the error refuses the sheet in the end.
                    if (into_.addressCount >= maxAddresses_) {
                        if (!addressesOverflowed) error(p.firstLine, Problem::TooManyAddresses);
                        addressesOverflowed = true;
                    } else {
                        address = addressIndex.slots[slot] = addAddress(into_, p.address1, p.city, p.postalCode);
                    }
                }
            }
            if (!p.correspondent.empty()) {
                const std::size_t slot = correspondentIndex.probe(hashText(p.correspondent), [&](std::size_t c) {
                    return into_.correspondents[c].name == p.correspondent;
                });
                correspondent = correspondentIndex.slots[slot];
                if (correspondent == 0) {
                    if (into_.correspondentCount >= maxCorrespondents_) {
                        if (!correspondentsOverflowed) error(p.firstLine, Problem::TooManyCorrespondents);
                        correspondentsOverflowed = true;
                    } else {
                        correspondent = correspondentIndex.slots[slot] = addCorrespondent(into_, p.correspondent);
                    }
                }
            }
            // Called once per k, in order and on a cleared store, so the new co-owner's number is
            // k. The lots' owner fields and side_.entries[k] both rest on that.
            addCoowner(into_, p.name, p.building, address, correspondent);
            FicSideEntry& entry = side_.entries[k];
            entry.name = p.name;
            entry.identifier = p.identifier;
            entry.secondLine = p.address2;
        }
        side_.count = into_.coownerCount;
    }

    // A view: the remembered raw cells point into it too, so the sheet's bytes must stay in place
    // until read() has returned.
    std::string_view bytes_;
    CoownershipStore& into_;
    FicSideLines& side_;
    int maxLots_ = MAX_LOTS, maxCoowners_ = MAX_COOWNERS, maxAddresses_ = MAX_ADDRESSES,
        maxCorrespondents_ = MAX_CORRESPONDENTS;
    SheetResult result_;

    CsvCells record_;
    std::vector<std::string_view> texts_;   // the record's cells as their texts stand
    std::size_t next_ = 0, width_ = 0;
    int line_ = 1, nextLine_ = 1;
    // Filled with -1 and not 0, since 0 is a real place, the first cell of the row.
    std::array<int, SHEET_COLUMN_COUNT> cellOf_ = [] {
        std::array<int, SHEET_COLUMN_COUNT> a{};
        a.fill(-1);
        return a;
    }();
    std::string text_;
    std::u32string characters_;
    std::array<std::string, SHEET_COLUMN_COUNT> buffers_;

    RecordIndex<LOT_INDEX_SLOTS> lotIndex_;
    std::array<int, MAX_LOTS + 1> lotLines_{};
    bool lotsOverflowed_ = false, coownersOverflowed_ = false;
    RecordIndex<RECORD_INDEX_SLOTS> coownerIndex_;
    std::vector<PendingCoowner> pending_ = [] {   // from 1, as the store's records
        std::vector<PendingCoowner> p(1);
        // Room for the filler and the largest number of co-owners, so adding one does not move
        // those already there.
        p.reserve(MAX_COOWNERS + 1);
        return p;
    }();
    std::array<std::string, std::size(IDENTITY_COLUMNS)> identity_;
    std::array<std::string_view, std::size(IDENTITY_COLUMNS)> identityRaw_{};
    RecordIndex<RECORD_INDEX_SLOTS> rawNameIndex_;
    bool noted_ = false;   // the last text had a character without equivalent
    std::array<int, std::size(IDENTITY_COLUMNS)> identityGivenOn_{};
};

// --- writing ----------------------------------------------------------------------------

// Which bytes of a CP437 cell the writing must look at: those CSV quotes
// for, and those UTF-8 writes otherwise than as themselves.
enum ByteKind : std::uint8_t { PLAIN, QUOTED, CONVERTED };
// The test for QUOTED comes from the comma and the quote alone: the writer uses no other
// separator, and line breaks, being below 0x20, count as CONVERTED and do not reach the sheet as
// such.
constexpr std::array<ByteKind, 256> makeByteKinds() {
    std::array<ByteKind, 256> k{};
    for (int b = 0; b < 256; ++b) k[static_cast<std::size_t>(b)] = (b < 0x20 || b >= 0x7F) ? CONVERTED : PLAIN;
    for (char c : {',', QUOTE}) k[static_cast<unsigned char>(c)] = QUOTED;
    return k;
}
constexpr std::array<ByteKind, 256> BYTE_KINDS = makeByteKinds();

// Builds rows of comma-separated UTF-8 cells from CP437 text. first_ tells whether a comma is due,
// and endRow() sets it back. formatSheet uses one writer for the shared cells and a second for the
// whole sheet, joining them through continuing() and cells().
class SheetWriter {
public:
    explicit SheetWriter(std::size_t expected) { out_.reserve(expected); }

    void text(std::string_view cp437) {
        separate();
        // An empty text is sent to the codec too, which also keeps front() and back() from being
        // called on it.
        bool plain = !cp437.empty() && cp437.front() != ' ' && cp437.back() != ' ' && !csvCellNeedsGuard(cp437);
        for (std::size_t i = 0; plain && i < cp437.size(); ++i)
            plain = BYTE_KINDS[static_cast<unsigned char>(cp437[i])] == PLAIN;
        // Most cells are plain ASCII that no rule of the CSV codec changes
        // (nothing it quotes, no blank at an end, no start it guards): they
        // go as they are, the others through the codec.
        if (plain) {
            out_.append(cp437);
            return;
        }
        scratch_.clear();
        // As the mail-merge writes CP437: control bytes as their glyphs, NUL a blank.
        for (char c : cp437) {
            const auto b = static_cast<unsigned char>(c);
            if (BYTE_KINDS[b] != CONVERTED) scratch_ += c;
            else if (b == 0) scratch_ += ' ';
            else appendUtf8(cp437::TO_UNICODE[b]);
        }
        appendCsvCell(out_, scratch_);
    }
    void number(std::int64_t value) {
        separate();
        // The longest 64-bit value takes 20 characters with its sign, so to_chars cannot run out
        // of room and its error code needs no look.
        char digits[24];
        auto [end, ec] = std::to_chars(digits, digits + sizeof digits, value);
        (void)ec;
        const std::string_view text(digits, static_cast<std::size_t>(end - digits));
        if (value >= 0) out_.append(text);   // digits alone: nothing to quote or guard
        else appendCsvCell(out_, text);
    }
    // Cells made apart, which go after others of the row.
    void cells(std::string_view made) {
        // The piece must begin with its own comma, as it does when its writer called continuing()
        // before the first cell.
        out_.append(made);
        first_ = false;
    }
    // What follows goes after cells of the row made elsewhere.
    void continuing() { first_ = false; }
    std::size_t size() const { return out_.size(); }
    void endRow() {
        out_ += "\r\n";
        first_ = true;
    }
    std::string take() { return std::move(out_); }

private:
    void separate() {
        if (!first_) out_ += ',';
        first_ = false;
    }
    void appendUtf8(char32_t cp) {
        // Two forms suffice, because the characters of CP437 lie below U+10000 and the converted
        // ones at 0x80 or above. U+00E9 gives C3 A9, and U+2500 gives E2 94 80.
        if (cp < 0x800) {
            scratch_ += static_cast<char>(0xC0 | (cp >> 6));
        } else {
            scratch_ += static_cast<char>(0xE0 | (cp >> 12));
            scratch_ += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        }
        scratch_ += static_cast<char>(0x80 | (cp & 0x3F));
    }
    std::string out_, scratch_;
    bool first_ = true;
};

// --- messages ---------------------------------------------------------------------------

std::string columnShown(Column c, const SheetResult& r) {
    // A key is shown under the header the user wrote. Where the sheet gave none, the name falls
    // back to the one in COLUMN_SPECS, such as "CLE 2".
    if (isKey(c)) {
        const std::string& header = r.keyHeaders[keyIndex(c)];
        if (!header.empty()) return header;
    }
    return std::string(spec(c).name);
}

}  // namespace

// Both into and side are emptied and filled during the reading, even when the sheet is refused;
// after an error they hold whatever was read and do not form a usable co-ownership. A caller that
// wants to keep its present data has to pass a store apart and look at accepted() first.
SheetResult parseSheet(std::string_view bytes, CoownershipStore& into, FicSideLines& side, const FicLimits& limits) {
    SheetReader reader(bytes, into, side, limits);
    return reader.read();
}

std::string sheetColumnName(SheetColumn c, const CoownershipStore& from) {
    if (isKey(c)) return from.keyNames[keyIndex(c)].str();
    return std::string(spec(c).name);
}

std::string formatSheet(const CoownershipStore& from, const FicSideLines& side) {
    RecordIndex<RECORD_INDEX_SLOTS> sideIndex;
    // The count is held to the size of the entries, as it serves as the bound of the loop below.
    const int sideCount = std::clamp(side.count, 0, MAX_COOWNERS);
    for (int i = 1; i <= sideCount; ++i) {
        const auto& name = side.entries[static_cast<std::size_t>(i)].name;
        const std::size_t slot =
            sideIndex.probe(hashText(name), [&](std::size_t e) { return side.entries[e].name == name; });
        // When two side entries have the same name the first one counts, as with a search from the
        // top.
        if (sideIndex.slots[slot] == 0) sideIndex.slots[slot] = static_cast<std::int16_t>(i);
    }
    auto sideEntryOf = [&](const ShortText<38>& name) -> const FicSideEntry* {
        const std::int16_t e =
            sideIndex.slots[sideIndex.probe(hashText(name), [&](std::size_t k) { return side.entries[k].name == name; })];
        return e == 0 ? nullptr : &side.entries[static_cast<std::size_t>(e)];
    };

    // A co-owner's cells are the same on each of his rows, the
    // co-ownership's on every row: each is made once, all in one piece.
    const int coownerCount = std::clamp<int>(from.coownerCount, 0, MAX_COOWNERS);
    SheetWriter made(static_cast<std::size_t>(coownerCount + 2) * 320);
    // ownerEnds[k] is where the cells of co-owner k end in the common text, so those of k + 1
    // begin there.
    std::vector<std::size_t> ownerEnds(static_cast<std::size_t>(coownerCount) + 1);
    const PostalAddress noAddress;
    const FicSideEntry noEntry;
    // Number 0 makes the empty cells of a lot without owner, so its row has as many columns as the
    // others.
    for (int k = 0; k <= coownerCount; ++k) {
        const Coowner* owner = k == 0 ? nullptr : &from.coowners[static_cast<std::size_t>(k)];
        const PostalAddress* address = &noAddress;
        std::string_view correspondent;
        const FicSideEntry* entry = &noEntry;
        if (owner != nullptr) {
            // An address number that is 0 or outside the table leaves noAddress in place, and the
            // cells come out empty. The correspondent below follows the same rule.
            if (owner->address >= 1 && owner->address <= from.addressCount && owner->address <= MAX_ADDRESSES)
                address = &from.addresses[static_cast<std::size_t>(owner->address)];
            if (owner->correspondent >= 1 && owner->correspondent <= from.correspondentCount &&
                owner->correspondent <= MAX_CORRESPONDENTS)
                correspondent = from.correspondents[static_cast<std::size_t>(owner->correspondent)].name.view();
            if (const FicSideEntry* e = sideEntryOf(owner->name)) entry = e;
        }
        // Makes the first of these cells begin with a comma, as the piece will follow the figures
        // of a lot. It matters for k = 0, where the writer is still new.
        made.continuing();
        // The order of these calls, then of the four below the loop, has to match
        // SHEET_COLUMNS_WRITTEN, which gives the header row; nothing checks it at compile time.
        made.text(owner ? owner->name.view() : std::string_view());
        made.text(address->line);
        made.text(entry->secondLine);
        made.text(numtext::postalCodeText(address->postalCode));
        made.text(address->city);
        made.text(correspondent);
        made.text(entry->identifier);
        made.text(owner ? owner->building.view() : std::string_view());
        ownerEnds[static_cast<std::size_t>(k)] = made.size();
    }
    made.continuing();
    made.text(from.coownershipName);
    made.text(from.coownershipAddress);
    made.text(from.coownershipPostalCode);
    made.text(from.coownershipCity);
    const std::size_t identityStart = ownerEnds.back();
    // identityCells and the answers of ownerCells are views of this string, so it has to outlive
    // the loop over the lots.
    const std::string cells = made.take();
    const std::string_view identityCells = std::string_view(cells).substr(identityStart);
    auto ownerCells = [&](std::size_t k) {
        // With ends of 10, 60 and 130, co-owner 2 has the 70 characters from 60, and number 0 the
        // first 10.
        const std::size_t begin = k == 0 ? 0 : ownerEnds[k - 1];
        return std::string_view(cells).substr(begin, ownerEnds[k] - begin);
    };

    const int lotCount = std::clamp<int>(from.lotCount, 0, MAX_LOTS);
    SheetWriter out(static_cast<std::size_t>(lotCount + 1) * 480);
    for (Column c : SHEET_COLUMNS_WRITTEN) out.text(sheetColumnName(c, from));
    out.endRow();
    for (int i = 1; i <= lotCount; ++i) {
        const Lot& lot = from.lots[static_cast<std::size_t>(i)];
        // A lot that points outside the co-owners is written as one without owner rather than read
        // past ownerEnds.
        const bool owned = lot.owner >= 1 && lot.owner <= coownerCount;
        out.text(lot.number);
        out.text(lot.building);
        for (int k = 1; k <= KEY_COUNT; ++k) out.number(lot.quoteParts[static_cast<std::size_t>(k)]);
        out.cells(ownerCells(owned ? static_cast<std::size_t>(lot.owner) : 0));
        out.cells(identityCells);
        out.endRow();
    }
    return out.take();
}

std::string sheetMessageText(const SheetMessage& m, const SheetResult& r) {
    std::string s;
    if (m.line > 0) s = "Ligne " + numtext::decimal(m.line) + " : ";
    const std::string col = m.column == Column::None ? std::string() : columnShown(m.column, r);
    const std::string other = numtext::decimal(m.otherLine);
    switch (m.problem) {
        case Problem::NotText: s += "ce n'est pas un fichier texte"; break;
        case Problem::NoHeader: s += "aucune ligne d'en-tête"_cp; break;
        case Problem::MissingColumn: s += "colonne " + col + " absente"; break;
        case Problem::ColumnTwice: s += "colonne " + col + " en double"; break;
        case Problem::TooManyKeys: s += "plus de cinq clés de charges"_cp; break;
        case Problem::NoLot: s += "aucun lot"; break;
        case Problem::TotalsTooLarge: s += "totaux au-delà de 2147483647 tantièmes"_cp; break;
        case Problem::UnclosedQuote: s += "guillemet non fermé"_cp; break;
        case Problem::StrayQuote: s += "guillemet mal placé"_cp; break;
        case Problem::StrayCarriageReturn: s += "retour chariot sans saut de ligne"; break;
        // The figures in this text and in those of the lots, co-owners, addresses and
        // correspondents are written out, so they do not follow a change of the constants.
        case Problem::TooManyCells: s += "plus de 1000 cellules"; break;
        case Problem::CellsPastHeader: s += "cellules au-delà des colonnes"_cp; break;
        case Problem::NoLotNumber: s += "numéro de lot vide"_cp; break;
        case Problem::LotNumberTwice: s += std::string("lot déjà donné ligne "_cp) + other; break;
        case Problem::NotWholeNumber: s += col + " n'est pas un nombre entier"; break;
        case Problem::NumberTooLarge: s += col + " trop grand"; break;
        case Problem::TextTooLong:
            // The keys need their own figure because their capacity in COLUMN_SPECS is 0; 15 has
            // to stay equal to the limit in readHeader.
            s += col + " trop long (" + numtext::decimal(isKey(m.column) ? 15 : spec(m.column).capacity) +
                 std::string(" caractères au plus)"_cp);
            break;
        case Problem::NoOwnerName: s += col + " sans NOM"; break;
        case Problem::CoownerDiffers: s += col + std::string(" autre que ligne ") + other + " pour ce NOM"; break;
        case Problem::CoownershipDiffers: s += col + " autre que ligne " + other; break;
        case Problem::TooManyLots: s += "plus de 1500 lots"; break;
        case Problem::TooManyCoowners: s += "plus de 700 copropriétaires"_cp; break;
        case Problem::TooManyAddresses: s += "plus de 700 adresses"; break;
        case Problem::TooManyCorrespondents: s += "plus de 700 correspondants"; break;
        case Problem::CharacterReplaced:
            s += (m.column == Column::None ? std::string("en-tête"_cp) : col) +
                 std::string(", caractère sans équivalent changé en blanc"_cp);
            break;
    }
    // "aucun lot" becomes "Aucun lot". A first byte that is not a small plain letter stays as it
    // is.
    if (m.line == 0 && !s.empty()) s[0] = static_cast<char>(s[0] >= 'a' && s[0] <= 'z' ? s[0] - 'a' + 'A' : s[0]);
    return s;
}

std::string formatSheetReport(const SheetResult& r, std::string_view sheetName) {
    std::string out = "Import du tableur " + std::string(sheetName) + "\r\n";
    auto line = [&out](std::string_view text) {
        out.append(text);
        out += "\r\n";
    };
    // A refused sheet lists its errors and leaves its notes out, since nothing was imported that
    // they could concern; an accepted one has notes alone.
    const bool refused = !r.accepted();
    const std::vector<SheetMessage>& list = refused ? r.errors : r.notes;
    const std::size_t count = refused ? r.errorCount() : r.noteCount();
    const std::size_t leftOut = refused ? r.errorsLeftOut : r.notesLeftOut;
    const std::string counted = numtext::decimal(static_cast<std::int64_t>(count));
    line(refused ? std::string("Rien n'est importé : "_cp) + counted + " erreur(s)"
                 : std::string("Importé avec "_cp) + counted + " remarque(s)");
    for (const SheetMessage& m : list) line(sheetMessageText(m, r));
    // The messages that keep() counted but did not store, so that the user knows the list is not
    // complete.
    if (leftOut > 0) line("... et " + numtext::decimal(static_cast<std::int64_t>(leftOut)) + " autre(s)");
    return out;
}

}  // namespace data
