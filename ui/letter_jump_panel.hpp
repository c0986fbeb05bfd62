#pragma once
// The column of letter buttons with its "Vers A" and "Vers Z" boxes, shared
// by the screens that page through the co-owners ten lines at a time.  T is
// the top coordinate of the panel on each screen.
#include <string_view>

namespace ui {

inline constexpr std::string_view LETTER_BUTTON_ORDER = "ACEGIKMOQSUWYBDFHJLNPRTVXZ";
inline constexpr int LINES_PER_PAGE = 10;

void drawLetterJumpPanel(int top);

enum class PanelHitKind { None, PreviousPage, NextPage, Letter };
struct PanelHit {
    PanelHitKind kind = PanelHitKind::None;
    char letter = 0;
};
// What lies under (x, y); no mouse state is read.
PanelHit letterJumpPanelAt(int top, int x, int y);

// Paging over rows 1..rowCount, ten lines a page.
int pageBackward(int listTop);
int pageForward(int listTop, int rowCount);
// The first row whose name does not sort below the letter (byte order, an
// empty name below every letter), brought onto the last page when needed.
using RowNameFn = std::string_view (*)(int row);
int topForLetter(char letter, int rowCount, RowNameFn nameOf);
// The new top row after a hit on the panel (listTop when nothing was hit).
int applyPanelHit(const PanelHit& hit, int listTop, int rowCount, RowNameFn nameOf);

}  // namespace ui
