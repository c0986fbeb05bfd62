// The converted fonts: every CP437 character the program shows must be
// legible, and the accented letters must not pass for their base letters.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "platform/fonts.hpp"
#include "platform/graphics.hpp"

namespace {

// Accented letters of French text, by base letter.
struct Family { char base; std::vector<unsigned char> accented; };
const Family FRENCH[] = {
    {'e', {0x82, 0x8A, 0x88, 0x89}},  // é è ê ë
    {'a', {0x85, 0x83, 0x84}},        // à â ä
    {'c', {0x87}},                    // ç
    {'u', {0x97, 0x96, 0x81}},        // ù û ü
    {'o', {0x93, 0x94}},              // ô ö
    {'i', {0x8B, 0x8C}},              // ï î
    {'E', {0x90}},                    // É
    {'C', {0x80}},                    // Ç
};

template <std::size_t N>
bool blank(const std::array<std::uint8_t, N>& g) {
    for (auto row : g)
        if (row) return false;
    return true;
}

template <std::size_t N>
void checkBitmapFont(const std::array<std::array<std::uint8_t, N>, 256>& font, const char* name) {
    SCOPED_TRACE(name);
    for (int c = 1; c < 255; ++c) {
        if (c != ' ') {
            EXPECT_FALSE(blank(font[static_cast<std::size_t>(c)])) << "character " << c << " is blank";
        }
    }
    EXPECT_TRUE(blank(font[0]) && blank(font[' ']) && blank(font[0xFF]));
    for (const auto& f : FRENCH) {
        std::set<std::array<std::uint8_t, N>> seen{font[static_cast<unsigned char>(f.base)]};
        for (auto c : f.accented)
            EXPECT_TRUE(seen.insert(font[c]).second) << "character " << int(c) << " looks like another of " << f.base;
    }
    // Double box lines must not fall back to single ones (the editor's frames use them).
    const std::pair<int, int> distinct[] = {{0xCD, 0xC4}, {0xBA, 0xB3}, {0xC9, 0xDA}, {0xBB, 0xBF},
                                            {0xC8, 0xC0}, {0xBC, 0xD9}, {0x1E, 0x18}, {0x1F, 0x19}};
    for (auto [a, b] : distinct)
        EXPECT_NE(font[static_cast<std::size_t>(a)], font[static_cast<std::size_t>(b)]) << a << " vs " << b;
}

TEST(Fonts, BitmapFontsShowEveryCharacterAndTellAccentsApart) {
    checkBitmapFont(fonts::BITMAP_8X8, "8x8");
    checkBitmapFont(fonts::BITMAP_8X16, "8x16");
}

TEST(Fonts, BoxLinesJoinAcrossCells) {
    // A horizontal line continues through the cell edges; a vertical one through top and bottom.
    auto check = [](const auto& font, const char* name) {
        SCOPED_TRACE(name);
        const std::size_t last = font[0].size() - 1;
        for (int c : {0xC4, 0xCD, 0xCB, 0xCA, 0xCE}) {
            std::uint8_t leftEdge = 0, rightEdge = 0;
            for (auto row : font[static_cast<std::size_t>(c)]) { leftEdge |= row & 0x80; rightEdge |= row & 0x01; }
            EXPECT_TRUE(leftEdge && rightEdge) << c;
        }
        for (int c : {0xB3, 0xBA, 0xB9, 0xCC, 0xCE})
            EXPECT_TRUE(font[static_cast<std::size_t>(c)][0] && font[static_cast<std::size_t>(c)][last]) << c;
        // The corners of a double frame meet its edges: ╔ starts the ═ row and the ║ column.
        const auto& top = font[0xCD];
        const auto& corner = font[0xC9];
        const auto& side = font[0xBA];
        for (std::size_t r = 0; r <= last; ++r) {
            if (top[r]) {
                EXPECT_TRUE(corner[r] & 0x01) << "row " << r;
            }
        }
        EXPECT_EQ(corner[last], side[last]);
    };
    check(fonts::BITMAP_8X8, "8x8");
    check(fonts::BITMAP_8X16, "8x16");
}

// Rendered ink of one stroked character at a given size, as a set of points.
std::set<std::pair<int, int>> strokedInk(unsigned char c, int mult) {
    gfx::initGraph();
    gfx::setTextStyle(gfx::Font::Small, 0, 1);
    gfx::setUserCharSize(mult, 1, mult, 1);
    gfx::setTextJustify(gfx::HJust::Left, gfx::VJust::Bottom);
    const char text[2] = {static_cast<char>(c), 0};
    gfx::outTextXY(100, 100, text);
    std::set<std::pair<int, int>> ink;
    for (int y = 50; y < 130; ++y)
        for (int x = 90; x < 160; ++x)
            if (gfx::getPixel(x, y)) ink.insert({x, y});
    return ink;
}

int topOf(const std::set<std::pair<int, int>>& ink) {
    int t = 1000;
    for (auto [x, y] : ink) t = std::min(t, y);
    return t;
}
int bottomOf(const std::set<std::pair<int, int>>& ink) {
    int b = -1000;
    for (auto [x, y] : ink) b = std::max(b, y);
    return b;
}

TEST(Fonts, StrokedAccentsAreDrawnWhereTheyBelong) {
    for (int mult : {1, 2}) {
        for (const auto& f : FRENCH) {
            const auto base = strokedInk(static_cast<unsigned char>(f.base), mult);
            std::set<std::set<std::pair<int, int>>> seen{base};
            for (auto c : f.accented) {
                const auto ink = strokedInk(c, mult);
                SCOPED_TRACE(testing::Message() << "character " << int(c) << " at size " << mult);
                EXPECT_TRUE(seen.insert(ink).second) << "looks like another of " << f.base;
                if (c == 0x87 || c == 0x80) {
                    EXPECT_GT(bottomOf(ink), bottomOf(base));  // the cedilla hangs below
                } else if (f.base != 'i') {
                    EXPECT_LT(topOf(ink), topOf(base));  // the accent stands above
                    EXPECT_EQ(bottomOf(ink), bottomOf(base));
                }
            }
        }
    }
}

TEST(Fonts, StrokedFontCoversWhatTheProgramWrites) {
    // Every printable ASCII character and the accented letters have strokes and an advance.
    std::vector<int> codes;
    for (int c = 33; c < 127; ++c) codes.push_back(c);
    for (int c : {0x80, 0x81, 0x82, 0x83, 0x85, 0x87, 0x88, 0x89, 0x8A, 0x8B, 0x8C, 0x90, 0x93, 0x96, 0x97, 0xF8, 0xFA})
        codes.push_back(c);
    for (int c : codes) {
        const auto& g = fonts::STROKE_GLYPHS[static_cast<std::size_t>(c)];
        EXPECT_GT(g.right - g.left, 0) << c;
        EXPECT_GT(g.count, 0) << c;
        EXPECT_LE(g.first + g.count, fonts::STROKE_POINT_COUNT) << c;
        EXPECT_FALSE(strokedInk(static_cast<unsigned char>(c), 1).empty()) << c;
    }
    EXPECT_GT(fonts::STROKE_GLYPHS[' '].right - fonts::STROKE_GLYPHS[' '].left, 0);
    EXPECT_TRUE(strokedInk(' ', 1).empty());
    // Capitals stand on the baseline with their tops 21 font units above.
    EXPECT_EQ(fonts::STROKE_BASELINE - fonts::STROKE_CAP_TOP, 21);
}

}  // namespace
