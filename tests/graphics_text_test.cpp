// Text on the graphics screen: widths, justification, the stroked font's
// sizes, and the text log.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/cp437.hpp"
#include "platform/graphics.hpp"
#include "platform/text_screen.hpp"
#include "tests/support/run_script.hpp"

namespace {

using namespace std::literals;
using gfx::Font;
using gfx::HJust;
using gfx::VJust;

// Edges are inclusive. A box with right < left holds nothing, which is how inkBox reports a blank
// screen.
struct Box { int left, top, right, bottom; bool empty() const { return right < left; } };

Box inkBox() {
    // Starts inside out, so the first inked pixel sets all four edges; a screen without ink
    // returns the box unchanged, with right -1 and empty() true.
    Box b{gfx::SCREEN_W, gfx::SCREEN_H, -1, -1};
    const std::uint8_t* fb = gfx::framebuffer();
    for (int y = 0; y < gfx::SCREEN_H; ++y)
        for (int x = 0; x < gfx::SCREEN_W; ++x)
            if (fb[y * gfx::SCREEN_W + x]) {
                b.left = std::min(b.left, x); b.right = std::max(b.right, x);
                b.top = std::min(b.top, y); b.bottom = std::max(b.bottom, y);
            }
    return b;
}

std::vector<std::uint8_t> frameCopy() {
    return {gfx::framebuffer(), gfx::framebuffer() + gfx::SCREEN_W * gfx::SCREEN_H};
}

class Text : public ::testing::Test {
protected:
    // Runs before each test. Tests that set no font or justification, such as the one for the
    // glyph cell corner, depend on the state this leaves.
    void SetUp() override { gfx::initGraph(); }
};

TEST_F(Text, DefaultFontWidthAndHeightScaleWithSize) {
    struct Case { int size; std::string_view text; int width, height; };
    // A character is 8 pixels wide and 8 high at size 1: "OUI" at size 2 gives 3 * 8 * 2 = 48 by
    // 16. The empty text has no width but keeps its height. The literal is split after \x82
    // because the a that follows would be read as another hex digit.
    const Case cases[] = {
        {1, "Info  ", 48, 8}, {1, "", 0, 8}, {1, "S\x82" "ance  ", 64, 8}, {2, "OUI", 48, 16}, {3, "x", 24, 24},
    };
    for (const auto& c : cases) {
        gfx::setTextStyle(Font::Default, 0, c.size);
        EXPECT_EQ(gfx::textWidth(c.text), c.width) << c.text << " size " << c.size;
        EXPECT_EQ(gfx::textHeight(c.text), c.height) << c.text << " size " << c.size;
    }
}

// Each justification draws exactly what left-top drawing does at the shifted point.
TEST_F(Text, JustificationShiftsTheTextBox) {
    struct Case { Font font; int size; HJust h; VJust v; int dx, dy; };  // shift in multiples of (w, h) / 2
    const Case cases[] = {
        {Font::Default, 1, HJust::Center, VJust::Top, -1, 0},  {Font::Default, 1, HJust::Right, VJust::Top, -2, 0},
        {Font::Default, 1, HJust::Left, VJust::Center, 0, -1}, {Font::Default, 1, HJust::Center, VJust::Center, -1, -1},
        {Font::Default, 1, HJust::Left, VJust::Bottom, 0, -2}, {Font::Default, 2, HJust::Right, VJust::Bottom, -2, -2},
        {Font::Default, 2, HJust::Center, VJust::Center, -1, -1},
    };
    const std::string_view text = "Fichier";
    for (const auto& c : cases) {
        gfx::setTextStyle(c.font, 0, c.size);
        const int w = gfx::textWidth(text), h = gfx::textHeight(text);
        gfx::clearDevice();
        gfx::setTextJustify(c.h, c.v);
        gfx::outTextXY(200, 100, text);
        const auto justified = frameCopy();

        gfx::clearDevice();
        gfx::setTextJustify(HJust::Left, VJust::Top);
        const int x = 200 + (c.dx == -1 ? -(w / 2) : c.dx == -2 ? -w : 0);
        // Bottom puts the last row of the text on the given y, hence the + 1: with h = 8 the text
        // starts at 93 and covers rows 93 to 100.
        const int y = 100 + (c.dy == -1 ? -(h / 2) : c.dy == -2 ? -h + 1 : 0);
        gfx::outTextXY(x, y, text);
        EXPECT_TRUE(justified == frameCopy()) << "case h=" << int(c.h) << " v=" << int(c.v) << " size " << c.size;
    }
}

TEST_F(Text, DefaultFontTopLeftIsTheGlyphCellCorner) {
    gfx::setColor(14);
    gfx::outTextXY(40, 30, "\xDB");  // the full block fills its cell
    const Box b = inkBox();
    EXPECT_EQ(b.left, 40);
    EXPECT_EQ(b.top, 30);
    EXPECT_EQ(b.right, 47);
    EXPECT_EQ(b.bottom, 37);
    EXPECT_EQ(gfx::getPixel(40, 30), 14);
}

TEST_F(Text, DrawnTextKeepsTheBackground) {
    gfx::setFillStyle(gfx::FillPattern::Solid, 8);
    gfx::bar(0, 0, 50, 20);
    gfx::setColor(11);
    gfx::outTextXY(2, 2, "i");
    // The filled bar takes in its far edges, 50 and 20, so the loops do too. A text that painted
    // its whole cell could leave a third colour, such as 0.
    for (int y = 0; y <= 20; ++y)
        for (int x = 0; x <= 50; ++x) ASSERT_TRUE(gfx::getPixel(x, y) == 8 || gfx::getPixel(x, y) == 11);
}

TEST_F(Text, StrokedFontSizes) {
    // Natural size: capitals about 7 pixels high.
    gfx::setTextStyle(Font::Small, 0, 4);
    // Bottom anchors the foot of the letter at y = 100, so a change of size moves just the top of
    // the box.
    gfx::setTextJustify(HJust::Left, VJust::Bottom);
    gfx::outTextXY(100, 100, "H");
    const Box natural = inkBox();
    EXPECT_EQ(natural.bottom, 100);
    EXPECT_GE(natural.bottom - natural.top + 1, 7);
    EXPECT_LE(natural.bottom - natural.top + 1, 8);
    const int naturalWidth = gfx::textWidth("Copropri\x82t\x82");

    struct Case { const char* name; void (*set)(); double factor; };
    // Factors are relative to size 4: size 8 gives 2.0, size 2 gives 0.5. The user sizes are
    // multiplier and divisor for x, then for y: 3,2 gives 1.5, and 2 over 0 is expected to act
    // like 2 over 1. Order matters: the rows without setTextStyle keep the font and size 1 set by
    // the row before them.
    const Case cases[] = {
        {"size 8", [] { gfx::setTextStyle(Font::Small, 0, 8); }, 2.0},
        {"size 2", [] { gfx::setTextStyle(Font::Small, 0, 2); }, 0.5},
        {"user 2,0,2,0", [] { gfx::setTextStyle(Font::Small, 0, 1); gfx::setUserCharSize(2, 0, 2, 0); }, 2.0},
        {"user 2,1,2,1", [] { gfx::setUserCharSize(2, 1, 2, 1); }, 2.0},
        {"user 3,2,3,2", [] { gfx::setTextStyle(Font::Small, 0, 1); gfx::setUserCharSize(3, 2, 3, 2); }, 1.5},
        {"user 1,1,1,1", [] { gfx::setUserCharSize(1, 1, 1, 1); }, 1.0},
    };
    for (const auto& c : cases) {
        gfx::clearDevice();
        c.set();
        EXPECT_NEAR(gfx::textWidth("Copropri\x82t\x82"), naturalWidth * c.factor, 1.0 + c.factor) << c.name;
        gfx::outTextXY(100, 100, "H");
        const Box b = inkBox();
        // Compares bottom - top, one less than the height: an H of 7 rows gives 6, so 12 is
        // expected at factor 2.0, within 1 pixel.
        EXPECT_NEAR(b.bottom - b.top, (natural.bottom - natural.top) * c.factor, 1.0) << c.name;
        EXPECT_EQ(b.bottom, 100) << c.name;
    }
}

TEST_F(Text, StrokedVerticalJustificationUsesTheCapitals) {
    gfx::setTextStyle(Font::Small, 0, 1);
    gfx::setUserCharSize(2, 0, 2, 0);
    for (auto v : {VJust::Top, VJust::Center, VJust::Bottom}) {
        gfx::clearDevice();
        gfx::setTextJustify(HJust::Center, v);
        gfx::outTextXY(320, 200, "HE");
        const Box b = inkBox();
        SCOPED_TRACE(int(v));
        if (v == VJust::Top) {
            EXPECT_EQ(b.top, 200);
        } else if (v == VJust::Bottom) {
            EXPECT_EQ(b.bottom, 200);
        } else {
            // top + bottom is twice the middle row, so it is held against 2 * 200, and a
            // difference of 2 means the middle is 1 pixel off.
            EXPECT_LE(std::abs(b.top + b.bottom - 400), 2);
        }
        EXPECT_LE(std::abs(b.left + b.right - 640), 3);  // centred horizontally on its advances
    }
}

// Dialog titles sit between the top bevel (T + 3) and the grooves (T + 27).
TEST_F(Text, DialogTitlesFitAboveTheGrooves) {
    const int top = 100;
    for (std::string_view title : {"R\x82sultat du vote"sv, "Param\x82trage du vote (suite)"sv, "Type de mandataire ?"sv,
                                   "Vote \x85 main lev\x82" "e"sv, "Liste des copropri\x82taires pr\x82sents et repr\x82sent\x82s"sv,
                                   "R\x82partition des Tanti\x8Ames par lots"sv, "Quorum"sv}) {
        gfx::clearDevice();
        gfx::setTextStyle(Font::Small, 0, 1);
        gfx::setUserCharSize(2, 0, 2, 0);
        gfx::setTextJustify(HJust::Center, VJust::Center);
        gfx::outTextXY(322, top + 15, title);
        gfx::outTextXY(320, top + 13, title);
        const Box b = inkBox();
        EXPECT_GE(b.top, top + 4) << title;
        EXPECT_LE(b.bottom, top + 26) << title;
    }
}

TEST_F(Text, StrokedTextUsesTheCurrentColourOnly) {
    gfx::setTextStyle(Font::Small, 0, 4);
    gfx::setColor(13);
    gfx::outTextXY(10, 10, "Vote \x85 la d\x82pense r\x82" "elle");
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 300; ++x) ASSERT_TRUE(gfx::getPixel(x, y) == 0 || gfx::getPixel(x, y) == 13);
    // A blank screen would pass the loop above, so this makes sure that something was drawn.
    EXPECT_FALSE(inkBox().empty());
}

TEST_F(Text, TextLogRecordsEveryTextAsGiven) {
    const auto dir = testsupport::freshDir("graphics-text-log");
    const auto path = dir / "text.log";
    gfx::setTextLogPath(path.c_str());
    gfx::setColor(11);
    gfx::setTextJustify(HJust::Center, VJust::Center);
    // The log keeps the point as passed, 489 409, and not the corner the centring leads to.
    gfx::outTextXY(489, 409, "S\x82" "ance");
    gfx::setTextStyle(Font::Small, 0, 1);
    gfx::setUserCharSize(3, 2, 3, 2);
    gfx::setColor(0);
    gfx::outTextXY(492, 370, "Copropri\x82t\x82");
    gfx::logText(-3, 7, 4, "\x90tat \xFA");
    textscreen::reset();
    textscreen::setTextAttr(0x1E);
    // Column 3 and row 2 are counted from 1, in cells of 8 by 16: (3 - 1) * 8 = 16 and (2 - 1) *
    // 16 = 16. The line break makes a second entry at column 1, row 3, logged as 0 32. Of the
    // attribute 0x1E the low half, 14, is logged as the colour.
    textscreen::gotoXY(3, 2);
    textscreen::write("F\x82vrier\r\nOK");
    // The log survives the program being cut short: every line is already on disk.
    EXPECT_EQ(testsupport::readWholeFile(path),
              "489 409 11 Séance\n492 370 0 Copropriété\n-3 7 4 État ·\n16 16 14 Février\n0 32 14 OK\n");
    gfx::setTextLogPath(nullptr);
    gfx::outTextXY(0, 0, "after");
    EXPECT_EQ(testsupport::readWholeFile(path).find("after"), std::string::npos);

    // Opening truncates.
    gfx::setTextLogPath(path.c_str());
    // The colour is still the 0 set above; the text screen's attribute does not change it.
    gfx::outTextXY(1, 2, "new");
    EXPECT_EQ(testsupport::readWholeFile(path), "1 2 0 new\n");
}

}  // namespace
