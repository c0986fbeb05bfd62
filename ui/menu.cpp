// Placeholder definitions, replaced as each piece is written.
#include "ui/menu.hpp"

namespace ui {
std::array<std::array<ShortText<30>, MENU_ITEMS_MAX>, MENU_COUNT> menuItems;
std::array<int, MENU_COUNT> menuItemCount{};
std::array<ShortText<12>, 4> menuTitles;
std::array<std::uint8_t, MENU_COUNT * MENU_ITEMS_MAX> menuItemState{};
std::array<std::int16_t, 4> menuTitleLeft{};
std::array<std::int16_t, 4> menuTitleWidth{};
void setMenuItemState(int /*flatIndex*/, int /*state*/) {}
int menuState(int /*menu*/, int /*item*/) { return {};}
void drawMenuBar(int /*lastIndex*/) {}
void drawPullDown(int /*menuIndex0*/, int /*x*/, int /*y*/) {}
int trackMenuBar(int /*x*/, int /*y*/, int /*buttons*/, bool /*altDown*/) { return {};}
int trackSubmenu(int /*menuIndex0*/, int /*x*/, int /*y*/, int /*parentLeft*/, int /*rowTop*/, int /*parentRight*/, int /*rowBottom*/) { return {};}
MenuChoice pollMenu() { return {};}
}
