// The menu bar, its pull-downs, the print submenu and the Alt hotkeys.  One
// call of pollMenu is one pass: it opens at most one pull-down and yields at
// most one choice.
#include "ui/menu.hpp"

#include <algorithm>
#include <string>

#include "platform/graphics.hpp"
#include "platform/input.hpp"
#include "ui/colours.hpp"
#include "ui/screen.hpp"
#include "ui/widgets.hpp"

namespace ui {

std::array<std::array<MenuItem, MENU_ITEMS_MAX>, MENU_COUNT> menuItems;
std::array<int, MENU_COUNT> menuItemCount{};
std::array<MenuTitle, MENU_TITLES_MAX> menuTitles;
int menuTitleCount = 0;
std::array<MenuItemState, MENU_COUNT * MENU_ITEMS_MAX> menuItemState{};
std::array<std::int16_t, MENU_TITLES_MAX> menuTitleLeft{};
std::array<std::int16_t, MENU_TITLES_MAX> menuTitleWidth{};

namespace {

using gfx::FillPattern;
using gfx::HJust;
using gfx::LineStyle;
using gfx::VJust;

constexpr int SUBMENU_INDEX = SUBMENU - 1;   // 0-based index of the print submenu
constexpr int PULL_DOWN_TOP = 19;
constexpr int ROW_HEIGHT = 16;
constexpr int NO_ROW = -1;
constexpr MenuChoice NO_CHOICE{};
constexpr MenuChoice NO_CHOICE_IN_SUBMENU{4, 255};
constexpr char MARK = '\xFA';

// A row stored at 0-based index `row` of a menu.
MenuChoice choiceOf(int menuIndex0, int row) {
    return {static_cast<std::uint8_t>(menuIndex0 + 1), static_cast<std::uint8_t>(row + 1)};
}

int pullDownWidth = 0;
int highlightedRow = NO_ROW;

using ItemKind = MenuItemKind;

ItemKind kindOf(const MenuItem& item) { return item.kind; }

// What the row shows after its mark.
std::string_view labelOf(const MenuItem& item) {
    if (item.kind != ItemKind::Plain) return item.text.view();
    std::string_view text = item.text.view();
    return text.size() > 3 ? text.substr(3) : std::string_view{};
}

MenuItemState stateOf(int menuIndex0, int row) {
    return menuItemState[static_cast<std::size_t>(flatMenuIndex(menuIndex0 + 1, row + 1))];
}

const MenuItem& itemOf(int menuIndex0, int row) {
    return menuItems[static_cast<std::size_t>(menuIndex0)][static_cast<std::size_t>(row)];
}

// The rows a pull-down shows, top to bottom: the indices of its items not
// hidden, so the rows below a hidden one move up.
struct ShownRows {
    std::array<int, MENU_ITEMS_MAX> row{};
    int count = 0;
    int at(int shown) const { return row[static_cast<std::size_t>(shown)]; }
};

ShownRows shownRows(int menuIndex0) {
    ShownRows rows;
    const int count = std::min(menuItemCount[static_cast<std::size_t>(menuIndex0)], MENU_ITEMS_MAX);
    for (int j = 0; j < count; ++j)
        if (!itemOf(menuIndex0, j).hidden) rows.row[static_cast<std::size_t>(rows.count++)] = j;
    return rows;
}

const MenuTitle& titleOf(int i) { return menuTitles[static_cast<std::size_t>(i)]; }

// A title in use that shows on the bar and opens a menu.
bool titleShown(int i) {
    const MenuTitle& t = titleOf(i);
    return !t.hidden && t.menu >= 1 && t.menu <= MENU_COUNT;
}

std::string joined(std::string_view a, std::string_view b, std::string_view c = {}) {
    std::string s;
    s.reserve(a.size() + b.size() + c.size());
    s.append(a);
    s.append(b);
    s.append(c);
    return s;
}

int floorDiv(int a, int b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

// The row shown under the pointer that can take the highlight, or NO_ROW.
// Only a pointer inside the pull-down counts: above its first row or below
// its last item there is no row at all.  A press chooses the row it lands on,
// never the highlighted row the pointer left within the same poll.
int selectableRowAt(int menuIndex0, const ShownRows& rows, int left, int width, int top, int x, int y) {
    if (!(left < x && x < left + width)) return NO_ROW;
    const int shown = floorDiv(y - top, ROW_HEIGHT);
    if (shown < 0 || shown >= rows.count) return NO_ROW;
    const int row = rows.at(shown);
    if (kindOf(itemOf(menuIndex0, row)) == ItemKind::Separator) return NO_ROW;
    const MenuItemState state = stateOf(menuIndex0, row);
    return state == MenuItemState::Enabled || state == MenuItemState::Marked ? shown : NO_ROW;
}

void invertTitle(int i) {
    const int l = menuTitleLeft[static_cast<std::size_t>(i)];
    invertRect(l, 2, l + menuTitleWidth[static_cast<std::size_t>(i)], 20);
}

// Highlight bar of a row: rowTop is the first row's bar top.
void invertRow(int left, int width, int rowTop, int row) {
    invertRect(left + 1, rowTop + ROW_HEIGHT * row, left + width - 1, rowTop + 14 + ROW_HEIGHT * row);
}

// The highlight of one pull-down: where its rows are, and the row shown
// inverted (counted among the rows shown).
struct Tracking {
    int left, width, rowTop;
    int row = NO_ROW;
};

void followHighlight(Tracking& t, int hoverRow) {
    if (MouseState.buttons != 0) return;
    if (t.row != NO_ROW && hoverRow != t.row) {
        invertRow(t.left, t.width, t.rowTop, t.row);
        t.row = NO_ROW;
    }
    if (hoverRow != NO_ROW && t.row == NO_ROW) {
        invertRow(t.left, t.width, t.rowTop, hoverRow);
        t.row = hoverRow;
    }
}

// The menus of the titles shown, from the left, and their rows shown, from the top.
MenuChoice hotkeyChoice() {
    for (int i = 0; i < menuTitleCount; ++i) {
        if (!titleShown(i)) continue;
        const int m = titleOf(i).menu - 1;
        const ShownRows rows = shownRows(m);
        for (int shown = 0; shown < rows.count; ++shown) {
            const int j = rows.at(shown);
            const MenuItem& item = itemOf(m, j);
            const ItemKind kind = kindOf(item);
            if (kind != ItemKind::Command && kind != ItemKind::OpensSubmenu) continue;
            if (item.scanCode != lastScanCode) continue;
            if (stateOf(m, j) != MenuItemState::Enabled) continue;
            invertTitle(i);
            delay(100);
            invertTitle(i);
            return choiceOf(m, j);
        }
    }
    return NO_CHOICE;
}

}  // namespace

void setMenuItemState(int flatIndex, MenuItemState state) {
    if (flatIndex < 0 || flatIndex >= MENU_COUNT * MENU_ITEMS_MAX) return;
    menuItemState[static_cast<std::size_t>(flatIndex)] = state;
}

MenuItemState menuState(int menu, int row) {
    const int flat = flatMenuIndex(menu, row);
    if (flat < 0 || flat >= MENU_COUNT * MENU_ITEMS_MAX) return MenuItemState::Disabled;
    return menuItemState[static_cast<std::size_t>(flat)];
}

namespace {

void drawTitleBar(int lastIndex) {
    gfx::setFillStyle(FillPattern::Solid, colour::WHITE);
    gfx::bar(0, 0, 640, 20);
    gfx::setTextStyle(gfx::Font::Default, 0, 1);
    gfx::setTextJustify(HJust::Left, VJust::Top);
    gfx::setColor(colour::BLACK);
    // A thickness of 2 is refused by the graphics library, so the line keeps
    // the current style, as it always has.
    gfx::setLineStyle(LineStyle::Solid, 1, 2);
    gfx::line(0, 21, 639, 21);
    // Each title shown is followed by two blanks; its hit range is its text
    // and the blanks, less a few pixels at each end.  A hidden title takes
    // no room.
    std::string titles;
    int x = 8;
    for (int i = 0; i <= lastIndex && i < MENU_TITLES_MAX; ++i) {
        const auto slot = static_cast<std::size_t>(i);
        if (menuTitles[slot].hidden) {
            menuTitleLeft[slot] = 0;
            menuTitleWidth[slot] = 0;
            continue;
        }
        const std::string title = menuTitles[slot].text.str() + "  ";
        const int w = gfx::textWidth(title);
        menuTitleLeft[slot] = static_cast<std::int16_t>(x - 4);
        menuTitleWidth[slot] = static_cast<std::int16_t>(w - 6);
        x += w;
        titles += title;
    }
    gfx::outTextXY(8, 8, titles);
}

}  // namespace

void drawMenuBar(int lastIndex) {
    PointerHidden hidden;
    gfx::setFillStyle(FillPattern::Interleave, colour::DESKTOP);
    gfx::bar(0, 23, 639, 479);
    drawTitleBar(lastIndex);
}

void redrawMenuTitles() {
    PointerHidden hidden;
    drawTitleBar(lastMenuTitle());
}

void drawPullDown(int menuIndex0, int x, int y) {
    const ShownRows rows = shownRows(menuIndex0);
    int width = 2;
    for (int shown = 0; shown < rows.count; ++shown) {
        const MenuItem& item = itemOf(menuIndex0, rows.at(shown));
        const ItemKind kind = kindOf(item);
        const bool hasHotkey = kind == ItemKind::Command || kind == ItemKind::OpensSubmenu;
        const std::string_view text = kind == ItemKind::Separator ? std::string_view("-") : item.text.view();
        width = std::max(width, gfx::textWidth(joined(" ", text, hasHotkey ? "     " : " ")));
    }
    pullDownWidth = width;
    const int height = rows.count * ROW_HEIGHT + 5;

    PointerHidden hidden;
    saveRegion(x, y, x + width, y + height);
    gfx::setFillStyle(FillPattern::Solid, colour::WHITE);
    gfx::bar(x, y + 3, x + width, y + height - 3);
    gfx::setColor(colour::BLACK);
    gfx::setLineStyle(LineStyle::Solid, 0, 2);
    gfx::rectangle(x, y + 2, x + width, y + height - 3);
    gfx::setTextJustify(HJust::Left, VJust::Center);
    for (int j = 0; j < rows.count; ++j) {
        const MenuItem& item = itemOf(menuIndex0, rows.at(j));
        const MenuItemState state = stateOf(menuIndex0, rows.at(j));
        const int cy = y + 11 + ROW_HEIGHT * j;
        gfx::setColor(state == MenuItemState::Disabled ? colour::LIGHT : colour::BLACK);
        const std::string_view mark =
            state == MenuItemState::Marked ? std::string_view(&MARK, 1) : std::string_view(" ");
        switch (kindOf(item)) {
            case ItemKind::Separator: {
                const int ly = y + 10 + ROW_HEIGHT * j;
                gfx::setLineStyle(LineStyle::Dotted, 1, gfx::NORM_WIDTH);
                gfx::line(x + 1, ly, x + width - 1, ly);
                gfx::setLineStyle(LineStyle::Solid, 0, gfx::NORM_WIDTH);
                gfx::outTextXY(x + 1, cy, mark);
                break;
            }
            case ItemKind::Command:
                gfx::outTextXY(x + 1, cy, joined(mark, labelOf(item)));
                gfx::outTextXY(x + width - 26, cy, joined(" ^", std::string_view(&item.hotkey, 1)));
                break;
            case ItemKind::OpensSubmenu:
                gfx::outTextXY(x + 1, cy, joined(mark, labelOf(item)));
                gfx::outTextXY(x + width - 16, cy, ">");
                break;
            case ItemKind::Plain:
                gfx::outTextXY(x + 1, cy, joined(mark, labelOf(item)));
                break;
        }
    }
}

MenuChoice trackSubmenu(int menuIndex0, int x, int y, int /*parentLeft*/, int rowTop, int /*parentRight*/,
                        int rowBottom) {
    const int savedWidth = pullDownWidth;
    const int savedRow = highlightedRow;
    highlightedRow = NO_ROW;
    drawPullDown(menuIndex0, x, y);
    const ShownRows rows = shownRows(menuIndex0);
    Tracking t{x, pullDownWidth, y + 3};
    int pressedRow = NO_ROW;
    for (;;) {
        pollMouse();
        const int mx = MouseState.x, my = MouseState.y;
        // Back towards the parent, outside the band of the row that opened us.
        // A press there closes the whole menu instead, choosing nothing.
        if (MouseState.buttons == 0 && (my >= rowBottom || my <= rowTop - 4) && mx < x) {
            restoreRegionAt(x, y);
            pullDownWidth = savedWidth;
            highlightedRow = savedRow;
            return NO_CHOICE;
        }
        const int row = selectableRowAt(menuIndex0, rows, x, t.width, y, mx, my);
        followHighlight(t, row);
        if (MouseState.buttons != 0) {
            pressedRow = row;
            break;
        }
    }
    restoreRegionAt(x, y);
    pullDownWidth = savedWidth;
    highlightedRow = savedRow;
    if (pressedRow == NO_ROW) return NO_CHOICE_IN_SUBMENU;
    return {static_cast<std::uint8_t>(SUBMENU), static_cast<std::uint8_t>(SUBMENU_FIRST_ITEM + rows.at(pressedRow))};
}

MenuChoice trackMenuBar(int x, int y, int buttons, bool altDown) {
    highlightedRow = NO_ROW;
    if (buttons == 0) {
        for (int i = 0; i < menuTitleCount; ++i) {
            if (!titleShown(i)) continue;
            const int l = menuTitleLeft[static_cast<std::size_t>(i)];
            if (!(l < x && x < l + menuTitleWidth[static_cast<std::size_t>(i)] && y < PULL_DOWN_TOP)) continue;

            const int m = titleOf(i).menu - 1;
            invertTitle(i);
            drawPullDown(m, l, PULL_DOWN_TOP);
            const ShownRows rows = shownRows(m);
            const int w = pullDownWidth;
            Tracking t{l, w, 22};
            MenuChoice result = NO_CHOICE;
            bool fromSubmenu = false;
            int pressedRow = NO_ROW;
            bool backFromSubmenu = false;
            for (;;) {
                // Back from the submenu, the pointer is where the submenu left
                // it: that position is followed before the next poll.
                if (!backFromSubmenu) pollMouse();
                backFromSubmenu = false;
                const int row = selectableRowAt(m, rows, l, w, PULL_DOWN_TOP, MouseState.x, MouseState.y);
                followHighlight(t, row);
                highlightedRow = t.row;
                if (MouseState.buttons == 0 && row != NO_ROW &&
                    kindOf(itemOf(m, rows.at(row))) == ItemKind::OpensSubmenu && MouseState.x > l + w / 2) {
                    const MenuChoice sub = trackSubmenu(SUBMENU_INDEX, l + w - 5, PULL_DOWN_TOP + ROW_HEIGHT * row,
                                                        l, 22 + ROW_HEIGHT * t.row, l + w, 36 + ROW_HEIGHT * t.row);
                    if (MouseState.buttons != 0 && sub.chosen()) {
                        result = sub;
                        fromSubmenu = true;
                        break;
                    }
                    backFromSubmenu = true;
                    continue;
                }
                if (MouseState.buttons != 0) {
                    pressedRow = row;
                    break;
                }
            }
            restoreRegionAt(l, PULL_DOWN_TOP);
            invertTitle(i);
            if (!fromSubmenu && pressedRow != NO_ROW) result = choiceOf(m, rows.at(pressedRow));
            highlightedRow = NO_ROW;
            // The press that closed the menu is over before the handler's
            // first dialog looks at the buttons.
            waitMouseRelease();
            return result;
        }
    }
    if (altDown && lastScanCode != 0) {
        if (const MenuChoice choice = hotkeyChoice(); choice.chosen()) return choice;
    }
    showMouse();
    return NO_CHOICE;
}

MenuChoice pollMenu() {
    // Closing the window is the same as choosing Fichier / Quitter, and only
    // ever happens here, between two handlers.
    if (input::takeCloseRequest()) return {2, 7};
    pollMouse();
    (void)pollKey();
    const bool altDown = (shiftState() & input::SHIFT_ALT) != 0;
    return trackMenuBar(MouseState.x, MouseState.y, MouseState.buttons, altDown);
}

}  // namespace ui
