/*
 * Draws a panel of letter buttons between two paging boxes and turns a click on it into a new top
 * row for a list. letterJumpPanelAt says what was hit, and applyPanelHit picks the paging or
 * letter rule from that. Drawing and hit test share the same position helpers, so both need the
 * same top. No state is kept here: the caller owns the list's top row.
 */
#include "ui/letter_jump_panel.hpp"

#include <algorithm>

#include "platform/graphics.hpp"
#include "ui/colours.hpp"
#include "ui/screen.hpp"
#include "ui/widgets.hpp"

namespace ui {

namespace {

constexpr int LETTERS_PER_COLUMN = 13;
constexpr int LEFT_COLUMN_X = 552, RIGHT_COLUMN_X = 569, COLUMN_WIDTH = 16;
constexpr int ZONE_LEFT = 552, ZONE_RIGHT = 584;

int columnX(int column) { return column == 0 ? LEFT_COLUMN_X : RIGHT_COLUMN_X; }
int letterRowTop(int top, int row) { return top + 29 + 14 * row; }

// 25 rows give 16, so the last page shows rows 16 to 25; ten rows or fewer give 1.
int lastTop(int rowCount) { return std::max(1, rowCount - (LINES_PER_PAGE - 1)); }

}  // namespace

void drawLetterJumpPanel(int top) {
    ui::PointerHidden hidden;
    gfx::setTextJustify(gfx::HJust::Left, gfx::VJust::Top);
    ui::drawEtchedFrame(549, top - 1, 585, top + 24);
    gfx::setColor(ui::colour::TEXT);
    ui::drawText("Vers", 552, top + 4);
    ui::drawText("A", 566, top + 14);
    for (int j = 0; j < static_cast<int>(LETTER_BUTTON_ORDER.size()); ++j) {
        // Index 14, "D", falls in the right column at row 1, beside "C", so the pairs read across
        // in alphabetical order.
        int x = columnX(j / LETTERS_PER_COLUMN);
        int y = letterRowTop(top, j % LETTERS_PER_COLUMN);
        gfx::setColor(ui::colour::LIGHT);
        gfx::rectangle(x - 1, y - 1, x + 16, y + 13);
        gfx::setColor(ui::colour::TEXT);
        ui::drawText(LETTER_BUTTON_ORDER.substr(static_cast<std::size_t>(j), 1), x + 4, y + 3);
    }
    ui::drawEtchedFrame(549, top + 214, 585, top + 239);
    gfx::setColor(ui::colour::TEXT);
    ui::drawText("Vers", 552, top + 219);
    ui::drawText("Z", 566, top + 229);
}

PanelHit letterJumpPanelAt(int top, int x, int y) {
    if (x >= ZONE_LEFT && x <= ZONE_RIGHT && y >= top && y <= top + 23) return {PanelHitKind::PreviousPage, 0};
    if (x >= ZONE_LEFT && x <= ZONE_RIGHT && y >= top + 215 && y <= top + 238) return {PanelHitKind::NextPage, 0};
    for (int column = 0; column < 2; ++column) {
        int x1 = columnX(column);
        if (x < x1 || x > x1 + COLUMN_WIDTH - 1) continue;
        for (int row = 0; row < LETTERS_PER_COLUMN; ++row) {
            int y1 = letterRowTop(top, row);
            // Thirteen of the fourteen pixels from row to row count, so the line between two
            // buttons hits nothing.
            if (y >= y1 && y <= y1 + 12)
                return {PanelHitKind::Letter, LETTER_BUTTON_ORDER[static_cast<std::size_t>(column * LETTERS_PER_COLUMN + row)]};
        }
    }
    return {};
}

int pageBackward(int listTop) { return std::max(1, listTop - LINES_PER_PAGE); }

int pageForward(int listTop, int rowCount) {
    // max is applied last because a list shorter than a page makes the inner value zero or
    // negative: 8 rows give -1, then 1.
    return std::max(1, std::min(listTop + LINES_PER_PAGE, rowCount - (LINES_PER_PAGE - 1)));
}

int topForLetter(char letter, int rowCount, RowNameFn nameOf) {
    // Compared unsigned, so bytes above 0x7F sort after "Z" rather than below "A".
    const auto wanted = static_cast<unsigned char>(letter);
    int r = 1;
    while (r <= rowCount) {
        std::string_view name = nameOf(r);
        if (!name.empty() && static_cast<unsigned char>(name[0]) >= wanted) break;
        ++r;
    }
    // When no name qualifies r is rowCount + 1, and the cap brings it back to the last page.
    return std::max(1, std::min(r, lastTop(rowCount)));
}

int applyPanelHit(const PanelHit& hit, int listTop, int rowCount, RowNameFn nameOf) {
    switch (hit.kind) {
        case PanelHitKind::PreviousPage: return pageBackward(listTop);
        case PanelHitKind::NextPage: return pageForward(listTop, rowCount);
        case PanelHitKind::Letter: return topForLetter(hit.letter, rowCount, nameOf);
        case PanelHitKind::None: break;
    }
    return listTop;
}

}  // namespace ui
