// The information boxes and the quit question run in process: what they save
// and put back, where they leave the pointer, and which answer Enter gives.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/graphics.hpp"
#include "desk/coownership_file.hpp"
#include "platform/input.hpp"
#include "shell/handlers.hpp"
#include "shell/menu_table.hpp"
#include "tests/support/scripted_input.hpp"
#include "ui/desktop.hpp"
#include "ui/screen.hpp"
#include "ui/widgets.hpp"

namespace {

// Copies the whole framebuffer by value, so that a picture kept here stays as it was while the
// screen goes on changing.
std::vector<std::uint8_t> screen() {
    const std::uint8_t* fb = gfx::framebuffer();
    return {fb, fb + gfx::SCREEN_W * gfx::SCREEN_H};
}

class ShellBoxes : public ::testing::Test {
protected:
    // The loops below also call this by hand before each case. Regions still saved are put back
    // first, because the tests expect absolute depths: 1 while an information box is open, 0 after
    // it. quitRequested is cleared so that the Oui of one case cannot pass for the answer of the
    // next.
    void SetUp() override {
        while (ui::saveDepth() > 0) ui::restoreRegion();
        shell::installMenuTable();
        ui::initGraphics(3);
        ui::applyPalette();
        desk::drawDesktop();
        shell::showTitleBox();
        shell::quitRequested = false;
    }
};

struct BoxCase {
    const char* what;
    void (*show)();
    int pointerX, pointerY;   // where the box puts the pointer; -1: where it was
    bool quits;
};

TEST_F(ShellBoxes, EachBoxSavesTheScreenAndEnterGivesItsDefault) {
    const BoxCase cases[] = {
        {"about box", shell::showAboutBox, 320, 380, false},
        {"limits box", shell::showLimitsBox, 320, 380, false},
        {"quit question: Oui", shell::confirmQuit, -1, -1, true},
    };
    for (const BoxCase& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        scripted::Session in;
        input::setMouse(100, 300, 0);   // where the user left it
        const std::vector<std::uint8_t> before = screen();
        // No real reading gives -1, so the checks below fail if the step that fills these never
        // runs.
        int depthWhileOpen = -1, pointerX = -1, pointerY = -1;
        // The steps are queued before show() is called, since the box takes its input inside that
        // call. The condition holds the reading back until a default button is set, that is, until
        // the box is up.
        in.until([] { return ui::defaultButton != 0xFF; }).then([&] {
            depthWhileOpen = ui::saveDepth();
            pointerX = input::mouseState().x;
            pointerY = input::mouseState().y;
        });
        in.enter();
        c.show();
        EXPECT_TRUE(in.allUsed());
        EXPECT_EQ(depthWhileOpen, 1) << "the screen beneath is saved";
        // A negative expectation means the pointer must not move: the quit question has -1, -1 and
        // must leave it at 100, 300, while the other two boxes put it at 320, 380.
        EXPECT_EQ(pointerX, c.pointerX < 0 ? 100 : c.pointerX);
        EXPECT_EQ(pointerY, c.pointerY < 0 ? 300 : c.pointerY);
        EXPECT_EQ(ui::saveDepth(), 0);
        EXPECT_EQ(screen(), before) << "and put back";
        EXPECT_EQ(shell::quitRequested, c.quits);
    }
}

struct Point { int x, y; };

struct QuitCase {
    const char* what;
    bool enterTypedBefore;       // a key left over from before the question
    std::vector<Point> clicks;   // then these clicks
    bool enter;                  // then Enter
    bool quits;
};

TEST_F(ShellBoxes, OnlyAnAnswerToTheQuitQuestionEndsTheProgram) {
    const QuitCase cases[] = {
        {"Non clicked", false, {{254, 298}}, false, false},
        {"Oui clicked", false, {{394, 298}}, false, true},
        {"Enter", false, {}, true, true},
        {"an Enter typed before the question is emptied", true, {{254, 298}}, false, false},
        {"the border of Oui is not Oui", false, {{419, 298}, {254, 298}}, false, false},
    };
    for (const QuitCase& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        scripted::Session in;
        // Enter alone answers Oui, so a leftover Enter that was not emptied would end the program
        // before the click on Non is read.
        if (c.enterTypedBefore) in.typedAhead(13, input::scan::ENTER);
        for (const Point& p : c.clicks) in.click(p.x, p.y);
        if (c.enter) in.enter();
        shell::confirmQuit();
        // Catches a question that closes too early: if 419, 298 counted as Oui, the click on Non
        // after it would stay unused.
        EXPECT_TRUE(in.allUsed());
        EXPECT_EQ(shell::quitRequested, c.quits);
        EXPECT_EQ(ui::lastButtonChoice, c.quits ? 1 : 0);
    }
}

TEST_F(ShellBoxes, TheResetQuestionIsNotSavedAndEnterAnswersNon) {
    scripted::Session in;
    int depthWhileOpen = -1;
    int defaultWhileOpen = -1;
    // Both values are read while the question is open, before Enter closes it.
    in.until([] { return ui::defaultButton != 0xFF; }).then([&] {
        depthWhileOpen = ui::saveDepth();
        defaultWhileOpen = ui::defaultButton;
    });
    in.enter();
    shell::resetProgram();
    EXPECT_TRUE(in.allUsed());
    EXPECT_EQ(depthWhileOpen, 0) << "the desktop is redrawn instead";
    EXPECT_EQ(defaultWhileOpen, 0) << "Non";
    EXPECT_EQ(ui::lastButtonChoice, 0);
}

}  // namespace
