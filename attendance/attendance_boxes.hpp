#pragma once
// The small dialogs of the attendance screens, and number formatting.
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace attendance {

struct Line { std::string_view text; int y; int colour = 11; };

struct BoxButton { std::string_view label; int x; int width; };

// Slots the boxes draw their buttons into, clear of the screens' own slots.
inline constexpr int BOX_FIRST_SLOT = 30;

// A dialog of the program's pattern: lines centred at x = 320, up to two
// buttons on buttonY; defaultIndex the default (-1 none).  Returns the index
// of the button chosen, or -1 when Esc was pressed and escapeLeaves.
int runBox(int width, int height, std::string_view title, std::initializer_list<Line> lines,
           std::initializer_list<BoxButton> buttons, int buttonY, int defaultIndex, bool escapeLeaves);

// A box with one button centred at x = 320, the default, waited for.
void showBox(int width, int height, std::string_view title, std::initializer_list<Line> lines,
             std::string_view button, int buttonWidth, int buttonY);

// A number right-aligned in width characters (longer numbers are not cut).
std::string rightAligned(std::int64_t n, int width);
std::string decimal(std::int64_t n);

// An integer read from field text (empty: 0).
std::int32_t fieldNumber(std::string_view text);

}  // namespace attendance
