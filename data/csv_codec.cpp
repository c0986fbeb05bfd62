// Comma-separated values: quoting a cell, joining a row, reading a record.
#include "data/csv_codec.hpp"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

namespace data {

namespace {

constexpr char SEPARATOR = ',';
constexpr char QUOTE = '"';
constexpr char CR = '\r';
constexpr char LF = '\n';
constexpr char GUARD = '\'';
constexpr std::string_view FORMULA_STARTS = "=+-@\t\r";

// A minus and digits alone: "-12" is one and is written without a guard, while "-", "-1.5" and
// "-1+2" are not.
bool isNegativeNumber(std::string_view cell) {
    return cell.size() >= 2 && cell[0] == '-' && cell.find_first_not_of("0123456789", 1) == std::string_view::npos;
}

bool needsQuotes(std::string_view cell) {
    return cell.find_first_of(",\"\r\n") != std::string_view::npos ||
           (!cell.empty() && (cell.front() == ' ' || cell.back() == ' '));
}

// A line end at pos: its length (1 for LF, 2 for CR LF), or 0.
std::size_t lineEndAt(std::string_view bytes, std::size_t pos) {
    if (pos < bytes.size() && bytes[pos] == LF) return 1;
    if (pos + 1 < bytes.size() && bytes[pos] == CR && bytes[pos + 1] == LF) return 2;
    return 0;
}

}  // namespace

// Apostrophes already there are skipped, so a cell such as '=1 is guarded again as ''=1. Reading
// takes one off, and the text comes back as it was.
bool csvCellNeedsGuard(std::string_view cell) {
    std::size_t apostrophes = 0;
    while (apostrophes < cell.size() && cell[apostrophes] == GUARD) ++apostrophes;
    const std::string_view rest = cell.substr(apostrophes);
    return !rest.empty() && FORMULA_STARTS.find(rest.front()) != std::string_view::npos && !isNegativeNumber(rest);
}

// The reverse of the guard: one apostrophe goes, and only when what follows would have got one.
// '=1 becomes =1, while 'abc keeps its apostrophe.
std::string_view csvCellWithoutGuard(std::string_view cell) {
    if (!cell.empty() && cell.front() == GUARD && csvCellNeedsGuard(cell.substr(1))) cell.remove_prefix(1);
    return cell;
}

void appendCsvCell(std::string& out, std::string_view cell) {
    // Declared out here because cell may become a view of it and is read to the end.
    std::string guarded;
    if (csvCellNeedsGuard(cell)) {
        guarded.reserve(cell.size() + 1);
        guarded += GUARD;
        guarded += cell;
        cell = guarded;
    }
    // Tested after the guard is added, as the guard is part of the quoted text: =A,B is written as
    // "'=A,B".
    if (!needsQuotes(cell)) {
        out += cell;
        return;
    }
    out += QUOTE;
    for (char ch : cell) {
        if (ch == QUOTE) out += QUOTE;
        out += ch;
    }
    out += QUOTE;
}

void appendCsvRow(std::string& out, std::span<const std::string> cells) {
    for (std::size_t i = 0; i < cells.size(); ++i) {
        if (i != 0) out += SEPARATOR;
        appendCsvCell(out, cells[i]);
    }
    out += "\r\n";
}

std::string formatCsvRow(std::span<const std::string> cells) {
    std::string out;
    appendCsvRow(out, cells);
    return out;
}

// Where the next byte of a kind the reader must look at is, from pos:
// eight bytes at a time, a byte of the kind found in a word by the bits
// its difference with each of them leaves.
struct Stops {
    static constexpr std::uint64_t ONES = 0x0101010101010101ull, HIGHS = 0x8080808080808080ull;
    std::array<std::uint64_t, 4> each{};
    explicit Stops(std::array<char, 4> chars) {
        // Copies the character into all eight bytes, so a single XOR compares it with a whole
        // word.
        for (std::size_t i = 0; i < chars.size(); ++i) each[i] = ONES * static_cast<unsigned char>(chars[i]);
    }
    // Sets the top bit of a zero byte, which after the XOR is a byte that matched. ~y drops the
    // bytes whose own top bit was set.
    static std::uint64_t zeroBytes(std::uint64_t y) { return (y - ONES) & ~y & HIGHS; }
    std::size_t next(const char* data, std::size_t pos, std::size_t size) const {
        for (; pos + 8 <= size; pos += 8) {
            std::uint64_t word;
            std::memcpy(&word, data + pos, 8);
            if constexpr (std::endian::native == std::endian::little) {
                const std::uint64_t found = zeroBytes(word ^ each[0]) | zeroBytes(word ^ each[1]) |
                                            zeroBytes(word ^ each[2]) | zeroBytes(word ^ each[3]);
                // The lowest bit found is the first such byte; the borrow only
                // marks bytes above it.
                if (found != 0) return pos + static_cast<std::size_t>(std::countr_zero(found) / 8);
            } else {
                // On a big-endian machine the first byte in memory is the highest, so counting
                // from the low end would find the wrong one; the byte loop does all the work.
                break;
            }
        }
        for (; pos < size; ++pos) {
            const auto b = static_cast<std::uint64_t>(static_cast<unsigned char>(data[pos])) * ONES;
            if (b == each[0] || b == each[1] || b == each[2] || b == each[3]) return pos;
        }
        return size;
    }
};

namespace {

// Where the next byte c is, from pos, eight bytes at a time.
std::size_t nextOf(char c, const char* data, std::size_t pos, std::size_t size) {
    constexpr std::uint64_t ONES = 0x0101010101010101ull, HIGHS = 0x8080808080808080ull;
    const std::uint64_t each = ONES * static_cast<unsigned char>(c);
    if constexpr (std::endian::native == std::endian::little) {
        for (; pos + 8 <= size; pos += 8) {
            std::uint64_t word;
            std::memcpy(&word, data + pos, 8);
            const std::uint64_t y = word ^ each;
            const std::uint64_t found = (y - ONES) & ~y & HIGHS;
            if (found != 0) return pos + static_cast<std::size_t>(std::countr_zero(found) / 8);
        }
    }
    for (; pos < size; ++pos)
        if (data[pos] == c) return pos;
    return size;
}

// A line with no quote and no CR but the one of its CR LF, split at its
// separators alone: how nearly every row of a sheet comes, read without
// looking for what it does not hold.  False (nothing read) for any other.
bool readPlainLine(std::string_view bytes, std::size_t pos, char separator, CsvCells& into) {
    const std::size_t size = bytes.size();
    const char* const data = bytes.data();
    // pos must be below the size, which the caller checks. The line may stop at an LF inside a
    // quoted cell, but the quote that opened it then lies before the LF and the test below turns
    // the line away.
    const void* lf = std::memchr(data + pos, LF, size - pos);
    const std::size_t lineEnd = lf ? static_cast<std::size_t>(static_cast<const char*>(lf) - data) : size;
    // The CR is left out only when an LF follows it; one at the end of the data stays in the text
    // and is refused below.
    const std::size_t textEnd = lineEnd > pos && lf && data[lineEnd - 1] == CR ? lineEnd - 1 : lineEnd;
    if (std::memchr(data + pos, QUOTE, textEnd - pos) || std::memchr(data + pos, CR, textEnd - pos)) return false;
    std::size_t count = 0;
    for (std::size_t start = pos;; ++count) {
        // into.count is still 0 here, so cells already written do not count and the general
        // reading writes over them.
        if (count == into.cellLimit) return false;   // the general reading says where
        if (count == into.cells.size()) {
            into.cells.emplace_back();
            into.quoted.push_back(0);
        }
        const std::size_t end = nextOf(separator, data, start, textEnd);
        into.cells[count] = bytes.substr(start, end - start);
        into.quoted[count] = 0;
        // A separator at the very end starts one more, empty cell: "a," gives a and an empty one.
        if (end >= textEnd) break;
        start = end + 1;
    }
    const std::size_t cellCount = count + 1;
    into.count = cellCount;
    into.next = lf ? lineEnd + 1 : size;
    into.lineFeeds = lf ? 1 : 0;
    return true;
}

}  // namespace

void readCsvRecord(std::string_view bytes, std::size_t from, char separator, CsvCells& into) {
    into.count = 0;
    into.lineFeeds = 0;
    into.problem = CsvProblem::None;
    // At or past the end of the bytes the general reading runs instead and yields one empty cell,
    // if the limit allows one, with next at the size. A caller has to notice the end itself.
    if (from < bytes.size() && readPlainLine(bytes, from, separator, into)) return;
    auto refuse = [&into](CsvProblem problem, std::size_t at) {
        into.count = 0;
        // next points at the trouble, not at the following record.
        into.next = at;
        into.problem = problem;
    };
    const Stops bare({separator, QUOTE, CR, LF});
    const std::size_t size = bytes.size();
    const char* const data = bytes.data();
    std::size_t pos = from < size ? from : size;
    for (;;) {
        if (into.count == into.cellLimit) return refuse(CsvProblem::TooManyCells, pos);
        // cells and quoted only grow and keep their entries from longer records, so only the first
        // count of them are valid.
        if (into.count == into.cells.size()) {
            into.cells.emplace_back();
            into.quoted.push_back(0);
        }
        std::string_view& cell = into.cells[into.count];
        const bool quoted = pos < size && data[pos] == QUOTE;
        if (quoted) {
            const std::size_t start = ++pos;
            std::size_t end = bytes.find(QUOTE, pos);
            if (end == std::string_view::npos) return refuse(CsvProblem::UnclosedQuote, size);
            if (end + 1 < size && data[end + 1] == QUOTE) {
                // Doubled quotes: the cell is made up in its room.
                if (into.room.size() <= into.count) into.room.resize(into.count + 1);
                std::string& room = into.room[into.count];
                // A view of bytes would show the quote twice, so the text is copied. For "a""b",
                // room takes a, then one quote, then b, and the next quote found is the closing
                // one.
                room.assign(data + start, end - start);
                for (;;) {
                    if (end >= size) return refuse(CsvProblem::UnclosedQuote, size);
                    if (end + 1 < size && data[end + 1] == QUOTE) {
                        room += QUOTE;
                        pos = end + 2;
                        end = bytes.find(QUOTE, pos);
                        if (end == std::string_view::npos) return refuse(CsvProblem::UnclosedQuote, size);
                        room.append(data + pos, end - pos);
                        continue;
                    }
                    break;
                }
                cell = room;
            } else {
                cell = bytes.substr(start, end - start);
            }
            // LFs inside the quotes are part of the cell but still counted, so a record over three
            // lines adds 3 in all with its own line end.
            into.lineFeeds += static_cast<std::size_t>(std::count(data + start, data + end, LF));
            pos = end + 1;
            // Only a separator, a line end or the end of the data may follow the closing quote:
            // "ab"c is refused at the c.
            if (pos < size && data[pos] != separator && lineEndAt(bytes, pos) == 0)
                return refuse(data[pos] == CR ? CsvProblem::StrayCarriageReturn : CsvProblem::StrayQuote, pos);
        } else {
            std::size_t end = pos;
            for (;;) {
                end = bare.next(data, end, size);
                if (end >= size || data[end] == separator || data[end] == LF) break;
                if (data[end] == QUOTE) return refuse(CsvProblem::StrayQuote, end);
                if (end + 1 < size && data[end + 1] == LF) break;   // CR LF
                return refuse(CsvProblem::StrayCarriageReturn, end);
            }
            cell = bytes.substr(pos, end - pos);
            pos = end;
        }
        // Keeps "" apart from a cell with nothing in it; both have empty text.
        into.quoted[into.count++] = quoted ? 1 : 0;
        if (pos >= size) break;
        if (data[pos] == separator) {
            ++pos;
            continue;
        }
        pos += lineEndAt(bytes, pos);
        ++into.lineFeeds;
        break;
    }
    into.next = pos;
}

CsvRecord parseCsvRecord(std::string_view bytes, std::size_t from) {
    CsvCells read;
    readCsvRecord(bytes, from, SEPARATOR, read);
    CsvRecord record;
    record.next = read.next;
    record.problem = read.problem;
    record.cells.reserve(read.count);
    // The strings are copies, needed because read and its room end with this call. After a problem
    // read.count is 0 and the record has no cells.
    for (std::size_t i = 0; i < read.count; ++i) record.cells.emplace_back(csvCellWithoutGuard(read.cells[i]));
    return record;
}

}  // namespace data
