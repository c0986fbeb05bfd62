#pragma once
// Font tables converted at build time by tools/fontconv from the console
// fonts and the stroked font; indexed by CP437 byte.
#include <array>
#include <cstdint>

namespace fonts {

// Bitmap fonts: one byte per row, bit 7 is the leftmost pixel.
extern const std::array<std::array<std::uint8_t, 8>, 256> BITMAP_8X8;
extern const std::array<std::array<std::uint8_t, 16>, 256> BITMAP_8X16;

// Stroked font in its own units: x grows to the right, y grows downwards,
// capitals stand between STROKE_CAP_TOP and STROKE_BASELINE.  A glyph is a
// run of points in STROKE_POINTS; a point with x == PEN_UP lifts the pen.
inline constexpr std::int8_t PEN_UP = -128;
struct StrokePoint { std::int8_t x, y; };
struct StrokeGlyph {
    std::int8_t left, right;   // the advance is right - left
    std::uint16_t first;       // index of the first point
    std::uint16_t count;       // number of points, pen-ups included
};
extern const std::array<StrokeGlyph, 256> STROKE_GLYPHS;
extern const StrokePoint STROKE_POINTS[];
extern const int STROKE_POINT_COUNT;
extern const int STROKE_CAP_TOP;
extern const int STROKE_BASELINE;

}  // namespace fonts
