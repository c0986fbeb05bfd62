// Lines and numbers of a text file read from its bytes.
#include "platform/line_reader.hpp"

#include <algorithm>
#include <charconv>

namespace textlines {

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t'; }

// Most lines of the program's files are a few characters long, where a byte
// loop finds the line end before a library search has started.
constexpr std::size_t SHORT_LINE_SCAN = 48;

std::size_t findLineEnd(std::string_view data, std::size_t start) {
    const std::size_t stop = std::min(data.size(), start + SHORT_LINE_SCAN);
    for (std::size_t i = start; i < stop; ++i)
        if (data[i] == '\n') return i;
    return stop == data.size() ? std::string_view::npos : data.find('\n', stop);
}

}  // namespace

bool parseNumber(std::string_view line, std::int32_t& value) {
    value = 0;
    std::size_t i = 0;
    while (i < line.size() && isBlank(line[i])) ++i;
    std::size_t end = i;
    while (end < line.size() && !isBlank(line[end])) ++end;
    const char* first = line.data() + i;
    const char* last = line.data() + end;
    if (first < last && *first == '+') ++first;
    // Plain digits, the usual case, without the general conversion.
    if (first < last && last - first <= 9) {
        std::int32_t digits = 0;
        const char* p = first;
        while (p < last && *p >= '0' && *p <= '9') digits = digits * 10 + (*p++ - '0');
        if (p == last) {
            value = digits;
            return true;
        }
    }
    std::int32_t parsed = 0;
    auto [ptr, ec] = std::from_chars(first, last, parsed);
    if (first == last || ec != std::errc() || ptr != last) return false;
    value = parsed;
    return true;
}

LineReader::LineReader(std::string_view bytes) : data_(bytes.substr(0, bytes.find(END_OF_FILE_MARK))) {}

std::string_view LineReader::readLine(std::size_t maxChars) {
    if (atEnd()) return {};
    const std::size_t start = pos_;
    std::size_t end = findLineEnd(data_, start);
    std::size_t textEnd;
    if (end == std::string_view::npos) {
        textEnd = data_.size();
        pos_ = data_.size();
    } else {
        textEnd = (end > start && data_[end - 1] == '\r') ? end - 1 : end;
        pos_ = end + 1;
    }
    return data_.substr(start, std::min(textEnd - start, maxChars));
}

dosfs::DosError LineReader::readNumber(std::int32_t& value) {
    value = 0;
    if (atEnd()) return dosfs::DISK_READ_ERROR;   // no line left to hold the number
    return parseNumber(readLine(DEFAULT_LINE_CHARS), value) ? dosfs::OK : dosfs::INVALID_NUMERIC_FORMAT;
}

}  // namespace textlines
