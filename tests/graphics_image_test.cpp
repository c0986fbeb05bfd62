// Saved screen areas (imageSize, getImage, putImage) and the PNG pictures.
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "platform/graphics.hpp"
#include "platform/screenshot.hpp"
#include "platform/text_screen.hpp"
#include "tests/support/png_compare.hpp"
#include "tests/support/run_script.hpp"

namespace {

// A busy picture: every colour, in a pattern that no shift or transposition repeats.
void drawNoise(int x1, int y1, int x2, int y2) {
    // The colour depends on absolute screen coordinates: the pixel at (1, 1) gets 7 + 13 + 1 = 21,
    // and the mask with 15 makes it 5. PutImageClipsAtTheScreenEdges repeats this formula, so the
    // two must change together.
    for (int y = y1; y <= y2; ++y)
        for (int x = x1; x <= x2; ++x) gfx::putPixel(x, y, (x * 7 + y * 13 + (x * y) % 5) & 15);
}

// Collects the colours row by row, so pixel (x, y) sits at (y - y1) * width + (x - x1). The
// clipping test indexes the result by that rule.
std::vector<std::uint8_t> area(int x1, int y1, int x2, int y2) {
    std::vector<std::uint8_t> v;
    for (int y = y1; y <= y2; ++y)
        for (int x = x1; x <= x2; ++x) v.push_back(gfx::getPixel(x, y));
    return v;
}

// The gfx calls work on one global screen, so initGraph runs before each test rather than once for
// the suite.
class Images : public ::testing::Test {
protected:
    void SetUp() override { gfx::initGraph(); }
};

// The sizes follow 6 + 4 * bytes per row * rows, with each row of a plane rounded up to whole
// bytes. Nine pixels need two bytes, hence 6 + 4 * 2 = 14; a width of 273 needs 35, hence 6 + 4 *
// 35 * 323 = 45226. A size too large for 16 bits is answered with 0xFFFF.
TEST_F(Images, ImageSizeFollowsThePlanarLayout) {
    struct Case { int x1, y1, x2, y2; std::uint32_t size; };
    const Case cases[] = {
        {0, 0, 0, 0, 10},         {0, 0, 7, 0, 10},         {0, 0, 8, 0, 14},
        {10, 20, 282, 342, 45226},  // a file selector: 273 x 323, about 45 KB
        {282, 342, 10, 20, 45226},  // corners in either order
        {0, 0, 639, 20, 6 + 80 * 4 * 21},
        {0, 0, 639, 203, 65286},
        {0, 0, 639, 204, 0xFFFF},  // 65606 bytes would not fit in 64 KB
        {0, 0, 639, 479, 0xFFFF},
    };
    for (const auto& c : cases)
        EXPECT_EQ(gfx::imageSize(c.x1, c.y1, c.x2, c.y2), c.size)
            << "(" << c.x1 << "," << c.y1 << ")-(" << c.x2 << "," << c.y2 << ")";
}

TEST_F(Images, CopyFitsInImageSizeAndComesBackExactly) {
    struct Case { int x1, y1, x2, y2, toX, toY; };
    // The cases include a single pixel, areas that start or end inside a byte, a column one pixel
    // wide and a row of exactly eight pixels.
    const Case cases[] = {
        {5, 5, 5, 5, 100, 100}, {3, 4, 9, 6, 50, 60}, {0, 0, 272, 322, 300, 100}, {17, 30, 17, 229, 400, 10},
        {100, 100, 107, 100, 0, 0},
    };
    for (const auto& c : cases) {
        gfx::clearDevice();
        drawNoise(c.x1, c.y1, c.x2, c.y2);
        const auto before = area(c.x1, c.y1, c.x2, c.y2);
        const std::uint32_t size = gfx::imageSize(c.x1, c.y1, c.x2, c.y2);
        // The 64 extra bytes are a guard: getImage must leave their 0xA5 untouched, which shows
        // that imageSize is enough for the copy.
        std::vector<std::uint8_t> block(size + 64, 0xA5);
        gfx::getImage(c.x1, c.y1, c.x2, c.y2, block.data());
        SCOPED_TRACE(testing::Message() << "(" << c.x1 << "," << c.y1 << ")-(" << c.x2 << "," << c.y2 << ")");
        for (std::size_t i = size; i < block.size(); ++i) ASSERT_EQ(block[i], 0xA5) << "written past imageSize at " << i;

        gfx::clearDevice();
        gfx::putImage(c.toX, c.toY, block.data(), gfx::PutMode::Copy);
        EXPECT_EQ(area(c.toX, c.toY, c.toX + c.x2 - c.x1, c.toY + c.y2 - c.y1), before);
        EXPECT_EQ(gfx::getPixel(c.toX + c.x2 - c.x1 + 1, c.toY), 0);  // nothing beyond the area
    }
}

TEST_F(Images, PutModesCombineWithTheScreen) {
    struct Case { gfx::PutMode mode; int stored, screen, result; };
    // Each result combines the two colours bit by bit: 9 xor 12 is 5, 9 or 6 is 15, 9 and 12 is 8.
    // Not ignores the screen and puts 15 minus the stored colour, so 9 gives 6 whatever was there.
    const Case cases[] = {
        {gfx::PutMode::Copy, 9, 6, 9}, {gfx::PutMode::Xor, 9, 12, 5}, {gfx::PutMode::Or, 9, 6, 15},
        {gfx::PutMode::And, 9, 12, 8}, {gfx::PutMode::Not, 9, 6, 6},  {gfx::PutMode::Not, 0, 3, 15},
        {gfx::PutMode::Not, 15, 3, 0},
    };
    for (const auto& c : cases) {
        gfx::putPixel(0, 0, c.stored);
        std::uint8_t block[16];
        gfx::getImage(0, 0, 0, 0, block);
        gfx::putPixel(10, 10, c.screen);
        gfx::putImage(10, 10, block, c.mode);
        EXPECT_EQ(gfx::getPixel(10, 10), c.result) << "mode " << int(c.mode) << " " << c.stored << " on " << c.screen;
    }
}

TEST_F(Images, InvertingTwiceRestoresTheArea) {
    drawNoise(0, 0, 639, 479);
    const auto before = area(200, 100, 330, 140);
    // A patch touching the area's top left corner from outside, to show that the inversion does
    // not spill over there.
    const auto around = area(190, 90, 199, 99);
    std::vector<std::uint8_t> block(gfx::imageSize(200, 100, 330, 140));
    for (int pass = 0; pass < 2; ++pass) {
        // The area is read again on each pass, because Not inverts the block and not the screen.
        // Putting the first block twice would leave the area inverted.
        gfx::getImage(200, 100, 330, 140, block.data());
        gfx::putImage(200, 100, block.data(), gfx::PutMode::Not);
        if (pass == 0) {
            const auto inverted = area(200, 100, 330, 140);
            for (std::size_t i = 0; i < inverted.size(); ++i) ASSERT_EQ(inverted[i], 15 - before[i]);
        }
    }
    EXPECT_EQ(area(200, 100, 330, 140), before);
    EXPECT_EQ(area(190, 90, 199, 99), around);
}

TEST_F(Images, PutImageClipsAtTheScreenEdges) {
    drawNoise(0, 0, 19, 19);
    const auto before = area(0, 0, 19, 19);
    std::vector<std::uint8_t> block(gfx::imageSize(0, 0, 19, 19));
    gfx::getImage(0, 0, 19, 19, block.data());
    gfx::clearDevice();
    // Only the block's first ten columns and rows fit here. At (-15, -12) it is the last five
    // columns and eight rows that show, so screen pixel (0, 0) is the block's column 15 of row 12,
    // index 12 * 20 + 15 = 255.
    gfx::putImage(630, 470, block.data(), gfx::PutMode::Copy);
    gfx::putImage(-15, -12, block.data(), gfx::PutMode::Copy);
    for (int y = 470; y < 480; ++y)
        for (int x = 630; x < 640; ++x) ASSERT_EQ(gfx::getPixel(x, y), before[static_cast<std::size_t>((y - 470) * 20 + x - 630)]);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 5; ++x) ASSERT_EQ(gfx::getPixel(x, y), before[static_cast<std::size_t>((y + 12) * 20 + x + 15)]);
    EXPECT_EQ(gfx::getPixel(5, 0), 0);

    // A copy taken across the edge holds background where the screen ends.
    gfx::clearDevice();
    drawNoise(0, 0, 4, 4);
    std::vector<std::uint8_t> edge(gfx::imageSize(-3, -2, 4, 4));
    gfx::getImage(-3, -2, 4, 4, edge.data());
    gfx::clearDevice();
    // The ground is filled with colour 9 so that background pixels copied from beyond the edge
    // show up as 0. The block is 8 pixels wide and covers columns 101 to 108, so columns 100 and
    // 109 must keep the 9.
    gfx::setFillStyle(gfx::FillPattern::Solid, 9);
    gfx::bar(100, 100, 120, 120);
    gfx::putImage(101, 100, edge.data(), gfx::PutMode::Copy);
    for (int y = 0; y < 7; ++y)
        for (int x = 0; x < 8; ++x) {
            // Turns a position in the block back into the screen position it was taken from: the
            // first three columns and two rows lay off the screen.
            const int sx = x - 3, sy = y - 2;
            const int want = (sx < 0 || sy < 0) ? 0 : (sx * 7 + sy * 13 + (sx * sy) % 5) & 15;
            ASSERT_EQ(gfx::getPixel(101 + x, 100 + y), want) << x << "," << y;
        }
    EXPECT_EQ(gfx::getPixel(100, 100), 9);
    EXPECT_EQ(gfx::getPixel(109, 100), 9);
}

TEST_F(Images, GraphicsScreenshotIsTheFramebufferWithThePalette) {
    drawNoise(0, 0, 639, 479);
    gfx::setRgbPalette(4, 190, 40, 10);
    gfx::setRgbPalette(9, 4, 74, 74);
    const auto dir = testsupport::freshDir("graphics-png");
    ASSERT_TRUE(screenshot::writePng((dir / "shot.png").string()));
    testsupport::IndexedImage img;
    std::string error;
    ASSERT_TRUE(testsupport::loadIndexedPng(dir / "shot.png", img, &error)) << error;
    ASSERT_EQ(img.width, 640);
    ASSERT_EQ(img.height, 480);
    // The length compared comes from the file's pixels, so the width and height are asserted
    // first.
    EXPECT_TRUE(std::equal(img.pixels.begin(), img.pixels.end(), gfx::framebuffer()));
    ASSERT_EQ(img.palette.size(), 16u);
    for (int i = 0; i < 16; ++i) {
        // The file is held against what paletteColour reports, not against the numbers set above,
        // so the test does not depend on how setRgbPalette stores them.
        const auto c = gfx::paletteColour(i);
        EXPECT_EQ(img.palette[static_cast<std::size_t>(i)], (std::array<std::uint8_t, 3>{c.r, c.g, c.b})) << i;
    }
    EXPECT_FALSE(screenshot::writePng((dir / "missing-dir" / "shot.png").string()));
}

TEST_F(Images, TextModeScreenshotRendersTheCells) {
    gfx::setRgbPalette(1, 0, 0, 94);  // the graphics palette does not apply to the text mode
    gfx::restoreCrtMode();
    // The attribute's low four bits are the foreground and the next three the background: 0x1E is
    // 14 on 1, 0x4F is 15 on 4.
    textscreen::putCell(0, 0, 0xDB, 0x1E);   // full block, yellow on blue
    textscreen::putCell(79, 24, ' ', 0x9F);  // blink bit ignored: background 1
    textscreen::putCell(1, 0, 'A', 0x4F);
    int w = 0, h = 0;
    // Larger than needed: text mode fills only 640 x 400, that is 80 x 25 cells of 8 x 16 pixels.
    // Index 7 + 15 * 640 is thus the last pixel of the first cell, and row 20 lies in the second
    // line of text.
    std::vector<unsigned char> out(640 * 480);
    screenshot::render(out.data(), w, h);
    EXPECT_EQ(w, 640);
    EXPECT_EQ(h, 400);
    EXPECT_EQ(out[0], 14);
    EXPECT_EQ(out[7 + 15 * 640], 14);
    EXPECT_EQ(out[8], 4);  // the 'A' cell's background at its top left
    EXPECT_EQ(out[639 + 399 * 640], 1);
    EXPECT_EQ(out[20 * 640], 0);  // a blank cell of attribute 7: black

    const auto dir = testsupport::freshDir("graphics-png-text");
    ASSERT_TRUE(screenshot::writePng((dir / "text.png").string()));
    testsupport::IndexedImage img;
    ASSERT_TRUE(testsupport::loadIndexedPng(dir / "text.png", img));
    EXPECT_EQ(img.height, 400);
    // Colour 1 is still 170 blue, not the 94 set before leaving graphics mode.
    EXPECT_EQ(img.palette[1], (std::array<std::uint8_t, 3>{0, 0, 170}));
    EXPECT_TRUE(std::equal(img.pixels.begin(), img.pixels.end(), out.begin()));
    gfx::setGraphMode();
}

TEST_F(Images, GoldenComparisonWritesCandidatesAndDifferences) {
    const auto dir = testsupport::freshDir("graphics-golden");
    const auto expected = dir / "expected" / "sample.png";
    gfx::setColor(14);
    gfx::line(0, 0, 100, 50);
    auto shot = testsupport::currentScreen();

    // No reference yet: a candidate is written and the check fails.
    EXPECT_FALSE(testsupport::matchesGolden(shot, expected));
    ASSERT_TRUE(std::filesystem::exists(expected));
    // The candidate just written now serves as the reference, so the same picture passes. The
    // steps below all compare with that file and depend on this order.
    EXPECT_TRUE(testsupport::matchesGolden(shot, expected));

    // One pixel off: the actual picture lands beside the reference.
    gfx::putPixel(300, 200, 1);
    const auto result = testsupport::matchesGolden(testsupport::currentScreen(), expected);
    EXPECT_FALSE(result);
    EXPECT_NE(std::string(result.message()).find("(300, 200)"), std::string::npos) << result.message();
    EXPECT_TRUE(std::filesystem::exists(dir / "expected" / "sample-ACTUAL.png"));

    // A palette change alone is a difference too.
    gfx::putPixel(300, 200, 0);
    // The pixel is back to 0, so the colour numbers equal the reference's again and only the entry
    // for 14, the line's colour, differs.
    gfx::setRgbPalette(14, 0, 0, 0);
    EXPECT_FALSE(testsupport::matchesGolden(testsupport::currentScreen(), expected));
    gfx::resetPalette();
    EXPECT_TRUE(testsupport::matchesGolden(testsupport::currentScreen(), expected));
    EXPECT_FALSE(std::filesystem::exists(dir / "expected" / "sample-ACTUAL.png"));  // stale difference removed
}

}  // namespace
