#pragma once
// The two recurring dialog layouts and the program's small notices.
#include <initializer_list>
#include <string_view>

#include "ui/slots.hpp"

namespace ui {

struct BoxLine { std::string_view text; int y; };

// Notice: dialog of the given size, lines centred at x = 320, one default
// button ("VU" width 50 or "Retour" width 70) centred on x = 320 at buttonY,
// waited for alone.  The screen beneath is saved and restored.  The button
// takes the given slot: a box over a screen that stays open keeps to a slot
// of its own (ui/slots.hpp).
void showNotice(int width, int height, std::string_view title, std::initializer_list<BoxLine> lines,
                std::string_view button, int buttonWidth, int buttonY, int slot = slots::NOTICE.first);

// Question: "NON" at (264, 290) width 42 in slot 0, "OUI" at (371, 290) width 42
// in slot 1, the default.  Returns 0 for NON, 1 for OUI.
int askYesNo(int width, int height, std::string_view title, std::initializer_list<BoxLine> lines);

// The box shown by menu items whose screens are not written yet.
void showNotYetAvailable();

}  // namespace ui
