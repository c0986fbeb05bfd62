// Nothing resets the drawing state between two menu choices: every handler
// must draw the same whatever justification, fill and colour the handler
// before it left behind.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "attendance/attendance.hpp"
#include "data/store.hpp"
#include "desk/coownership_file.hpp"
#include "maintenance/maintenance.hpp"
#include "meeting/attendance_list.hpp"
#include "platform/graphics.hpp"
#include "printing/printing.hpp"
#include "shell/handlers.hpp"
#include "shell/menu_table.hpp"
#include "tests/support/run_script.hpp"
#include "tests/support/scripted_input.hpp"
#include "ui/file_selector.hpp"
#include "ui/screen.hpp"
#include "ui/widgets.hpp"

namespace {

using Screen = std::vector<std::uint8_t>;

Screen screen() {
    const std::uint8_t* fb = gfx::framebuffer();
    return {fb, fb + gfx::SCREEN_W * gfx::SCREEN_H};
}

struct HandlerCase {
    const char* what;
    void (*handler)();
    // Queues the input before the handler is called, because the handler returns only once its
    // screens are closed.
    std::function<void(scripted::Session&)> answer;   // what closes the handler's screens
};

void enter(scripted::Session& in) { in.enter(); }
void esc(scripted::Session& in) { in.esc(); }

// Each answer leaves without going further into the handler's work. The quit question is closed by
// a click on Non, since Enter would answer Oui and set quitRequested.
const HandlerCase CASES[] = {
    {"about box", shell::showAboutBox, enter},
    {"limits box", shell::showLimitsBox, enter},
    {"rule set", shell::chooseRuleSet, esc},
    {"reset question", shell::resetProgram, enter},
    {"quit question", shell::confirmQuit, [](scripted::Session& in) { in.click(254, 298); }},
    {"creation's identity form", maintenance::createCoownership, [](scripted::Session& in) { in.click(320, 310); }},
    {"update's file selector", maintenance::updateCoownership, esc},
    {"opening's file selector", maintenance::openMeeting, esc},
    {"attendance", attendance::runAttendance,
     [](scripted::Session& in) { in.click(260, 285).idle().click(535, 411); }},
    {"a screen not written yet", printing::runPrinterSetup, enter},
};

struct DrawingState {
    gfx::HJust h;
    gfx::VJust v;
    gfx::FillPattern fill;
    int fillColour, colour;
};
// What the main loop once set before every handler, and a state no screen leaves.
constexpr DrawingState AS_RESET = {gfx::HJust::Left, gfx::VJust::Center, gfx::FillPattern::Solid, 15, 0};
// Differs from AS_RESET in all five fields, so a handler that relies on any one of them without
// setting it can show a difference.
constexpr DrawingState ODD = {gfx::HJust::Right, gfx::VJust::Bottom, gfx::FillPattern::XHatch, 6, 14};

struct Pictures { Screen first, last; };

// Plays one case from a fresh desktop and returns two pictures: the screen when the handler first
// asks for input, and the screen once it has returned. Store, attendance, work directory and menus
// are put back each time, so that two runs of a case differ by the drawing state alone.
Pictures run(const HandlerCase& c, const DrawingState& state, const std::filesystem::path& dir) {
    while (ui::saveDepth() > 0) ui::restoreRegion();
    shell::installMenuTable();
    data::resetToNoCoownership();
    meeting::clearAttendance();
    ui::workDirectory = dir.string() + "/";
    ui::initGraphics(3);
    ui::applyPalette();
    desk::drawDesktop();
    // Set after drawDesktop, which draws too and could otherwise replace the state under test.
    gfx::setTextJustify(state.h, state.v);
    gfx::setFillStyle(state.fill, state.fillColour);
    gfx::setColor(state.colour);
    Pictures p;
    scripted::Session in;
    // Queued ahead of the answer, so the picture is taken before any key or click can close the
    // screen.
    in.then([&] { p.first = screen(); });
    c.answer(in);
    c.handler();
    p.last = screen();
    EXPECT_TRUE(in.allUsed());
    return p;
}

TEST(Handlers, DrawTheSameWhateverStateTheHandlerBeforeLeft) {
    const std::filesystem::path dir = testsupport::freshDir("handlers-state");
    for (const HandlerCase& c : CASES) {
        SCOPED_TRACE(c.what);
        const Pictures reset = run(c, AS_RESET, dir);
        const Pictures odd = run(c, ODD, dir);
        EXPECT_EQ(odd.first, reset.first) << "its first screen";
        EXPECT_EQ(odd.last, reset.last) << "the screen it returns to";
        // Without this, a handler that draws nothing would pass the two comparisons above.
        EXPECT_NE(reset.first, reset.last) << "the case shows something";
    }
    // The work directory is global and names a directory removed just below, so it must not stay
    // set for later tests.
    ui::workDirectory.clear();
    shell::quitRequested = false;
    std::filesystem::remove_all(dir);
}

}  // namespace
