// What the menu bar offers and which handler answers each choice.  The
// submenu's items come back from the menu bar as menu 5 with item numbers 5
// to 9; they are stored in rows 1 to 5 of menu 5.
#include "shell/menu_table.hpp"

#include "attendance/attendance.hpp"
#include "mail/mail.hpp"
#include "maintenance/maintenance.hpp"
#include "meeting/phase.hpp"
#include "platform/cp437.hpp"
#include "printing/printing.hpp"
#include "shell/handlers.hpp"
#include "shell/main_loop.hpp"
#include "texts/texts.hpp"
#include "ui/menu.hpp"
#include "voting/voting.hpp"

namespace shell {

namespace {

void showAboutAndLimits() {
    showAboutBox();
    showLimitsBox();
}

using meeting::Phase;

constexpr PhaseSet PREPARING = inPhases({Phase::NoFile, Phase::FileInStore});
constexpr PhaseSet FILE_IN_STORE = inPhases({Phase::FileInStore});
constexpr PhaseSet MEETING = inPhases({Phase::MeetingOpened, Phase::AttendanceTaken, Phase::AgendaWritten});
constexpr PhaseSet AFTER_ATTENDANCE = inPhases({Phase::AttendanceTaken, Phase::AgendaWritten});
constexpr PhaseSet AFTER_AGENDA = inPhases({Phase::AgendaWritten});
// The rows whose screens are still to come: in place, so that the menu has
// its final shape, but enabled in no phase until their handlers are put in.
constexpr PhaseSet NOT_YET = 0;
constexpr data::RuleSet LAW = data::RuleSet::CurrentLaw;

using enum ItemType;
constexpr MenuRow MENU_ROWS[] = {
    {1, 1, Command, "  A propos de Talmedor...", 'Z', 0x2C, ALWAYS, showAboutAndLimits},
    // The choice between the program's own proxy and majority rules and
    // today's law.  G is free among the hotkeys.
    {1, 2, Command, "  Règles de calcul..."_cp, 'G', 0x22, ALWAYS, chooseRuleSet},
    {2, 1, Command, "Création"_cp, 'C', 0x2E, PREPARING, maintenance::createCoownership},
    {2, 2, Command, "Mise à jour"_cp, 'M', 0x32, PREPARING, maintenance::updateCoownership},
    {2, 3, Command, "Analyse", 'A', 0x1E, FILE_IN_STORE, maintenance::runAnalysis},
    // Under today's law only; under the program's own rules the rows below move up.
    {2, 4, Command, "Tableur...", 'E', 0x12, PREPARING, maintenance::runSpreadsheet, data::RuleSet::CurrentLaw},
    {2, 5, Separator, "", 0, 0, ALWAYS, nullptr},
    {2, 6, Command, "Reset", 'R', 0x13, ALWAYS, resetProgram},
    {2, 7, Separator, "", 0, 0, ALWAYS, nullptr},
    {2, 8, Command, "Quitter", 'Q', 0x10, ALWAYS, confirmQuit},
    {3, 1, Command, "Ouverture", 'O', 0x18, PREPARING, maintenance::openMeeting},
    {3, 2, Command, "Liste des présents"_cp, 'L', 0x26, MEETING, attendance::runAttendance},
    {3, 3, Command, "Ordre du jour", 'J', 0x24, AFTER_ATTENDANCE, texts::runAgenda},
    {3, 4, Command, "Délibération"_cp, 'D', 0x20, AFTER_AGENDA, voting::runDeliberation},
    {3, 5, Command, "Fermeture", 'F', 0x21, AFTER_AGENDA, texts::runClosing},
    {3, 6, Separator, "", 0, 0, ALWAYS, nullptr},
    {3, 7, Command, "Publipostage", 'P', 0x19, ALWAYS, printing::exportMailMerge},
    {3, 8, OpensSubmenu, "Imprimer", 'I', 0x17, ALWAYS, printing::runPrinterSetup},
    {4, 1, Command, "Textes de loi", 'T', 0x14, ALWAYS, texts::runLegalTexts},
    {4, 2, Separator, "", 0, 0, ALWAYS, nullptr},
    {4, 3, Command, "Accès DOS"_cp, 'X', 0x2D, ALWAYS, runDosShell},
    {5, 5, SubmenuCommand, "    Feuille de présence"_cp, 0, 0, ALWAYS, printing::printAttendanceSheet},
    {5, 6, SubmenuCommand, "    Procès-verbal"_cp, 0, 0, ALWAYS, printing::printMinutes},
    {5, 7, SubmenuCommand, "    Détails des votes"_cp, 0, 0, ALWAYS, printing::printVoteDetails},
    {5, 8, SubmenuCommand, "    Enveloppes", 0, 0, ALWAYS, printing::printLabels},
    {5, 9, SubmenuCommand, "    Accusés"_cp, 0, 0, ALWAYS, printing::printAcknowledgments},
    // Courrier, under today's law only: the mail before and after the
    // meeting.  S, V, K, N and H are free among the hotkeys.
    {6, 1, Command, "Résolutions..."_cp, 'S', 0x1F, ALWAYS, mail::runResolutions, LAW},
    {6, 2, Command, "Convocations", 'V', 0x2F, ALWAYS, mail::printConvocations, LAW},
    {6, 3, Command, "Votes par correspondance...", 'K', 0x25, ALWAYS, mail::runPostalForms, LAW},
    {6, 4, Separator, "", 0, 0, ALWAYS, nullptr, LAW},
    {6, 5, Command, "Notifications", 'N', 0x31, ALWAYS, mail::runNotifications, LAW},
    {6, 6, Command, "Echéancier"_cp, 'H', 0x23, ALWAYS, mail::runDeadlines, LAW},
};

constexpr MenuTitleRow MENU_TITLES[] = {
    {1, "Info"}, {2, "Fichier"}, {3, "Séance"_cp}, {4, "Aide"}, {6, "Courrier", LAW}};

constexpr MenuTable PROGRAM_MENUS{MENU_TITLES, MENU_ROWS};
static_assert(fitsTheMenus(PROGRAM_MENUS), "an item beyond the rows its menu draws, or a title beyond the bar");
static_assert(eachRowOnce(PROGRAM_MENUS), "a row of a menu given twice");
static_assert(hotkeysApart(PROGRAM_MENUS), "a hotkey that is not its letter's key, or one that two items answer");

MenuTable installed = PROGRAM_MENUS;

ui::MenuItem itemOf(const MenuRow& r) {
    switch (r.type) {
        case Command: return {ui::MenuItemKind::Command, r.letter, r.scanCode, r.label};
        case OpensSubmenu: return {ui::MenuItemKind::OpensSubmenu, r.letter, r.scanCode, r.label};
        case Separator: return {ui::MenuItemKind::Separator, 0, 0, {}};
        case SubmenuCommand: return {ui::MenuItemKind::Plain, 0, 0, r.label};
    }
    return {};
}

bool enabledNow(const MenuRow& r) {
    return (r.enabledIn >> static_cast<int>(meeting::phase())) & 1u;
}

bool hiddenNow(const ShownUnder& shownUnder) { return shownUnder.has_value() && *shownUnder != data::ruleSet; }

// The phase's states and the rule set's rows and titles; true when a title came or went.
bool applyTable() {
    for (const MenuRow& r : installed.rows) {
        const int row = storedRow(r);
        ui::setMenuItemState(r.menu, row, enabledNow(r) ? ui::MenuItemState::Enabled : ui::MenuItemState::Disabled);
        ui::menuItems[static_cast<std::size_t>(r.menu - 1)][static_cast<std::size_t>(row - 1)].hidden =
            hiddenNow(r.shownUnder);
    }
    bool titlesChanged = false;
    for (std::size_t i = 0; i < installed.titles.size(); ++i) {
        const bool hidden = hiddenNow(installed.titles[i].shownUnder);
        titlesChanged = titlesChanged || ui::menuTitles[i].hidden != hidden;
        ui::menuTitles[i].hidden = hidden;
    }
    return titlesChanged;
}

}  // namespace

void installMenuTable() { installMenuTable(PROGRAM_MENUS); }

void installMenuTable(const MenuTable& table) {
    installed = table;
    for (auto& menu : ui::menuItems) menu.fill({});
    ui::menuItemCount.fill(0);
    ui::menuTitles.fill({});
    ui::menuTitleCount = static_cast<int>(table.titles.size());
    for (std::size_t i = 0; i < table.titles.size(); ++i) {
        ui::menuTitles[i].text = table.titles[i].text;
        ui::menuTitles[i].menu = static_cast<std::uint8_t>(table.titles[i].menu);
    }
    for (const MenuRow& r : table.rows) {
        const int row = storedRow(r);
        ui::menuItems[static_cast<std::size_t>(r.menu - 1)][static_cast<std::size_t>(row - 1)] = itemOf(r);
        int& count = ui::menuItemCount[static_cast<std::size_t>(r.menu - 1)];
        if (row > count) count = row;
    }
    applyTable();
}

void applyMenuPhase() {
    if (applyTable()) ui::redrawMenuTitles();
}

void dispatchMenuChoice(ui::MenuChoice choice) {
    for (const MenuRow& r : installed.rows) {
        if (r.menu == choice.menu && r.item == choice.item) {
            if (r.handler != nullptr) r.handler();
            return;
        }
    }
}

}  // namespace shell
