// Lines, rectangles, bars, circles, arcs and pie slices on the framebuffer,
// the palette and the drawing state.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/graphics.hpp"

namespace {

using gfx::FillPattern;
using gfx::LineStyle;

// The rectangle as text, one line per row: '.' for colour 0, else the colour in hex.
std::string picture(int x1, int y1, int x2, int y2) {
    std::string s;
    for (int y = y1; y <= y2; ++y) {
        for (int x = x1; x <= x2; ++x) {
            // Reading goes through getPixel, so a rectangle may reach past the screen edge, where
            // pixels read as 0. The colour serves as an index into the sixteen digits, which holds
            // for 0 to 15: colour 12 comes out as 'C'.
            const int c = gfx::getPixel(x, y);
            s += c == 0 ? '.' : "0123456789ABCDEF"[c];
        }
        s += '\n';
    }
    return s;
}

// Builds an expected picture in the form picture() returns, with a line end after each row
// including the last: rows({"..", "F."}) gives "..\nF.\n". Without the final line end no
// comparison would match.
std::string rows(std::initializer_list<const char*> lines) {
    std::string s;
    for (const char* l : lines) (s += l) += '\n';
    return s;
}

// Collects the non-zero pixels as offsets from (cx, cy), looking at a square of 2 * reach + 1
// pixels a side. The y axis points down, so a negative second value lies above the centre. Colours
// are not kept, and a stray pixel beyond reach goes unnoticed, so callers pass a reach somewhat
// larger than the shape.
std::set<std::pair<int, int>> inkAround(int cx, int cy, int reach) {
    std::set<std::pair<int, int>> ink;
    for (int y = cy - reach; y <= cy + reach; ++y)
        for (int x = cx - reach; x <= cx + reach; ++x)
            if (gfx::getPixel(x, y) != 0) ink.insert({x - cx, y - cy});
    return ink;
}

// The screen and the drawing state belong to gfx, not to the fixture, so settings would carry over
// from one test to the next. Entering graphics mode before each test gives it a blank screen,
// solid lines of normal width and colour 15. Several tests draw without setting these first.
class Primitives : public ::testing::Test {
protected:
    void SetUp() override { gfx::initGraph(); }
};

TEST_F(Primitives, LinesIncludeBothEndsInEveryDirection) {
    struct Case { int x1, y1, x2, y2; };
    const Case cases[] = {
        {100, 100, 120, 100}, {120, 100, 100, 100}, {100, 100, 100, 130}, {100, 130, 100, 100},
        {100, 100, 117, 109}, {117, 109, 100, 100}, {100, 100, 93, 131},  {100, 100, 110, 90},
        {100, 100, 100, 100},
    };
    for (const auto& c : cases) {
        // Without clearing, the pixels of the previous case would be counted with this one.
        gfx::clearDevice();
        gfx::setColor(12);
        gfx::line(c.x1, c.y1, c.x2, c.y2);
        SCOPED_TRACE(testing::Message() << "line (" << c.x1 << "," << c.y1 << ")-(" << c.x2 << "," << c.y2 << ")");
        EXPECT_EQ(gfx::getPixel(c.x1, c.y1), 12);
        EXPECT_EQ(gfx::getPixel(c.x2, c.y2), 12);
        // One pixel per step along the longer axis, nothing off the line's box.
        const int steps = std::max(std::abs(c.x2 - c.x1), std::abs(c.y2 - c.y1)) + 1;
        // The farthest end lies 31 pixels from (100, 100), so a reach of 40 also catches ink past
        // the ends. For (100,100)-(117,109) the longer axis spans 17, which makes 18 pixels; the
        // single-point case makes 1.
        const auto ink = inkAround(100, 100, 40);
        EXPECT_EQ(static_cast<int>(ink.size()), steps);
        for (auto [dx, dy] : ink) {
            // The offsets are relative to 100, so adding it back gives screen coordinates. The
            // smaller and larger ends are picked here because half of the cases run backwards on
            // some axis.
            EXPECT_GE(100 + dx, std::min(c.x1, c.x2));
            EXPECT_LE(100 + dx, std::max(c.x1, c.x2));
            EXPECT_GE(100 + dy, std::min(c.y1, c.y2));
            EXPECT_LE(100 + dy, std::max(c.y1, c.y2));
        }
    }
}

TEST_F(Primitives, LineStylesFollowTheirPatternFromTheFirstPixel) {
    // The user pattern counts only for LineStyle::User; the other styles get 0 and still draw
    // their own. A pattern has 16 bits, read from the top one and repeated: Dashed is 0xF8F8, five
    // pixels on and three off, twice over. The lines are 20 pixels long, so the last four show the
    // repeat, and 0x8001 lights pixels 0, 15 and 16.
    struct Case { LineStyle style; std::uint16_t user; const char* expected; };
    const Case cases[] = {
        {LineStyle::Solid, 0, "FFFFFFFFFFFFFFFFFFFF"},
        {LineStyle::Dotted, 0, "FF..FF..FF..FF..FF.."},
        {LineStyle::Center, 0, "FFFFF....FFFF...FFFF"},
        {LineStyle::Dashed, 0, "FFFFF...FFFFF...FFFF"},
        {LineStyle::User, 0x8001, "F..............FF..."},
    };
    for (const auto& c : cases) {
        gfx::clearDevice();
        gfx::setColor(15);
        gfx::setLineStyle(c.style, c.user, gfx::NORM_WIDTH);
        gfx::line(10, 10, 29, 10);   // left to right
        gfx::line(29, 12, 10, 12);   // right to left: the pattern starts at the first end
        SCOPED_TRACE(static_cast<int>(c.style));
        EXPECT_EQ(picture(10, 10, 29, 10), std::string(c.expected) + "\n");
        std::string reversed(c.expected);
        // The second line starts its pattern at x 29, while picture() reads from x 10, so the
        // expected row is the mirror image.
        std::reverse(reversed.begin(), reversed.end());
        EXPECT_EQ(picture(10, 12, 29, 12), reversed + "\n");
    }
}

TEST_F(Primitives, PatternRestartsOnEachSideOfARectangle) {
    gfx::setColor(15);
    gfx::setLineStyle(LineStyle::Dotted, 0, gfx::NORM_WIDTH);
    // Each side is 6 pixels long and the dotted pattern has a cycle of 4, so a pattern carried on
    // round a corner would be out of step on the next side. "FF..FF" reads the same both ways, so
    // the result does not depend on the end a side is drawn from.
    gfx::rectangle(0, 0, 5, 5);
    EXPECT_EQ(picture(0, 0, 5, 5), rows({"FF..FF", "F....F", "......", "......", "F....F", "FF..FF"}));
}

TEST_F(Primitives, ThickLinesAreThreePixelsAcross) {
    gfx::setColor(9);
    gfx::setLineStyle(LineStyle::Solid, 0, gfx::THICK_WIDTH);
    // Thickness adds one pixel on either side of the line but does not lengthen it: y 2 covers
    // rows 1 to 3, while x still runs from 2 to 8. The upright line at x 12 covers columns 11 to
    // 13 and keeps its rows 1 to 4.
    gfx::line(2, 2, 8, 2);
    gfx::line(12, 1, 12, 4);
    EXPECT_EQ(picture(0, 0, 14, 5), rows({"...............", "..9999999..999.", "..9999999..999.",
                                          "..9999999..999.", "...........999.", "..............."}));
}

TEST_F(Primitives, ThicknessOtherThanOneOrThreeIsRefused) {
    gfx::setLineStyle(LineStyle::Dashed, 0, gfx::THICK_WIDTH);
    for (int refused : {0, 2, 4, -1}) {
        // The style and the pattern differ from those already set, so a call that took over part
        // of its arguments would be noticed. A refused thickness must leave all three settings as
        // they were.
        gfx::setLineStyle(LineStyle::Solid, 1, refused);
        const auto s = gfx::state();
        EXPECT_EQ(s.lineStyle, LineStyle::Dashed) << refused;
        EXPECT_EQ(s.linePattern, 0xF8F8) << refused;
        EXPECT_EQ(s.thickness, gfx::THICK_WIDTH) << refused;
    }
    // The drawing still uses the kept style.
    gfx::setColor(2);
    gfx::line(0, 10, 7, 10);
    // Eight pixels show one cycle of the dashes, and the three rows share it: the gap goes through
    // the full thickness.
    EXPECT_EQ(picture(0, 9, 7, 11), rows({"22222...", "22222...", "22222..."}));
}

TEST_F(Primitives, RectangleCornersAreInclusive) {
    gfx::setColor(7);
    // Both corner points belong to the outline, so x 3 to 8 gives six columns and y 2 to 5 four
    // rows. The picture is taken one pixel wider all round to show that nothing lies outside.
    gfx::rectangle(3, 2, 8, 5);
    EXPECT_EQ(picture(2, 1, 9, 6), rows({"........", ".777777.", ".7....7.", ".7....7.", ".777777.", "........"}));
}

TEST_F(Primitives, BarFillsWithScreenAlignedPatternAndBackgroundZero) {
    // The expected picture starts at the smaller x and y, even where the corners are given the
    // other way round. A bar from (0, 0) shows the first rows of its pattern as they are, while
    // one starting at x 3 begins at column 3 of the 8-pixel pattern. Interleave in row 5 lights
    // the columns where x & 7 is 2, 3, 6 or 7, hence "3..33..3" for x 3 to 10.
    struct Case { FillPattern pattern; int x1, y1, x2, y2; std::string expected; };
    const Case cases[] = {
        // Interleave rows alternate with y and follow x & 7, wherever the bar starts.
        {FillPattern::Interleave, 3, 5, 10, 8, rows({"3..33..3", ".33..33.", "3..33..3", ".33..33."})},
        {FillPattern::Interleave, 10, 8, 3, 5, rows({"3..33..3", ".33..33.", "3..33..3", ".33..33."})},
        {FillPattern::Solid, 3, 5, 10, 6, rows({"33333333", "33333333"})},
        {FillPattern::Empty, 3, 5, 10, 6, rows({"........", "........"})},
        {FillPattern::Line, 3, 5, 10, 8, rows({"33333333", "........", "........", "33333333"})},
        {FillPattern::LtSlash, 0, 0, 7, 3, rows({".......3", "......3.", ".....3..", "....3..."})},
        {FillPattern::Hatch, 0, 0, 7, 2, rows({"33333333", "3...3...", "3...3..."})},
        {FillPattern::XHatch, 0, 0, 7, 1, rows({"3......3", ".3....3."})},
        {FillPattern::WideDot, 0, 0, 7, 3, rows({"3.......", "........", "....3...", "........"})},
        {FillPattern::CloseDot, 0, 0, 7, 2, rows({"3...3...", "........", "..3...3."})},
        {FillPattern::Slash, 0, 0, 7, 1, rows({"333.....", "33.....3"})},
        {FillPattern::BkSlash, 0, 0, 7, 1, rows({"3333....", ".3333..."})},
        {FillPattern::LtBkSlash, 0, 0, 7, 1, rows({"3.3..3.3", "33.3..3."})},
    };
    for (const auto& c : cases) {
        gfx::setFillStyle(FillPattern::Solid, 9);
        gfx::bar(0, 0, 20, 20);  // what lies beneath must not show through
        gfx::setFillStyle(c.pattern, 3);
        gfx::bar(c.x1, c.y1, c.x2, c.y2);
        SCOPED_TRACE(static_cast<int>(c.pattern));
        EXPECT_EQ(picture(std::min(c.x1, c.x2), std::min(c.y1, c.y2), std::max(c.x1, c.x2), std::max(c.y1, c.y2)),
                  c.expected);
        // The pixel to the right of the bar's last row still has the colour of the bar beneath, so
        // the fill stops at its inclusive edge. For a bar ending at (10, 8) this is (11, 8).
        EXPECT_EQ(gfx::getPixel(std::max(c.x1, c.x2) + 1, std::max(c.y1, c.y2)), 9);
    }
}

TEST_F(Primitives, EverythingIsClippedToTheScreen) {
    gfx::setColor(15);
    gfx::setFillStyle(FillPattern::Solid, 4);
    // Only x 0 to 2 and y 0 to 1 of this bar are on the screen, so (2, 1) is its last visible
    // pixel and (3, 1) keeps colour 0. The circle and the rectangle drawn later do not touch these
    // pixels: the first passes 30 pixels from the corner, and the second has all four sides off
    // the screen.
    gfx::bar(-100, -100, 2, 1);
    gfx::bar(637, 478, 900, 900);
    gfx::line(-50, 300, 700, 300);
    gfx::circle(0, 0, 30);
    gfx::rectangle(-5, -5, 700, 500);
    gfx::putPixel(-1, 5, 3);
    gfx::putPixel(640, 5, 3);
    // The centre is the last pixel of the screen, so three quarters of the disc fall outside. Like
    // some of the other shapes, it has no expectation of its own and only has to get through the
    // drawing.
    gfx::pieSlice(639, 479, 0, 360, 10);
    EXPECT_EQ(gfx::getPixel(0, 0), 4);
    EXPECT_EQ(gfx::getPixel(2, 1), 4);
    EXPECT_EQ(gfx::getPixel(3, 1), 0);
    EXPECT_EQ(gfx::getPixel(0, 300), 15);
    EXPECT_EQ(gfx::getPixel(639, 300), 15);
    EXPECT_EQ(gfx::getPixel(-1, 5), 0);  // off-screen reads are background
}

TEST_F(Primitives, CirclesAreRoundAndSymmetric) {
    for (int r = 1; r <= 24; ++r) {
        gfx::clearDevice();
        gfx::setColor(15);
        gfx::circle(100, 100, r);
        // Looking two pixels past the radius lets the distance check find ink that strays
        // outwards.
        const auto ink = inkAround(100, 100, r + 2);
        SCOPED_TRACE(testing::Message() << "radius " << r);
        for (auto [dx, dy] : ink) {
            // Mirroring left to right, top to bottom and across the diagonal together covers all
            // eight octants.
            EXPECT_TRUE(ink.count({-dx, dy}) && ink.count({dx, -dy}) && ink.count({dy, dx})) << dx << "," << dy;
            // Pixels seldom lie exactly on the circle, so some distance from it is allowed. At
            // radius 5 the pixel (2, 5) is 5.39 from the centre, which is 0.39 off.
            EXPECT_NEAR(std::hypot(dx, dy), r, 0.75) << dx << "," << dy;
        }
        for (auto end : {std::pair{r, 0}, std::pair{0, r}, std::pair{-r, 0}, std::pair{0, -r}})
            EXPECT_TRUE(ink.count(end));
        // Closed outline: every pixel touches two others.
        for (auto [dx, dy] : ink) {
            // Diagonal contact counts as touching, and the pixel itself is left out. At radius 1
            // the four points on the axes are enough: (1, 0) touches (0, 1) and (0, -1).
            int neighbours = 0;
            for (int ny = -1; ny <= 1; ++ny)
                for (int nx = -1; nx <= 1; ++nx)
                    if ((nx || ny) && ink.count({dx + nx, dy + ny})) ++neighbours;
            EXPECT_GE(neighbours, 2) << dx << "," << dy;
        }
    }
}

TEST_F(Primitives, RadioButtonCirclesLookRound) {
    gfx::setColor(15);
    gfx::circle(6, 6, 5);
    EXPECT_EQ(picture(0, 0, 12, 12), rows({".............", "....FFFFF....", "...F.....F...", "..F.......F..",
                                           ".F.........F.", ".F.........F.", ".F.........F.", ".F.........F.",
                                           ".F.........F.", "..F.......F..", "...F.....F...", "....FFFFF....",
                                           "............."}));
    gfx::clearDevice();
    gfx::setFillStyle(FillPattern::Solid, 1);
    // A slice from 0 to 360 degrees is a whole disc without radius lines: the row through its
    // centre reads F1111111F, with no outline colour in the middle.
    gfx::pieSlice(5, 5, 0, 360, 4);
    EXPECT_EQ(picture(0, 0, 10, 10), rows({"...........", "....FFF....", "..FF111FF..", "..F11111F..",
                                           ".F1111111F.", ".F1111111F.", ".F1111111F.", "..F11111F..",
                                           "..FF111FF..", "....FFF....", "..........."}));
}

TEST_F(Primitives, ArcsKeepToTheirAngles) {
    // Angles are in degrees and run anticlockwise from the positive x axis. As y grows downwards,
    // 0 to 90 is the upper right quarter, where dx >= 0 and dy <= 0, and 220 to 340 lies below the
    // centre. The predicates capture nothing, so they fit a plain function pointer.
    struct Case { int start, end; bool (*inRange)(int dx, int dy); };
    const Case cases[] = {
        {0, 90, [](int dx, int dy) { return dx >= 0 && dy <= 0; }},
        {90, 180, [](int dx, int dy) { return dx <= 0 && dy <= 0; }},
        {220, 340, [](int /*dx*/, int dy) { return dy > 0; }},
        {270, 450, [](int dx, int dy) { return dx >= 0 || dy == 0; }},  // crosses 0 degrees
        {60, 170, [](int /*dx*/, int dy) { return dy < 0; }},
    };
    for (const auto& c : cases) {
        // An ellipse with equal radii has to keep to the same angles as the arc, so both go
        // through the same check.
        for (bool asEllipse : {false, true}) {
            gfx::clearDevice();
            gfx::setColor(15);
            if (asEllipse) gfx::ellipse(100, 100, c.start, c.end, 12, 12);
            else gfx::arc(100, 100, c.start, c.end, 12);
            const auto ink = inkAround(100, 100, 14);
            SCOPED_TRACE(testing::Message() << c.start << ".." << c.end << (asEllipse ? " ellipse" : " arc"));
            // With no ink at all the loop below would have nothing to test and would pass.
            EXPECT_FALSE(ink.empty());
            for (auto [dx, dy] : ink) EXPECT_TRUE(c.inRange(dx, dy)) << dx << "," << dy;
        }
    }
}

TEST_F(Primitives, EllipsesReachTheirRadii) {
    gfx::setColor(15);
    gfx::ellipse(100, 100, 0, 360, 20, 8);
    const auto ink = inkAround(100, 100, 24);
    for (auto end : {std::pair{20, 0}, std::pair{-20, 0}, std::pair{0, 8}, std::pair{0, -8}}) EXPECT_TRUE(ink.count(end));
    for (auto [dx, dy] : ink) {
        EXPECT_LE(std::abs(dx), 20);
        EXPECT_LE(std::abs(dy), 8);
        // Only the two axes are mirrored here. With radii 20 and 8 the diagonal symmetry of a
        // circle does not apply.
        EXPECT_TRUE(ink.count({-dx, dy}) && ink.count({dx, -dy}));
    }
}

TEST_F(Primitives, PieSliceFillsOnlyItsSectorAndOutlinesIt) {
    gfx::setColor(15);
    gfx::setFillStyle(FillPattern::Solid, 2);
    gfx::pieSlice(100, 100, 0, 90, 10);
    // The fill and the outline both count as ink, so the loop keeps the two of them within the
    // sector. The single pixels further down tell them apart by colour.
    const auto ink = inkAround(100, 100, 12);
    for (auto [dx, dy] : ink) {
        EXPECT_TRUE(dx >= 0 && dy <= 0) << dx << "," << dy;
    }
    EXPECT_EQ(gfx::getPixel(104, 96), 2);    // inside
    EXPECT_EQ(gfx::getPixel(110, 100), 15);  // arc end on the x axis
    EXPECT_EQ(gfx::getPixel(100, 90), 15);   // arc end on the y axis
    EXPECT_EQ(gfx::getPixel(105, 100), 15);  // the radius along 0 degrees
    EXPECT_EQ(gfx::getPixel(100, 95), 15);   // and along 90 degrees
}

TEST_F(Primitives, PaletteKeepsSixBitsAndExpandsThemBack) {
    // Each component drops its two low bits, and on the way back its two top bits fill the gap.
    // 190 becomes 47, then 188 + 2 = 190; 10 becomes 2, then 8; 82 and 83 both become 20, then 81.
    // The ends stay exact: 255 gives 63 and then 255 again, while values up to 3 give 0.
    struct Case { int r, g, b; gfx::Rgb expected; };
    const Case cases[] = {
        {190, 40, 10, {190, 40, 8}}, {105, 105, 105, {105, 105, 105}}, {82, 82, 83, {81, 81, 81}},
        {4, 74, 74, {4, 73, 73}},    {255, 255, 255, {255, 255, 255}}, {0, 0, 94, {0, 0, 93}},
        {3, 2, 1, {0, 0, 0}},
    };
    for (const auto& c : cases) {
        gfx::setRgbPalette(5, c.r, c.g, c.b);
        const auto got = gfx::paletteColour(5);
        EXPECT_EQ(got.r, c.expected.r) << c.r;
        EXPECT_EQ(got.g, c.expected.g) << c.g;
        EXPECT_EQ(got.b, c.expected.b) << c.b;
    }
}

TEST_F(Primitives, ModeEntryRestoresStandardPaletteStateAndClearScreen) {
    // Each setting is moved away from its default first; otherwise the checks below would pass
    // even if mode entry restored nothing.
    gfx::setRgbPalette(3, 1, 2, 3);
    gfx::setColor(4);
    gfx::setLineStyle(LineStyle::Dotted, 0, gfx::THICK_WIDTH);
    gfx::setFillStyle(FillPattern::Hatch, 6);
    gfx::setTextJustify(gfx::HJust::Center, gfx::VJust::Bottom);
    gfx::setTextStyle(gfx::Font::Small, 0, 7);
    gfx::putPixel(5, 5, 9);
    gfx::restoreCrtMode();
    EXPECT_FALSE(gfx::inGraphicsMode());
    gfx::setGraphMode();
    EXPECT_TRUE(gfx::inGraphicsMode());

    const auto s = gfx::state();
    EXPECT_EQ(s.colour, 15);
    EXPECT_EQ(s.lineStyle, LineStyle::Solid);
    EXPECT_EQ(s.thickness, gfx::NORM_WIDTH);
    EXPECT_EQ(s.fillPattern, FillPattern::Solid);
    EXPECT_EQ(s.fillColour, 15);
    EXPECT_EQ(s.hjust, gfx::HJust::Left);
    EXPECT_EQ(s.vjust, gfx::VJust::Top);
    EXPECT_EQ(s.font, gfx::Font::Default);
    EXPECT_EQ(s.charSize, 1);
    EXPECT_EQ(gfx::getPixel(5, 5), 0);
    // These values come through the six-bit storage unchanged: 85 is kept as 21 and read back as
    // 84 + 1. Entry 6 has half the green of its red, which makes it brown rather than dark yellow.
    // Entry 3, altered above, must be back as well.
    const gfx::Rgb standard[16] = {{0, 0, 0},     {0, 0, 170},    {0, 170, 0},    {0, 170, 170},
                                   {170, 0, 0},   {170, 0, 170},  {170, 85, 0},   {170, 170, 170},
                                   {85, 85, 85},  {85, 85, 255},  {85, 255, 85},  {85, 255, 255},
                                   {255, 85, 85}, {255, 85, 255}, {255, 255, 85}, {255, 255, 255}};
    for (int i = 0; i < 16; ++i) {
        const auto c = gfx::paletteColour(i);
        EXPECT_TRUE(c.r == standard[i].r && c.g == standard[i].g && c.b == standard[i].b) << "entry " << i;
    }
}

TEST_F(Primitives, EveryChangeMovesTheFrameGeneration) {
    struct Step { const char* name; void (*draw)(); };
    // The steps run in this order on one screen. By the time putImage runs, clearDevice has
    // emptied the screen, so it copies colour 0 onto colour 0: the generation has to move even
    // though no pixel changes.
    const Step steps[] = {
        {"putPixel", [] { gfx::putPixel(1, 1, 3); }},
        {"line", [] { gfx::line(0, 0, 5, 5); }},
        {"rectangle", [] { gfx::rectangle(0, 0, 5, 5); }},
        {"bar", [] { gfx::bar(0, 0, 5, 5); }},
        {"circle", [] { gfx::circle(20, 20, 5); }},
        {"pieSlice", [] { gfx::pieSlice(20, 20, 0, 90, 5); }},
        {"outTextXY", [] { gfx::outTextXY(0, 0, "A"); }},
        {"clearDevice", [] { gfx::clearDevice(); }},
        {"setRgbPalette", [] { gfx::setRgbPalette(1, 0, 0, 0); }},
        {"putImage", [] {
             // getImage is given no size, so the block must be large enough for the 4 by 4 pixels
             // asked for. A larger area would need a larger block.
             std::uint8_t block[64];
             gfx::getImage(0, 0, 3, 3, block);
             gfx::putImage(10, 10, block, gfx::PutMode::Copy);
         }},
    };
    for (const auto& s : steps) {
        // The counter is read again before each step, so a step cannot pass on the strength of an
        // earlier one.
        const auto before = gfx::frameGeneration();
        s.draw();
        EXPECT_GT(gfx::frameGeneration(), before) << s.name;
    }
}

}  // namespace
