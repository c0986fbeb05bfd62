#pragma once
// Small pieces of text every document writes the same way.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/number_text.hpp"

namespace printing {

// The pieces one after the other.
template <typename... Pieces>
std::string join(const Pieces&... pieces) {
    std::string out;
    (out.append(std::string_view(pieces)), ...);
    return out;
}

// A postal code as five digits (01000); 0, which means none, gives the empty
// text; a number that does not fit five digits is written as it is.
using numtext::postalCodeText;

// Text padded with blanks on the left to width characters (longer text is kept whole).
std::string padLeft(std::string_view text, int width);

// A text file's bytes up to its end mark (Ctrl-Z), if it has one.
std::string_view beforeFileEnd(std::string_view bytes);
// The next line of a text file's bytes from pos, without its end; pos moves
// past it.  CR LF or LF ends a line, a lone CR is text.
std::string_view nextLine(std::string_view bytes, std::size_t& pos);

// Whether an address line is the co-ownership's own (its co-owner lives there).
bool isResidentLine(std::string_view addressLine);

}  // namespace printing
