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
std::array<ShortText<12>, 4> menuTitles;
std::array<std::uint8_t, MENU_COUNT * MENU_ITEMS_MAX> menuItemState{};
std::array<std::int16_t, 4> menuTitleLeft{};
std::array<std::int16_t, 4> menuTitleWidth{};

namespace {

using gfx::FillPattern;
using gfx::HJust;
using gfx::LineStyle;
using gfx::VJust;

constexpr int BAR_MENUS = 4;
constexpr int SUBMENU_INDEX = 4;          // 0-based index of the print submenu
constexpr int PULL_DOWN_TOP = 19;
constexpr int ROW_HEIGHT = 16;
constexpr int NO_ROW = -1;
constexpr int SUBMENU_MENU = 5;          // what the submenu's rows come back as
constexpr int SUBMENU_FIRST_ITEM = 5;    // its first row's item number
constexpr MenuChoice NO_CHOICE{};
constexpr MenuChoice NO_CHOICE_IN_SUBMENU{4, 255};
constexpr char MARK = '\xFA';
constexpr int ITEM_DISABLED = 0, ITEM_ENABLED = 1, ITEM_MARKED = 2;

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

int stateOf(int menuIndex0, int row) { return menuItemState[static_cast<std::size_t>(menuIndex0 * 8 + row)]; }

const MenuItem& itemOf(int menuIndex0, int row) {
    return menuItems[static_cast<std::size_t>(menuIndex0)][static_cast<std::size_t>(row)];
}

int countOf(int menuIndex0) { return menuItemCount[static_cast<std::size_t>(menuIndex0)]; }

std::string joined(std::string_view a, std::string_view b, std::string_view c = {}) {
    std::string s;
    s.reserve(a.size() + b.size() + c.size());
    s.append(a);
    s.append(b);
    s.append(c);
    return s;
}

int floorDiv(int a, int b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

// The row under the pointer that can take the highlight, or NO_ROW.  Only a
// pointer inside the pull-down counts: above its first row or below its last
// item there is no row at all.  A press chooses the row it lands on, never
// the highlighted row the pointer left within the same poll.
int selectableRowAt(int menuIndex0, int left, int width, int top, int x, int y) {
    if (!(left < x && x < left + width)) return NO_ROW;
    const int row = floorDiv(y - top, ROW_HEIGHT);
    if (row < 0 || row >= countOf(menuIndex0)) return NO_ROW;
    if (kindOf(itemOf(menuIndex0, row)) == ItemKind::Separator) return NO_ROW;
    const int state = stateOf(menuIndex0, row);
    return state == ITEM_ENABLED || state == ITEM_MARKED ? row : NO_ROW;
}

void invertTitle(int i) {
    const int l = menuTitleLeft[static_cast<std::size_t>(i)];
    invertRect(l, 2, l + menuTitleWidth[static_cast<std::size_t>(i)], 20);
}

// Highlight bar of a row: rowTop is the first row's bar top.
void invertRow(int left, int width, int rowTop, int row) {
    invertRect(left + 1, rowTop + ROW_HEIGHT * row, left + width - 1, rowTop + 14 + ROW_HEIGHT * row);
}

// Follows the pointer over one pull-down until a button is pressed.
// Returns true when the submenu gave a choice (stored in result).
struct Tracking {
    int menuIndex0, left, width, top, rowTop;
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

MenuChoice hotkeyChoice() {
    for (int m = 0; m < BAR_MENUS; ++m) {
        for (int j = 0; j < countOf(m); ++j) {
            const MenuItem& item = itemOf(m, j);
            const ItemKind kind = kindOf(item);
            if (kind != ItemKind::Command && kind != ItemKind::OpensSubmenu) continue;
            if (item.scanCode != lastScanCode) continue;
            if (stateOf(m, j) != ITEM_ENABLED) continue;
            invertTitle(m);
            delay(100);
            invertTitle(m);
            return choiceOf(m, j);
        }
    }
    return NO_CHOICE;
}

}  // namespace

void setMenuItemState(int flatIndex, int state) {
    if (flatIndex < 0 || flatIndex >= MENU_COUNT * MENU_ITEMS_MAX) return;
    menuItemState[static_cast<std::size_t>(flatIndex)] = static_cast<std::uint8_t>(state);
}

int menuState(int menu, int item) {
    const int flat = (menu - 1) * 8 + (item - 1);
    if (flat < 0 || flat >= MENU_COUNT * MENU_ITEMS_MAX) return 0;
    return menuItemState[static_cast<std::size_t>(flat)];
}

void drawMenuBar(int lastIndex) {
    PointerHidden hidden;
    gfx::setFillStyle(FillPattern::Interleave, colour::DESKTOP);
    gfx::bar(0, 23, 639, 479);
    gfx::setFillStyle(FillPattern::Solid, colour::WHITE);
    gfx::bar(0, 0, 640, 20);
    gfx::setTextStyle(gfx::Font::Default, 0, 1);
    gfx::setTextJustify(HJust::Left, VJust::Top);
    gfx::setColor(colour::BLACK);
    // A thickness of 2 is refused by the graphics library, so the line keeps
    // the current style, as it always has.
    gfx::setLineStyle(LineStyle::Solid, 1, 2);
    gfx::line(0, 21, 639, 21);
    std::string titles;
    int x = 8;
    for (int i = 0; i <= lastIndex && i < BAR_MENUS; ++i) {
        const std::string title = menuTitles[static_cast<std::size_t>(i)].str() + "  ";
        const int w = gfx::textWidth(title);
        menuTitleLeft[static_cast<std::size_t>(i)] = static_cast<std::int16_t>(x - 4);
        menuTitleWidth[static_cast<std::size_t>(i)] = static_cast<std::int16_t>(w - 6);
        x += w;
        titles += title;
    }
    gfx::outTextXY(8, 8, titles);
}

void drawPullDown(int menuIndex0, int x, int y) {
    const int count = countOf(menuIndex0);
    int width = 2;
    for (int j = 0; j < count; ++j) {
        const MenuItem& item = itemOf(menuIndex0, j);
        const ItemKind kind = kindOf(item);
        const bool hasHotkey = kind == ItemKind::Command || kind == ItemKind::OpensSubmenu;
        const std::string_view text = kind == ItemKind::Separator ? std::string_view("-") : item.text.view();
        width = std::max(width, gfx::textWidth(joined(" ", text, hasHotkey ? "     " : " ")));
    }
    pullDownWidth = width;
    const int height = count * ROW_HEIGHT + 5;

    PointerHidden hidden;
    saveRegion(x, y, x + width, y + height);
    gfx::setFillStyle(FillPattern::Solid, colour::WHITE);
    gfx::bar(x, y + 3, x + width, y + height - 3);
    gfx::setColor(colour::BLACK);
    gfx::setLineStyle(LineStyle::Solid, 0, 2);
    gfx::rectangle(x, y + 2, x + width, y + height - 3);
    gfx::setTextJustify(HJust::Left, VJust::Center);
    for (int j = 0; j < count; ++j) {
        const MenuItem& item = itemOf(menuIndex0, j);
        const int state = stateOf(menuIndex0, j);
        const int cy = y + 11 + ROW_HEIGHT * j;
        gfx::setColor(state == ITEM_DISABLED ? colour::LIGHT : colour::BLACK);
        const std::string_view mark = state == ITEM_MARKED ? std::string_view(&MARK, 1) : std::string_view(" ");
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
    Tracking t{menuIndex0, x, pullDownWidth, y, y + 3};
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
        const int row = selectableRowAt(menuIndex0, x, t.width, y, mx, my);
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
    return {SUBMENU_MENU, static_cast<std::uint8_t>(SUBMENU_FIRST_ITEM + pressedRow)};
}

MenuChoice trackMenuBar(int x, int y, int buttons, bool altDown) {
    highlightedRow = NO_ROW;
    if (buttons == 0) {
        for (int i = 0; i < BAR_MENUS; ++i) {
            const int l = menuTitleLeft[static_cast<std::size_t>(i)];
            if (!(l < x && x < l + menuTitleWidth[static_cast<std::size_t>(i)] && y < PULL_DOWN_TOP)) continue;

            invertTitle(i);
            drawPullDown(i, l, PULL_DOWN_TOP);
            const int w = pullDownWidth;
            Tracking t{i, l, w, PULL_DOWN_TOP, 22};
            MenuChoice result = NO_CHOICE;
            bool fromSubmenu = false;
            int pressedRow = NO_ROW;
            bool backFromSubmenu = false;
            for (;;) {
                // Back from the submenu, the pointer is where the submenu left
                // it: that position is followed before the next poll.
                if (!backFromSubmenu) pollMouse();
                backFromSubmenu = false;
                const int row = selectableRowAt(i, l, w, PULL_DOWN_TOP, MouseState.x, MouseState.y);
                followHighlight(t, row);
                highlightedRow = t.row;
                if (MouseState.buttons == 0 && row != NO_ROW && kindOf(itemOf(i, row)) == ItemKind::OpensSubmenu &&
                    MouseState.x > l + w / 2) {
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
            if (!fromSubmenu && pressedRow != NO_ROW) result = choiceOf(i, pressedRow);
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
