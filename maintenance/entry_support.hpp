#pragma once
// Small helpers shared by the attribution, address and analysis screens.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/number_text.hpp"

namespace maintenance {

// A field handed back unchanged equals what the field editor makes of the
// stored text (capitals, no leading blanks), so comparing with that tells an
// untouched field from a real correction even when the stored text came from
// a file in lower case.
bool entryUnchanged(std::string_view typed, std::string_view stored);

// How the edit of a field of the entry screens ended: Enter walks on to the
// next field, a press is seen by the screen's next hit tests, and a refused
// entry (a full table) stops the walk.
enum class EditEnd { Enter, Click, Refused };
EditEnd endOfEdit();   // Enter or Click, from the edit that just ended

// Postal codes keep their five digits on screen (01000, not 1000); 0 means none.
using numtext::postalCodeText;

// The number a text of digits denotes; 0 for an empty text or one that is not a number.
std::int32_t digitsValue(std::string_view text);

enum class FullTable { Coowners, Addresses, Correspondents };

// A table of 700 records is full: the entry is refused and everything already
// in the store stays as it was.  The box keeps to a slot of its own and waits
// for its button alone, so the screen beneath keeps its widgets.
void showTableFull(FullTable table);

}  // namespace maintenance
