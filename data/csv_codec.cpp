// Comma-separated values: quoting a cell, joining a row, reading a record.
#include "data/csv_codec.hpp"

namespace data {

namespace {

constexpr char SEPARATOR = ',';
constexpr char QUOTE = '"';
constexpr char CR = '\r';
constexpr char LF = '\n';
constexpr char GUARD = '\'';
constexpr std::string_view FORMULA_STARTS = "=+-@\t\r";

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

CsvRecord refused(CsvProblem problem, std::size_t at) {
    CsvRecord r;
    r.next = at;
    r.problem = problem;
    return r;
}

// The guard the writer put before a cell, taken off.
void unguard(std::string& cell) {
    if (!cell.empty() && cell.front() == GUARD && csvCellNeedsGuard(std::string_view(cell).substr(1))) cell.erase(0, 1);
}

}  // namespace

bool csvCellNeedsGuard(std::string_view cell) {
    std::size_t apostrophes = 0;
    while (apostrophes < cell.size() && cell[apostrophes] == GUARD) ++apostrophes;
    const std::string_view rest = cell.substr(apostrophes);
    return !rest.empty() && FORMULA_STARTS.find(rest.front()) != std::string_view::npos && !isNegativeNumber(rest);
}

void appendCsvCell(std::string& out, std::string_view cell) {
    std::string guarded;
    if (csvCellNeedsGuard(cell)) {
        guarded.reserve(cell.size() + 1);
        guarded += GUARD;
        guarded += cell;
        cell = guarded;
    }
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

CsvRecord parseCsvRecord(std::string_view bytes, std::size_t from) {
    CsvRecord record;
    std::size_t pos = from < bytes.size() ? from : bytes.size();
    for (;;) {
        std::string cell;
        if (pos < bytes.size() && bytes[pos] == QUOTE) {
            ++pos;
            for (;;) {
                if (pos >= bytes.size()) return refused(CsvProblem::UnclosedQuote, bytes.size());
                if (bytes[pos] == QUOTE) {
                    if (pos + 1 < bytes.size() && bytes[pos + 1] == QUOTE) {
                        cell += QUOTE;
                        pos += 2;
                        continue;
                    }
                    ++pos;
                    break;
                }
                cell += bytes[pos++];
            }
            if (pos < bytes.size() && bytes[pos] != SEPARATOR && lineEndAt(bytes, pos) == 0)
                return refused(bytes[pos] == CR ? CsvProblem::StrayCarriageReturn : CsvProblem::StrayQuote, pos);
        } else {
            while (pos < bytes.size() && bytes[pos] != SEPARATOR && lineEndAt(bytes, pos) == 0) {
                if (bytes[pos] == QUOTE) return refused(CsvProblem::StrayQuote, pos);
                if (bytes[pos] == CR) return refused(CsvProblem::StrayCarriageReturn, pos);
                cell += bytes[pos++];
            }
        }
        unguard(cell);
        record.cells.push_back(std::move(cell));
        if (pos >= bytes.size()) break;
        if (bytes[pos] == SEPARATOR) {
            ++pos;
            continue;
        }
        pos += lineEndAt(bytes, pos);
        break;
    }
    record.next = pos;
    return record;
}

}  // namespace data
