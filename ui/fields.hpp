#pragma once
// One-line input fields: drawn in a WidgetTable slot, edited modally.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/short_text.hpp"

namespace ui {

extern const std::string_view TEXT_CHARS;    // the 77 characters of text fields
extern const std::string_view DIGIT_CHARS;   // "9012345678"

// Which of the two character sets a field passes.
enum class CharSet : std::uint8_t { Text, Digits };
std::string_view allowedChars(CharSet set);

extern std::int16_t fieldCursor;

// On: a field opened empty starts with the copied text (the copy button of
// the lot pages).  Every other screen leaves it off.
enum class CopyMode : std::uint8_t { Off, On };
extern CopyMode copyMode;
extern ShortText<80> copyBuffer;

void drawField(int slot, int x, int y, int width, std::string_view label, std::string_view value);
int hitTestFields(int x, int y, int buttons, int first, int last);
// Edits the field of the slot and returns the final text: upper-cased
// (a..z), leading blanks removed, at most maxLength characters (up to 80).
std::string editField(int slot, std::string_view allowed, std::string_view initial, int maxLength);
template <int N>
void editField(ShortText<N>& result, int slot, std::string_view allowed, std::string_view initial, int maxLength) {
    result = editField(slot, allowed, initial, maxLength);
}

// Whether the last edit ended with Enter (the form then goes on to its next
// field) rather than with a press (which the form's next hit tests see).
bool editEndedWithEnter();

}  // namespace ui
