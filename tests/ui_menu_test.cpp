// The menu bar as the main loop sees it: one pollMenu pass per choice, with
// the program's own menu table.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "data/settings.hpp"
#include "meeting/phase.hpp"
#include "platform/cp437.hpp"
#include "platform/graphics.hpp"
#include "shell/menu_table.hpp"
#include "tests/support/scripted_input.hpp"
#include "ui/menu.hpp"
#include "ui/widgets.hpp"

namespace {

// The state of the mouse at one poll. Buttons is 0 for none, 1 for left and 2 for right, and the
// position counts even when no button is down.
struct Mouse { int x, y, buttons; };

// Starts each test with the program's own table and a freshly drawn bar, the state in which the
// main loop would call pollMenu.
class MenuBar : public ::testing::Test {
protected:
    // The order matters: the phase is put back before the table goes in, and the table goes in
    // before the bar is drawn from it.
    void SetUp() override {
        gfx::initGraph();
        meeting::resetPhase();   // the states are those of a start, whatever ran before
        shell::installMenuTable();
        // The number of the last title, counted from 0: the program's own rules show four titles,
        // 0 to 3.
        ui::drawMenuBar(3);
    }
    // Copies the whole screen, one byte for each pixel. Being a copy, it keeps its contents while
    // the menus draw over the framebuffer, so a picture taken before can be compared with one
    // taken after.
    static std::vector<std::uint8_t> screen() {
        const std::uint8_t* fb = gfx::framebuffer();
        return {fb, fb + gfx::SCREEN_W * gfx::SCREEN_H};
    }
};

TEST_F(MenuBar, TitleRangesFollowTheEightPixelFont) {
    // Each width is 8 pixels a letter plus 10, and 6 pixels separate one title from the next.
    // Fichier has 7 letters, so 7 * 8 + 10 = 66, and Séance starts at 52 + 66 + 6 = 124. The
    // pointer positions in the tables below depend on these numbers.
    const int left[] = {4, 52, 124, 188}, width[] = {42, 66, 58, 42};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(ui::menuTitleLeft[static_cast<std::size_t>(i)], left[i]) << "title " << i;
        EXPECT_EQ(ui::menuTitleWidth[static_cast<std::size_t>(i)], width[i]) << "title " << i;
    }
}

using enum ui::MenuItemState;

// One key press and the choice it must give. Menu and item numbers start at 1, so 0 and 0 mean
// that nothing was chosen.
struct HotkeyCase {
    const char* what;
    std::uint8_t scan;
    bool alt;
    int menu, item;   // an item whose state to set first (menu 0: none)
    // Read only when menu is not 0; the other rows still have to fill the place.
    ui::MenuItemState state;
    int expectMenu, expectItem;
};

// Alt+A is tried with Analyse disabled and then enabled, to show that the state decides and not
// the key. The marked row takes an item that Alt+M normally chooses and marks it, after which the
// key finds nothing.
const HotkeyCase HOTKEY_CASES[] = {
    {"Alt+M: Mise a jour", 0x32, true, 0, 0, Disabled, 2, 2},
    {"Alt+A while Analyse is disabled", 0x1E, true, 0, 0, Disabled, 0, 0},
    {"Alt+A once Analyse is enabled", 0x1E, true, 2, 3, Enabled, 2, 3},
    {"Alt+I: the printer setup, not the submenu", 0x17, true, 0, 0, Disabled, 3, 8},
    {"Alt+Z: the about box", 0x2C, true, 0, 0, Disabled, 1, 1},
    {"Alt+G: the rule set", 0x22, true, 0, 0, Disabled, 1, 2},
    {"Alt+Q", 0x10, true, 0, 0, Disabled, 2, 8},
    {"Alt+E: Tableur, shown under today's law only", 0x12, true, 0, 0, Disabled, 0, 0},
    {"Alt+X", 0x2D, true, 0, 0, Disabled, 4, 3},
    {"Alt+L while the list is disabled", 0x26, true, 0, 0, Disabled, 0, 0},
    {"Alt with a letter no item carries", 0x25, true, 0, 0, Disabled, 0, 0},
    {"M without Alt", 0x32, false, 0, 0, Disabled, 0, 0},
    {"a marked item answers the mouse only", 0x32, true, 2, 2, Marked, 0, 0},
};

TEST_F(MenuBar, AltHotkeysChooseEnabledItemsWithoutOpeningThePullDown) {
    for (const HotkeyCase& c : HOTKEY_CASES) {
        SCOPED_TRACE(c.what);
        // The table goes in afresh for each case and before the case's own state, so that a row
        // does not depend on the rows above it.
        shell::installMenuTable();
        if (c.menu != 0) ui::setMenuItemState(c.menu, c.item, c.state);
        scripted::Session in;
        in.ext(c.scan);
        // Alt is not part of the queued key but a separate shift state. The same scan code without
        // it must choose nothing, as the row for M without Alt shows.
        input::setShiftState(c.alt ? input::SHIFT_ALT : 0);
        // Taken after all the setup and just before the poll, so any difference later was made by
        // pollMenu.
        const std::vector<std::uint8_t> before = screen();
        const ui::MenuChoice choice = ui::pollMenu();
        EXPECT_EQ(choice.menu, c.expectMenu);
        EXPECT_EQ(choice.item, c.expectItem);
        EXPECT_EQ(screen(), before) << "the title flash is undone and no pull-down shows";
        // Opening a pull-down saves the screen under it. A depth of 0 means that each saved region
        // has been put back, so none is left over for the next menu.
        EXPECT_EQ(ui::saveDepth(), 0);
        EXPECT_TRUE(in.allUsed()) << "the key was read";
    }
}

// A path of the mouse through the menus, one step for each poll, and the choice that must come out
// of a single pollMenu call.
struct PointerCase {
    const char* what;
    std::vector<Mouse> steps;   // the first is what pollMenu itself reads
    // 0 and 0 stand for no choice. 4 and 255 are what comes back when a press with the submenu
    // open lands on none of its active rows: on a grey row, below its items or to its left.
    int expectMenu, expectItem;
    int menu = 0, item = 0;   // an item whose state to set first (menu 0: none)
    // Matters only when menu is not 0. Inside the submenu states are numbered from its first row:
    // setting 5, 3 to Disabled greys the row that a click otherwise returns as 5, 7.
    ui::MenuItemState state = Disabled;
};

// Fichier opens at x 52, its rows 16 pixels high from y 19; Séance at x 124,
// 192 wide, so its right half starts after x 220; "Imprimer" is its row 7 and
// the submenu opens at (311, 131), its rows 16 pixels high from there.
const std::vector<PointerCase> POINTER_CASES = {
    {"click on Création", {{80, 10, 0}, {80, 27, 0}, {80, 27, 1}}, 2, 1},
    {"click on Quitter", {{80, 10, 0}, {80, 123, 0}, {80, 123, 1}}, 2, 8},
    {"click on the title of the open menu", {{80, 10, 0}, {80, 10, 1}}, 0, 0},
    {"click just above the first row", {{80, 10, 0}, {80, 18, 0}, {80, 18, 1}}, 0, 0},
    {"click on the grey Analyse", {{80, 10, 0}, {80, 59, 0}, {80, 59, 1}}, 0, 0},
    {"click on Analyse once enabled", {{80, 10, 0}, {80, 59, 0}, {80, 59, 1}}, 2, 3, 2, 3, Enabled},
    {"a marked item is chosen by a click", {{80, 10, 0}, {80, 43, 0}, {80, 43, 1}}, 2, 2, 2, 2, Marked},
    {"a grey submenu row takes no click", {{150, 10, 0}, {300, 139, 0}, {400, 171, 0}, {400, 171, 1}}, 4, 255, 5, 3, Disabled},
    {"click on a separator", {{80, 10, 0}, {80, 75, 0}, {80, 75, 1}}, 0, 0},
    {"click below the last item, inside the frame", {{80, 10, 0}, {80, 132, 0}, {80, 132, 1}}, 0, 0},
    {"press on another title", {{80, 10, 0}, {80, 27, 0}, {20, 10, 0}, {20, 10, 1}}, 0, 0},
    {"right button on a row chooses it too", {{80, 10, 0}, {80, 27, 0}, {80, 27, 2}}, 2, 1},
    {"resting between two titles opens nothing", {{48, 10, 0}}, 0, 0},
    // A press that comes with a move in one poll counts where it lands.
    {"a press that lands on the title", {{80, 10, 0}, {80, 27, 0}, {80, 10, 1}}, 0, 0},
    {"a press that lands outside", {{80, 10, 0}, {80, 27, 0}, {300, 300, 1}}, 0, 0},
    {"a press that lands on another row", {{80, 10, 0}, {80, 27, 0}, {80, 43, 1}}, 2, 2},
    {"a press that lands left of the submenu",
     {{150, 10, 0}, {300, 139, 0}, {400, 171, 0}, {200, 300, 1}}, 4, 255},
    {"a held button never opens a menu", {{80, 10, 1}}, 0, 0},
    {"left half of Imprimer is the item itself", {{150, 10, 0}, {200, 139, 0}, {200, 139, 1}}, 3, 8},
    {"third row of the submenu",
     {{150, 10, 0}, {300, 139, 0}, {400, 171, 0}, {400, 171, 1}}, 5, 7},
    {"first row of the submenu",
     {{150, 10, 0}, {300, 139, 0}, {400, 139, 0}, {400, 139, 1}}, 5, 5},
    {"last row of the submenu", {{150, 10, 0}, {300, 139, 0}, {400, 203, 0}, {400, 203, 1}}, 5, 9},
    {"below the submenu's items", {{150, 10, 0}, {300, 139, 0}, {400, 212, 0}, {400, 212, 1}}, 4, 255},
    {"back from the submenu to Publipostage",
     {{150, 10, 0}, {300, 139, 0}, {400, 171, 0}, {200, 123, 0}, {200, 123, 1}}, 3, 7},
    {"along the Imprimer row the submenu stays open",
     {{150, 10, 0}, {300, 139, 0}, {250, 139, 0}, {400, 155, 0}, {400, 155, 1}}, 5, 6},
};

// The row under the pointer is (y - 19) / 16 counted from 0, so y 59 is row 2, Analyse, item 3.
// Item numbers are the table's and not the screen's: y 123 is row 6 but gives item 8, because the
// hidden Tableur keeps number 4. In the submenu y 171 is (171 - 131) / 16 = 2, the third row,
// returned as item 7.
TEST_F(MenuBar, PullDownsAnswerOnlyForRowsUnderThePointer) {
    for (const PointerCase& c : POINTER_CASES) {
        SCOPED_TRACE(c.what);
        shell::installMenuTable();
        if (c.menu != 0) ui::setMenuItemState(c.menu, c.item, c.state);
        scripted::Session in;
        for (const Mouse& m : c.steps) in.mouse(m.x, m.y, m.buttons);
        // The press that closes a pull-down is let go where it was made; the
        // menu bar waits for that before it returns.
        if (const Mouse& last = c.steps.back(); c.steps.size() > 1 && last.buttons != 0)
            in.mouse(last.x, last.y, 0);
        // Has to be taken before pollMenu, which opens and closes the pull-downs within the one
        // call below.
        const std::vector<std::uint8_t> before = screen();
        const ui::MenuChoice choice = ui::pollMenu();
        EXPECT_EQ(choice.menu, c.expectMenu);
        EXPECT_EQ(choice.item, c.expectItem);
        EXPECT_EQ(ui::saveDepth(), 0);
        // Comparing every pixel also catches a title left highlighted, which the count of saved
        // regions would not show.
        EXPECT_EQ(screen(), before) << "the pull-downs and highlights are gone";
        EXPECT_TRUE(in.allUsed()) << "every step was read";
    }
}

// --- what the table shows under which rules -------------------------------------------

// A fifth title after "Aide" and a row after "Analyse", both shown under
// today's law only.
using enum shell::ItemType;
constexpr auto LAW = data::RuleSet::CurrentLaw;
// The same rule set as LAW under a second name, used by the tables that check shared hotkeys.
constexpr auto LAW_ONLY = data::RuleSet::CurrentLaw;
// Courrier is title 6 because 5 is the number of the submenu under Imprimer. The last member
// limits a title to one rule set; the titles without it are shown under both.
constexpr shell::MenuTitleRow LAW_TITLES[] = {
    {1, "Info"}, {2, "Fichier"}, {3, "Séance"_cp}, {4, "Aide"}, {6, "Courrier", LAW}};
// Only Tableur names a rule set of its own. The rows of menu 6 name none and are hidden along with
// their title. Hiding Tableur leaves the numbers below it alone, so Quitter is item 5 under either
// rule set.
constexpr shell::MenuRow LAW_ROWS[] = {
    {1, 1, Command, "  A propos", 'Z', 0x2C, shell::ALWAYS, nullptr},
    {2, 1, Command, "Création"_cp, 'C', 0x2E, shell::ALWAYS, nullptr},
    {2, 2, Command, "Analyse", 'A', 0x1E, shell::ALWAYS, nullptr},
    {2, 3, Command, "Tableur des quotes-parts...", 'B', 0x30, shell::ALWAYS, nullptr, LAW},
    {2, 4, Separator, "", 0, 0, shell::ALWAYS, nullptr},
    {2, 5, Command, "Quitter", 'Q', 0x10, shell::ALWAYS, nullptr},
    {3, 1, Command, "Ouverture", 'O', 0x18, shell::ALWAYS, nullptr},
    {4, 1, Command, "Textes de loi", 'T', 0x14, shell::ALWAYS, nullptr},
    {6, 1, Command, "Lettres", 'E', 0x12, shell::ALWAYS, nullptr},
    {6, 2, Command, "Suivi", 'U', 0x16, shell::ALWAYS, nullptr},
};
constexpr shell::MenuTable LAW_MENUS{LAW_TITLES, LAW_ROWS};
// The test tables must pass the checks the program's table passes, or the tests would try menus
// that the program could never have. A mistake in them stops the build.
static_assert(shell::fitsTheMenus(LAW_MENUS) && shell::eachRowOnce(LAW_MENUS));

// The same menus as the program's own rules show them: without the title
// and the row.  (The wide label is gone too, so the pull-down is narrower.)
constexpr shell::MenuTitleRow OWN_TITLES[] = {{1, "Info"}, {2, "Fichier"}, {3, "Séance"_cp}, {4, "Aide"}};
// Numbered without a gap, so Quitter is item 4 here and 5 in LAW_ROWS. For that reason the two
// tables are compared by their pictures and not by their choices.
constexpr shell::MenuRow OWN_ROWS[] = {
    {1, 1, Command, "  A propos", 'Z', 0x2C, shell::ALWAYS, nullptr},
    {2, 1, Command, "Création"_cp, 'C', 0x2E, shell::ALWAYS, nullptr},
    {2, 2, Command, "Analyse", 'A', 0x1E, shell::ALWAYS, nullptr},
    {2, 3, Separator, "", 0, 0, shell::ALWAYS, nullptr},
    {2, 4, Command, "Quitter", 'Q', 0x10, shell::ALWAYS, nullptr},
    {3, 1, Command, "Ouverture", 'O', 0x18, shell::ALWAYS, nullptr},
    {4, 1, Command, "Textes de loi", 'T', 0x14, shell::ALWAYS, nullptr},
};
constexpr shell::MenuTable OWN_MENUS{OWN_TITLES, OWN_ROWS};

// The checks the program's table passes when it compiles refuse a ninth
// row, a sixth title, a row given twice and a title for the submenu.
constexpr shell::MenuRow NINTH_ROW[] = {{2, 9, Command, "Neuf", 'N', 0x31, shell::ALWAYS, nullptr}};
// Menu 5 starts at other item numbers than the pull-downs, so it needs a row of its own to show
// that its upper limit is checked too.
constexpr shell::MenuRow TENTH_SUBMENU_ROW[] = {{5, 13, SubmenuCommand, "    Dix", 0, 0, shell::ALWAYS, nullptr}};
// Both rows claim menu 2, item 1. Each fits by itself, so only eachRowOnce can refuse the pair.
constexpr shell::MenuRow TWICE[] = {{2, 1, Command, "Un", 'U', 0x16, shell::ALWAYS, nullptr},
                                    {2, 1, Command, "Encore", 'E', 0x12, shell::ALWAYS, nullptr}};
// Five numbers are in use for titles, 1 to 4 and 6, so a sixth entry has to repeat one of them.
constexpr shell::MenuTitleRow SIX_TITLES[] = {{1, "A"}, {2, "B"}, {3, "C"}, {4, "D"}, {6, "E"}, {6, "F"}};
constexpr shell::MenuTitleRow SUBMENU_TITLE[] = {{1, "A"}, {5, "Imprimer"}};
// The row is valid in LAW_MENUS, where title 6 exists. Checked against OWN_TITLES it belongs to no
// menu and must be refused.
constexpr shell::MenuRow ROW_OF_NO_MENU[] = {{6, 1, Command, "Lettres", 'E', 0x12, shell::ALWAYS, nullptr}};
// The titles are good in this check and the next two, so each refusal can only come from the row.
static_assert(!shell::fitsTheMenus({OWN_TITLES, NINTH_ROW}));
static_assert(!shell::fitsTheMenus({OWN_TITLES, TENTH_SUBMENU_ROW}));
static_assert(!shell::fitsTheMenus({OWN_TITLES, ROW_OF_NO_MENU}));
// Both halves are needed: the first shows that a repeated row still fits the menus, the second
// that the separate check finds it.
static_assert(shell::fitsTheMenus({OWN_TITLES, TWICE}) && !shell::eachRowOnce({OWN_TITLES, TWICE}));
// With no rows at all, only the titles can be the reason for the refusal.
static_assert(!shell::fitsTheMenus({SIX_TITLES, {}}));
// A hotkey must be its letter's key, and answered by one item among those
// shown together: two rows shown under different rule sets may share one.
constexpr shell::MenuRow WRONG_SCAN[] = {{2, 1, Command, "Un", 'U', 0x17, shell::ALWAYS, nullptr}};
// The first row is shown under both rule sets and the second under today's law, so under that law
// both would answer Alt+U.
constexpr shell::MenuRow SAME_KEY[] = {{2, 1, Command, "Un", 'U', 0x16, shell::ALWAYS, nullptr},
                                       {4, 1, Command, "Autre", 'U', 0x16, shell::ALWAYS, nullptr, LAW_ONLY}};
// The same key twice, but with each row under a different rule set, so no more than one of them is
// on screen at a time.
constexpr shell::MenuRow SAME_KEY_APART[] = {
    {2, 1, Command, "Un", 'U', 0x16, shell::ALWAYS, nullptr, data::RuleSet::ProgramRules},
    {4, 1, Command, "Autre", 'U', 0x16, shell::ALWAYS, nullptr, LAW_ONLY}};
static_assert(!shell::hotkeysApart({OWN_TITLES, WRONG_SCAN}));
static_assert(!shell::hotkeysApart({OWN_TITLES, SAME_KEY}));
static_assert(shell::hotkeysApart({OWN_TITLES, SAME_KEY_APART}));
// Small and capital letters give the same key. A character that is no letter gives 0, as the digit
// 1 does here.
static_assert(shell::scanOfLetter('S') == 0x1F && shell::scanOfLetter('v') == 0x2F && shell::scanOfLetter('K') == 0x25 &&
              shell::scanOfLetter('N') == 0x31 && shell::scanOfLetter('H') == 0x23 && shell::scanOfLetter('1') == 0);
static_assert(!shell::fitsTheMenus({SUBMENU_TITLE, {}}));

// Tests that change the rule set or put in a table of their own. Both are global, so this fixture
// sets them back afterwards.
class RuleSetMenus : public MenuBar {
protected:
    // The rule set is put back first, because the table is installed for the rules in force at
    // that moment.
    void TearDown() override {
        data::ruleSet = data::RuleSet::ProgramRules;
        shell::installMenuTable();
    }
    // Brings up a table as a start under the given rules would. The rules come first, then the
    // table, then a new screen, then the bar. Since the screen is begun anew, two calls can be
    // compared pixel by pixel.
    static void show(const shell::MenuTable& table, data::RuleSet rules) {
        data::ruleSet = rules;
        shell::installMenuTable(table);
        gfx::initGraph();
        // The number of titles depends on the rules, so the last one is asked for instead of being
        // fixed at 3 as in SetUp.
        ui::drawMenuBar(ui::lastMenuTitle());
    }
    // One pass of the menu bar over the pointer's steps, or over Alt with a key.
    static ui::MenuChoice choose(const std::vector<Mouse>& steps) {
        scripted::Session in;
        for (const Mouse& m : steps) in.mouse(m.x, m.y, m.buttons);
        // Adds the release that pollMenu waits for after a press has closed a pull-down. A single
        // step opens no menu that would have to be closed, so it gets no release. The list must
        // not be empty, since its last step is read here.
        if (const Mouse& last = steps.back(); steps.size() > 1 && last.buttons != 0) in.mouse(last.x, last.y, 0);
        const ui::MenuChoice choice = ui::pollMenu();
        EXPECT_TRUE(in.allUsed());
        return choice;
    }
    // Expects the letter's scan code and sends it with Alt held, through one pass of the menu bar.
    static ui::MenuChoice hotkey(std::uint8_t scan) {
        scripted::Session in;
        in.ext(scan);
        input::setShiftState(input::SHIFT_ALT);
        const ui::MenuChoice choice = ui::pollMenu();
        // Alt is let go again, because the shift state outlives the session and would still be
        // down for the next call.
        input::setShiftState(0);
        return choice;
    }
    // Turns a choice into a pair, so that one comparison covers menu and item and a failure prints
    // both.
    static std::pair<int, int> pair(ui::MenuChoice c) { return {c.menu, c.item}; }
};

// The same table is shown under both rule sets. Where the title is hidden, the screen, the pointer
// and the hotkeys must all behave as if it were not in the table.
TEST_F(RuleSetMenus, AFifthTitleTakesTheRangeAfterAideUnderItsRulesOnly) {
    show(OWN_MENUS, data::RuleSet::ProgramRules);
    const std::vector<std::uint8_t> fourTitles = screen();
    show(LAW_MENUS, data::RuleSet::ProgramRules);
    EXPECT_EQ(screen(), fourTitles) << "the hidden title takes no room";
    // Index 4 is the fifth title, counted from 0. A width of 0 leaves it no place where the
    // pointer could open it.
    EXPECT_EQ(ui::menuTitleWidth[4], 0);
    // x 270 lies within Courrier's range under today's law, 236 to 309, so this position tells the
    // two rule sets apart.
    EXPECT_EQ(pair(choose({{270, 10, 0}})), std::pair(0, 0)) << "nothing to open after Aide";
    EXPECT_EQ(pair(hotkey(0x12)), std::pair(0, 0)) << "no hotkey of a hidden menu";

    show(LAW_MENUS, LAW);
    // The fifth title goes on by the same rule: 188 + 42 + 6 = 236 for its left edge and 8 * 8 +
    // 10 = 74 for its width.
    const int left[] = {4, 52, 124, 188, 236}, width[] = {42, 66, 58, 42, 74};
    for (std::size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(ui::menuTitleLeft[i], left[i]) << "title " << i;
        EXPECT_EQ(ui::menuTitleWidth[i], width[i]) << "title " << i;
    }
    // y 43 is (43 - 19) / 16 = 1, the second row, so item 2. The menu comes back as 6, the table's
    // number, although the title is the fifth on the bar.
    EXPECT_EQ(pair(choose({{270, 10, 0}, {250, 43, 0}, {250, 43, 1}})), std::pair(6, 2));
    // 236 + 74 = 310 is the first position past the title; 309 is the last one inside.
    EXPECT_EQ(pair(choose({{310, 10, 0}})), std::pair(0, 0)) << "the range ends before the last pixel";
    EXPECT_EQ(pair(hotkey(0x12)), std::pair(6, 1));
    EXPECT_EQ(ui::saveDepth(), 0);
}

// The rules can change while the program runs, without a new start. Changing the global alone
// redraws nothing: applyMenuPhase has to bring the bar's picture and its title ranges up to date
// together.
TEST_F(RuleSetMenus, TheBarFollowsTheRulesChosenBetweenTwoHandlers) {
    show(LAW_MENUS, LAW);
    const std::vector<std::uint8_t> withCourrier = screen();
    show(LAW_MENUS, data::RuleSet::ProgramRules);
    const std::vector<std::uint8_t> without = screen();
    // If both pictures were the same, the comparisons below would pass without proving anything.
    ASSERT_NE(withCourrier, without);

    data::ruleSet = LAW;
    shell::applyMenuPhase();
    EXPECT_EQ(screen(), withCourrier);
    // Checked besides the screen, because the pointer goes by these ranges and not by what is
    // drawn.
    EXPECT_EQ(ui::menuTitleWidth[4], 74);
    data::ruleSet = data::RuleSet::ProgramRules;
    shell::applyMenuPhase();
    // Going back matters as much as going forward: the title must be wiped from the bar and not
    // merely stop answering.
    EXPECT_EQ(screen(), without);
    EXPECT_EQ(ui::menuTitleWidth[4], 0);
}

TEST_F(RuleSetMenus, AHiddenRowMovesTheRowsBelowUpAndLosesItsHotkey) {
    // Takes a picture of the open Fichier menu under the program's own rules. The arguments are
    // title 1, counted from 0, and the place where that menu opens. The region is restored before
    // returning, so the saved depth is back at 0 for the next table.
    const auto pullDown = [](const shell::MenuTable& table) {
        show(table, data::RuleSet::ProgramRules);
        ui::drawPullDown(1, 52, 19);
        std::vector<std::uint8_t> shown = screen();
        ui::restoreRegionAt(52, 19);
        return shown;
    };
    // Equal pictures mean that the hidden row leaves no gap and that its long label does not widen
    // the frame either.
    EXPECT_EQ(pullDown(LAW_MENUS), pullDown(OWN_MENUS));

    // Without Tableur the rows start at y 19, 35, 51 and 67. So 59 is the separator, 75 is Quitter
    // and 91 lies below the last row at 83.
    show(LAW_MENUS, data::RuleSet::ProgramRules);
    EXPECT_EQ(pair(choose({{80, 10, 0}, {80, 59, 0}, {80, 59, 1}})), std::pair(0, 0)) << "the separator";
    EXPECT_EQ(pair(choose({{80, 10, 0}, {80, 75, 0}, {80, 75, 1}})), std::pair(2, 5)) << "Quitter, moved up";
    EXPECT_EQ(pair(choose({{80, 10, 0}, {80, 91, 0}, {80, 91, 1}})), std::pair(0, 0)) << "below the last row";
    EXPECT_EQ(pair(hotkey(0x30)), std::pair(0, 0));
    EXPECT_EQ(pair(hotkey(0x10)), std::pair(2, 5));

    // With Tableur in third place the rows below move down by 16 pixels. The same three clicks now
    // mean other things, but Quitter is still item 5 and keeps its hotkey.
    show(LAW_MENUS, LAW);
    EXPECT_EQ(pair(choose({{80, 10, 0}, {80, 59, 0}, {80, 59, 1}})), std::pair(2, 3)) << "Tableur";
    EXPECT_EQ(pair(choose({{80, 10, 0}, {80, 91, 0}, {80, 91, 1}})), std::pair(2, 5)) << "Quitter";
    EXPECT_EQ(pair(hotkey(0x30)), std::pair(2, 3));
    EXPECT_EQ(ui::saveDepth(), 0);
}

// The program's own table: Courrier's rows answer their hotkeys under
// today's law; under the program's own rules none of them does.
TEST_F(RuleSetMenus, CourrierAnswersItsHotkeysUnderTodaysLawOnly) {
    struct Case { const char* what; std::uint8_t scan; std::pair<int, int> law; };
    // Each entry gives the choice expected under today's law. Under the other rules every one of
    // these keys must give 0 and 0.
    const Case cases[] = {
        {"Alt+S: Résolutions", 0x1F, {6, 1}},
        {"Alt+V: Convocations", 0x2F, {6, 2}},
        {"Alt+K: Votes par correspondance", 0x25, {6, 3}},
        {"Alt+N: Notifications", 0x31, {6, 5}},
        {"Alt+H: Echéancier", 0x23, {6, 6}},
    };
    // One key list serves both rule sets, so a hotkey that answered under both, or under neither,
    // would fail in one of the two rounds.
    for (const data::RuleSet rules : {data::RuleSet::ProgramRules, LAW}) {
        data::ruleSet = rules;
        shell::installMenuTable();
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            EXPECT_EQ(pair(hotkey(c.scan)), rules == LAW ? c.law : std::pair(0, 0));
        }
    }
}

// The program's own table: "Tableur..." after "Analyse" under today's law,
// the rows below one lower with their hotkeys; nothing of it otherwise.
TEST_F(RuleSetMenus, TheProgramsFichierMenuHasTableurUnderTodaysLawOnly) {
    // Does what show does, but with the program's own table, which installMenuTable takes when it
    // is given none.
    const auto fichier = [](data::RuleSet rules) {
        data::ruleSet = rules;
        shell::installMenuTable();
        gfx::initGraph();
        ui::drawMenuBar(ui::lastMenuTitle());
    };
    fichier(LAW);
    // With all eight rows shown, row and item numbers agree: y 75 is row 3 from 0 and so item 4,
    // and y 139 is row 7 and so item 8.
    EXPECT_EQ(pair(choose({{80, 10, 0}, {80, 75, 0}, {80, 75, 1}})), std::pair(2, 4)) << "Tableur";
    EXPECT_EQ(pair(choose({{80, 10, 0}, {80, 91, 0}, {80, 91, 1}})), std::pair(0, 0)) << "the separator, moved down";
    EXPECT_EQ(pair(choose({{80, 10, 0}, {80, 107, 0}, {80, 107, 1}})), std::pair(2, 6)) << "Reset";
    EXPECT_EQ(pair(choose({{80, 10, 0}, {80, 139, 0}, {80, 139, 1}})), std::pair(2, 8)) << "Quitter";
    EXPECT_EQ(pair(hotkey(0x12)), std::pair(2, 4));
    EXPECT_EQ(pair(hotkey(0x13)), std::pair(2, 6));
    EXPECT_EQ(pair(hotkey(0x10)), std::pair(2, 8));

    fichier(data::RuleSet::ProgramRules);
    // With row 4 hidden, the rows from the separator on stand one higher while their numbers stay:
    // y 91 now finds Reset, still item 6, and y 139 is past the end.
    EXPECT_EQ(pair(choose({{80, 10, 0}, {80, 75, 0}, {80, 75, 1}})), std::pair(0, 0)) << "the separator";
    EXPECT_EQ(pair(choose({{80, 10, 0}, {80, 91, 0}, {80, 91, 1}})), std::pair(2, 6)) << "Reset";
    EXPECT_EQ(pair(choose({{80, 10, 0}, {80, 139, 0}, {80, 139, 1}})), std::pair(0, 0)) << "below the last row";
    EXPECT_EQ(pair(hotkey(0x12)), std::pair(0, 0));
    EXPECT_EQ(ui::saveDepth(), 0);
}

// Closing the window sends no key and no click. The request is turned into an ordinary menu
// choice, so the main loop handles it like any other.
TEST_F(MenuBar, ClosingTheWindowAsksTheQuitQuestion) {
    scripted::Session in;
    input::requestClose();
    const ui::MenuChoice choice = ui::pollMenu();
    EXPECT_EQ(choice.menu, 2);
    EXPECT_EQ(choice.item, 7);
    // The poll has used up the request. If it were still waiting here, the next pass would make
    // the same choice again.
    EXPECT_FALSE(input::takeCloseRequest());
}

}  // namespace
