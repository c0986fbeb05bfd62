#pragma once
// The ranges the printer settings must stay in: a page the printer can be
// told, a known paper mode, set-up pieces that are bytes.
#include <string_view>

namespace printing {

inline constexpr int SETUP_STRING_MAX = 34;
inline constexpr int LINES_PER_PAGE_MIN = 20, LINES_PER_PAGE_MAX = 127;

constexpr bool linesPerPageInRange(int lines) { return lines >= LINES_PER_PAGE_MIN && lines <= LINES_PER_PAGE_MAX; }
constexpr bool paperModeInRange(int mode) { return mode == 0 || mode == 1; }
// No comma-separated piece is a number above 255 (a piece that is no number
// at all is sent as 0, as ever).
bool setupStringInRange(std::string_view setupString);

}  // namespace printing
