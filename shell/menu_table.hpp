#pragma once
// The menu table of the program: the bar's titles, the texts and hotkeys of
// the items, the phases in which each item is enabled, the rule set under
// which a title or an item is shown, and the handler of every item.
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <span>
#include <string_view>

#include "data/settings.hpp"
#include "meeting/phase.hpp"
#include "ui/menu.hpp"

namespace shell {

using Handler = void (*)();

// The phases in which an item is enabled, one bit per phase.
using PhaseSet = std::uint8_t;
constexpr PhaseSet inPhases(std::initializer_list<meeting::Phase> phases) {
    PhaseSet set = 0;
    for (meeting::Phase p : phases) set = static_cast<PhaseSet>(set | (1u << static_cast<int>(p)));
    return set;
}
inline constexpr PhaseSet ALWAYS = (1u << meeting::PHASE_COUNT) - 1;

// Shown under every rule set (none given), or only under the one given.
using ShownUnder = std::optional<data::RuleSet>;

enum class ItemType : std::uint8_t { Command, OpensSubmenu, Separator, SubmenuCommand };

// One item.  A bar menu's item is the row of its number; the submenu's
// items come back from the menu bar as items 5 to 9 of menu 5, its rows 1 to 5.
struct MenuRow {
    int menu, item;
    ItemType type;
    std::string_view label;
    char letter;             // shown after "^"
    std::uint8_t scanCode;   // of the letter's key, what Alt + letter reports
    PhaseSet enabledIn;
    Handler handler;
    ShownUnder shownUnder = std::nullopt;
};

// One title of the bar, from the left, and the menu it opens.
struct MenuTitleRow {
    int menu;
    std::string_view text;
    ShownUnder shownUnder = std::nullopt;
};

struct MenuTable {
    std::span<const MenuTitleRow> titles;
    std::span<const MenuRow> rows;
};

// The row of the toolkit's menu (from 1) that holds an item.
constexpr int storedRow(const MenuRow& r) {
    return r.menu == ui::SUBMENU ? r.item - ui::SUBMENU_FIRST_ITEM + 1 : r.item;
}

// Every item within the rows its menu can draw, in a menu that a title
// opens (or the submenu), and every title within the bar's room.
constexpr bool fitsTheMenus(const MenuTable& table) {
    if (table.titles.size() > static_cast<std::size_t>(ui::MENU_TITLES_MAX)) return false;
    for (const MenuTitleRow& t : table.titles) {
        if (t.menu < 1 || t.menu > ui::MENU_COUNT || t.menu == ui::SUBMENU || t.text.size() > 12) return false;
    }
    for (const MenuRow& r : table.rows) {
        bool opened = r.menu == ui::SUBMENU;
        for (const MenuTitleRow& t : table.titles) opened = opened || t.menu == r.menu;
        if (!opened || storedRow(r) < 1 || storedRow(r) > ui::MENU_ITEMS_MAX || r.label.size() > 30) return false;
    }
    return true;
}

// No row of a menu given twice, and no menu behind two titles.
constexpr bool eachRowOnce(const MenuTable& table) {
    for (std::size_t i = 0; i < table.rows.size(); ++i)
        for (std::size_t j = i + 1; j < table.rows.size(); ++j)
            if (table.rows[i].menu == table.rows[j].menu && storedRow(table.rows[i]) == storedRow(table.rows[j]))
                return false;
    for (std::size_t i = 0; i < table.titles.size(); ++i)
        for (std::size_t j = i + 1; j < table.titles.size(); ++j)
            if (table.titles[i].menu == table.titles[j].menu) return false;
    return true;
}

// Fills the toolkit's menu arrays from the program's table, or from the one
// given (which must outlive its use), and applies the meeting's phase and
// the rule set in force.
void installMenuTable();
void installMenuTable(const MenuTable& table);
// The items enabled in the meeting's current phase and what is shown under
// the rule set in force; the main loop applies it after every handler.  A
// title that comes or goes redraws the bar.
void applyMenuPhase();
}  // namespace shell
