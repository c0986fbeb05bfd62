// Look-ups in the BIOS key table.
#include "platform/keys.hpp"

#include <iterator>

namespace keys {

namespace {

// Finds entries of BIOS_KEYS by linear search, by name, scan code or character, and hands out
// pointers into that constant table, which stay valid for the whole run. given then picks what
// such an entry reports under one modifier.
char lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool equalNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (lower(a[i]) != lower(b[i])) return false;
    return true;
}

// A scan code or a character that two keys claimed would make the look-ups
// below depend on the order of the table.
constexpr bool eachScanAndCharacterOnce() {
    for (std::size_t i = 0; i < std::size(BIOS_KEYS); ++i) {
        for (std::size_t j = i + 1; j < std::size(BIOS_KEYS); ++j) {
            const BiosKey& a = BIOS_KEYS[i];
            const BiosKey& b = BIOS_KEYS[j];
            if (a.scan == b.scan) return false;
            // Only different keys are compared, so Enter may give 13 both alone and with Shift.
            // Zero means no character and may repeat.
            for (const std::uint8_t c : {a.plain.ch, a.shift.ch})
                if (c != 0 && (c == b.plain.ch || c == b.shift.ch)) return false;
        }
    }
    return true;
}
static_assert(eachScanAndCharacterOnce());

}  // namespace

const BiosKey* named(std::string_view name) {
    // Ignoring case would make "A" match the key "a" and lose the Shift it needs.
    if (name.size() < 2) return nullptr;
    for (const BiosKey& k : BIOS_KEYS)
        if (equalNoCase(k.name, name)) return &k;
    return nullptr;
}

const BiosKey* ofScan(std::uint8_t scan) {
    if (scan == 0) return nullptr;
    for (const BiosKey& k : BIOS_KEYS)
        if (k.scan == scan) return &k;
    return nullptr;
}

const BiosKey* ofCharacter(std::uint8_t ch) {
    // Zero would otherwise match the first key without a character, such as Tab with Shift.
    if (ch == 0) return nullptr;
    // Ctrl characters are not searched: 10 finds nothing, although Ctrl+Enter gives it.
    for (const BiosKey& k : BIOS_KEYS)
        if (k.plain.ch == ch || k.shift.ch == ch) return &k;
    return nullptr;
}

input::Key given(const BiosKey& key, Modifier held) {
    switch (held) {
    case Modifier::None: return key.plain;
    case Modifier::Shift: return key.shift;
    case Modifier::Ctrl: return key.ctrl;
    case Modifier::Alt: return key.alt;
    }
    return NONE;
}

}  // namespace keys
