#pragma once
// Menu bar, pull-downs, the print submenu and Alt hotkeys.  The menu table
// itself (titles, texts, initial states, what is shown under which rules)
// belongs to the shell.
#include <array>
#include <cstdint>

#include "platform/short_text.hpp"

namespace ui {

inline constexpr int MENU_ITEMS_MAX = 8;     // the rows a pull-down holds
inline constexpr int MENU_TITLES_MAX = 5;    // the titles the bar has room for
inline constexpr int SUBMENU = 5;            // the menu number of the print submenu
inline constexpr int SUBMENU_FIRST_ITEM = 5; // the item number its first row comes back as
// Menus 1 to 6: those of the bar's titles, and the submenu among them.
inline constexpr int MENU_COUNT = MENU_TITLES_MAX + 1;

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
    // Not shown under the rules in force: the rows below move up, its
    // hotkey does nothing.
    bool hidden = false;
};
struct MenuTitle {
    ShortText<12> text;
    std::uint8_t menu = 0;        // the menu it opens
    bool hidden = false;          // takes no room on the bar; its menu's hotkeys do nothing
};

enum class MenuItemState : std::uint8_t {
    Disabled = 0,   // drawn grey, cannot be chosen
    Enabled = 1,
    Marked = 2,     // drawn with a dot; chosen with the mouse only
};

// The items of each menu, index menu - 1, in the order of their rows.
extern std::array<std::array<MenuItem, MENU_ITEMS_MAX>, MENU_COUNT> menuItems;
extern std::array<int, MENU_COUNT> menuItemCount;
// The bar's titles from the left; menuTitleCount of them are in use.
extern std::array<MenuTitle, MENU_TITLES_MAX> menuTitles;
extern int menuTitleCount;
// Flat index (menu - 1) * MENU_ITEMS_MAX + (row - 1).
extern std::array<MenuItemState, MENU_COUNT * MENU_ITEMS_MAX> menuItemState;
// The hit range of each title, as the bar was last drawn; a hidden title has none.
extern std::array<std::int16_t, MENU_TITLES_MAX> menuTitleLeft;
extern std::array<std::int16_t, MENU_TITLES_MAX> menuTitleWidth;

constexpr int flatMenuIndex(int menu, int row) { return (menu - 1) * MENU_ITEMS_MAX + (row - 1); }
void setMenuItemState(int flatIndex, MenuItemState state);
inline void setMenuItemState(int menu, int row, MenuItemState state) {
    setMenuItemState(flatMenuIndex(menu, row), state);
}
MenuItemState menuState(int menu, int row);

// The index of the last title in use, what drawMenuBar takes to draw them all.
inline int lastMenuTitle() { return menuTitleCount - 1; }
// The desktop background and the bar with titles 0 to lastIndex.
void drawMenuBar(int lastIndex);
// The bar alone, over what is beneath it, after the titles shown changed.
void redrawMenuTitles();
void drawPullDown(int menuIndex0, int x, int y);
// One pass over the bar: a pull-down opened and tracked, or a hotkey.
MenuChoice trackMenuBar(int x, int y, int buttons, bool altDown);
// The submenu's rows come back as menu 5, items 5 to 9; a press outside its
// rows gives menu 4, item 255, which dispatches nothing.
MenuChoice trackSubmenu(int menuIndex0, int x, int y, int parentLeft, int rowTop, int parentRight, int rowBottom);
MenuChoice pollMenu();

}  // namespace ui
