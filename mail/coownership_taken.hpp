#pragma once
// The co-ownership the mail is about, and what its screens tell in a box
// before they start.
#include <string_view>

#include "meeting/resolutions_file.hpp"

namespace mail {

// The co-ownership in memory, or, when there is none, one loaded now.  Its
// mail lies beside its file, so one never saved is refused with a box.
// False when there is nothing to work on.
bool takeCoownership();

// A box of the mail's screens: a title and two or three lines, "VU".
void showMailBox(std::string_view title, std::string_view first, std::string_view second = {},
                 std::string_view third = {});

// Whether the ".RES" read holds a resolution, and the meeting's date; a box
// sends the user to Courrier / Résolutions when it does not.
bool resolutionsGiven(const meeting::ResolutionsFile& file);
bool meetingDateGiven(const meeting::ResolutionsFile& file);

}  // namespace mail
