// The dialog engine: which slots a box waits on, what becomes of keys typed
// before it opened, Esc, and the two ways a form's fields are entered.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/graphics.hpp"
#include "platform/input.hpp"
#include "tests/support/run_script.hpp"
#include "tests/support/scripted_input.hpp"
#include "tests/support/text_log.hpp"
#include "ui/colours.hpp"
#include "ui/dialog.hpp"
#include "ui/screen.hpp"
#include "ui/widgets.hpp"

namespace {

// Returns a copy of the pixels, one byte each, so a snapshot taken before a box opens stays as it
// was while the box draws over the framebuffer.
std::vector<std::uint8_t> screen() {
    const std::uint8_t* fb = gfx::framebuffer();
    return {fb, fb + gfx::SCREEN_W * gfx::SCREEN_H};
}

struct Dialog : ::testing::Test {
    // Tests that loop over cases call this again for each one. Regions still saved by a case that
    // failed are restored first, so that the next starts at depth 0 with a fresh screen.
    void SetUp() override {
        while (ui::saveDepth() > 0) ui::restoreRegion();
        gfx::initGraph();
        ui::applyPalette();
    }
};

enum Answer : int { NO = 0, YES = 1, GONE = 2 };

constexpr ui::DialogText LINES[] = {{"Une question", 230}};
// Slots follow the order of the array: with firstSlot 40, Non is in slot 40 and Oui in slot 41.
// The clicks in the tests aim at the x and y given here.
constexpr ui::DialogButton BUTTONS[] = {{"Non", 270, 290, 50, NO}, {"Oui", 370, 290, 50, YES}};
constexpr ui::DialogLayout QUESTION = {.width = 240, .height = 130, .title = "Question", .texts = LINES,
                                       .buttons = BUTTONS, .defaultAnswer = YES, .firstSlot = 40};

// A button another screen left in the slot after the box's own.
void leaveStaleButton() { ui::drawButton(100, 100, 60, "Vieux", 42, ui::ButtonStyle::Raised); }

// typedAhead holds keys pressed before the box opens, while keys and clicks come after. The
// expected slot is that of the button chosen, or -1 when Esc gave the answer.
struct WaitCase {
    const char* what;
    bool keepTypedAhead;
    int escapeAnswer;
    std::vector<input::Key> typedAhead;
    std::vector<input::Key> keys;   // given once the box waits
    std::vector<std::array<int, 2>> clicks;
    int expected;
    int expectedSlot;
};

// In the first case the click at 100,100 falls on the button in slot 42, outside the box's slots
// 40 and 41, so the box goes on waiting until the click on Non.
const WaitCase WAIT_CASES[] = {
    {"a click on the stale button in the next slot is no answer", false, ui::NO_ANSWER, {}, {}, {{{100, 100}}, {{270, 290}}},
     NO, 40},
    {"Enter typed before the box opened is emptied away", false, ui::NO_ANSWER, {{13, input::scan::ENTER}}, {},
     {{{270, 290}}}, NO, 40},
    {"kept, Enter typed ahead chooses the default", true, ui::NO_ANSWER, {{13, input::scan::ENTER}}, {}, {}, YES, 41},
    {"Enter chooses the default", false, ui::NO_ANSWER, {}, {{13, input::scan::ENTER}}, {}, YES, 41},
    {"Esc answers what the layout says", false, GONE, {}, {{27, input::scan::ESC}}, {}, GONE, -1},
    {"without an Esc answer Esc does nothing", false, ui::NO_ANSWER, {}, {{27, input::scan::ESC}}, {{{270, 290}}},
     NO, 40},
};

TEST_F(Dialog, ABoxWaitsOnItsOwnButtonsOnly) {
    for (const WaitCase& c : WAIT_CASES) {
        SCOPED_TRACE(c.what);
        SetUp();
        scripted::Session in;
        leaveStaleButton();
        for (const input::Key& k : c.typedAhead) in.typedAhead(k.ch, k.scan);
        // Holds back the input that follows until one region is saved, which is when the box has
        // opened. Without it the keys below would count as typed ahead.
        in.untilDepth(1);
        for (const input::Key& k : c.keys) in.key(k.ch, k.scan);
        for (const auto& xy : c.clicks) in.click(xy[0], xy[1]);
        // Taken after the stale button is drawn and before the box opens, so the comparison also
        // covers that button.
        const std::vector<std::uint8_t> before = screen();
        ui::DialogLayout box = QUESTION;
        box.keepTypedAhead = c.keepTypedAhead;
        box.escapeAnswer = c.escapeAnswer;
        EXPECT_EQ(ui::runDialog(box), c.expected);
        EXPECT_EQ(ui::lastButtonChoice, c.expectedSlot);
        EXPECT_EQ(ui::saveDepth(), 0);
        EXPECT_EQ(screen(), before) << "the screen beneath comes back";
        // Input that has no effect must still be consumed, such as the Esc that gives no answer.
        EXPECT_TRUE(in.allUsed());
    }
}

// A form of three fields entered on a click: Enter walks on, the last Enter
// chooses the default, a click on another field opens it at once.
constexpr ui::DialogField FIELDS[] = {
    {260, 200, 120, "Nom", 10}, {260, 230, 120, "Ville", 10}, {260, 260, 60, "Code", 5, true}};
constexpr ui::DialogButton OK[] = {{"OK", 320, 310, 40, YES}};
// The OK button has slot 0 and the three fields slots 1 to 3. No fieldEntry is given, so a field
// waits for a click before it takes keys.
constexpr ui::DialogLayout FORM = {.width = 300, .height = 200, .title = "Fiche", .buttons = OK, .defaultAnswer = YES,
                                   .firstSlot = 0, .fields = FIELDS, .firstFieldSlot = 1};

TEST_F(Dialog, EnterWalksThroughTheFieldsAndTheLastChoosesTheDefault) {
    scripted::Session in;
    // The click lands in Nom, which starts at 260,200 and is 120 wide. Letters are stored as
    // capitals, and Code, a field for digits, drops the a of "69a0" and keeps 690.
    in.untilDepth(1).click(300, 208).type("dupont").enter().type("lyon").enter().type("69a0").enter();
    ui::DialogValues values;
    values.fields[1] = "PARIS";
    EXPECT_EQ(ui::runDialog(FORM, values), YES);
    EXPECT_EQ(values.fields[0].view(), "DUPONT");
    EXPECT_EQ(values.fields[1].view(), "PARISLYON") << "the field opens on its value";
    EXPECT_EQ(values.fields[2].view(), "690");
    EXPECT_TRUE(in.allUsed());
}

// Ville is passed over and stays empty, since the click goes straight from Nom to Code. A click
// that ends an edit keeps what was typed, and the last one both ends the edit of Code and chooses
// OK.
TEST_F(Dialog, AClickThatEndsAnEditOpensTheFieldUnderIt) {
    scripted::Session in;
    // One press ends the first edit and, with no new press, opens the third field.
    in.untilDepth(1).click(300, 208).type("a").click(280, 268).type("12").click(320, 310);
    ui::DialogValues values;
    EXPECT_EQ(ui::runDialog(FORM, values), YES);
    EXPECT_EQ(values.fields[0].view(), "A");
    EXPECT_EQ(values.fields[1].view(), "");
    EXPECT_EQ(values.fields[2].view(), "12");
    EXPECT_TRUE(in.allUsed());
}

constexpr ui::DialogButton PANEL_BUTTONS[] = {{"Annuler", 248, 220, 69, NO}, {"Valider", 386, 220, 69, YES}};
constexpr ui::DialogField PANEL_FIELD[] = {{370, 173, 48, "Lot ", 5}};
// A panel is placed by its corners, from 196,150 to 444,249, instead of by width and height. Its
// buttons take slots 50 and 51, and the field comes after them in slot 52.
constexpr ui::DialogLayout PANEL = {.buttons = PANEL_BUTTONS, .defaultAnswer = YES, .firstSlot = 50,
                                    .fields = PANEL_FIELD, .firstFieldSlot = 52,
                                    .fieldEntry = ui::FieldEntry::AlwaysOpen, .fieldsAfterButtons = true,
                                    .keepTypedAhead = true, .panel = {196, 150, 444, 249}};

TEST_F(Dialog, AnAlwaysOpenFieldTakesKeysAtOnceAndAClickBesideOnlyEndsTheEdit) {
    struct Case { const char* what; bool clickBeside; bool cancel; int expected; const char* value; };
    const Case cases[] = {
        {"typed ahead, then Enter", false, false, YES, "12B"},
        {"a click beside the buttons, the field opens again", true, false, YES, "12BC"},
        {"Annuler", false, true, NO, "12B"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        scripted::Session in;
        // These keys are pressed before the panel exists. They reach the field because the layout
        // keeps typed-ahead keys and the field is open from the start.
        in.typedAhead('1', 0x02);
        in.typedAhead('2', 0x03);
        in.type("b");
        // The point is inside the panel but on neither the field nor a button. The edit ends, the
        // field opens again on "12B", and the c makes it "12BC".
        if (c.clickBeside) in.click(300, 190).type("c");
        if (c.cancel) in.click(248, 220);
        else in.enter();
        const std::vector<std::uint8_t> before = screen();
        ui::DialogValues values;
        EXPECT_EQ(ui::runDialog(PANEL, values), c.expected);
        // The typed text is handed back even after Annuler, so a caller has to look at the answer
        // before it uses the values.
        EXPECT_EQ(values.fields[0].view(), c.value);
        EXPECT_EQ(screen(), before) << "the panel is saved beneath and closed";
        EXPECT_TRUE(in.allUsed());
    }
}

// A box whose field is open at once and whose Enter ends it: the button is
// drawn once, never shown pressed; a click on the field edits it again.
constexpr ui::DialogField VOTES_FIELD[] = {{290, 230, 61, "Voix", 6, true}};
constexpr ui::DialogButton RETURN_BUTTON[] = {{"Retour", 320, 350, 70, NO}};
// The only button and the default share the answer NO, so the answer cannot tell Enter from a
// click on Retour. The test below tells them apart by how often the button is drawn.
constexpr ui::DialogLayout VOTES = {.width = 270, .height = 254, .title = "Voix", .buttons = RETURN_BUTTON,
                                    .defaultAnswer = NO, .firstSlot = 60, .fields = VOTES_FIELD, .firstFieldSlot = 61,
                                    .fieldEntry = ui::FieldEntry::EnterAnswers, .keepTypedAhead = true};

// Retour is drawn once when the box opens. Enter adds no drawing, while a click on the button adds
// two more, which makes 3.
TEST_F(Dialog, EnterInAFieldEndsTheBoxWithoutPressingItsButton) {
    struct Case { const char* what; bool clickBeside, enter; int buttonDrawn; const char* value; };
    const Case cases[] = {
        {"Enter at once", false, true, 1, "12"},
        {"a click beside, then on the field, then Enter", true, true, 1, "123"},
        {"a click beside, then on the field, then Retour", true, false, 3, "123"},
    };
    // The process number keeps test programs that run at the same time from writing to one log.
    const auto logPath = std::filesystem::temp_directory_path() /
                         ("talmedor-dialog-enter-" + std::to_string(static_cast<long>(::getpid())) + ".txt");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        scripted::Session in;
        in.typedAhead('1', 0x02);
        in.type("2");
        // The first click ends the edit away from the field and the button. The second falls in
        // the field, at 290,230 and 61 wide, and opens it on "12", so the 3 gives "123".
        if (c.clickBeside) in.click(250, 300).idle().click(320, 238).type("3");
        if (c.enter) in.enter();
        else in.click(320, 350);
        // Set just before the box runs, so that only its drawing is logged. The cases share one
        // path, and the counts rely on each starting with an empty log.
        gfx::setTextLogPath(logPath.c_str());
        ui::DialogValues values;
        EXPECT_EQ(ui::runDialog(VOTES, values), NO);
        // Logging is ended before the file is read back.
        gfx::setTextLogPath(nullptr);
        EXPECT_EQ(values.fields[0].view(), c.value);
        EXPECT_EQ(ui::lastExitKey, 0) << "the Enter is used up";
        int drawn = 0;
        for (const auto& d : testsupport::parseTextLog(testsupport::readWholeFile(logPath))) drawn += d.text == "Retour";
        EXPECT_EQ(drawn, c.buttonDrawn);
        EXPECT_TRUE(in.allUsed());
    }
    std::filesystem::remove(logPath);
}

TEST_F(Dialog, APanelHasNoTitleAndItsFieldFollowsTheButtons) {
    scripted::Session in;
    gfx::setColor(ui::colour::EMPHASIS);
    // Draws the panel without waiting for input, so its pixels and slots can be examined while it
    // is open. finishDialog below is the other half and gives back the saved region.
    ui::drawDialog(PANEL);
    EXPECT_EQ(gfx::getPixel(300, 160), ui::colour::FACE) << "the panel's face";
    EXPECT_EQ(gfx::getPixel(444 + 8, 249 + 8), ui::colour::BLACK) << "its shadow";
    EXPECT_EQ(ui::widget(50).x, 248);
    EXPECT_EQ(ui::widget(52).x, 370);
    EXPECT_EQ(ui::widget(52).label.view(), "Lot ");
    // The default answer YES belongs to the second button, Valider, so the default is slot 50 + 1.
    EXPECT_EQ(ui::defaultButton, 51);
    ui::finishDialog(PANEL);
    EXPECT_EQ(ui::saveDepth(), 0);
}

// Left-aligned lines start at their x; bottom-anchored ones end on their y.
TEST_F(Dialog, LinesAreAlignedAndAnchoredAsTheLayoutSays) {
    constexpr ui::DialogText LEFT_LINES[] = {{"MMMM", 200, ui::colour::EMPHASIS, 250}};
    // Nothing is saved beneath this box, so there is no region to give back and the test ends
    // without finishDialog.
    ui::DialogLayout box = {.width = 300, .height = 200, .saveBeneath = false, .anchor = ui::TextAnchor::Bottom,
                            .align = ui::TextAlign::Left, .texts = LEFT_LINES};
    ui::drawDialog(box);
    // Counts the pixels in the text's colour within a rectangle, both edges included.
    auto inkInColumns = [](int x1, int x2, int y1, int y2) {
        int n = 0;
        for (int y = y1; y <= y2; ++y)
            for (int x = x1; x <= x2; ++x) n += gfx::getPixel(x, y) == ui::colour::EMPHASIS;
        return n;
    };
    // Four characters of 8 pixels from x 250 cover columns 250 to 281, and a line of 8 rows that
    // ends on y 200 covers 193 to 200.
    EXPECT_GT(inkInColumns(250, 281, 193, 200), 0);
    EXPECT_EQ(inkInColumns(230, 249, 180, 220), 0) << "nothing left of x";
    EXPECT_EQ(inkInColumns(250, 281, 201, 220), 0) << "nothing below y";
}

}  // namespace
