/*
 * Turns integers into padded decimal text and back, and brings typed text to plain capitals. The
 * functions share no state and compare bytes with fixed ASCII ranges, so the locale has no say in
 * the result. The larger ones build on the smaller: postalCodeText on rightAligned and decimal,
 * fieldForm on upperCase and stripLeadingBlanks.
 */
#include "platform/number_text.hpp"

namespace numtext {

std::string rightAligned(std::int64_t value, int width) {
    std::string s = std::to_string(value);
    if (static_cast<int>(s.size()) < width) s.insert(0, static_cast<std::size_t>(width) - s.size(), ' ');
    return s;
}

std::string decimal(std::int64_t value) { return std::to_string(value); }

std::string leftAligned(std::string_view text, std::size_t width) {
    std::string out(text.substr(0, width));
    out.resize(width, ' ');
    return out;
}

std::optional<std::int32_t> parseDigits(std::string_view text) {
    // Nine digits reach at most 999999999, below the 32-bit limit of 2147483647, so the loop needs
    // no overflow check.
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

std::string postalCodeText(std::int32_t code) {
    if (code == 0) return {};
    if (code < 0 || code > 99999) return rightAligned(code, 5);
    const std::string digits = decimal(code);
    // A code here has one to five digits, so zero to four zeros go before it: 1000 becomes 01000.
    return std::string(5 - digits.size(), '0') + digits;
}

unsigned char withoutAccent(unsigned char ch) {
    // CP437 0x80..0xA5: Ç ü é â ä à å ç ê ë è ï î ì Ä Å É æ Æ ô ö ò û ù ÿ Ö Ü ¢ £ ¥ ₧ ƒ á í ó ú ñ Ñ
    static constexpr char FOLDED[] = "CUEAAAACEEEIIIAAE\0\0OOOUUYOU\0\0\0\0\0AIOUNN";
    if (ch < 0x80 || ch > 0xA5) return ch;
    const char folded = FOLDED[ch - 0x80];
    // A zero entry marks a character without a single capital to stand for it, such as æ at 0x91;
    // it comes back unchanged.
    return folded == '\0' ? ch : static_cast<unsigned char>(folded);
}

}  // namespace numtext
