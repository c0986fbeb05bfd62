// The menu bar as the main loop sees it: one pollMenu pass per choice, with
// the program's own menu table.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/graphics.hpp"
#include "shell/menu_table.hpp"
#include "tests/support/scripted_input.hpp"
#include "ui/menu.hpp"
#include "ui/widgets.hpp"

namespace {

struct Mouse { int x, y, buttons; };

class MenuBar : public ::testing::Test {
protected:
    void SetUp() override {
        gfx::initGraph();
        shell::installMenuTable();
        ui::drawMenuBar(3);
    }
    static std::vector<std::uint8_t> screen() {
        const std::uint8_t* fb = gfx::framebuffer();
        return {fb, fb + gfx::SCREEN_W * gfx::SCREEN_H};
    }
};

TEST_F(MenuBar, TitleRangesFollowTheEightPixelFont) {
    const int left[] = {4, 52, 124, 188}, width[] = {42, 66, 58, 42};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(ui::menuTitleLeft[static_cast<std::size_t>(i)], left[i]) << "title " << i;
        EXPECT_EQ(ui::menuTitleWidth[static_cast<std::size_t>(i)], width[i]) << "title " << i;
    }
}

struct HotkeyCase {
    const char* what;
    std::uint8_t scan;
    bool alt;
    int menu, item, state;   // an item state to set first (menu 0: none)
    int expectMenu, expectItem;
};

const HotkeyCase HOTKEY_CASES[] = {
    {"Alt+M: Mise a jour", 0x32, true, 0, 0, 0, 2, 2},
    {"Alt+A while Analyse is disabled", 0x1E, true, 0, 0, 0, 0, 0},
    {"Alt+A once Analyse is enabled", 0x1E, true, 2, 3, 1, 2, 3},
    {"Alt+I: the printer setup, not the submenu", 0x17, true, 0, 0, 0, 3, 8},
    {"Alt+Z: the about box", 0x2C, true, 0, 0, 0, 1, 1},
    {"Alt+G: the rule set", 0x22, true, 0, 0, 0, 1, 2},
    {"Alt+Q", 0x10, true, 0, 0, 0, 2, 7},
    {"Alt+X", 0x2D, true, 0, 0, 0, 4, 3},
    {"Alt+L while the list is disabled", 0x26, true, 0, 0, 0, 0, 0},
    {"Alt with a letter no item carries", 0x25, true, 0, 0, 0, 0, 0},
    {"M without Alt", 0x32, false, 0, 0, 0, 0, 0},
    {"a marked item answers the mouse only", 0x32, true, 2, 2, 2, 0, 0},
};

TEST_F(MenuBar, AltHotkeysChooseEnabledItemsWithoutOpeningThePullDown) {
    for (const HotkeyCase& c : HOTKEY_CASES) {
        SCOPED_TRACE(c.what);
        shell::installMenuTable();
        if (c.menu != 0) ui::setMenuItemState(c.menu, c.item, c.state);
        scripted::Session in;
        in.ext(c.scan);
        input::setShiftState(c.alt ? input::SHIFT_ALT : 0);
        const std::vector<std::uint8_t> before = screen();
        const ui::MenuChoice choice = ui::pollMenu();
        EXPECT_EQ(choice.menu, c.expectMenu);
        EXPECT_EQ(choice.item, c.expectItem);
        EXPECT_EQ(screen(), before) << "the title flash is undone and no pull-down shows";
        EXPECT_EQ(ui::saveDepth(), 0);
        EXPECT_TRUE(in.allUsed()) << "the key was read";
    }
}

struct PointerCase {
    const char* what;
    std::vector<Mouse> steps;   // the first is what pollMenu itself reads
    int expectMenu, expectItem;
    int menu = 0, item = 0, state = 0;   // an item state to set first (menu 0: none)
};

// Fichier opens at x 52, its rows 16 pixels high from y 19; Séance at x 124,
// 192 wide, so its right half starts after x 220; "Imprimer" is its row 7 and
// the submenu opens at (311, 131), its rows 16 pixels high from there.
const std::vector<PointerCase> POINTER_CASES = {
    {"click on Création", {{80, 10, 0}, {80, 27, 0}, {80, 27, 1}}, 2, 1},
    {"click on Quitter", {{80, 10, 0}, {80, 123, 0}, {80, 123, 1}}, 2, 7},
    {"click on the title of the open menu", {{80, 10, 0}, {80, 10, 1}}, 0, 0},
    {"click just above the first row", {{80, 10, 0}, {80, 18, 0}, {80, 18, 1}}, 0, 0},
    {"click on the grey Analyse", {{80, 10, 0}, {80, 59, 0}, {80, 59, 1}}, 0, 0},
    {"click on Analyse once enabled", {{80, 10, 0}, {80, 59, 0}, {80, 59, 1}}, 2, 3, 2, 3, 1},
    {"a marked item is chosen by a click", {{80, 10, 0}, {80, 43, 0}, {80, 43, 1}}, 2, 2, 2, 2, 2},
    {"a grey submenu row takes no click", {{150, 10, 0}, {300, 139, 0}, {400, 171, 0}, {400, 171, 1}}, 4, 255, 5, 3, 0},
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
        const std::vector<std::uint8_t> before = screen();
        const ui::MenuChoice choice = ui::pollMenu();
        EXPECT_EQ(choice.menu, c.expectMenu);
        EXPECT_EQ(choice.item, c.expectItem);
        EXPECT_EQ(ui::saveDepth(), 0);
        EXPECT_EQ(screen(), before) << "the pull-downs and highlights are gone";
        EXPECT_TRUE(in.allUsed()) << "every step was read";
    }
}

TEST_F(MenuBar, ClosingTheWindowAsksTheQuitQuestion) {
    scripted::Session in;
    input::requestClose();
    const ui::MenuChoice choice = ui::pollMenu();
    EXPECT_EQ(choice.menu, 2);
    EXPECT_EQ(choice.item, 7);
    EXPECT_FALSE(input::takeCloseRequest());
}

}  // namespace
