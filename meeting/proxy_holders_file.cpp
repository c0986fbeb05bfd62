// The holders of the proxies ".MDT": bytes to list and back.
#include "meeting/proxy_holders_file.hpp"

#include <algorithm>
#include <optional>

#include "platform/line_reader.hpp"
#include "platform/number_text.hpp"

namespace meeting {

namespace {

constexpr char FIELD_SEPARATOR = ';';

// Limits the rows visited to the table's size, whatever count the store holds.
int rowCount(const data::CoownershipStore& coowners) { return std::clamp<int>(coowners.coownerCount, 0, data::MAX_COOWNERS); }

AttendanceState stateOf(const AttendanceRows& rows, int row) { return rows[static_cast<std::size_t>(row)].attendanceState; }

// The cast matters where char is signed: CP437 accented letters from 0x80 up would be negative and
// pass for control characters.
bool printable(std::string_view name) {
    return std::none_of(name.begin(), name.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20; });
}

// Whether a holder may stand in a line for a represented row: a present
// co-owner other than the row itself, under his own name, or a holder from
// outside with a name the field could have given.
bool holderFits(const data::CoownershipStore& coowners, const AttendanceRows& rows, int represented, int holder,
                std::string_view name) {
    // stateOf does not check its row, so the range must be tested before it is called, here and
    // for the holder below.
    if (represented < 1 || represented > rowCount(coowners)) return false;
    if (stateOf(rows, represented) != AttendanceState::Represented) return false;
    if (name.empty() || !printable(name)) return false;
    if (holder == 0)
        return static_cast<int>(name.size()) <= EXTERNAL_HOLDER_NAME_MAX &&
               name.find_first_not_of(' ') != std::string_view::npos;
    return holder >= 1 && holder <= rowCount(coowners) && holder != represented &&
           stateOf(rows, holder) == AttendanceState::Present && name == rowName(coowners, holder);
}

std::optional<int> rowNumber(std::string_view text) {
    const std::optional<std::int32_t> n = numtext::parseDigits(text);
    if (!n) return std::nullopt;
    return static_cast<int>(*n);
}

}  // namespace

// The attendance states must already be in rows, since holderFits reads them. Rows are changed in
// place, and empty input leaves them without holders.
HoldersParse parseProxyHolders(std::string_view bytes, const data::CoownershipStore& coowners, AttendanceRows& rows) {
    // With all holders cleared first, holderRecorded below can only mean that an earlier line of
    // this same text set one.
    for (AttendanceRow& r : rows) clearHolder(r);
    HoldersParse out;
    textlines::LineReader in(bytes);
    while (!in.atEnd()) {
        const std::string_view line = in.readLine();
        if (line.empty()) continue;
        const std::size_t first = line.find(FIELD_SEPARATOR);
        // A missing first separator is passed on as npos, so the one test below covers both.
        const std::size_t second = first == std::string_view::npos ? first : line.find(FIELD_SEPARATOR, first + 1);
        if (second == std::string_view::npos) {
            ++out.refused;
            continue;
        }
        const std::optional<int> represented = rowNumber(line.substr(0, first));
        const std::optional<int> holder = rowNumber(line.substr(first + 1, second - first - 1));
        // The name runs to the end of the line and is not trimmed: "4;0;A;B" gives the name "A;B".
        const std::string_view name = line.substr(second + 1);
        // holderFits comes before rows is indexed, because it is what checks the represented row's
        // range.
        if (!represented || !holder || !holderFits(coowners, rows, *represented, *holder, name) ||
            holderRecorded(rows[static_cast<std::size_t>(*represented)])) {
            ++out.refused;
            continue;
        }
        AttendanceRow& r = rows[static_cast<std::size_t>(*represented)];
        r.holderRow = static_cast<std::int16_t>(*holder);
        r.holderName = name;
        ++out.taken;
    }
    return out;
}

std::string formatProxyHolders(const data::CoownershipStore& coowners, const AttendanceRows& rows) {
    std::string out;
    for (int p = 1; p <= rowCount(coowners); ++p) {
        const AttendanceRow& r = rows[static_cast<std::size_t>(p)];
        // The same test as on reading: a holder who is no longer present is left out instead of
        // giving a line the parser would refuse.
        if (!holderRecorded(r) || !holderFits(coowners, rows, p, r.holderRow, r.holderName.view())) continue;
        out += numtext::decimal(p);
        out += FIELD_SEPARATOR;
        out += numtext::decimal(r.holderRow);
        out += FIELD_SEPARATOR;
        out += r.holderName.view();
        out += "\r\n";
    }
    return out;
}

}  // namespace meeting
