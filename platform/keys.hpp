#pragma once
// The keyboard as the BIOS reports it: each key with its name, its scan code,
// and the character and scan code it gives alone, with Shift, with Ctrl and
// with Alt.  Scripted runs name keys by this table and the window translates
// its keys through it, so a script can give exactly the keys a person can.
// The keys that carry characters are those of a US keyboard, as the BIOS
// knows them; the window brings the letters of other layouts to them.
#include <cstdint>
#include <string_view>

#include "platform/input.hpp"

namespace keys {

inline constexpr input::Key NONE{0, 0};   // the combination gives nothing

enum class Modifier : std::uint8_t { None, Shift, Ctrl, Alt };

struct BiosKey {
    // A script's name for it; a key that carries characters is named by the
    // character it gives alone ("a", "1", "-"), Space excepted.
    std::string_view name;
    std::uint8_t scan;        // the key's own scan code
    bool printable;           // its character comes from the layout (letters, digits, signs, Space)
    input::Key plain, shift, ctrl, alt;
};

namespace detail {

// A key that gives no character: only a scan code, alone and with each modifier.
constexpr BiosKey extended(std::string_view name, std::uint8_t scan, std::uint8_t plain, std::uint8_t shift,
                           std::uint8_t ctrl, std::uint8_t alt) {
    return {name, scan, false, {0, plain}, {0, shift}, {0, ctrl}, {0, alt}};
}
constexpr BiosKey extended(std::string_view name, std::uint8_t scan, std::uint8_t shift, std::uint8_t ctrl,
                           std::uint8_t alt) {
    return extended(name, scan, scan, shift, ctrl, alt);
}
constexpr BiosKey functionKey(std::string_view name, int n) {
    const auto at = [n](int first) { return static_cast<std::uint8_t>(first + n - 1); };
    return extended(name, at(0x3B), at(0x54), at(0x5E), at(0x68));
}
// A letter: Ctrl gives its control character, Alt its scan code alone.
constexpr BiosKey letter(std::string_view lower, std::uint8_t scan) {
    const auto c = static_cast<std::uint8_t>(lower[0]);
    return {lower, scan, true, {c, scan}, {static_cast<std::uint8_t>(c - 'a' + 'A'), scan},
            {static_cast<std::uint8_t>(c - 'a' + 1), scan}, {0, scan}};
}
// A digit or a sign: nothing with Ctrl; Alt gives the scan code given.
constexpr BiosKey sign(std::string_view plain, char shifted, std::uint8_t scan, std::uint8_t altScan) {
    return {plain, scan, true, {static_cast<std::uint8_t>(plain[0]), scan}, {static_cast<std::uint8_t>(shifted), scan},
            NONE, {0, altScan}};
}
constexpr BiosKey sign(std::string_view plain, char shifted, std::uint8_t scan) {
    return sign(plain, shifted, scan, scan);
}

}  // namespace detail

inline constexpr BiosKey BIOS_KEYS[] = {
    //   name         scan  printable  plain       Shift       Ctrl         Alt
    {"Enter",     0x1C, false, {13, 0x1C}, {13, 0x1C}, {10, 0x1C},  {0, 0x1C}},
    {"Esc",       0x01, false, {27, 0x01}, {27, 0x01}, {27, 0x01},  {0, 0x01}},
    {"Tab",       0x0F, false, {9, 0x0F},  {0, 0x0F},  {0, 0x94},   {0, 0xA5}},
    {"Backspace", 0x0E, false, {8, 0x0E},  {8, 0x0E},  {127, 0x0E}, {0, 0x0E}},
    {"Space",     0x39, true,  {32, 0x39}, {32, 0x39}, {32, 0x39},  {0, 0x39}},
    //                  name     scan  Shift Ctrl  Alt
    detail::extended("Del",   0x53, 0x53, 0x93, 0xA3),
    detail::extended("Ins",   0x52, 0x52, 0x92, 0xA2),
    detail::extended("Home",  0x47, 0x47, 0x77, 0x97),
    detail::extended("End",   0x4F, 0x4F, 0x75, 0x9F),
    detail::extended("PgUp",  0x49, 0x49, 0x84, 0x99),
    detail::extended("PgDn",  0x51, 0x51, 0x76, 0xA1),
    detail::extended("Up",    0x48, 0x48, 0x8D, 0x98),
    detail::extended("Down",  0x50, 0x50, 0x91, 0xA0),
    detail::extended("Left",  0x4B, 0x4B, 0x73, 0x9B),
    detail::extended("Right", 0x4D, 0x4D, 0x74, 0x9D),
    detail::functionKey("F1", 1), detail::functionKey("F2", 2), detail::functionKey("F3", 3), detail::functionKey("F4", 4),
    detail::functionKey("F5", 5), detail::functionKey("F6", 6), detail::functionKey("F7", 7), detail::functionKey("F8", 8),
    detail::functionKey("F9", 9), detail::functionKey("F10", 10),
    // The two keys of the enhanced keyboard report codes of their own, not their scan codes.
    detail::extended("F11", 0x57, 0x85, 0x87, 0x89, 0x8B),
    detail::extended("F12", 0x58, 0x86, 0x88, 0x8A, 0x8C),
    detail::letter("a", 0x1E), detail::letter("b", 0x30), detail::letter("c", 0x2E), detail::letter("d", 0x20),
    detail::letter("e", 0x12), detail::letter("f", 0x21), detail::letter("g", 0x22), detail::letter("h", 0x23),
    detail::letter("i", 0x17), detail::letter("j", 0x24), detail::letter("k", 0x25), detail::letter("l", 0x26),
    detail::letter("m", 0x32), detail::letter("n", 0x31), detail::letter("o", 0x18), detail::letter("p", 0x19),
    detail::letter("q", 0x10), detail::letter("r", 0x13), detail::letter("s", 0x1F), detail::letter("t", 0x14),
    detail::letter("u", 0x16), detail::letter("v", 0x2F), detail::letter("w", 0x11), detail::letter("x", 0x2D),
    detail::letter("y", 0x15), detail::letter("z", 0x2C),
    // Alt with a digit of the top row reports 78h to 81h.
    detail::sign("1", '!', 0x02, 0x78), detail::sign("2", '@', 0x03, 0x79), detail::sign("3", '#', 0x04, 0x7A),
    detail::sign("4", '$', 0x05, 0x7B), detail::sign("5", '%', 0x06, 0x7C), detail::sign("6", '^', 0x07, 0x7D),
    detail::sign("7", '&', 0x08, 0x7E), detail::sign("8", '*', 0x09, 0x7F), detail::sign("9", '(', 0x0A, 0x80),
    detail::sign("0", ')', 0x0B, 0x81),
    detail::sign("-", '_', 0x0C), detail::sign("=", '+', 0x0D), detail::sign("[", '{', 0x1A),
    detail::sign("]", '}', 0x1B), detail::sign(";", ':', 0x27), detail::sign("'", '"', 0x28),
    detail::sign("`", '~', 0x29), detail::sign("\\", '|', 0x2B), detail::sign(",", '<', 0x33),
    detail::sign(".", '>', 0x34), detail::sign("/", '?', 0x35),
};

// The key of a name ("Enter", "f1": case does not count), or nullptr.  A
// name of one character is not looked up here: see ofCharacter.
const BiosKey* named(std::string_view name);
// The key with this scan code of its own, or nullptr.
const BiosKey* ofScan(std::uint8_t scan);
// The key that gives this character alone or with Shift ('a' and 'A', '1'
// and '!', '\r'), or nullptr.
const BiosKey* ofCharacter(std::uint8_t ch);
// What the BIOS reports for the key with the modifier held; NONE when nothing.
input::Key given(const BiosKey& key, Modifier held);

}  // namespace keys
