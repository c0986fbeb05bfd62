// What the menu bar offers and which handler answers each choice.  The
// submenu's items come back from the menu bar as menu 5 with item numbers 5
// to 9; they are stored in rows 1 to 5 of menu 5.
#include "shell/menu_table.hpp"

#include <array>
#include <string>
#include <string_view>

#include "attendance/attendance_list.hpp"
#include "platform/cp437.hpp"
#include "printing/printer_settings.hpp"
#include "shell/handlers.hpp"
#include "shell/main_loop.hpp"
#include "ui/menu.hpp"

namespace shell {

namespace {

using Handler = void (*)();

void showAboutAndLimits() {
    showAboutBox();
    showLimitsBox();
}

enum class ItemType { Command, OpensSubmenu, Separator, SubmenuCommand };
enum ItemState : std::uint8_t { DISABLED = 0, ENABLED = 1 };

struct MenuRow {
    int menu, item;
    ItemType type;
    std::string_view label;
    char letter;             // shown after "^"
    std::uint8_t scanCode;   // of the letter's key, what Alt + letter reports
    std::uint8_t initial;
    bool followsMeeting;     // one of the items whose state follows the meeting
    Handler handler;
};

using enum ItemType;
constexpr std::array<MenuRow, 25> MENU_TABLE = {{
    {1, 1, Command, "  A propos de Talmedor...", 'Z', 0x2C, ENABLED, false, showAboutAndLimits},
    // Not on the original menu: the choice between the program's own proxy and
    // majority rules and today's law.  G is free among the hotkeys.
    {1, 2, Command, "  Règles de calcul..."_cp, 'G', 0x22, ENABLED, false, chooseRuleSet},
    {2, 1, Command, "Création"_cp, 'C', 0x2E, ENABLED, true, maintenance::createCoownership},
    {2, 2, Command, "Mise à jour"_cp, 'M', 0x32, ENABLED, true, maintenance::updateCoownership},
    {2, 3, Command, "Analyse", 'A', 0x1E, DISABLED, true, maintenance::runAnalysis},
    {2, 4, Separator, "", 0, 0, ENABLED, false, nullptr},
    {2, 5, Command, "Reset", 'R', 0x13, ENABLED, false, resetProgram},
    {2, 6, Separator, "", 0, 0, ENABLED, false, nullptr},
    {2, 7, Command, "Quitter", 'Q', 0x10, ENABLED, false, confirmQuit},
    {3, 1, Command, "Ouverture", 'O', 0x18, ENABLED, true, maintenance::openMeeting},
    {3, 2, Command, "Liste des présents"_cp, 'L', 0x26, DISABLED, true, attendance::runAttendance},
    {3, 3, Command, "Ordre du jour", 'J', 0x24, DISABLED, true, texts::runAgenda},
    {3, 4, Command, "Délibération"_cp, 'D', 0x20, DISABLED, true, voting::runDeliberation},
    {3, 5, Command, "Fermeture", 'F', 0x21, DISABLED, true, texts::runClosing},
    {3, 6, Separator, "", 0, 0, ENABLED, false, nullptr},
    {3, 7, Command, "Publipostage", 'P', 0x19, ENABLED, false, printing::exportMailMerge},
    {3, 8, OpensSubmenu, "Imprimer", 'I', 0x17, ENABLED, false, printing::runPrinterSetup},
    {4, 1, Command, "Textes de loi", 'T', 0x14, ENABLED, false, texts::runLegalTexts},
    {4, 2, Separator, "", 0, 0, ENABLED, false, nullptr},
    {4, 3, Command, "Accès DOS"_cp, 'X', 0x2D, ENABLED, false, runDosShell},
    {5, 5, SubmenuCommand, "    Feuille de présence"_cp, 0, 0, ENABLED, false, printing::printAttendanceSheet},
    {5, 6, SubmenuCommand, "    Procès-verbal"_cp, 0, 0, ENABLED, false, printing::printMinutes},
    {5, 7, SubmenuCommand, "    Détails des votes"_cp, 0, 0, ENABLED, false, printing::printVoteDetails},
    {5, 8, SubmenuCommand, "    Enveloppes", 0, 0, ENABLED, false, printing::printLabels},
    {5, 9, SubmenuCommand, "    Accusés"_cp, 0, 0, ENABLED, false, printing::printAcknowledgments},
}};

constexpr std::array<std::string_view, 4> MENU_TITLES = {"Info", "Fichier", "Séance"_cp, "Aide"};

constexpr int SUBMENU = 5;
constexpr int SUBMENU_FIRST_ITEM = 5;

// Row in the toolkit's table (1-based) of an item of the table above.
constexpr int storedRow(const MenuRow& r) { return r.menu == SUBMENU ? r.item - SUBMENU_FIRST_ITEM + 1 : r.item; }

std::string encodedText(const MenuRow& r) {
    switch (r.type) {
        case Command: return std::string("@") + r.letter + static_cast<char>(r.scanCode) + std::string(r.label);
        case OpensSubmenu: return std::string("|") + r.letter + static_cast<char>(r.scanCode) + std::string(r.label);
        case Separator: return "-";
        case SubmenuCommand: return std::string(r.label);
    }
    return {};
}

}  // namespace

void installMenuTable() {
    ui::menuItemCount.fill(0);
    for (std::size_t i = 0; i < MENU_TITLES.size(); ++i) ui::menuTitles[i] = MENU_TITLES[i];
    for (const MenuRow& r : MENU_TABLE) {
        const int row = storedRow(r);
        ui::menuItems[static_cast<std::size_t>(r.menu - 1)][static_cast<std::size_t>(row - 1)] = encodedText(r);
        ui::setMenuItemState(r.menu, row, r.initial);
        int& count = ui::menuItemCount[static_cast<std::size_t>(r.menu - 1)];
        if (row > count) count = row;
    }
}

void restoreMeetingMenuStates() {
    for (const MenuRow& r : MENU_TABLE)
        if (r.followsMeeting) ui::setMenuItemState(r.menu, storedRow(r), r.initial);
}

void dispatchMenuChoice(ui::MenuChoice choice) {
    for (const MenuRow& r : MENU_TABLE) {
        if (r.menu == choice.menu && r.item == choice.item) {
            if (r.handler != nullptr) r.handler();
            return;
        }
    }
}

}  // namespace shell
