// Save stack, widget table and hit tests of the toolkit, driven through the
// real input layer with a queued mouse.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/ems.hpp"
#include "platform/graphics.hpp"
#include "tests/support/scripted_input.hpp"
#include "ui/screen.hpp"
#include "ui/widgets.hpp"

namespace {

using ui::ButtonStyle;

// Three buttons: slot 10 alone, slots 11 and 12 overlapping between x 201 and 219.
void drawTestButtons(int defaultSlot) {
    struct B { int slot, cx, cy, width; };
    const B buttons[] = {{10, 100, 100, 40}, {11, 200, 100, 40}, {12, 220, 100, 40}};
    // Cleared first, so that a call with -1 leaves no default at all: the loop then draws only
    // plain raised buttons and nothing else would replace an older default.
    ui::clearDefaultButton();
    for (const B& b : buttons) {
        const std::string label = std::to_string(b.slot);
        if (b.slot == defaultSlot) ui::drawDefaultButton(b.cx, b.cy, b.width, label, b.slot);
        else ui::drawButton(b.cx, b.cy, b.width, label, b.slot, ButtonStyle::Raised);
    }
}

// One row is one call of the button hit test. An expected value of -1 means that no button was
// chosen.
struct HitCase {
    const char* what;
    int x, y, buttons;
    // Enter waiting in the keyboard buffer at the time of the call, unlike lastExitKey, where the
    // key has already been read and only its code is left behind.
    bool enter;
    std::uint8_t lastExitKey;
    int defaultSlot;   // -1: no default
    // Both ends belong to the range: 12 to 12 still finds slot 12, while 12 to 11 holds no slot.
    int first, last;
    int expected;
};

// Button 10 spans x 80..120 and y 88..110; its outline is not part of it.
const HitCase HIT_CASES[] = {
    {"left border", 80, 100, 1, false, 0, -1, 10, 12, -1},
    {"one inside the left border", 81, 100, 1, false, 0, -1, 10, 12, 10},
    {"right border", 120, 100, 1, false, 0, -1, 10, 12, -1},
    {"one inside the right border", 119, 100, 1, false, 0, -1, 10, 12, 10},
    {"top border", 100, 88, 1, false, 0, -1, 10, 12, -1},
    {"one inside the top border", 100, 89, 1, false, 0, -1, 10, 12, 10},
    {"bottom border", 100, 110, 1, false, 0, -1, 10, 12, -1},
    {"one inside the bottom border", 100, 109, 1, false, 0, -1, 10, 12, 10},
    {"right button", 100, 100, 2, false, 0, -1, 10, 12, -1},
    {"chord", 100, 100, 3, false, 0, -1, 10, 12, -1},
    {"outside the range", 100, 100, 1, false, 0, -1, 11, 12, -1},
    {"empty range", 100, 100, 1, false, 0, -1, 12, 11, -1},
    {"overlap: the lower slot wins", 210, 100, 1, false, 0, -1, 10, 12, 11},
    {"overlap, lower slot out of range", 210, 100, 1, false, 0, -1, 12, 12, 12},
    {"Enter without a default", 0, 0, 0, true, 0, -1, 10, 12, -1},
    {"Enter chooses the default", 0, 0, 0, true, 0, 12, 10, 12, 12},
    {"Enter left by a field edit", 0, 0, 0, false, 13, 11, 10, 12, 11},
    {"no key, no click", 0, 0, 0, false, 0, 11, 10, 12, -1},
    {"Enter with the default outside the range", 0, 0, 0, true, 0, 10, 11, 12, -1},
    {"a click wins over Enter", 100, 100, 1, true, 0, 12, 10, 12, 10},
};

TEST(Buttons, HitTestFollowsBordersSlotsAndTheDefault) {
    for (const HitCase& c : HIT_CASES) {
        SCOPED_TRACE(c.what);
        scripted::Session in;
        drawTestButtons(c.defaultSlot);
        // 0xFF stands for no default. The rows that expect an Enter to choose, or not to choose,
        // mean nothing unless this holds, hence an ASSERT.
        ASSERT_EQ(ui::defaultButton, c.defaultSlot < 0 ? 0xFF : c.defaultSlot);
        // Set after the session and the drawing, directly before the call, so that no preparation
        // can overwrite it.
        ui::lastExitKey = c.lastExitKey;
        if (c.enter) in.typedAhead(13, input::scan::ENTER);
        EXPECT_EQ(ui::hitTestButtons(c.x, c.y, c.buttons, c.first, c.last), c.expected);
        // Enter must be taken even when it chooses nothing, as with default 10 and range 11 to 12.
        // Only the row where a left click hits a button is left out; there the fate of the key is
        // not checked.
        if (c.enter && !(c.buttons == 1 && c.expected >= 0)) {
            EXPECT_EQ(input::keysWaiting(), 0) << "the key is consumed";
        }
        // This has force in the rows that start with a default. In the last one the click chooses
        // 10, yet the default 12 is gone as well.
        if (c.expected >= 0) {
            EXPECT_EQ(ui::defaultButton, 0xFF) << "a choice ends the default";
        }
    }
}

// The first Enter returns 11 and ends the default. The second finds no default, so it returns -1,
// but it is still taken from the buffer.
TEST(Buttons, EnterChoosesTheDefaultOnlyOnce) {
    scripted::Session in;
    drawTestButtons(11);
    in.typedAhead(13, input::scan::ENTER);
    in.typedAhead(13, input::scan::ENTER);
    EXPECT_EQ(ui::hitTestButtons(0, 0, 0, 10, 12), 11);
    EXPECT_EQ(ui::hitTestButtons(0, 0, 0, 10, 12), -1);
    EXPECT_EQ(input::keysWaiting(), 0);
}

// Two keys are queued for three calls. Each call leaves the scan code of its own key in
// lastScanCode, and the third, finding the buffer empty, sets it to 0. No default is drawn, so no
// key can choose a button.
TEST(Buttons, EachHitTestReadsAtMostOneKey) {
    scripted::Session in;
    drawTestButtons(-1);
    in.typedAhead('a', 0x1E);
    in.typedAhead(0, input::scan::LEFT);
    EXPECT_EQ(ui::hitTestButtons(0, 0, 0, 10, 12), -1);
    EXPECT_EQ(ui::lastScanCode, 0x1E);
    EXPECT_EQ(ui::hitTestButtons(0, 0, 0, 10, 12), -1);
    EXPECT_EQ(ui::lastScanCode, input::scan::LEFT);
    EXPECT_EQ(ui::hitTestButtons(0, 0, 0, 10, 12), -1);
    EXPECT_EQ(ui::lastScanCode, 0);
}

// A leftover lastExitKey of 13 together with a default is enough to choose a button without any
// key waiting. If openDialog kept both, the last call here would answer 12 on behalf of the
// earlier form.
TEST(Buttons, ANewDialogForgetsTheEnterOfTheFormBefore) {
    scripted::Session in;
    drawTestButtons(12);
    ui::lastExitKey = 13;   // a field edit of the previous form ended with Enter
    ui::openDialog(200, 100, "", ui::Beneath::Redrawn);
    EXPECT_EQ(ui::lastExitKey, 0);
    EXPECT_EQ(ui::defaultButton, 0xFF);
    EXPECT_EQ(ui::defaultPending, 0);
    EXPECT_EQ(ui::hitTestButtons(0, 0, 0, 10, 12), -1);
}

// The flush drops 'a', 'b' and the UP key, whose character is 0, and stops there, so 'c' is the
// one key left. A poll of the empty buffer then returns 0 and clears lastScanCode too.
TEST(Buttons, FlushStopsAfterTheFirstExtendedKey) {
    scripted::Session in;
    in.typedAhead('a', 0x1E);
    in.typedAhead('b', 0x30);
    in.typedAhead(0, input::scan::UP);
    in.typedAhead('c', 0x2E);
    ui::flushKeys();
    EXPECT_FALSE(input::flushing());
    EXPECT_EQ(input::keysWaiting(), 1);
    EXPECT_EQ(ui::pollKey(), 'c');
    EXPECT_EQ(ui::lastScanCode, 0x2E);
    EXPECT_EQ(ui::pollKey(), 0);
    EXPECT_EQ(ui::lastScanCode, 0);
}

// --- option boxes, radio buttons, zones -------------------------------------------

struct ChoiceCase {
    const char* what;
    // Selects both the widget drawn and the hit test called, so one table serves the two kinds.
    bool radio;
    int x, y, buttons;
    // A left click that misses gives -1, whereas any other button mask in the table, right or
    // chord, gives 0 even when the pointer is on a slot.
    int expected;
    int onSlot;   // the slot left in state 2 (0: states unchanged)
};

// Slots 2, 3, 4 at y = 100, 130, 160, x = 50; slot 3 starts on.
const ChoiceCase CHOICE_CASES[] = {
    {"option box hit", false, 55, 105, 1, 2, 2},
    {"option box far corner", false, 64, 174, 1, 4, 4},
    {"option box just outside", false, 65, 105, 1, -1, 0},
    {"option box already on stays on", false, 55, 135, 1, 3, 3},
    {"option box right button", false, 55, 105, 2, 0, 0},
    {"option box chord", false, 55, 105, 3, 0, 0},
    {"radio hit", true, 50, 160, 1, 4, 4},
    {"radio between two", true, 55, 120, 1, -1, 0},
    {"radio right button", true, 55, 100, 2, 0, 0},
};

TEST(Choices, ALeftClickMakesOneSlotTheOnlyOneOn) {
    for (const ChoiceCase& c : CHOICE_CASES) {
        SCOPED_TRACE(c.what);
        scripted::Session in;
        for (int slot = 2; slot <= 4; ++slot) {
            // Slot 4 lands at y = 160, so the far corner hit at (64, 174) lies 14 pixels right of
            // and below the point given to the draw call; x = 65 already misses.
            const int y = 100 + 30 * (slot - 2);
            const int state = slot == 3 ? 2 : 1;
            if (c.radio) ui::drawRadioButton(50, y, "R", slot, state);
            else ui::drawOptionBox(50, y, "O", slot, state);
        }
        const int got = c.radio ? ui::hitTestRadioButtons(c.x, c.y, c.buttons, 2, 4)
                                : ui::hitTestOptionBoxes(c.x, c.y, c.buttons, 2, 4);
        EXPECT_EQ(got, c.expected);
        // With no change expected, slot 3 must still be the one in state 2, as it was drawn.
        const int on = c.onSlot == 0 ? 3 : c.onSlot;
        for (int slot = 2; slot <= 4; ++slot) EXPECT_EQ(ui::widget(slot).state, slot == on ? 2 : 1) << "slot " << slot;
        // The labels were drawn as "R" or "O". The row that clicks the slot already on expects
        // them emptied too, so the redraw happens even when the choice stays the same.
        if (c.onSlot != 0) {
            EXPECT_TRUE(ui::widget(2).label.empty()) << "the redraw leaves empty labels";
        }
    }
}

TEST(Choices, AnEmptyRangeAnswersNothingHit) {
    scripted::Session in;
    EXPECT_EQ(ui::hitTestOptionBoxes(55, 105, 1, 4, 3), -1);
    EXPECT_EQ(ui::hitTestRadioButtons(55, 105, 1, 4, 3), -1);
}

// At x = 99 both zones contain the point and 20 wins; x = 100 is the right border of zone 20, so
// 21 answers.
TEST(Zones, AClickMustBeStrictlyInsideAndTheFirstZoneWins) {
    struct Case { int x, y, buttons, expected; };
    const Case cases[] = {
        {10, 50, 1, -1}, {11, 50, 1, 20}, {99, 50, 1, 20}, {100, 50, 1, 21}, {200, 50, 1, -1}, {50, 30, 1, -1},
        {50, 31, 1, 20}, {50, 70, 1, -1},
        {150, 50, 1, 21}, {95, 50, 1, 20},   // 20 and 21 overlap from 81 to 99
        {50, 50, 2, -1}, {50, 50, 0, -1},
    };
    for (const Case& c : cases) {
        scripted::Session in;
        ui::registerZone(10, 30, 100, 70, 20, 0);
        ui::registerZone(80, 30, 200, 70, 21, 0);
        EXPECT_EQ(ui::hitTestZones(c.x, c.y, c.buttons, 20, 21), c.expected) << c.x << "," << c.y << " mask " << c.buttons;
    }
    // Read after the loop: the table still holds what the last pass registered, since the end of a
    // session does not clear it.
    const ui::WidgetSlot& zone = ui::widget(20);
    EXPECT_EQ(zone.x, 10);
    EXPECT_EQ(zone.y, 30);
    EXPECT_EQ(zone.width, 90) << "a zone keeps its size, not its right edge";
    EXPECT_EQ(zone.height, 40);
}

// --- programming errors stop the program instead of writing over memory --------------

using ToolkitDeathTest = ::testing::Test;

// EXPECT_DEATH runs its statement in a child process and matches the text against what that
// process writes to stderr. Drawing with a bad slot must stop with the same message as a direct
// lookup.
TEST_F(ToolkitDeathTest, WidgetSlotOutsideTheTableAborts) {
    EXPECT_DEATH(ui::widget(95), "widget slot");
    EXPECT_DEATH(ui::widget(-1), "widget slot");
    EXPECT_DEATH(ui::drawButton(10, 10, 10, "X", 95, ButtonStyle::Raised), "widget slot");
}

// The areas are tiny, so the number of levels and not their size is what must stop the program.
// The saves happen in the child process and leave this one's stack alone.
TEST_F(ToolkitDeathTest, ATenthSavedLevelAborts) {
    EXPECT_DEATH(
        {
            for (int i = 0; i < 10; ++i) ui::saveRegion(0, 0, 10, 10);
        },
        "save stack");
}

TEST_F(ToolkitDeathTest, SavedAreasBeyondTheExpandedMemoryFrameAbort) {
    // Two areas take 64012 bytes and fit; a third would bring the total to 96018. If expanded
    // memory was not claimed, the plain abort lacks the "64 KB" text and the test fails instead of
    // passing for the wrong reason.
    EXPECT_DEATH(
        {
            ems::setAvailable(true);
            ui::claimExpandedMemory();
            if (!ui::emsInUse) std::abort();
            // 6 + 40 * 4 * 200 = 32006 bytes each: the third does not fit in 64 KB.
            for (int i = 0; i < 3; ++i) ui::saveRegion(0, 0, 319, 199);
        },
        "64 KB");
}

// --- save stack and inversion on the real screen -----------------------------------

std::vector<std::uint8_t> screenCopy() {
    // The screen is one byte per pixel, row after row. The vector is a copy, so later drawing does
    // not alter it.
    const std::uint8_t* fb = gfx::framebuffer();
    return {fb, fb + gfx::SCREEN_W * gfx::SCREEN_H};
}

// Neighbouring blocks of 7 by 5 pixels differ in colour, so an area put back a block off shows up:
// (0, 0) is 0, (7, 0) and (0, 5) are 1.
void paintPattern() {
    for (int y = 0; y < gfx::SCREEN_H; ++y)
        for (int x = 0; x < gfx::SCREEN_W; ++x) gfx::putPixel(x, y, (x / 7 + y / 5) % 16);
}

// The parameter says whether expanded memory is available; every test of the class runs once each
// way.
class SaveStack : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        gfx::initGraph();
        // Availability must be set before the claim, which decides where saved areas go. The
        // assertion below keeps both runs from silently using the same storage.
        ems::setAvailable(GetParam());
        ui::claimExpandedMemory();
        ASSERT_EQ(ui::emsInUse, GetParam());
    }
};

TEST_P(SaveStack, ThreeNestedDialogsCloseBackToTheSameScreen) {
    scripted::Session in;
    paintPattern();
    const std::vector<std::uint8_t> before = screenCopy();
    ui::openDialog(300, 200, "Un", ui::Beneath::Saved);
    const std::vector<std::uint8_t> afterFirst = screenCopy();
    ui::openDialog(200, 150, "Deux", ui::Beneath::Saved);
    const std::vector<std::uint8_t> afterSecond = screenCopy();
    ui::openDialog(120, 80, "Trois", ui::Beneath::Saved);
    EXPECT_EQ(ui::saveDepth(), 3);
    // Without a visible third dialog, the comparisons after closing would prove nothing.
    EXPECT_NE(screenCopy(), afterSecond);
    ui::closeDialog();
    EXPECT_EQ(screenCopy(), afterSecond);
    ui::closeDialog();
    EXPECT_EQ(screenCopy(), afterFirst);
    ui::closeDialog();
    EXPECT_EQ(screenCopy(), before);
    EXPECT_EQ(ui::saveDepth(), 0);
    ui::closeDialog();   // an empty stack does nothing
    EXPECT_EQ(screenCopy(), before);
}

TEST_P(SaveStack, RestoreAtPutsTheCopyWhereAsked) {
    scripted::Session in;
    paintPattern();
    const std::vector<std::uint8_t> before = screenCopy();
    // Corners are inclusive: x 10 to 49 and y 20 to 59 make 40 by 40 pixels.
    ui::saveRegion(10, 20, 49, 59);
    // The screen is wiped so that the pattern can come only from the saved copy.
    gfx::setFillStyle(gfx::FillPattern::Solid, 0);
    gfx::bar(0, 0, 639, 479);
    ui::restoreRegionAt(110, 220);
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x)
            ASSERT_EQ(gfx::getPixel(110 + x, 220 + y), before[(20 + y) * gfx::SCREEN_W + 10 + x]) << x << "," << y;
    // The copy fills x 110 to 149; the columns on either side must stay black.
    EXPECT_EQ(gfx::getPixel(109, 220), 0);
    EXPECT_EQ(gfx::getPixel(150, 220), 0);
}

// Bool() yields false and true, which appear in the test names as Heap and Ems.
INSTANTIATE_TEST_SUITE_P(WithAndWithoutExpandedMemory, SaveStack, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Ems" : "Heap"; });

TEST(Inversion, ColoursBecomeTheirComplementAndTwiceRestores) {
    gfx::initGraph();
    paintPattern();
    const std::vector<std::uint8_t> before = screenCopy();
    ui::invertRect(100, 50, 300, 90);
    // The samples straddle every border, and the borders themselves are inverted. Pixel (100, 50)
    // has colour (14 + 10) % 16 = 8 and becomes 7, while (99, 50), also 8, stays.
    for (int y : {49, 50, 90, 91})
        for (int x : {99, 100, 300, 301}) {
            const bool inside = x >= 100 && x <= 300 && y >= 50 && y <= 90;
            const int was = before[y * gfx::SCREEN_W + x];
            EXPECT_EQ(gfx::getPixel(x, y), inside ? 15 - was : was) << x << "," << y;
        }
    // 15 - (15 - c) is c again, so a second pass needs no saved copy.
    ui::invertRect(100, 50, 300, 90);
    EXPECT_EQ(screenCopy(), before);
    ui::invertRect(0, 0, 639, 479);   // larger than one block
    ui::invertRect(0, 0, 639, 479);
    EXPECT_EQ(screenCopy(), before);
}

}  // namespace
