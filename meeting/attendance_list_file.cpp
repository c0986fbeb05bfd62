// The attendance file "*.LIS": bytes to list and back.
#include "meeting/attendance_list_file.hpp"

#include <algorithm>
#include <charconv>
#include <limits>

#include "platform/line_reader.hpp"
#include "platform/number_text.hpp"

namespace meeting {

namespace {

// Turns the attendance list into text lines and reads it back against the co-owners in the store.
// Both directions share one layout, a header and then name, votes, state and proxies for each row,
// so a change on one side has to be made on the other. The reader fills a staging list supplied by
// the caller, compares names and votes with the store, and stops at the first record that does not
// match.
constexpr std::size_t NAME_LINE_MAX = 255;
constexpr std::int64_t VOTES_LOW = std::numeric_limits<std::int32_t>::min();
constexpr std::int64_t VOTES_HIGH = std::numeric_limits<std::int32_t>::max();
constexpr std::int64_t STATE_HIGH = 2;
constexpr std::int64_t STATE_HIGH_CURRENT_LAW = 3;   // and the postal vote
constexpr std::int64_t PROXIES_HIGH = 255;
constexpr std::size_t NUMBER_CHARS_MAX = 18;   // any such text fits 64 bits

// A whole line holding one signed decimal number, blanks around it allowed.
bool parseNumberLine(std::string_view line, std::int64_t& value) {
    std::size_t b = line.find_first_not_of(' ');
    std::size_t e = line.find_last_not_of(' ');
    if (b == std::string_view::npos) return false;
    std::string_view digits = line.substr(b, e - b + 1);
    // from_chars takes a minus sign but no plus, so a leading plus is dropped here: "+12" gives
    // 12.
    if (!digits.empty() && digits.front() == '+') digits.remove_prefix(1);
    if (digits.empty() || digits.size() > NUMBER_CHARS_MAX) return false;
    auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    // from_chars stops at the first character that is no digit, so "12 3" would give 12; requiring
    // the end of the text refuses it.
    return ec == std::errc() && end == digits.data() + digits.size();
}

// The number of the next line within low..high; false when the line is
// missing, holds no number, or a number out of the range.
bool readNumberLine(textlines::LineReader& in, std::int64_t low, std::int64_t high, std::int64_t& value) {
    if (in.atEnd()) return false;
    return parseNumberLine(in.readLine(), value) && value >= low && value <= high;
}

void line(std::string& out, std::string_view text) {
    out.append(text);
    out.append("\r\n");
}

}  // namespace

ListParse parseAttendanceList(std::string_view bytes, const data::CoownershipStore& coowners, AttendanceRows& staged,
                              data::RuleSet rules) {
    const std::int64_t stateHigh = rules == data::RuleSet::CurrentLaw ? STATE_HIGH_CURRENT_LAW : STATE_HIGH;
    staged.fill(AttendanceRow{});
    textlines::LineReader in(bytes);
    in.readLine();   // the header, not used
    const int count = coowners.coownerCount;
    ListParse out;
    int k = 0;
    bool concordant = true;
    while (!in.atEnd()) {
        ++k;
        out.recordsRead = static_cast<std::int16_t>(k);
        const std::string_view name = in.readLine(NAME_LINE_MAX);
        std::int64_t votes = 0, state = 0, proxies = 0;
        // The order matters: each readNumberLine consumes one line, and the chain ends at the
        // first failure. With k > count tested first, a line left after the last record counts as
        // one record too many.
        if (k > count || name != rowName(coowners, k) || !readNumberLine(in, VOTES_LOW, VOTES_HIGH, votes) ||
            votes != rowVotes(coowners, k) || !readNumberLine(in, 0, stateHigh, state) ||
            !readNumberLine(in, 0, PROXIES_HIGH, proxies)) {
            concordant = false;
            break;
        }
        AttendanceRow& row = staged[static_cast<std::size_t>(k)];
        row.attendanceState = static_cast<AttendanceState>(state);
        // Proxies belong to present co-owners only.
        row.proxyCount = row.attendanceState == AttendanceState::Present ? static_cast<std::uint8_t>(proxies) : 0;
    }
    // With 3 co-owners, a file that ends after 2 matching records leaves k at 2 and is not
    // concordant.
    out.concordant = concordant && k == count;
    return out;
}

std::string formatAttendanceList(const data::CoownershipStore& coowners, const AttendanceRows& rows) {
    const int count = std::clamp<int>(coowners.coownerCount, 0, data::MAX_COOWNERS);
    std::string out;
    out.reserve(static_cast<std::size_t>(count) * 56 + 32);
    line(out, coowners.coownershipName);
    for (int p = 1; p <= count; ++p) {
        const AttendanceRow& row = rows[static_cast<std::size_t>(p)];
        // The holder of a proxy is not written either, so a represented row read back has none
        // recorded.
        line(out, rowName(coowners, p));
        line(out, numtext::decimal(rowVotes(coowners, p)));
        line(out, numtext::decimal(static_cast<int>(row.attendanceState)));
        line(out, numtext::decimal(row.proxyCount));
    }
    return out;
}

}  // namespace meeting
