// The drawing surface: a 640x480 array of palette indices, a 16-entry DAC
// and the primitives the screens are drawn with.  Every primitive clips to
// the screen and bumps the frame generation, so a backend knows when to
// present.
#include "platform/graphics.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <numbers>
#include <string>
#include <vector>

#include "platform/cp437.hpp"
#include "platform/fonts.hpp"
#include "platform/input.hpp"
#include "platform/text_screen.hpp"

namespace gfx {

namespace {

// Draws lines, curves, fills, text and saved images into one frame of palette indices that they
// all share. The setters store colours, patterns, justification and sizes in drawState and the
// stroke scales, and the primitives read them when called, so settings have to come before the
// drawing they are meant for. Lines, curves and text end in plot and area fills mostly in
// fillSpan, both of which drop what lies off the screen. The internal helpers leave the frame
// counter alone; the public primitive advances it once its drawing is complete. Pixels hold
// indices, so a palette change recolours what is already drawn.
constexpr std::array<std::uint16_t, 4> LINE_PATTERNS = {0xFFFF, 0xCCCC, 0xF878, 0xF8F8};

using Pattern8 = std::array<std::uint8_t, 8>;
// Indexed by the value of FillPattern, so the order must follow it. Each byte is one row with bit
// 7 leftmost, repeated every eight pixels both ways.
constexpr std::array<Pattern8, 12> FILL_PATTERNS = {{
    {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00},  // Empty
    {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF},  // Solid
    {0xFF, 0xFF, 0x00, 0x00, 0xFF, 0xFF, 0x00, 0x00},  // Line
    {0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40, 0x80},  // LtSlash
    {0xE0, 0xC1, 0x83, 0x07, 0x0E, 0x1C, 0x38, 0x70},  // Slash
    {0xF0, 0x78, 0x3C, 0x1E, 0x0F, 0x87, 0xC3, 0xE1},  // BkSlash
    {0xA5, 0xD2, 0x69, 0xB4, 0x5A, 0x2D, 0x96, 0x4B},  // LtBkSlash
    {0xFF, 0x88, 0x88, 0x88, 0xFF, 0x88, 0x88, 0x88},  // Hatch
    {0x81, 0x42, 0x24, 0x18, 0x18, 0x24, 0x42, 0x81},  // XHatch
    {0xCC, 0x33, 0xCC, 0x33, 0xCC, 0x33, 0xCC, 0x33},  // Interleave
    {0x80, 0x00, 0x08, 0x00, 0x80, 0x00, 0x08, 0x00},  // WideDot
    {0x88, 0x00, 0x22, 0x00, 0x88, 0x00, 0x22, 0x00},  // CloseDot
}};

// Given with 8 bits per component; setDac keeps the upper six. Both setBkColor and resetPalette
// take their colours from here.
constexpr std::array<Rgb, 16> STANDARD_PALETTE = {{
    {0, 0, 0},      {0, 0, 170},    {0, 170, 0},    {0, 170, 170},
    {170, 0, 0},    {170, 0, 170},  {170, 85, 0},   {170, 170, 170},
    {85, 85, 85},   {85, 85, 255},  {85, 255, 85},  {85, 255, 255},
    {255, 85, 85},  {255, 85, 255}, {255, 255, 85}, {255, 255, 255},
}};

constexpr State DEFAULT_STATE = {15, LineStyle::Solid, 0xFFFF, NORM_WIDTH, FillPattern::Solid, 15,
                                 HJust::Left, VJust::Top, Font::Default, 1};

// Row after row from the top: pixel (x, y) is at y * SCREEN_W + x, one byte each.
std::array<std::uint8_t, SCREEN_W * SCREEN_H> frame{};
std::array<Rgb, 16> dac{};  // 6 bits per component
bool graphicsMode = false;
State drawState = DEFAULT_STATE;   // what the primitives draw with: colours, line, fill, justification, font
// The stroked font's scale as a fraction of its own units.
struct Scale { int num, den; };
// Kept apart from drawState because setUserCharSize can set the two directions separately. 1/3
// equals 4/12, the scale setTextStyle gives for size 4.
Scale strokeX{1, 3}, strokeY{1, 3};
std::uint64_t generation = 0;
std::FILE* textLog = nullptr;

inline bool onScreen(int x, int y) { return x >= 0 && x < SCREEN_W && y >= 0 && y < SCREEN_H; }
// Clips but does not mask the colour: callers pass values already reduced to 0-15.
inline void plot(int x, int y, int colour) {
    if (onScreen(x, y)) frame[static_cast<std::size_t>(y * SCREEN_W + x)] = static_cast<std::uint8_t>(colour);
}

void setDac(int index, Rgb c) {
    dac[static_cast<std::size_t>(index)] = {static_cast<std::uint8_t>(c.r >> 2), static_cast<std::uint8_t>(c.g >> 2),
                                            static_cast<std::uint8_t>(c.b >> 2)};
}

void resetState() {
    // Both parts are needed: the stroke scales are not in drawState and would otherwise outlive
    // the reset.
    drawState = DEFAULT_STATE;
    strokeX = strokeY = {1, 3};
}

// --- lines --------------------------------------------------------------------

void thickPlot(int x, int y, bool mostlyHorizontal) {
    // A thick line is three pixels wide. The two extra ones lie across its direction, above and
    // below a flat line, left and right of a steep one.
    if (drawState.thickness == THICK_WIDTH) {
        if (mostlyHorizontal) { plot(x, y - 1, drawState.colour); plot(x, y + 1, drawState.colour); }
        else { plot(x - 1, y, drawState.colour); plot(x + 1, y, drawState.colour); }
    }
    plot(x, y, drawState.colour);
}

// Bresenham with both ends included; the pattern starts afresh on every line.
void patternLine(int x1, int y1, int x2, int y2, std::uint16_t pattern) {
    // dy is kept negative, so a single error term serves every direction. From (0,0) to (4,2) err
    // starts at 4 - 2 = 2 and the pixels are (0,0), (1,1), (2,1), (3,2), (4,2).
    const int dx = std::abs(x2 - x1), dy = -std::abs(y2 - y1);
    const int sx = x1 < x2 ? 1 : -1, sy = y1 < y2 ? 1 : -1;
    const bool horizontal = dx >= -dy;
    int err = dx + dy;
    for (int i = 0;; ++i) {
        // The highest bit belongs to the first pixel: 0xCCCC draws two, skips two, and so on.
        // Skipped pixels keep what was there.
        if (pattern & (0x8000u >> (i & 15))) thickPlot(x1, y1, horizontal);
        // Tested after plotting and before stepping, so the end point is drawn and a line from a
        // point to itself gives one pixel.
        if (x1 == x2 && y1 == y2) break;
        const int e2 = 2 * err;
        if (e2 >= dy) { err += dy; x1 += sx; }
        if (e2 <= dx) { err += dx; y1 += sy; }
    }
}

// --- fills --------------------------------------------------------------------

inline int fillColourAt(int x, int y) {
    const auto& p = FILL_PATTERNS[static_cast<std::size_t>(drawState.fillPattern)];
    // The pattern is anchored to the screen, not to the shape, so neighbouring fills join without
    // a seam. Its clear bits paint colour 0; they are not transparent.
    return (p[static_cast<std::size_t>(y & 7)] & (0x80 >> (x & 7))) ? drawState.fillColour : 0;
}

// Fills x1 to x2, both included, on one row. Expects x1 <= x2: a reversed span is dropped just
// like one wholly off the screen.
void fillSpan(int x1, int x2, int y) {
    if (y < 0 || y >= SCREEN_H) return;
    x1 = std::max(x1, 0);
    x2 = std::min(x2, SCREEN_W - 1);
    if (x1 > x2) return;
    std::uint8_t* row = frame.data() + static_cast<std::size_t>(y * SCREEN_W);
    const auto bits = FILL_PATTERNS[static_cast<std::size_t>(drawState.fillPattern)][static_cast<std::size_t>(y & 7)];
    // These rows are of one colour throughout and need no pattern, so a plain memset does.
    if (bits == 0xFF || bits == 0x00) {
        std::memset(row + x1, bits ? drawState.fillColour : 0, static_cast<std::size_t>(x2 - x1 + 1));
        return;
    }
    // Each of the pattern's eight rows as it lies across the screen, kept
    // until the pattern or the colour changes.
    static std::array<std::array<std::uint8_t, SCREEN_W>, 8> patternRows{};
    // No key can be -1, so every row is built at its first use.
    static std::array<int, 8> patternKeys = {-1, -1, -1, -1, -1, -1, -1, -1};
    auto& line = patternRows[static_cast<std::size_t>(y & 7)];
    // The colour takes the low four bits, so each pair has its own key: bits 0x88 with colour 14
    // give 0x88E.
    const int key = bits << 4 | drawState.fillColour;
    if (key != patternKeys[static_cast<std::size_t>(y & 7)]) {
        // Built for the full width from column 0, so a span starting anywhere can copy its part
        // with the pattern already in phase.
        for (int x = 0; x < SCREEN_W; ++x)
            line[static_cast<std::size_t>(x)] = static_cast<std::uint8_t>((bits & (0x80 >> (x & 7))) ? drawState.fillColour : 0);
        patternKeys[static_cast<std::size_t>(y & 7)] = key;
    }
    std::memcpy(row + x1, line.data() + x1, static_cast<std::size_t>(x2 - x1 + 1));
}

// --- circles and ellipses -------------------------------------------------------

struct Offset { int dx, dy; };

// Midpoint circle, all eight octants.
void circlePoints(int r, std::vector<Offset>& out) {
    // Walks one octant and mirrors it. For r = 2 the steps are (2,0) and (2,1), and mirroring adds
    // (1,2) and the rest. Points on the axes and diagonals may come twice, which does no harm as
    // they are plotted in one colour.
    out.clear();
    if (r <= 0) { out.push_back({0, 0}); return; }
    int x = r, y = 0, err = 1 - r;
    while (x >= y) {
        const Offset o[8] = {{x, y}, {y, x}, {-y, x}, {-x, y}, {-x, -y}, {-y, -x}, {y, -x}, {x, -y}};
        out.insert(out.end(), o, o + 8);
        ++y;
        if (err < 0) err += 2 * y + 1;
        else { --x; err += 2 * (y - x) + 1; }
    }
}

// Midpoint ellipse, all four quadrants; a circle when both radii agree.
void ellipsePoints(int rx, int ry, std::vector<Offset>& out) {
    // Signs are dropped, so a negative radius counts as its size here; drawCurve skips negative
    // radii before calling.
    rx = std::abs(rx);
    ry = std::abs(ry);
    if (rx == ry) { circlePoints(rx, out); return; }
    out.clear();
    auto four = [&](int x, int y) {
        const Offset o[4] = {{x, y}, {-x, y}, {-x, -y}, {x, -y}};
        out.insert(out.end(), o, o + 4);
    };
    // With a radius of zero the ellipse is a straight stroke through the centre: rx = 0 and ry = 3
    // give the seven pixels from -3 to 3.
    if (rx == 0 || ry == 0) {
        for (int x = 0; x <= rx; ++x) four(x, 0);
        for (int y = 0; y <= ry; ++y) four(0, y);
        return;
    }
    const double rx2 = double(rx) * rx, ry2 = double(ry) * ry;
    int x = 0, y = ry;
    // px and py follow 2*ry2*x and 2*rx2*y step by step. Their comparison tells where the curve
    // turns from flat to steep; doubles hold the fourth-power terms that would overflow an int.
    double px = 0, py = 2 * rx2 * y;
    double d = ry2 - rx2 * ry + 0.25 * rx2;
    // The flat part moves one column at a time and the steep part below one row at a time, so the
    // outline has no gaps.
    while (px < py) {
        four(x, y);
        ++x;
        px += 2 * ry2;
        if (d < 0) d += ry2 + px;
        else { --y; py -= 2 * rx2; d += ry2 + px - py; }
    }
    // The decision value is worked out afresh for the midpoint (x + 0.5, y - 1), since the second
    // part chooses between other neighbours.
    d = ry2 * (x + 0.5) * (x + 0.5) + rx2 * (y - 1.0) * (y - 1.0) - rx2 * ry2;
    while (y >= 0) {
        four(x, y);
        --y;
        py -= 2 * rx2;
        if (d > 0) d += rx2 - py;
        else { ++x; px += 2 * ry2; d += rx2 - py + px; }
    }
}

// Angles in degrees, counter-clockwise from three o'clock, screen y downwards.
struct AngleRange {
    bool full;
    double start, span;
    bool contains(double a) const {
        if (full) return true;
        // Measures how far a lies counter-clockwise from start. With start 350 and span 20, an
        // angle of 5 gives -345, then 15, and is inside.
        double d = std::fmod(a - start, 360.0);
        if (d < 0) d += 360.0;
        // The second test catches an angle a rounding error before start, which would otherwise
        // come out just under 360 and be left out.
        return d <= span + 1e-9 || d >= 360.0 - 1e-9;
    }
};

AngleRange angleRange(int startAngle, int endAngle) {
    const int diff = endAngle - startAngle;
    // Any whole number of turns other than none is the full curve. Equal angles fall through and
    // give a span of 0, a single direction.
    if (diff != 0 && diff % 360 == 0) return {true, 0, 360};
    if (std::abs(diff) > 360) return {true, 0, 360};
    // Brings the span into 0-359 whatever the order of the angles: 350 to 10 differs by -340 and
    // becomes 20, so the arc passes through 0.
    int span = ((diff % 360) + 360) % 360;
    int start = ((startAngle % 360) + 360) % 360;
    return {false, double(start), double(span)};
}

double angleOf(Offset o, int rx, int ry) {
    // Parametric angle, so an ellipse's arc ends where the circle's would be stretched to.
    const double a = std::atan2(-double(o.dy) * (rx ? rx : 1), double(o.dx) * (ry ? ry : 1)) * 180.0 / std::numbers::pi;
    return a < 0 ? a + 360.0 : a;
}

void drawCurve(int cx, int cy, int startAngle, int endAngle, int rx, int ry) {
    const AngleRange range = angleRange(startAngle, endAngle);
    std::vector<Offset> pts;
    // A thick curve is three outlines, with radii one less, equal and one more. Curves do not use
    // the line pattern.
    const int rings = drawState.thickness == THICK_WIDTH ? 1 : 0;
    for (int k = -rings; k <= rings; ++k) {
        const int ax = rx + k, ay = ry + k;
        // An outline whose radius would be negative is left out, so circle with a negative radius
        // draws nothing at normal thickness.
        if (ax < 0 || ay < 0) continue;
        ellipsePoints(ax, ay, pts);
        for (auto o : pts)
            if (range.full || range.contains(angleOf(o, ax, ay))) plot(cx + o.dx, cy + o.dy, drawState.colour);
    }
}

Offset arcEnd(int angle, int r) {
    const double a = angle * std::numbers::pi / 180.0;
    // The sine is negated as screen rows grow downwards: radius 100 at 30 degrees ends at
    // (87,-50).
    return {int(std::lround(r * std::cos(a))), int(-std::lround(r * std::sin(a)))};
}

// --- text -------------------------------------------------------------------------

int scaleUnits(int units, Scale s) {
    // Rounded to the nearest pixel, halves away from zero.
    const long v = long(units) * s.num * 2;
    const long d = long(s.den) * 2;
    return int(v >= 0 ? (v + s.den) / d : -((-v + s.den) / d));
}

int defaultSize() { return std::max(1, drawState.charSize); }

int strokeUnitsWidth(std::string_view text) {
    int units = 0;
    for (char ch : text) {
        // Goes through unsigned char because bytes from 80h up would be negative indices where
        // char is signed.
        const auto& g = fonts::STROKE_GLYPHS[static_cast<unsigned char>(ch)];
        units += g.right - g.left;
    }
    return units;
}

void drawBitmapText(int x, int y, std::string_view text) {
    // Each set bit of the glyph becomes a square of n by n pixels. Clear bits paint nothing, so
    // the background shows through.
    const int n = defaultSize();
    for (char ch : text) {
        const auto& glyph = fonts::BITMAP_8X8[static_cast<unsigned char>(ch)];
        for (int r = 0; r < 8; ++r) {
            const std::uint8_t bits = glyph[static_cast<std::size_t>(r)];
            if (!bits) continue;
            for (int c = 0; c < 8; ++c) {
                if (!(bits & (0x80 >> c))) continue;
                for (int yy = 0; yy < n; ++yy)
                    for (int xx = 0; xx < n; ++xx) plot(x + c * n + xx, y + r * n + yy, drawState.colour);
            }
        }
        x += 8 * n;
    }
}

// Letters are drawn with a solid, thin line whatever the line style. thickPlot reads the thickness
// from drawState, so it is changed for the call and then put back.
void strokeSegment(int x1, int y1, int x2, int y2) {
    const int saveThickness = drawState.thickness;
    drawState.thickness = NORM_WIDTH;
    patternLine(x1, y1, x2, y2, 0xFFFF);
    drawState.thickness = saveThickness;
}

void drawStrokedText(int x, int baseline, std::string_view text) {
    // Kept in font units and scaled anew for each point. Rounding each advance to pixels would add
    // up along the text.
    int pen = 0;  // in font units from x
    for (char ch : text) {
        const auto& g = fonts::STROKE_GLYPHS[static_cast<unsigned char>(ch)];
        // Every glyph starts with the pen up, so no stroke joins one letter to the next.
        bool down = false;
        int px = 0, py = 0;
        for (int i = 0; i < g.count; ++i) {
            const auto p = fonts::STROKE_POINTS[g.first + i];
            if (p.x == fonts::PEN_UP) { down = false; continue; }
            const int qx = x + scaleUnits(pen + p.x - g.left, strokeX);
            // Points above the baseline have smaller y values, so their offset is negative and
            // they land higher on the screen.
            const int qy = baseline + scaleUnits(p.y - fonts::STROKE_BASELINE, strokeY);
            if (down) strokeSegment(px, py, qx, qy);
            else plot(qx, qy, drawState.colour);  // a lone point still shows
            px = qx;
            py = qy;
            down = true;
        }
        pen += g.right - g.left;
    }
}

}  // namespace

// --- screen and mode ----------------------------------------------------------

void initGraph() {
    // Starts from a known state: mouse range, empty frame, standard palette and default drawing
    // state. setGraphMode comes through here too and so also clears everything.
    graphicsMode = true;
    input::mouseSetRange(SCREEN_W, SCREEN_H);
    frame.fill(0);
    resetPalette();
    resetState();
    touchFrame();
}

void closeGraph() { restoreCrtMode(); }

void setGraphMode() { initGraph(); }

// Leaves the palette as it stands; initGraph sets the standard one at the next start of graphics.
void restoreCrtMode() {
    graphicsMode = false;
    input::mouseSetRange(SCREEN_W, input::TEXT_MODE_MOUSE_H);
    frame.fill(0);
    resetState();
    textscreen::reset();  // the mode switch clears the text screen
    touchFrame();
}

bool inGraphicsMode() { return graphicsMode; }

void clearDevice() {
    frame.fill(0);
    touchFrame();
}

// The frame is static, so the pointer stays valid for the whole run while the pixels behind it
// change.
const std::uint8_t* framebuffer() { return frame.data(); }

std::uint8_t getPixel(int x, int y) {
    // Off the screen the answer is 0, which cannot be told from a pixel of colour 0.
    return onScreen(x, y) ? frame[static_cast<std::size_t>(y * SCREEN_W + x)] : 0;
}

void putPixel(int x, int y, int colour) {
    plot(x, y, colour & 15);
    touchFrame();
}

// --- palette ------------------------------------------------------------------

void setRgbPalette(int index, int r, int g, int b) {
    // An index outside 0-15 is ignored, while components are clamped. Without the clamp a red of
    // 300 would wrap to 44.
    if (index < 0 || index > 15) return;
    setDac(index, {static_cast<std::uint8_t>(std::clamp(r, 0, 255)), static_cast<std::uint8_t>(std::clamp(g, 0, 255)),
                   static_cast<std::uint8_t>(std::clamp(b, 0, 255))});
    touchFrame();
}

Rgb paletteColour(int index) {
    const Rgb v = dac[static_cast<std::size_t>(index & 15)];
    // Repeats the top two bits at the bottom, so the range reaches 255 again: 170 is stored as 42
    // and comes back as 168 + 2 = 170, and 63 comes back as 255.
    auto expand = [](std::uint8_t c) { return static_cast<std::uint8_t>((c << 2) | (c >> 4)); };
    return {expand(v.r), expand(v.g), expand(v.b)};
}

void resetPalette() {
    for (int i = 0; i < 16; ++i) setDac(i, STANDARD_PALETTE[static_cast<std::size_t>(i)]);
    touchFrame();
}

// --- drawing state ------------------------------------------------------------

void setColor(int colour) { drawState.colour = colour & 15; }
int getColor() { return drawState.colour; }

// The background is palette entry 0: it takes the standard colour asked for.
void setBkColor(int colour) {
    // Changes the palette and no pixel, so every pixel of index 0 takes the new colour at once.
    setDac(0, STANDARD_PALETTE[static_cast<std::size_t>(colour & 15)]);
    touchFrame();
}

void setLineStyle(LineStyle style, std::uint16_t userPattern, int thickness) {
    // A bad thickness or style leaves the whole line setting as it was, not just the part that is
    // wrong.
    if (thickness != NORM_WIDTH && thickness != THICK_WIDTH) return;
    if (static_cast<int>(style) > static_cast<int>(LineStyle::User)) return;
    drawState.lineStyle = style;
    drawState.linePattern = style == LineStyle::User ? userPattern : LINE_PATTERNS[static_cast<std::size_t>(style)];
    drawState.thickness = thickness;
}

void setFillStyle(FillPattern pattern, int colour) {
    // The check also keeps the value within FILL_PATTERNS, which the fill routines index without
    // testing.
    if (static_cast<int>(pattern) > static_cast<int>(FillPattern::CloseDot)) return;
    drawState.fillPattern = pattern;
    drawState.fillColour = colour & 15;
}

void setTextJustify(HJust h, VJust v) {
    drawState.hjust = h;
    drawState.vjust = v;
}

// Size 0 keeps the user factors of the stroked font; the default font then
// draws at size 1.
void setTextStyle(Font font, int /*direction*/, int charSize) {
    drawState.font = font;
    // Sizes above 10 are drawn as 10 and negative ones count as 0.
    drawState.charSize = std::clamp(charSize, 0, 10);
    if (drawState.charSize > 0) strokeX = strokeY = {drawState.charSize, 12};  // size 4 is the font's own size
}

void setUserCharSize(int multX, int divX, int multY, int divY) {
    auto part = [](int v) { return v <= 0 ? 1 : v; };
    // The factor 3 makes the multipliers relative to the stroked font's own size: 2 over 1 gives
    // 2/3, twice the default 1/3. Values of zero or less count as 1, which keeps the divisor
    // positive for scaleUnits.
    strokeX = {part(multX), 3 * part(divX)};
    strokeY = {part(multY), 3 * part(divY)};
    drawState.charSize = 0;
}

// A copy: changing it changes no drawing. The stroke scales are not part of it.
State state() { return drawState; }

// --- primitives -----------------------------------------------------------------

void line(int x1, int y1, int x2, int y2) {
    patternLine(x1, y1, x2, y2, drawState.linePattern);
    touchFrame();
}

void rectangle(int x1, int y1, int x2, int y2) {
    // Four separate lines around the box, so the line pattern restarts at each corner.
    patternLine(x1, y1, x2, y1, drawState.linePattern);
    patternLine(x2, y1, x2, y2, drawState.linePattern);
    patternLine(x2, y2, x1, y2, drawState.linePattern);
    patternLine(x1, y2, x1, y1, drawState.linePattern);
    touchFrame();
}

void bar(int x1, int y1, int x2, int y2) {
    if (x1 > x2) std::swap(x1, x2);
    if (y1 > y2) std::swap(y1, y2);
    // The rows are limited here as well, so a box reaching far off the screen does not loop over
    // rows nobody sees. Both edges are included, and no outline is drawn.
    for (int y = std::max(y1, 0); y <= std::min(y2, SCREEN_H - 1); ++y) fillSpan(x1, x2, y);
    touchFrame();
}

void circle(int x, int y, int radius) {
    drawCurve(x, y, 0, 360, radius, radius);
    touchFrame();
}

void arc(int x, int y, int startAngle, int endAngle, int radius) {
    drawCurve(x, y, startAngle, endAngle, radius, radius);
    touchFrame();
}

void ellipse(int x, int y, int startAngle, int endAngle, int xRadius, int yRadius) {
    drawCurve(x, y, startAngle, endAngle, xRadius, yRadius);
    touchFrame();
}

void pieSlice(int x, int y, int startAngle, int endAngle, int radius) {
    radius = std::abs(radius);
    // The range decides between whole rows and the test of single pixels below, and whether the
    // two radii are drawn.
    const AngleRange range = angleRange(startAngle, endAngle);
    std::vector<Offset> pts;
    circlePoints(radius, pts);
    // Each row of the disc reaches as far as the outline does on it.
    std::vector<int> halfWidth(static_cast<std::size_t>(2 * radius + 1), -1);
    // Index 0 is the top row, at -radius. Radius 2 gives half widths 1, 2, 2, 2, 1.
    for (auto o : pts) {
        auto& w = halfWidth[static_cast<std::size_t>(o.dy + radius)];
        w = std::max(w, std::abs(o.dx));
    }
    for (int dy = -radius; dy <= radius; ++dy) {
        const int w = halfWidth[static_cast<std::size_t>(dy + radius)];
        if (w < 0) continue;
        if (range.full) { fillSpan(x - w, x + w, y + dy); continue; }
        for (int dx = -w; dx <= w; ++dx) {
            // The centre has no angle of its own and would be missing from slices that do not
            // contain 0 degrees, so it is let through. Radii of 1 and 1 give the plain angle.
            if (!(dx == 0 && dy == 0) && !range.contains(angleOf({dx, dy}, 1, 1))) continue;
            if (onScreen(x + dx, y + dy)) plot(x + dx, y + dy, fillColourAt(x + dx, y + dy));
        }
    }
    // Drawn after the fill, which would otherwise cover the outline. A full disc gets no radii.
    drawCurve(x, y, startAngle, endAngle, radius, radius);
    if (!range.full) {
        const Offset a = arcEnd(startAngle, radius), b = arcEnd(endAngle, radius);
        patternLine(x, y, x + a.dx, y + a.dy, drawState.linePattern);
        patternLine(x, y, x + b.dx, y + b.dy, drawState.linePattern);
    }
    touchFrame();
}

// --- text -----------------------------------------------------------------------

int textWidth(std::string_view text) {
    // The widths are added in font units and scaled once, as drawStrokedText does with its pen.
    if (drawState.font == Font::Small) return scaleUnits(strokeUnitsWidth(text), strokeX);
    // One byte is one character cell: five characters at size 2 take 80 pixels.
    return 8 * defaultSize() * static_cast<int>(text.size());
}

int textHeight(std::string_view /*text*/) {
    // Measures from the top of the capitals to the baseline; descenders reach below it.
    if (drawState.font == Font::Small) return scaleUnits(fonts::STROKE_BASELINE - fonts::STROKE_CAP_TOP, strokeY);
    return 8 * defaultSize();
}

void outTextXY(int x, int y, std::string_view text) {
    // Logs the point as given by the caller, before justification moves the text.
    logText(x, y, drawState.colour, text);
    const int w = textWidth(text), h = textHeight(text);
    int left = x;
    if (drawState.hjust == HJust::Center) left = x - w / 2;
    else if (drawState.hjust == HJust::Right) left = x - w;
    if (drawState.font == Font::Small) {
        // The box of the stroked font runs from the top of the capitals to the
        // baseline.  Centred text has the middle of its capitals at y, half a
        // pixel high when it falls between rows, so that dialog titles keep
        // their descenders above the grooves.
        int baseline = y;
        if (drawState.vjust == VJust::Top) baseline = y + h;
        else if (drawState.vjust == VJust::Center) baseline = y + (h - 1) / 2;
        drawStrokedText(left, baseline, text);
    } else {
        int top = y;
        // Bottom makes y the last row of the text: with h = 8 and y = 100 the rows are 93 to 100.
        // Centre starts at 96.
        if (drawState.vjust == VJust::Center) top = y - h / 2;
        else if (drawState.vjust == VJust::Bottom) top = y - h + 1;
        drawBitmapText(left, top, text);
    }
    touchFrame();
}

// --- saved areas ------------------------------------------------------------------

namespace {
constexpr int IMAGE_HEADER = 4;
}

std::uint32_t imageSize(int x1, int y1, int x2, int y2) {
    const std::uint64_t w = static_cast<std::uint64_t>(std::abs(x2 - x1)) + 1;
    const std::uint64_t h = static_cast<std::uint64_t>(std::abs(y2 - y1)) + 1;
    // Four bits a pixel, rows rounded up to eight pixels, plus 6. For 10 by 2 this gives 22, while
    // getImage writes 14 bytes.
    const std::uint64_t size = 6 + ((w + 7) / 8) * 4 * h;
    // Sizes worked out here are even, so 0xFFFF cannot be a real one: it marks an area of 64 KB or
    // more.
    return size >= 65536 ? 0xFFFF : static_cast<std::uint32_t>(size);
}

// Block layout: width and height (16 bits each, little-endian), then the
// rows, two pixels a byte, high nibble first, each row starting on a byte.
namespace {
// One row of the screen seen from column `left` on: row[c] is the pixel at left + c.
struct ScreenRow {
    std::uint8_t* line;
    int left;
    std::uint8_t& operator[](int c) const { return line[left + c]; }
};
}  // namespace

void getImage(int x1, int y1, int x2, int y2, std::uint8_t* block) {
    if (x1 > x2) std::swap(x1, x2);
    if (y1 > y2) std::swap(y1, y2);
    const int w = x2 - x1 + 1, h = y2 - y1 + 1;
    // Low byte first: a width of 640 is stored as 80h, 02h.
    block[0] = static_cast<std::uint8_t>(w);
    block[1] = static_cast<std::uint8_t>(w >> 8);
    block[2] = static_cast<std::uint8_t>(h);
    block[3] = static_cast<std::uint8_t>(h >> 8);
    const auto rowBytes = static_cast<std::size_t>((w + 1) / 2);   // w is at least 1
    const int from = std::max(0, -x1), to = std::min(w, SCREEN_W - x1);  // columns on the screen
    std::uint8_t* out = block + IMAGE_HEADER;
    for (int r = 0; r < h; ++r) {
        std::uint8_t* row = out + static_cast<std::size_t>(r) * rowBytes;
        // Needed as the copy below writes only columns on the screen, and rows above or below it
        // are skipped altogether.
        std::memset(row, 0, rowBytes);  // off the screen reads as 0
        const int sy = y1 + r;
        if (sy < 0 || sy >= SCREEN_H) continue;
        // Indexed from x1, which may lie left of the screen: no pointer is formed before the row.
        const ScreenRow src{frame.data() + static_cast<std::size_t>(sy) * SCREEN_W, x1};
        int c = from;
        if (c & 1) { row[c >> 1] |= src[c]; ++c; }
        for (; c + 1 < to; c += 2) row[c >> 1] = static_cast<std::uint8_t>(src[c] << 4 | src[c + 1]);
        // A last column without a partner goes into the high nibble, and the low one stays 0.
        if (c < to) row[c >> 1] = static_cast<std::uint8_t>(src[c] << 4);
    }
}

void putImage(int x, int y, const std::uint8_t* block, PutMode mode) {
    // The size comes from the block's header, so the block must have been filled by getImage or in
    // the same layout.
    const int w = block[0] | (block[1] << 8), h = block[2] | (block[3] << 8);
    const auto rowBytes = static_cast<std::size_t>((w + 1) / 2);   // w is two bytes: never negative
    const int from = std::max(0, -x), to = std::min(w, SCREEN_W - x);
    const std::uint8_t* in = block + IMAGE_HEADER;
    for (int r = 0; r < h; ++r) {
        const int sy = y + r;
        if (sy < 0 || sy >= SCREEN_H) continue;
        const std::uint8_t* row = in + static_cast<std::size_t>(r) * rowBytes;
        const ScreenRow dst{frame.data() + static_cast<std::size_t>(sy) * SCREEN_W, x};
        // Even columns are in the high nibble, odd ones in the low: the byte 5Ah holds 5 and then
        // 10.
        auto pixel = [row](int c) { return static_cast<std::uint8_t>((c & 1) ? (row[c >> 1] & 15) : (row[c >> 1] >> 4)); };
        switch (mode) {
        case PutMode::Copy: {
            int c = from;
            if (c & 1) { dst[c] = pixel(c); ++c; }
            for (; c + 1 < to; c += 2) {
                dst[c] = static_cast<std::uint8_t>(row[c >> 1] >> 4);
                dst[c + 1] = static_cast<std::uint8_t>(row[c >> 1] & 15);
            }
            if (c < to) dst[c] = pixel(c);
            break;
        }
        // Putting the same image twice at one place with Xor restores what was there, as long as
        // nothing was drawn in between.
        case PutMode::Xor: for (int c = from; c < to; ++c) dst[c] ^= pixel(c); break;
        case PutMode::Or: for (int c = from; c < to; ++c) dst[c] |= pixel(c); break;
        case PutMode::And: for (int c = from; c < to; ++c) dst[c] &= pixel(c); break;
        // 15 - p flips the four bits of the index, 5 becoming 10; the old pixel plays no part.
        case PutMode::Not: for (int c = from; c < to; ++c) dst[c] = static_cast<std::uint8_t>(15 - pixel(c)); break;
        }
    }
    touchFrame();
}

// --- text log ---------------------------------------------------------------------

bool setTextLogPath(const char* path) {
    // The old log is closed first, so a null or empty path simply ends logging and counts as
    // success. Opening a path empties a file already there.
    if (textLog) std::fclose(textLog);
    textLog = nullptr;
    if (path && *path) textLog = std::fopen(path, "wbe");
    return textLog != nullptr || path == nullptr || *path == '\0';
}

void logText(int x, int y, int colour, std::string_view text) {
    if (!textLog) return;
    const std::string utf8 = cp437::toUtf8(text);
    // The text comes last on the line because it may itself contain blanks.
    std::fprintf(textLog, "%d %d %d %s\n", x, y, colour, utf8.c_str());
    std::fflush(textLog);  // the run may be cut short at any time
}

std::uint64_t frameGeneration() { return generation; }
// Only moves forward, so a backend that remembers the value it last presented can tell whether
// anything has been drawn since.
void touchFrame() { ++generation; }

}  // namespace gfx
