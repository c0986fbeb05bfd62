// Reference pictures of every primitive and both fonts, so that any change
// in how the screen looks shows up as a picture to look at.
#include <gtest/gtest.h>

#include <string>

#include "platform/graphics.hpp"
#include "platform/text_screen.hpp"
#include "tests/support/png_compare.hpp"

namespace {

using gfx::FillPattern;
using gfx::Font;
using gfx::HJust;
using gfx::LineStyle;
using gfx::VJust;

// The macro has to expand to a string literal, since it is joined to the next one by the
// preprocessor's neighbour, literal concatenation. The closing slash lets the tests append a bare
// file name.
const std::string EXPECTED = TALMEDOR_SOURCE_DIR "/tests/graphics_data/expected/";

// The sheet is drawn in bands from top to bottom, and each band sets the styles it needs and puts
// shared ones back for the next. Later shapes cover earlier ones, so the order of the calls is
// part of the picture.
void drawGraphicsSheet() {
    gfx::initGraph();
    // Colour 8 under everything lets the shapes and shadows in colour 0 stand out.
    gfx::setFillStyle(FillPattern::Solid, 8);
    gfx::bar(0, 0, 639, 479);

    // Default font, at sizes 1 and 2.
    gfx::setColor(15);
    // The literal is split after \x82 because a hex escape takes in all the hex digits that
    // follow: the "a" of "ance" would become part of the number. Where a letter such as t or s
    // follows, as in the texts below, no split is needed.
    gfx::outTextXY(8, 8, "Info  Fichier  S\x82" "ance  Aide   ABCDEFGHIJKLMNOPQRSTUVWXYZ 0123456789");
    gfx::setColor(11);
    gfx::outTextXY(8, 20, "\x82 \x8A \x85 \x87 \x97 \x88 \x83 \x93 \x96 \x8B \x8C \x90 \xFA \xF8  abcdefghijklmnopqrstuvwxyz !?:;,.()");
    gfx::setColor(14);
    gfx::outTextXY(8, 32, "\xC9\xCD\xCD\xBB \xDA\xC4\xC4\xBF \xB0\xB1\xB2\xDB \xDC\xDF\xDD\xDE \x10\x11\x1E\x1F \x18\x19\x1A\x1B");
    gfx::setTextStyle(Font::Default, 0, 2);
    gfx::setColor(4);
    gfx::outTextXY(8, 44, "OUI NON Pr\x82sents");
    gfx::setTextStyle(Font::Default, 0, 1);

    // The stroked font: natural size, one and a half and twice its size.
    gfx::setTextStyle(Font::Small, 0, 4);
    gfx::setTextJustify(HJust::Left, VJust::Bottom);
    gfx::setColor(11);
    gfx::outTextXY(6, 80, "Vote Standard \x82tabli d'apr\x8As les quotes parts de copropri\x82t\x82");
    gfx::outTextXY(6, 100, "Concernant le point n\xF8 3 de l'ordre du jour : \x85 \x87 \x97 \x88 \x83 \x93 \x96 \x8B \x8C \x90 \xFA");
    gfx::setTextStyle(Font::Small, 0, 1);
    // The four numbers are multiplier and divisor for the width, then for the height: 3/2 is one
    // and a half times in both directions.
    gfx::setUserCharSize(3, 2, 3, 2);
    gfx::setTextJustify(HJust::Center, VJust::Center);
    // The shadow goes first, two pixels to the right and two up, so that the text in colour 11
    // covers it where they overlap.
    gfx::setColor(0);
    gfx::outTextXY(492, 130, "Copropri\x82t\x82");
    gfx::setColor(11);
    gfx::outTextXY(490, 132, "Copropri\x82t\x82");
    // A dialog title between its bevel and its grooves.
    const int top = 118;
    gfx::setColor(9);
    gfx::line(20, top + 3, 340, top + 3);
    for (int g : {27, 30}) {
        gfx::setColor(0);
        gfx::line(29, top + g, 331, top + g);
        gfx::setColor(7);
        gfx::line(29, top + g + 1, 331, top + g + 1);
    }
    gfx::setUserCharSize(2, 0, 2, 0);
    // Three copies make the raised title, the face last: colour 0 at (182, 133), colour 9 one
    // pixel to its left, and colour 7 on top at (180, 131).
    gfx::setColor(0);
    gfx::outTextXY(182, top + 15, "Param\x82trage du vote (suite)");
    gfx::setColor(9);
    gfx::outTextXY(181, top + 15, "Param\x82trage du vote (suite)");
    gfx::setColor(7);
    gfx::outTextXY(180, top + 13, "Param\x82trage du vote (suite)");
    gfx::setTextStyle(Font::Default, 0, 1);
    gfx::setTextJustify(HJust::Left, VJust::Top);

    // Line styles and thicknesses.
    const LineStyle styles[] = {LineStyle::Solid, LineStyle::Dotted, LineStyle::Center, LineStyle::Dashed, LineStyle::User};
    for (int i = 0; i < 5; ++i) {
        gfx::setColor(15);
        // All styles are given the user pattern, but only LineStyle::User draws it. 0xAAF0 is
        // single dots followed by a run of four on and four off, so it looks different when read
        // backwards.
        gfx::setLineStyle(styles[i], 0xAAF0, gfx::NORM_WIDTH);
        gfx::line(10, 170 + 8 * i, 200, 170 + 8 * i);
        gfx::setLineStyle(styles[i], 0xAAF0, gfx::THICK_WIDTH);
        gfx::line(220, 170 + 8 * i, 410, 170 + 8 * i);
    }
    gfx::setLineStyle(LineStyle::Solid, 0, gfx::NORM_WIDTH);
    // Two fans from one corner cover the slopes from upright to level: one set ends along y 230,
    // the other along x 630. Step 0 gives the exact vertical and horizontal lines.
    for (int i = 0; i < 12; ++i) {
        gfx::setColor(1 + i % 15);
        gfx::line(430, 170, 430 + 16 * i, 230);
        gfx::line(430, 170, 630, 170 + 5 * i);
    }
    gfx::setColor(0);
    gfx::rectangle(10, 215, 200, 230);

    // Circles, arcs, radio buttons and pie slices.
    for (int r = 2; r <= 20; r += 3) {
        gfx::setColor(r % 15 + 1);
        // The centre moves 8 pixels for each pixel of radius, from x 56 to x 200, so neighbours
        // are 24 apart and the larger circles overlap.
        gfx::circle(40 + 8 * r, 270, r);
    }
    gfx::setColor(15);
    gfx::ellipse(260, 270, 0, 360, 30, 12);
    gfx::arc(330, 270, 45, 225, 18);
    gfx::ellipse(390, 270, 300, 60, 25, 20);
    for (int i = 0; i < 2; ++i) {  // radio buttons, off and on
        const int x = 440 + 40 * i, y = 262;
        gfx::setFillStyle(FillPattern::Solid, 8);
        gfx::bar(x, y, x + 12, y + 12);
        gfx::setColor(0);
        gfx::circle(x + 5, y + 5, 5);
        if (i == 0) {
            // The lower arc in colour 0 and the upper one in colour 7 give the empty button its
            // sunken edge.
            gfx::ellipse(x + 5, y + 5, 220, 340, 6, 6);
            gfx::setColor(7);
            gfx::ellipse(x + 5, y + 5, 60, 170, 4, 4);
        } else {
            gfx::setFillStyle(FillPattern::Solid, 0);
            // The outline colour is still 0 from the ring above, so the dot comes out in one solid
            // colour.
            gfx::pieSlice(x + 4, y + 4, 0, 360, 4);
        }
    }
    gfx::setColor(14);
    gfx::setFillStyle(FillPattern::Hatch, 12);
    // This slice and the next take complementary angles, 30 to 300 and 300 to 30, the second with
    // a start larger than its end.
    gfx::pieSlice(560, 270, 30, 300, 22);
    gfx::setFillStyle(FillPattern::Solid, 2);
    gfx::pieSlice(610, 270, 300, 30, 22);

    // The fill patterns, each in its own swatch.
    for (int p = 0; p < 12; ++p) {
        const int x = 10 + 52 * p;
        // The cast relies on the patterns being numbered from 0 to 11 without gaps.
        gfx::setFillStyle(static_cast<FillPattern>(p), 3 + p % 12);
        gfx::bar(x, 310, x + 45, 360);
        gfx::setColor(0);
        // The frame lies one pixel outside the swatch, so it hides none of the pattern.
        gfx::rectangle(x - 1, 309, x + 46, 361);
    }
    gfx::setFillStyle(FillPattern::Interleave, 3);
    gfx::bar(0, 370, 639, 479);
    gfx::setColor(0);
    gfx::setTextJustify(HJust::Center, VJust::Center);
    gfx::outTextXY(320, 420, "Interleave in colour 3: the desktop");
    gfx::setTextJustify(HJust::Left, VJust::Top);
}

void drawTextSheet() {
    gfx::restoreCrtMode();
    textscreen::setTextAttr(0x1F);
    textscreen::clrScr();
    // 32 codes to a row in every second column: code 33 goes to column 10, row 2. putCell shows
    // each code as a glyph, whereas write() would act on the line feed, the backspace and their
    // like.
    for (int c = 0; c < 256; ++c)
        textscreen::putCell(8 + 2 * (c % 32), 1 + c / 32, static_cast<std::uint8_t>(c), 0x1F);
    textscreen::window(3, 11, 78, 24);
    textscreen::setTextAttr(0x1E);
    textscreen::write("\xC9");
    // The two corners and 74 bars fill the 76 columns of the window exactly, so the cursor wraps
    // and the next text starts on row 2 with its own left border.
    for (int i = 0; i < 74; ++i) textscreen::write("\xCD");
    textscreen::write("\xBB");
    textscreen::write("\xBA S\x82" "ance du 12 f\x82vrier : \x82 \x8A \x85 \x87 \x97 \x88 \x83 \x93 \x96 \x8B \x8C \x90 \xFA \xF8");
    for (int i = 0; i < 8; ++i) {
        textscreen::gotoXY(76, 2 + i);
        textscreen::write("\xBA");
        // The left border of row 2 came with the text, so this side covers only rows 3 to 9.
        if (i + 1 < 8) {
            textscreen::gotoXY(1, 3 + i);
            textscreen::write("\xBA");
        }
    }
    textscreen::setTextAttr(0x4F);
    textscreen::gotoXY(3, 4);
    textscreen::write(" Tapez EXIT pour revenir \x85 TALMEDOR ");
    for (int a = 0; a < 16; ++a) {
        // The foreground is a and the background 7 minus its low three bits, so the two never
        // match: 0 gives 0x70, 1 gives 0x61 and 15 gives 0x0F.
        textscreen::setTextAttr(static_cast<std::uint8_t>(a | ((15 - a) & 7) << 4));
        textscreen::gotoXY(3 + 4 * a, 6);
        textscreen::write(" Aa ");
    }
    textscreen::setTextAttr(0x1E);
    textscreen::gotoXY(1, 10);
    textscreen::write("\xC8");
    // The border ends on row 10 of 14, so the wrap after its last corner does not scroll the
    // window.
    for (int i = 0; i < 74; ++i) textscreen::write("\xCD");
    textscreen::write("\xBC");
}

TEST(GraphicsSample, GraphicsSheetMatchesItsReference) {
    drawGraphicsSheet();
    EXPECT_TRUE(testsupport::matchesGolden(testsupport::currentScreen(), EXPECTED + "graphics_sheet.png"));
}

TEST(GraphicsSample, TextSheetMatchesItsReference) {
    drawTextSheet();
    EXPECT_TRUE(testsupport::matchesGolden(testsupport::currentScreen(), EXPECTED + "text_sheet.png"));
    // The mode and the text screen are shared by the whole test program, so both are put back for
    // the tests that follow.
    textscreen::reset();
    gfx::initGraph();
}

}  // namespace
