// Comma-separated values: quoting a cell, joining a row, reading a record.
#include "data/csv_codec.hpp"

namespace data {

namespace {

constexpr char SEPARATOR = ',';
constexpr char QUOTE = '"';
constexpr char CR = '\r';
constexpr char LF = '\n';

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

void appendCsvCell(std::string& out, std::string_view cell) {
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

void readCsvRecord(std::string_view bytes, std::size_t from, char separator, CsvCells& into) {
    into.count = 0;
    into.problem = CsvProblem::None;
    auto refuse = [&into](CsvProblem problem, std::size_t at) {
        into.count = 0;
        into.next = at;
        into.problem = problem;
    };
    const std::size_t size = bytes.size();
    const char* const data = bytes.data();
    std::size_t pos = from < size ? from : size;
    for (;;) {
        if (into.count == into.cells.size()) {
            into.cells.emplace_back();
            into.quoted.push_back(0);
        }
        std::string& cell = into.cells[into.count];
        cell.clear();
        const bool quoted = pos < size && data[pos] == QUOTE;
        if (quoted) {
            ++pos;
            for (;;) {
                // The text up to the next quote in one piece.
                std::size_t end = pos;
                while (end < size && data[end] != QUOTE) ++end;
                cell.append(data + pos, end - pos);
                if (end >= size) return refuse(CsvProblem::UnclosedQuote, size);
                if (end + 1 < size && data[end + 1] == QUOTE) {
                    cell += QUOTE;
                    pos = end + 2;
                    continue;
                }
                pos = end + 1;
                break;
            }
            if (pos < size && data[pos] != separator && lineEndAt(bytes, pos) == 0)
                return refuse(data[pos] == CR ? CsvProblem::StrayCarriageReturn : CsvProblem::StrayQuote, pos);
        } else {
            std::size_t end = pos;
            while (end < size) {
                const char ch = data[end];
                if (ch == separator || ch == LF) break;
                if (ch == CR) {
                    if (end + 1 < size && data[end + 1] == LF) break;
                    return refuse(CsvProblem::StrayCarriageReturn, end);
                }
                if (ch == QUOTE) return refuse(CsvProblem::StrayQuote, end);
                ++end;
            }
            cell.append(data + pos, end - pos);
            pos = end;
        }
        into.quoted[into.count++] = quoted ? 1 : 0;
        if (pos >= size) break;
        if (data[pos] == separator) {
            ++pos;
            continue;
        }
        pos += lineEndAt(bytes, pos);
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
    read.cells.resize(read.count);
    record.cells = std::move(read.cells);
    return record;
}

}  // namespace data
