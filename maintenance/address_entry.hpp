#pragma once
// The address entry's co-owner stepping, shared with the vote screen of the
// analysis, and the links it makes.
#include <cstdint>
#include <string_view>

namespace maintenance {

// Position in coownerOrder of the co-owner shown (1..coownerCount).
extern std::int16_t addressEntryPosition;

// The co-owner at a position of coownerOrder; 0 outside 1..coownerCount.
int coownerAtPosition(int position);

// addressEntryPosition := the first position whose name begins with a
// character not below letter (an empty name is below every letter); 1 when none.
void jumpToLetter(char letter);

// Loads the texts of the shown co-owner and redraws the variable parts.
void showAddressEntryCoowner();

// Link the shown co-owner; false (with the box that says so) when the table
// is full, the co-owner then keeps its link.
bool linkAddress(std::string_view line, std::string_view city, std::int32_t postalCode);
bool linkCorrespondent(std::string_view name);

}  // namespace maintenance
