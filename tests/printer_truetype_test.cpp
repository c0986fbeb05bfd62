// The TrueType reader of the PDFs' font: the font the program embeds, its
// subsets read back, a hand-made font of three glyphs, and damaged fonts
// refused without a read past their end.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/cp437.hpp"
#include "platform/print_pdf.hpp"
#include "platform/truetype.hpp"
#include "tests/support/run_script.hpp"

namespace {

// The source directory is a string literal set at build time, joined to the path by the compiler.
// The final slash lets file names be appended directly.
const std::string CORPUS = TALMEDOR_SOURCE_DIR "/fuzz/corpus/ttf/";

TEST(TrueType, TheFontOfThePdfsDrawsEveryCharacterOfCodePage437) {
    const std::optional<truetype::Font> font = truetype::parse(testsupport::readWholeFile(printpdf::fontPath()));
    ASSERT_TRUE(font.has_value()) << printpdf::fontPath();
    EXPECT_EQ(font->unitsPerEm, 2048);
    EXPECT_GT(font->ascent, 0);
    EXPECT_LT(font->descent, 0);
    for (int c = 0x20; c <= 0xFF; ++c) {
        if (c == 0x7F) continue;   // never printed: the interpreter drops it
        // Each byte is turned into its Unicode code point first, since the font's character map
        // knows nothing of code page 437. Glyph 0 means that the font has no drawing for it.
        const std::uint16_t g = truetype::glyphOf(*font, cp437::TO_UNICODE[static_cast<std::size_t>(c)]);
        EXPECT_NE(g, 0) << "byte " << c;
        // Every glyph is compared with the width of the digit 0, because text laid out in cells
        // needs a single advance.
        EXPECT_EQ(truetype::advanceOf(*font, g), truetype::advanceOf(*font, truetype::glyphOf(*font, U'0')))
            << "one cell wide, byte " << c;
    }
    EXPECT_NE(truetype::glyphOf(*font, U'\u2014'), 0) << "the footers' dash";
    EXPECT_EQ(truetype::glyphOf(*font, U'\U0001F600'), 0) << "none for a code point it does not draw";
}

// A subset keeps the glyph numbers and metrics, the outlines asked for and
// those a composite glyph is made of, and nothing else; subset again, it is
// the same file.
TEST(TrueType, ASubsetKeepsItsGlyphsAndEmptiesTheOthers) {
    struct Case { const char* what; std::string bytes; std::vector<char32_t> kept; };
    const Case cases[] = {
        {"the PDFs' font", testsupport::readWholeFile(printpdf::fontPath()), {U'A', U'\u00E9', U'0'}},
        {"three glyphs made by hand, a composite among them", testsupport::readWholeFile(CORPUS + "tiny-format4.ttf"), {U'B'}},
        {"the same with a character map of format 12", testsupport::readWholeFile(CORPUS + "tiny-format12.ttf"), {U'\u20AC'}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::optional<truetype::Font> font = truetype::parse(c.bytes);
        ASSERT_TRUE(font.has_value());
        std::vector<std::uint16_t> glyphs;
        for (char32_t cp : c.kept) {
            glyphs.push_back(truetype::glyphOf(*font, cp));
            EXPECT_NE(glyphs.back(), 0);
        }
        const std::string sub = truetype::subset(*font, glyphs);
        // The subset is built anew as a whole font, so a few bytes of growth are tolerated when
        // there is almost nothing to leave out.
        EXPECT_LT(sub.size(), c.bytes.size() + 64);
        const std::optional<truetype::Font> back = truetype::parse(sub);
        ASSERT_TRUE(back.has_value());
        // Dropped glyphs keep their number and lose only their outline, so numbers taken from the
        // full font stay valid in the subset.
        EXPECT_EQ(back->glyphCount, font->glyphCount);
        std::size_t outlines = 0;
        for (std::uint16_t g = 0; g < font->glyphCount; ++g) {
            EXPECT_EQ(truetype::advanceOf(*back, g), truetype::advanceOf(*font, g));
            const bool kept = std::find(glyphs.begin(), glyphs.end(), g) != glyphs.end();
            if (kept) {
                // Only the start is compared, as long as the original data: the subset may hold
                // padding after a glyph.
                EXPECT_EQ(truetype::glyphData(*back, g).substr(0, truetype::glyphData(*font, g).size()),
                          truetype::glyphData(*font, g));
            }
            outlines += truetype::glyphData(*back, g).empty() ? 0 : 1;
        }
        // The margin of 3 leaves room for outlines nobody asked for by number, such as the parts
        // of a composite.
        EXPECT_LE(outlines, glyphs.size() + 3) << "the glyphs asked for and their parts only";
        for (char32_t cp : c.kept) EXPECT_EQ(truetype::glyphOf(*back, cp), truetype::glyphOf(*font, cp));
        EXPECT_EQ(truetype::subset(*back, glyphs), sub);
    }
    // The hand-made composite glyph 2 is made of glyph 1: both keep their outline.
    const std::optional<truetype::Font> tiny = truetype::parse(testsupport::readWholeFile(CORPUS + "tiny-format4.ttf"));
    ASSERT_TRUE(tiny.has_value());
    const std::uint16_t composite = truetype::glyphOf(*tiny, U'B');
    const std::optional<truetype::Font> sub = truetype::parse(truetype::subset(*tiny, std::vector<std::uint16_t>{composite}));
    ASSERT_TRUE(sub.has_value());
    // Only glyph 2 was asked for. Without glyph 1 it would refer to an empty outline and draw
    // incompletely.
    EXPECT_FALSE(truetype::glyphData(*sub, 1).empty());
    EXPECT_FALSE(truetype::glyphData(*sub, 2).empty());
}

TEST(TrueType, ADamagedFontIsRefusedNotRead) {
    const std::string good = testsupport::readWholeFile(CORPUS + "tiny-format4.ttf");
    // The undamaged font must parse first, or the refusals below would prove nothing.
    ASSERT_TRUE(truetype::parse(good).has_value());
    // Cut anywhere before its last table's end: refused.
    for (std::size_t n = 0; n + 4 < good.size(); ++n) EXPECT_FALSE(truetype::parse(good.substr(0, n)).has_value()) << n;
    // Each case writes its bytes over the good font at the given position. The font's header takes
    // 12 bytes and the first table's record follows, with its offset 8 bytes in and its length 12
    // bytes in.
    struct Case { const char* what; std::size_t at; std::string bytes; };
    const Case cases[] = {
        {"not a TrueType font", 0, "OTTO"},
        {"a table past the end", 12 + 8, std::string("\x7f\xff\xff\x00", 4)},
        {"a table's length past the end", 12 + 12, std::string("\x7f\xff\xff\x00", 4)},
        {"no glyph at all", 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string bad = good;
        // Empty bytes mark the case whose position must be looked up in the font itself.
        if (c.bytes.empty()) {
            // maxp's glyph count set to 0.
            const std::size_t maxp = bad.find("maxp");
            ASSERT_NE(maxp, std::string::npos);
            // The record's offset field is a big-endian number 8 to 11 bytes after the tag. Its
            // low two bytes are enough for a font smaller than 64 KB.
            const std::size_t offset = static_cast<unsigned char>(bad[maxp + 10]) << 8 | static_cast<unsigned char>(bad[maxp + 11]);
            // The glyph count follows the table's 4-byte version.
            bad[offset + 4] = bad[offset + 5] = '\0';
        } else {
            // As many bytes are put in as taken out, so the size stays the same and only the
            // changed field can cause the refusal.
            bad.replace(c.at, c.bytes.size(), c.bytes);
        }
        EXPECT_FALSE(truetype::parse(bad).has_value());
    }
}

}  // namespace
