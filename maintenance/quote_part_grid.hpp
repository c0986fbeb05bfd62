#pragma once
// Pieces of the quote-part grid that the benchmark and the tests reach
// directly; the screen itself is runQuotePartGrid (maintenance.hpp).
namespace maintenance::grid {

inline constexpr int GRID_ROWS = 10;

// The first lot shown after each way of paging.  The result always lies in
// 1..max(1, lotCount - 9), whatever the file holds.
int topAfterPageUp(int top, int lotCount);
int topAfterPageDown(int top, int lotCount);
int keepTopInFile(int top, int lotCount);

// Draws the whole screen on the store's lots with the first page shown, and
// one page of rows starting at top (kept within the file).
void drawGridScreen();
void showGridPage(int top);

}  // namespace maintenance::grid
