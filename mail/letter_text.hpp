#pragma once
// How the letters lay out their text: lines of the printer's width, fields
// at their columns, paragraphs cut at blanks.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "printing/printer_output.hpp"

namespace mail {

inline constexpr int LETTER_WIDTH = printing::PAGE_WIDTH;

std::string blanks(int n);                                  // none when n <= 0
std::string cut(std::string_view text, int room);           // its first room characters
std::string at(int column, std::string_view text);          // after column blanks, cut to the line
std::string centred(std::string_view text);

// Whether a French quotation mark standing alone is a word of its own, or
// goes with the word it opens or closes (no line starts with "»" nor ends with "«").
enum class Quotes : std::uint8_t { AsWords, WithTheirWord };

// The text cut at blanks into lines of LETTER_WIDTH: the first line after
// indent blanks, the others after nextIndent (indent when negative); a word
// longer than a line is cut.
void wrapInto(std::vector<std::string>& out, std::string_view text, int indent = 0, int nextIndent = -1,
              Quotes quotes = Quotes::AsWords);

}  // namespace mail
