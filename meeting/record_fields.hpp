#pragma once
// The fields of the ";"-separated records the mail files hold (".RES",
// ".VPC", ".DEC"): a user may write them by hand, so blanks around a field
// are allowed and a ";" of a text is written ",".
#include <array>
#include <cstddef>
#include <string_view>

namespace meeting::records {

inline constexpr char SEPARATOR = ';';

constexpr std::string_view trimmed(std::string_view s) {
    const std::size_t b = s.find_first_not_of(' ');
    if (b == std::string_view::npos) return {};
    const std::size_t e = s.find_last_not_of(' ');
    return s.substr(b, e - b + 1);
}

// The line cut at its first N - 1 separators, each field trimmed; the last
// field holds the rest of the line.  False when a separator is missing.
template <std::size_t N>
constexpr bool splitFields(std::string_view line, std::array<std::string_view, N>& fields) {
    for (std::size_t i = 0; i + 1 < N; ++i) {
        const std::size_t at = line.find(SEPARATOR);
        if (at == std::string_view::npos) return false;
        fields[i] = trimmed(line.substr(0, at));
        line.remove_prefix(at + 1);
    }
    fields[N - 1] = trimmed(line);
    return true;
}

// A number of one to four digits and nothing else, within low..high.
constexpr bool smallNumber(std::string_view s, int low, int high, int& value) {
    if (s.empty() || s.size() > 4) return false;
    value = 0;
    for (char c : s) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + (c - '0');
    }
    return value >= low && value <= high;
}

// A text as a record holds it: a ";" (or a line end) written ",".
constexpr char writtenChar(char c) { return c == SEPARATOR || c == '\r' || c == '\n' ? ',' : c; }

// Whether a name read from a record is the stored one as the record writes it.
constexpr bool sameWrittenName(std::string_view stored, std::string_view written) {
    if (stored.size() != written.size()) return false;
    for (std::size_t i = 0; i < stored.size(); ++i)
        if (writtenChar(stored[i]) != written[i]) return false;
    return true;
}

}  // namespace meeting::records
