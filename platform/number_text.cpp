#include "platform/number_text.hpp"

namespace numtext {

std::string rightAligned(std::int64_t value, int width) {
    std::string s = std::to_string(value);
    if (static_cast<int>(s.size()) < width) s.insert(0, static_cast<std::size_t>(width) - s.size(), ' ');
    return s;
}

std::string decimal(std::int64_t value) { return std::to_string(value); }

std::optional<std::int32_t> parseDigits(std::string_view text) {
    if (text.empty() || text.size() > 9) return std::nullopt;
    std::int32_t v = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        v = v * 10 + (c - '0');
    }
    return v;
}

std::int32_t leadingNumber(std::string_view text) {
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) return 0;
    std::int32_t v = 0;
    int digits = 0;
    for (char c : text.substr(first)) {
        if (c < '0' || c > '9' || digits == 9) break;
        v = v * 10 + (c - '0');
        ++digits;
    }
    return v;
}

std::string upperCase(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return out;
}

std::string_view withoutLeadingBlanks(std::string_view text) {
    const std::size_t first = text.find_first_not_of(' ');
    return first == std::string_view::npos ? text : text.substr(first);
}

std::string stripLeadingBlanks(std::string_view text) { return std::string(withoutLeadingBlanks(text)); }

std::string fieldForm(std::string_view text) { return stripLeadingBlanks(upperCase(text)); }

}  // namespace numtext
