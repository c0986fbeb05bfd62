#pragma once
// Numbers and capitals as the screens, the files and the printer write and
// read them.  One of each rule, shared by every layer.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace numtext {

// Decimal, right-aligned in width places (longer numbers are not cut), as
// Str(value:width) writes it.
std::string rightAligned(std::int64_t value, int width);
std::string decimal(std::int64_t value);

// A text made only of the digits 0-9 (at least one, at most nine, so the
// value always fits 32 bits); anything else is no number.
std::optional<std::int32_t> parseDigits(std::string_view text);

// The number that the digits at the start of a text make, after any
// leading blanks, read up to the first other character: "7 " and "7A" give
// 7, a text without such digits 0.  At most nine digits are read, so the
// value always fits 32 bits.
std::int32_t leadingNumber(std::string_view text);

// The text in exactly width places: cut, or padded with blanks on the right.
std::string leftAligned(std::string_view text, std::size_t width);

// What an input field makes of a text: a..z in capitals, leading blanks
// removed (a text of blanks only stays as it is).
std::string upperCase(std::string_view text);
std::string stripLeadingBlanks(std::string_view text);
std::string_view withoutLeadingBlanks(std::string_view text);   // the same, as a view of text
std::string fieldForm(std::string_view text);   // both

// A postal code as every screen, print-out and export shows it: five digits
// (01000), nothing for 0, other numbers as they are in five places.  The
// stored number is never changed.
std::string postalCodeText(std::int32_t code);

// A CP437 letter with an accent as its capital without one (é, É → E; ç → C;
// à → A); any other character as it is.  Fields hold capitals without accents.
unsigned char withoutAccent(unsigned char ch);

}  // namespace numtext
