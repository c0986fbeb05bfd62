/*
 * Converts text between UTF-8 and one-byte CP437, a character at a time. Reading UTF-8 leaves it
 * to decodeUtf8 to move the index on; writing it takes one to three bytes per character.
 */
#include "platform/cp437.hpp"

namespace cp437 {

std::string fromUtf8(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    std::size_t i = 0;
    while (i < utf8.size()) out.push_back(static_cast<char>(fromUnicode(decodeUtf8(utf8, i))));
    return out;
}

std::string toUtf8(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char ch : text) {
        char32_t cp = TO_UNICODE[static_cast<unsigned char>(ch)];
        // A zero table entry becomes a blank, so no NUL gets into the result.
        if (cp == 0) cp = ' ';
        if (cp < 0x80) {
            out.push_back(static_cast<char>(cp));
        } else if (cp < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        } else {
            // U+2500, for example, gives E2 94 80.
            out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        }
    }
    return out;
}

}  // namespace cp437
