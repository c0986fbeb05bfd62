// Input fields: the line editor driven by scripted keys and clicks, the hit
// test, and the rule that text stays inside its box.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include <unistd.h>

#include "platform/cp437.hpp"
#include "platform/graphics.hpp"
#include "platform/input.hpp"
#include "tests/support/run_script.hpp"
#include "tests/support/scripted_input.hpp"
#include "tests/support/text_log.hpp"
#include "ui/fields.hpp"
#include "ui/screen.hpp"
#include "ui/widgets.hpp"

namespace {

using input::scan::DEL;
using input::scan::DOWN;
using input::scan::LEFT;
using input::scan::RIGHT;
using input::scan::UP;

// Every field here is drawn and edited under this slot number: drawField fills the slot, editField
// works on it, and ui::widget(SLOT) shows what it holds afterwards. The mouse test also takes SLOT
// + 1 for a second field.
constexpr int SLOT = 20;
// The expected positions below are offsets from this corner. A value at rest starts at FX + 7 and
// the same text under edit at FX + 3, both at FY + 6.
constexpr int FX = 200, FY = 200, FW = 300;   // wide enough for any text of these cases

// One key or key group of a case, written compactly.
struct K {
    // Text reads only the text member, Ext and Raw read only code, and Bs, Esc and Tab read
    // neither. A new kind also needs its own branch in play, which has no default and would queue
    // nothing for it.
    enum { Text, Ext, Bs, Esc, Tab, Raw } kind;
    // A view that owns nothing. The cases pass string literals, which live as long as the program,
    // so a key may be copied freely; a temporary string here would dangle.
    std::string_view text{};
    // For Ext this is a scan code, for Raw the character byte itself.
    std::uint8_t code = 0;
};
K text(std::string_view t) { return {K::Text, t}; }
K ext(std::uint8_t scan) { return {K::Ext, {}, scan}; }
const K BS{K::Bs};
const K ESC{K::Esc};
const K TAB{K::Tab};
K raw(std::uint8_t ch) { return {K::Raw, {}, ch}; }

// One scripted edit. The field is drawn with initial, the keys are played, and expected is
// compared with the returned text and, cut to 47 characters, with the slot's value.
struct EditCase {
    const char* what;
    // A view into TEXT or DIGITS, so those strings must exist before the table is built and stay
    // alive while it is used.
    std::string_view allowed;
    std::string_view initial;
    // Counts characters, not pixels. Besides refusing further typing it limits what the copy
    // buffer puts in, and it stops Right once the text has this length.
    int maxLength;
    ui::CopyMode copyMode;
    std::string_view copyBuffer;
    std::vector<K> keys;   // Enter follows
    std::string expected;
};

// Queues the keys in the session without editing anything: the caller starts editField afterwards,
// and the edit then reads them in this order. Nothing here adds Enter, so the caller must, or must
// end the edit in another way.
void play(scripted::Session& s, const std::vector<K>& keys) {
    for (const K& k : keys) {
        switch (k.kind) {
        case K::Text: s.type(k.text); break;
        case K::Ext: s.ext(k.code); break;
        case K::Bs: s.backspace(); break;
        case K::Esc: s.esc(); break;
        case K::Tab: s.key('\t', input::scan::TAB); break;
        case K::Raw: s.key(k.code, 0x03); break;   // an AZERTY accented letter: its character, the digit row's code
        }
    }
}

// Real strings at namespace scope, because EditCase keeps only views of them. They must stay above
// EDIT_CASES: objects of one source file are initialised from top to bottom, and the table would
// otherwise take views of strings not yet built.
const std::string TEXT(ui::TEXT_CHARS);
const std::string DIGITS(ui::DIGIT_CHARS);
constexpr ui::CopyMode OFF = ui::CopyMode::Off, ON = ui::CopyMode::On;

// Some rows need tracing. With 12345 full, two Lefts put the cursor after the 3; Right is refused
// at full length, so Backspace takes the 3 and leaves 1245. With 123 below the limit, the same
// keys end after the 2, giving 13. With abcd, Down and Del take the a, Right steps over the b, and
// Del takes the c: BD. The copy buffer abcdefgh is cut to abcde, so x is refused until Backspace
// frees a place for z.
const EditCase EDIT_CASES[] = {
    {"lower case comes back in capitals", TEXT, "", 30, OFF, "", {text("dupont jean")}, "DUPONT JEAN"},
    {"leading blanks go, inner and trailing stay", TEXT, "", 30, OFF, "", {text("  a  b  ")}, "A  B  "},
    {"a text of blanks only stays as typed", TEXT, "", 30, OFF, "", {text("   ")}, "   "},
    {"Enter on an empty field", TEXT, "", 30, OFF, "", {}, ""},
    {"an initial text: the cursor starts at its end", TEXT, "abc", 30, OFF, "", {text("d")}, "ABCD"},
    {"a sixth digit is refused at maxLength 5", DIGITS, "", 5, OFF, "", {text("123456")}, "12345"},
    {"Right at full length does not move (Backspace then takes the 3)", DIGITS, "", 5, OFF, "",
     {text("12345"), ext(LEFT), ext(LEFT), ext(RIGHT), BS}, "1245"},
    {"Right below full length moves", DIGITS, "", 5, OFF, "", {text("123"), ext(LEFT), ext(LEFT), ext(RIGHT), BS},
     "13"},
    {"Left and Backspace work in a full field; the freed place takes a digit", DIGITS, "", 5, OFF, "",
     {text("12345"), ext(LEFT), ext(LEFT), BS, text("9")}, "12945"},
    {"Left stops at the start", TEXT, "", 30, OFF, "", {text("bc"), ext(LEFT), ext(LEFT), ext(LEFT), text("a")}, "ABC"},
    {"Backspace at the start does nothing", TEXT, "ab", 30, OFF, "", {ext(DOWN), BS, text("x")}, "XAB"},
    {"Esc empties the field and the edit goes on", TEXT, "abc", 30, OFF, "", {ESC, text("de")}, "DE"},
    {"Del removes the character under the cursor, the rest stays", TEXT, "abcd", 30, OFF, "",
     {ext(DOWN), ext(DEL), ext(RIGHT), ext(DEL)}, "BD"},
    {"Del at the end does nothing", TEXT, "ab", 30, OFF, "", {ext(DEL)}, "AB"},
    {"the extended code 7Fh deletes too", TEXT, "abc", 30, OFF, "", {ext(DOWN), ext(0x7F)}, "BC"},
    {"Down goes to the start, Up to the end", TEXT, "world", 30, OFF, "",
     {ext(DOWN), text("hello "), ext(UP), text("?")}, "HELLO WORLD?"},
    {"copy mode on: an empty field opens with the copy buffer, cut to maxLength", TEXT, "", 5, ON, "abcdefgh",
     {text("x"), BS, text("z")}, "ABCDZ"},
    {"copy mode on: a field holding text keeps it", TEXT, "keep", 30, ON, "other", {}, "KEEP"},
    {"copy mode off: the copy buffer is not used", TEXT, "", 30, OFF, "other", {}, ""},
    {"an accented letter is its capital without accent", TEXT, "", 30, OFF, "", {text("caf"), raw(0x82), text("e")}, "CAFEE"},
    {"every French accent folded", TEXT, "", 30, OFF, "",
     {raw(0x85), raw(0x83), raw(0x87), raw(0x80), raw(0x8A), raw(0x88), raw(0x89), raw(0x90), raw(0x8C), raw(0x8B),
      raw(0x93), raw(0x97), raw(0x96), raw(0x81)},
     "AACCEEEEIIOUUU"},
    {"a digit field takes no letter, accented or not", DIGITS, "", 5, OFF, "", {text("1"), raw(0x82), text("2")}, "12"},
    {"Tab is refused", TEXT, "", 30, OFF, "", {text("a"), TAB, text("b")}, "AB"},
    {"every character of the text set is taken", TEXT, "", 80, OFF, "",
     {text(" &(-_)=1234567890azertyuiopqsdfghjklmwxcvbn"), text("AZERTYUIOPQSDFGHJKLMWXCVBN\\.*/?:,'")},
     "&(-_)=1234567890AZERTYUIOPQSDFGHJKLMWXCVBNAZERTYUIOPQSDFGHJKLMWXCVBN\\.*/?:,'"},
    {"characters outside the text set are refused", TEXT, "", 30, OFF, "", {text("a!\"#$%+;<>@[]^`{|}~b")}, "AB"},
    {"a digits field refuses letters and signs", DIGITS, "", 10, OFF, "", {text("1a2-3 4.5")}, "12345"},
};

// A text log of the test's own: tests run side by side, from several build trees too.
std::filesystem::path textLogPath(const std::string& what) {
    // The process id separates test programs running at once, and the given word separates the
    // tests within one. The same word gives the same path throughout a process, which lets
    // TearDown rebuild the names instead of keeping them.
    return std::filesystem::temp_directory_path() /
           ("talmedor-fields-" + what + "-" + std::to_string(static_cast<long>(::getpid())) + ".txt");
}

// Gives each test a started screen with the program's palette. The text log is a global setting of
// the graphics layer, so the fixture and not the single test guarantees that it is off at the end.
struct FieldTest : ::testing::Test {
    void SetUp() override {
        gfx::initGraph();
        ui::applyPalette();
    }
    // Runs even when an ASSERT has left the test early. In the geometry test the first size check
    // can do so while the log is still on.
    void TearDown() override {
        gfx::setTextLogPath(nullptr);   // before its file goes
        // These words must match the ones the tests give to textLogPath; a new log needs its word
        // here or its file stays behind. Removing a file that was not written is no error.
        for (const char* what : {"geometry", "long-values", "scrolling"}) std::filesystem::remove(textLogPath(what));
    }
};

// Runs the whole table on one slot. Everything a row depends on is set again for it, so rows may
// be added or moved without touching their neighbours.
TEST_F(FieldTest, EditingKeys) {
    for (const EditCase& c : EDIT_CASES) {
        SCOPED_TRACE(c.what);
        // Copy mode and its buffer are globals of the ui code that outlive the row. The last row
        // leaves the mode off and the buffer empty, which the later tests that open an empty field
        // rely on.
        ui::copyMode = c.copyMode;
        ui::copyBuffer = c.copyBuffer;
        gfx::setFillStyle(gfx::FillPattern::Solid, 8);
        ui::drawField(SLOT, FX, FY, FW, "Nom", c.initial);
        // No row expects this word, so a match can only come from what editField returned.
        std::string result = "unchanged";
        {
            scripted::Session s;
            // All the input has to be queued before the call below, since editField returns only
            // once the edit has ended.
            play(s, c.keys);
            s.enter();
            result = ui::editField(SLOT, c.allowed, c.initial, c.maxLength);
            // Enter is the last key queued. An edit that ended too soon would leave keys unread
            // and fail here, even if its text happened to match.
            EXPECT_TRUE(s.allUsed());
        }
        EXPECT_EQ(result, c.expected);
        // The slot holds 47 characters at most, while the returned text is limited only by
        // maxLength. The row with the whole text set shows the difference: it returns 76
        // characters and the slot keeps the first 47 of them.
        EXPECT_EQ(ui::widget(SLOT).value.view(), std::string_view(c.expected).substr(0, 47));
        // 13 is the code of Enter; an edit ended by a mouse press leaves 0 instead.
        EXPECT_EQ(ui::lastExitKey, 13);
    }
}

// The caller's result and the slot are two separate copies with different limits. Of 60 typed
// characters the result gets 60 and the slot 47, so code that needs a long text must use the
// result and not read the slot back.
TEST_F(FieldTest, ResultKeepsAllOfALongTextAndTheSlotItsFirst47) {
    const std::string typed(60, 'a');
    ui::drawField(SLOT, FX, FY, FW, "", "");
    ShortText<80> result;
    {
        scripted::Session s;
        s.type(typed).enter();
        // This form of editField writes into the caller's buffer instead of returning a string.
        // The limit of 78 stays below the buffer's 80, and 60 characters stay below both.
        ui::editField(result, SLOT, ui::TEXT_CHARS, "", 78);
    }
    EXPECT_EQ(result.view(), std::string(60, 'A'));
    EXPECT_EQ(ui::widget(SLOT).value.view(), std::string(47, 'A'));
}

// A press ends the edit: the text is kept and the press is the form's next click.
TEST_F(FieldTest, AMousePressEndsTheEditAndCountsAsALeftClick) {
    struct Case { const char* what; int buttons; };
    // The button values are bits: 1 left, 2 right, 3 both together. All three must come out of the
    // edit as a plain left click.
    const Case cases[] = {{"left button", 1}, {"right button", 2}, {"both", 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ui::drawField(SLOT, FX, FY, FW, "", "");
        // The second box lies 40 pixels lower and takes clicks from FY + 40 to FY + 58, so the
        // press at FY + 45 hits it and misses the first, which ends at FY + 18.
        ui::drawField(SLOT + 1, FX, FY + 40, FW, "", "");
        std::string result;
        {
            scripted::Session s;
            // No Enter is queued: the press alone has to end this edit.
            s.type("abc").idle().mouse(FX + 10, FY + 45, c.buttons);
            result = ui::editField(SLOT, ui::TEXT_CHARS, "", 30);
        }
        EXPECT_EQ(result, "ABC");
        EXPECT_EQ(ui::widget(SLOT).value.view(), "ABC");
        EXPECT_EQ(ui::lastExitKey, 0);
        // The hit test answers only when buttons is exactly 1. Without this change of 2 or 3 into
        // 1, a right press would end the edit and then select no field.
        EXPECT_EQ(ui::MouseState.buttons, 1);
        // Uses the position the edit left behind, the way a form would, and must find the second
        // field and not the one just edited.
        EXPECT_EQ(ui::hitTestFields(ui::MouseState.x, ui::MouseState.y, ui::MouseState.buttons, SLOT, SLOT + 1),
                  SLOT + 1);
    }
}

// A form opens a field while the button is still down. If that press counted as a new one, the
// edit would end at once with an empty text and exit key 0; OK and 13 prove that it waited for the
// release.
TEST_F(FieldTest, TheClickThatOpensTheEditIsUsedUp) {
    ui::drawField(SLOT, FX, FY, FW, "", "");
    std::string result;
    {
        scripted::Session s;
        // Still pressed from the click on the field when the edit starts.
        input::setMouse(FX + 5, FY + 5, 1);
        // First the same press again, then the release at the same place, and only then the
        // typing.
        s.mouse(FX + 5, FY + 5, 1).mouse(FX + 5, FY + 5, 0).type("ok").enter();
        result = ui::editField(SLOT, ui::TEXT_CHARS, "", 30);
    }
    EXPECT_EQ(result, "OK");
    EXPECT_EQ(ui::lastExitKey, 13);
}

TEST(FieldHitTest, InsideTheBoxOnlyAndOnlyForALeftClick) {
    // Slots are shared by the whole program, so both are emptied before the boxes under test are
    // drawn into them.
    ui::widget(30) = {};
    ui::widget(31) = {};
    ui::drawField(30, 100, 50, 80, "", "");   // x 101..179, y 50..68
    ui::drawField(31, 150, 50, 80, "", "");   // overlaps 30 for x 151..179
    struct Case { const char* what; int x, y, buttons, first, last, expected; };
    // A box answers from x + 1 to x + width - 1 and from y to y + 18, both ends included. So x 180
    // is just past the first box (100 + 80) but inside the second, which starts at 151. Where both
    // cover a point, the search goes upwards from first and stops at the first hit: x 160 gives
    // 30, or 31 when the range starts there. A range whose first is above its last finds nothing,
    // and -1 means no field.
    const Case cases[] = {
        {"left edge", 100, 55, 1, 30, 31, -1},
        {"one inside the left edge", 101, 55, 1, 30, 31, 30},
        {"right edge of the first: the second answers", 180, 55, 1, 30, 31, 31},
        {"top line y - 1", 120, 49, 1, 30, 31, -1},
        {"top y", 120, 50, 1, 30, 31, 30},
        {"bottom y + 18", 120, 68, 1, 30, 31, 30},
        {"below y + 18", 120, 69, 1, 30, 31, -1},
        {"overlap: the lower slot wins", 160, 55, 1, 30, 31, 30},
        {"overlap, range starts at the second", 160, 55, 1, 31, 31, 31},
        {"right button", 120, 55, 2, 30, 31, -1},
        {"no button", 120, 55, 0, 30, 31, -1},
        {"empty range", 120, 55, 1, 31, 30, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(ui::hitTestFields(c.x, c.y, c.buttons, c.first, c.last), c.expected);
    }
}

// --- text stays inside its box -------------------------------------------------

using LogLine = testsupport::Drawn;

// Reads the whole log on every call, in drawing order. Most checks look only at the last entry,
// the newest text, so earlier drawings in the same file do not disturb them.
std::vector<LogLine> readLog(const std::filesystem::path& p) { return testsupport::parseTextLog(testsupport::readWholeFile(p)); }

// Pixels of the given colour outside the box's face (x + 1 .. x + width - 1).
int inkOutside(int x, int y, int width, int colour) {
    // The search covers a margin of 40 pixels on the left, 60 on the right and a few lines above
    // and below; ink further away is not seen. Colour tells the texts apart: 10 is a value at
    // rest, 12 a text under edit. For x 200 and width 104, columns 160 to 364 are searched and 201
    // to 303 skipped on the face's lines.
    int n = 0;
    for (int py = y - 2; py <= y + 20; ++py)
        for (int px = x - 40; px <= x + width + 60; ++px)
            if ((px < x + 1 || px > x + width - 1 || py < y + 1 || py > y + 16) && gfx::getPixel(px, py) == colour) ++n;
    return n;
}

// The sunken box, the label ending 5 pixels left of it, the value at rest and
// while edited, and the cursor bar right after the characters left of it.
TEST_F(FieldTest, BoxLabelTextAndCursorWhereTheyBelong) {
    constexpr int W = 100;
    const auto logPath = textLogPath("geometry");
    // A blank screen of colour 0, which the probes around the box and the label's 5-pixel gap rely
    // on.
    gfx::clearDevice();
    gfx::setTextLogPath(logPath.c_str());
    ui::drawField(SLOT, FX, FY, W, "Nom", "abc");

    struct Probe { const char* what; int x, y, colour; };
    // The colours make the box look sunken: 9 is the dark line on the left and top, 7 the light
    // line on the right and bottom, 8 the face and 0 what lies around it.
    const Probe box[] = {
        {"outline top left", FX, FY - 1, 0},          {"outline top right", FX + W, FY - 1, 0},
        {"outline bottom left", FX, FY + 17, 0},      {"outline bottom right", FX + W, FY + 17, 0},
        {"face top left", FX + 2, FY + 1, 8},         {"face bottom right", FX + W - 1, FY + 16, 8},
        {"dark left line top", FX + 1, FY, 9},        {"dark left line bottom", FX + 1, FY + 17, 9},
        {"dark top line end", FX + W - 1, FY, 9},     {"light bottom line start", FX + 1, FY + 18, 7},
        {"light bottom line end", FX + W, FY + 18, 7}, {"light right line top", FX + W + 1, FY, 7},
        {"light right line bottom", FX + W + 1, FY + 17, 7}, {"nothing below", FX + W + 1, FY + 18, 0},
    };
    for (const Probe& p : box) EXPECT_EQ(gfx::getPixel(p.x, p.y), p.colour) << p.what;

    auto log = readLog(logPath);
    // Exactly the label and then the value. This must be an ASSERT, because the next lines index
    // both entries.
    ASSERT_EQ(log.size(), 2u);
    // The logged x is the point the text was placed by. Here that is the label's right end; once
    // the edit redraws the label it is the left end, so the two checks expect different numbers
    // for the same place.
    EXPECT_EQ((std::tuple{log[0].x, log[0].y, log[0].colour, log[0].text}), (std::tuple{FX - 5, FY + 6, 11, std::string("Nom")}));
    // Drawing shows the value as given, in small letters. Only a finished edit turns it into
    // capitals.
    EXPECT_EQ((std::tuple{log[1].x, log[1].y, log[1].colour, log[1].text}), (std::tuple{FX + 7, FY + 6, 10, std::string("abc")}));
    // The label ends 5 pixels left of the box.
    for (int py = FY; py <= FY + 17; ++py)
        for (int px = FX - 5; px < FX; ++px) EXPECT_EQ(gfx::getPixel(px, py), 0) << px << "," << py;

    // Carries what the callback saw out of the running edit, to be judged once editField has
    // returned.
    struct Seen { std::vector<LogLine> log; std::vector<Probe> wrong; };
    Seen during;
    std::string result;
    {
        scripted::Session s;
        // The callback runs inside editField, after the d has been handled and drawn, so it sees
        // the box in the middle of the edit. It works on the locals by reference; they are
        // declared before the session and outlive it.
        s.type("d").idle().then([&] {
            // The log is off while the file is read and the pixels are probed, and is switched on
            // again at the end so that the final drawing is recorded too.
            gfx::setTextLogPath(nullptr);
            during.log = readLog(logPath);
            // A bar 2 pixels wide and 10 high at x + w + 3, w the width of the text left of the cursor.
            const int cx = FX + gfx::textWidth("abcd") + 3;
            const Probe cursor[] = {
                {"bar top left", cx, FY + 3, 7},        {"bar bottom right", cx + 1, FY + 12, 7},
                {"above the bar", cx, FY + 2, 8},       {"below the bar", cx + 1, FY + 13, 8},
                {"right of the bar", cx + 2, FY + 8, 8},
            };
            for (const Probe& p : cursor)
                if (gfx::getPixel(p.x, p.y) != p.colour) during.wrong.push_back(p);
            gfx::setTextLogPath(logPath.c_str());
        });
        // Queued after the callback, so the edit is still open when the callback looks.
        s.enter();
        result = ui::editField(SLOT, ui::TEXT_CHARS, "abc", 30);
        EXPECT_TRUE(s.allUsed());
    }
    gfx::setTextLogPath(nullptr);
    EXPECT_EQ(result, "ABCD");
    for (const Probe& p : during.wrong) ADD_FAILURE() << "cursor: " << p.what;
    // The first two entries come from drawField, so index 2 is the first text the edit itself
    // wrote.
    ASSERT_GE(during.log.size(), 3u);
    // The label written again with its left end at x - width - 5, then the text at x + 3 in colour 12.
    const LogLine& label = during.log[2];
    EXPECT_EQ((std::tuple{label.x, label.y, label.colour, label.text}),
              (std::tuple{FX - gfx::textWidth("Nom") - 5, FY + 6, 11, std::string("Nom")}));
    // The last entry before the callback is the text after the d, still in small letters and 4
    // pixels further left than at rest.
    const LogLine& edited = during.log.back();
    EXPECT_EQ((std::tuple{edited.x, edited.y, edited.colour, edited.text}), (std::tuple{FX + 3, FY + 6, 12, std::string("abcd")}));
    // At rest again: capitals, colour 10, x + 7.
    log = readLog(logPath);
    ASSERT_FALSE(log.empty());
    EXPECT_EQ((std::tuple{log.back().x, log.back().y, log.back().colour, log.back().text}),
              (std::tuple{FX + 7, FY + 6, 10, std::string("ABCD")}));
}

// A value too long for its box loses its beginning, so the end of a path stays readable. With
// characters 8 pixels wide and a start at x + 7, a box of 224 shows (224 - 7) / 8 = 27 of them,
// and one of 31 exactly 3.
TEST_F(FieldTest, DrawnValuesShowTheirEndWhenLongerThanTheBox) {
    const auto logPath = textLogPath("long-values");
    struct Case { const char* what; int width; std::string value; std::string shown; };
    const Case cases[] = {
        {"fits", 224, "/HOME/COPRO/*.FIC", "/HOME/COPRO/*.FIC"},
        {"three digits in a 31-pixel box", 31, "123", "123"},
        {"a path longer than the box", 224, "/HOME/SYNDIC/COPROPRIETES/RESIDENCE_DES_PINS/*.FIC",
         "ES/RESIDENCE_DES_PINS/*.FIC"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Without this, ink left by the case before could count as ink outside the box.
        gfx::clearDevice();
        gfx::setTextLogPath(logPath.c_str());
        ui::drawField(SLOT, FX, FY, c.width, "", c.value);
        gfx::setTextLogPath(nullptr);
        auto log = readLog(logPath);
        ASSERT_FALSE(log.empty());
        EXPECT_EQ(log.back().x, FX + 7);
        EXPECT_EQ(log.back().y, FY + 6);
        EXPECT_EQ(log.back().colour, 10);
        EXPECT_EQ(log.back().text, c.shown);
        EXPECT_EQ(inkOutside(FX, FY, c.width, 10), 0);
        // The long path has 50 characters, so the slot drops the final FIC that the box shows.
        // What is drawn must therefore come from the full value and not from the slot.
        EXPECT_EQ(ui::widget(SLOT).value.view(), std::string_view(c.value).substr(0, 47));
    }
}

// The text being edited (colour 12) and the cursor never leave the box: in a
// full box the view follows the cursor.  Each stage is checked before the next
// keys: what the box shows, no ink outside it, and the whole cursor bar inside.
TEST_F(FieldTest, EditedTextScrollsWithTheCursorInsideTheBox) {
    const std::string path = "/HOME/SYNDIC/COPROPRIETES/RESIDENCE_DES_PINS/BATIMENT_A/*.FIC";
    // The path without its last five characters, which is what the five Backspaces of the second
    // case leave.
    const std::string shorter = path.substr(0, path.size() - 5);
    // Keys to play, then the part of the text the box must show once they have been handled.
    struct Stage { std::vector<K> keys; std::string shown; };
    struct Case {
        const char* what;
        int width;
        std::string initial;
        std::vector<Stage> stages;
        // The result is the whole text in capitals. The box at rest shows the end of it again,
        // wherever the cursor stood when Enter came.
        std::string result, finalShown;
    };
    // In the first case 20 letters are typed and the last 12 show. Down brings the view to the
    // start, and a 0 typed there pushes the l out on the right. In the second the first stage has
    // no keys: the edit opens with the cursor at the end, so the end shows.
    const Case cases[] = {
        {"typing past the width of the name box (12 characters show)", 104, "",
         {{{text("abcdefghijklmnopqrst")}, "ijklmnopqrst"},
          {{ext(DOWN)}, "abcdefghijkl"},
          {{text("0")}, "0abcdefghijk"}},
         "0ABCDEFGHIJKLMNOPQRST", "IJKLMNOPQRST"},
        {"a long path in the path box (27 characters show)", 224, path,
         {{{}, path.substr(path.size() - 27)},
          {{ext(DOWN)}, path.substr(0, 27)},
          {{ext(UP)}, path.substr(path.size() - 27)},
          {{BS, BS, BS, BS, BS}, shorter.substr(shorter.size() - 27)}},
         shorter, shorter.substr(shorter.size() - 27)},
    };
    const auto logPath = textLogPath("scrolling");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        gfx::clearDevice();
        gfx::setFillStyle(gfx::FillPattern::Solid, 8);
        // Drawn empty even when the case has an initial text, so what the first stage shows was
        // drawn by the edit.
        ui::drawField(SLOT, FX, FY, c.width, "", "");
        struct Seen { std::string shown; int inkOutside, cursorPixels; };
        std::vector<Seen> seen;
        std::string result;
        {
            scripted::Session s;
            for (const Stage& stage : c.stages) {
                play(s, stage.keys);
                // These callbacks run later, inside editField, when this loop has already ended.
                // They use only the case, the list of results and the log path, which all live
                // longer than the loop.
                s.idle().then([&] {
                    gfx::setTextLogPath(nullptr);
                    auto log = readLog(logPath);
                    // An empty log gives a question mark, which no stage expects, instead of
                    // reading the last entry of an empty list.
                    Seen v{log.empty() ? "?" : log.back().text, inkOutside(FX, FY, c.width, 12), 0};
                    // The cursor bar inverts the face (8 becomes 7) and the text it crosses (12 becomes 3).
                    for (int py = FY + 3; py <= FY + 12; ++py)
                        for (int px = FX + 2; px <= FX + c.width - 2; ++px)
                            if (gfx::getPixel(px, py) == 7 || gfx::getPixel(px, py) == 3) ++v.cursorPixels;
                    seen.push_back(v);
                    gfx::setTextLogPath(logPath.c_str());
                });
            }
            s.enter();
            // Switched on after drawField, so the box's first drawing is not logged in place of
            // the edit's.
            gfx::setTextLogPath(logPath.c_str());
            result = ui::editField(SLOT, ui::TEXT_CHARS, c.initial, 78);
            gfx::setTextLogPath(nullptr);
        }
        EXPECT_EQ(result, c.result);
        // One record for each stage, checked first because the loop below uses one index for both
        // lists.
        ASSERT_EQ(seen.size(), c.stages.size());
        for (std::size_t i = 0; i < seen.size(); ++i) {
            SCOPED_TRACE("stage " + std::to_string(i + 1));
            EXPECT_EQ(seen[i].shown, c.stages[i].shown);
            EXPECT_EQ(seen[i].inkOutside, 0);
            // The bar is 2 by 10 pixels. Fewer than 20 means that part of it was cut off or lies
            // outside the searched face; more means an old bar was not removed.
            EXPECT_EQ(seen[i].cursorPixels, 2 * 10);
        }
        auto log = readLog(logPath);
        ASSERT_FALSE(log.empty());
        EXPECT_EQ(log.back().text, c.finalShown);
        EXPECT_EQ(log.back().x, FX + 7);
        // Colour 10 now, since the finished value has replaced the text under edit.
        EXPECT_EQ(inkOutside(FX, FY, c.width, 10), 0);
    }
}

}  // namespace
