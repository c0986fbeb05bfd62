#pragma once
// Small helpers shared by the attribution, address and analysis screens.
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "platform/cp437.hpp"
#include "ui/screen.hpp"
#include "ui/widgets.hpp"

namespace maintenance {

// What the field editor would make of a stored text: capitals, no leading
// blanks.  A field handed back unchanged equals this, so comparing with it
// tells an untouched field from a real correction even when the stored text
// came from a file in lower case.
inline std::string normalisedEntry(std::string_view stored) {
    std::string text(stored);
    for (char& c : text)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    std::size_t firstNonBlank = text.find_first_not_of(' ');
    if (firstNonBlank != std::string::npos) text.erase(0, firstNonBlank);   // blanks only: unchanged
    return text;
}

inline bool entryUnchanged(std::string_view typed, std::string_view stored) {
    return typed == stored || typed == normalisedEntry(stored);
}

// Decimal, right-aligned in width places (longer numbers are not cut).
inline std::string numberText(std::int32_t value, int width = 0) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%*ld", width, static_cast<long>(value));
    return buf;
}

// Postal codes keep their five digits on screen (01000, not 1000); 0 means none.
inline std::string postalCodeText(std::int32_t code) {
    if (code == 0) return {};
    char buf[16];
    if (code > 0 && code <= 99999) std::snprintf(buf, sizeof buf, "%05ld", static_cast<long>(code));
    else std::snprintf(buf, sizeof buf, "%5ld", static_cast<long>(code));
    return buf;
}

// The number a text of digits denotes; 0 for an empty text or one that is not a number.
inline std::int32_t digitsValue(std::string_view text) {
    if (text.empty() || text.size() > 9) return 0;
    std::int32_t v = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return 0;
        v = v * 10 + (c - '0');
    }
    return v;
}

enum class FullTable { Coowners, Addresses, Correspondents };

// A table of 700 records is full: the entry is refused and everything already
// in the store stays as it was.  The box keeps to a slot of its own and waits
// for its button alone, so the screen beneath keeps its widgets.
inline constexpr int TABLE_FULL_BUTTON_SLOT = 89;

inline void showTableFull(FullTable table) {
    std::string_view what = table == FullTable::Coowners    ? "700 copropriétaires"_cp
                            : table == FullTable::Addresses ? "700 adresses"_cp
                                                            : "700 correspondants"_cp;
    ui::openDialog(260, 140, "Attention !", 1);
    ui::drawText("Capacité maximale atteinte :"_cp, 320, 222);
    ui::drawText(what, 320, 242);
    ui::drawText("Saisie refusée"_cp, 320, 262);
    ui::defaultPending = 0xFF;
    ui::drawButton(320, 294, 50, "VU", TABLE_FULL_BUTTON_SLOT, ui::ButtonStyle::Raised);
    ui::waitForChoice(TABLE_FULL_BUTTON_SLOT, TABLE_FULL_BUTTON_SLOT);
    ui::closeDialog();
}

}  // namespace maintenance
