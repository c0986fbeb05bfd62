#pragma once
// Menu bar, pull-downs, the print submenu and Alt hotkeys.  The menu table
// itself (texts, initial states) belongs to the shell.
#include <array>
#include <cstdint>

#include "platform/short_text.hpp"

namespace ui {

inline constexpr int MENU_COUNT = 5;        // 1..4 on the bar, 5 the print submenu
inline constexpr int MENU_ITEMS_MAX = 8;

// A menu and an item, both counted from 1; menu 0 is no choice.
struct MenuChoice {
    std::uint8_t menu = 0;
    std::uint8_t item = 0;
    constexpr bool chosen() const { return menu != 0; }
};

enum class MenuItemKind : std::uint8_t {
    Plain,          // no hotkey: shown from the fourth character of its text (the submenu's rows)
    Command,        // a hotkey, shown as "^" + letter at the right
    OpensSubmenu,   // a hotkey; opens the submenu when the pointer goes right, shown with ">"
    Separator,
};
struct MenuItem {
    MenuItemKind kind = MenuItemKind::Plain;
    char hotkey = 0;              // the letter shown
    std::uint8_t scanCode = 0;    // what Alt + that letter reports
    ShortText<30> text;
};
extern std::array<std::array<MenuItem, MENU_ITEMS_MAX>, MENU_COUNT> menuItems;
extern std::array<int, MENU_COUNT> menuItemCount;
extern std::array<ShortText<12>, 4> menuTitles;
// 0 disabled, 1 enabled, 2 enabled and marked; flat index (menu-1)*8 + (item-1).
extern std::array<std::uint8_t, MENU_COUNT * MENU_ITEMS_MAX> menuItemState;
extern std::array<std::int16_t, 4> menuTitleLeft;
extern std::array<std::int16_t, 4> menuTitleWidth;

void setMenuItemState(int flatIndex, int state);
inline void setMenuItemState(int menu, int item, int state) { setMenuItemState((menu - 1) * 8 + (item - 1), state); }
int menuState(int menu, int item);

void drawMenuBar(int lastIndex);
void drawPullDown(int menuIndex0, int x, int y);
// One pass over the bar: a pull-down opened and tracked, or a hotkey.
MenuChoice trackMenuBar(int x, int y, int buttons, bool altDown);
// The submenu's rows come back as menu 5, items 5 to 9; a press outside its
// rows gives menu 4, item 255, which dispatches nothing.
MenuChoice trackSubmenu(int menuIndex0, int x, int y, int parentLeft, int rowTop, int parentRight, int rowBottom);
MenuChoice pollMenu();

}  // namespace ui
