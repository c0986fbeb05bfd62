#pragma once
// A TrueType font file read for what a PDF needs of it: the glyph of a code
// point, the advance and metrics, and a subset holding only the glyphs a
// document draws.  Pure: bytes in, values and bytes out, never a read past
// the end of the bytes (a damaged font is refused, not trusted).
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace truetype {

struct Font {
    std::string bytes;                 // the whole file
    std::uint16_t unitsPerEm = 0;
    std::int16_t xMin = 0, yMin = 0, xMax = 0, yMax = 0;   // bounding box of all glyphs
    std::int16_t ascent = 0, descent = 0;                  // descent negative
    std::int16_t capHeight = 0;
    std::uint16_t glyphCount = 0;
    // Where the tables the reader uses begin in bytes (their lengths checked).
    std::uint32_t cmapSubtable = 0;    // format 4 or 12, Unicode
    std::uint16_t cmapFormat = 0;
    std::uint32_t loca = 0, glyf = 0, glyfLength = 0, hmtx = 0;
    std::uint16_t longMetrics = 0;     // numberOfHMetrics
    bool longLoca = false;
};

// The font, or nothing when the bytes are no TrueType font we can use
// (tables missing, offsets past the end, no Unicode character map).
std::optional<Font> parse(std::string bytes);

// The glyph drawn for a code point; 0 (the missing glyph) when there is none.
std::uint16_t glyphOf(const Font& font, char32_t codePoint);
// Advance width of a glyph, in font units.
int advanceOf(const Font& font, std::uint16_t glyph);

// A font file with the same glyph numbers and metrics in which only the
// glyphs given (and the missing glyph, and the parts of composite glyphs)
// keep their outlines; every other glyph is empty.  Its name table and
// glyph names are left out: a PDF names the font itself.
std::string subset(const Font& font, std::span<const std::uint16_t> glyphs);

// The outline bytes of a glyph (empty for a glyph without outline).
std::string_view glyphData(const Font& font, std::uint16_t glyph);

}  // namespace truetype
