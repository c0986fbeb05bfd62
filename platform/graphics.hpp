#pragma once
// The 640x480 16-colour drawing surface and the small graphics library the
// screens are written against.  The framebuffer holds palette indices; a
// backend only presents it.  Coordinates are screen pixels, (0,0) top left;
// everything is clipped to the screen.
#include <array>
#include <cstdint>
#include <string_view>

namespace gfx {

inline constexpr int SCREEN_W = 640;
inline constexpr int SCREEN_H = 480;

enum class LineStyle : std::uint8_t { Solid = 0, Dotted = 1, Center = 2, Dashed = 3, User = 4 };
inline constexpr int NORM_WIDTH = 1;
inline constexpr int THICK_WIDTH = 3;

enum class FillPattern : std::uint8_t {
    Empty = 0, Solid = 1, Line = 2, LtSlash = 3, Slash = 4, BkSlash = 5, LtBkSlash = 6,
    Hatch = 7, XHatch = 8, Interleave = 9, WideDot = 10, CloseDot = 11,
};

enum class Font : std::uint8_t { Default = 0, Small = 2 };
enum class HJust : std::uint8_t { Left = 0, Center = 1, Right = 2 };
enum class VJust : std::uint8_t { Bottom = 0, Center = 1, Top = 2 };
enum class PutMode : std::uint8_t { Copy = 0, Xor = 1, Or = 2, And = 3, Not = 4 };

struct Rgb { std::uint8_t r, g, b; };

// --- screen and mode ------------------------------------------------------
void initGraph();        // opens the graphics mode: clears, default state, standard palette
void closeGraph();       // back to the text mode (as at the end of the run)
void setGraphMode();     // re-enters graphics after a text-mode interlude: clears, default palette
void restoreCrtMode();   // to the text mode, keeping nothing
bool inGraphicsMode();
void clearDevice();      // screen to colour 0

const std::uint8_t* framebuffer();          // SCREEN_W * SCREEN_H palette indices
std::uint8_t getPixel(int x, int y);
void putPixel(int x, int y, int colour);

// --- palette (the DAC keeps 6 bits per component) ---------------------------
void setRgbPalette(int index, int r, int g, int b);   // r, g, b on 0..255; only the top 6 bits count
Rgb paletteColour(int index);                          // 8-bit expansion of the 6-bit DAC value
void resetPalette();                                   // the mode's standard 16 colours

// --- drawing state --------------------------------------------------------
void setColor(int colour);
int getColor();
void setBkColor(int colour);
// Thickness must be NORM_WIDTH or THICK_WIDTH; any other value is refused and
// leaves the line settings unchanged.
void setLineStyle(LineStyle style, std::uint16_t userPattern, int thickness);
void setFillStyle(FillPattern pattern, int colour);
void setTextJustify(HJust h, VJust v);
// Default font: charSize scales the 8x8 cells.  Small font: charSize / 4 of
// its own size (capitals about 7 pixels high at 4); 0 keeps the user factors.
void setTextStyle(Font font, int direction, int charSize);
// The small font at multX / divX across and multY / divY down of its own size;
// a factor of 0 counts as 1, so (2, 0, 2, 0) doubles it.
void setUserCharSize(int multX, int divX, int multY, int divY);

struct State {
    int colour; LineStyle lineStyle; std::uint16_t linePattern; int thickness;
    FillPattern fillPattern; int fillColour; HJust hjust; VJust vjust; Font font; int charSize;
};
State state();

// --- primitives -------------------------------------------------------------
void line(int x1, int y1, int x2, int y2);            // current colour and line style
void rectangle(int x1, int y1, int x2, int y2);
void bar(int x1, int y1, int x2, int y2);             // filled with the fill style, no outline
void circle(int x, int y, int radius);
void arc(int x, int y, int startAngle, int endAngle, int radius);
void ellipse(int x, int y, int startAngle, int endAngle, int xRadius, int yRadius);
void pieSlice(int x, int y, int startAngle, int endAngle, int radius);  // outline in colour, filled with fill style

// --- text -----------------------------------------------------------------
// CP437 bytes.  The default font is 8x8 at size 1; the small font is stroked.
// Justification places the text's box on (x, y): the cells for the default
// font (Bottom puts the last row on y), the capitals for the stroked font
// (Bottom puts the baseline on y, Center the middle of the capitals).
// Every call is also written to the text log when one is open, with x and y
// as given.
void outTextXY(int x, int y, std::string_view text);
int textWidth(std::string_view text);
int textHeight(std::string_view text);

// --- saved areas ------------------------------------------------------------
// imageSize follows the planar 16-colour layout: 6 + ((w + 7) / 8) * 4 * h
// bytes; the stored copy fits in it.  Returns 0xFFFF when it would not fit in
// 64 KB, the most one saved block may hold.
std::uint32_t imageSize(int x1, int y1, int x2, int y2);
void getImage(int x1, int y1, int x2, int y2, std::uint8_t* block);
void putImage(int x, int y, const std::uint8_t* block, PutMode mode);

// --- text log ----------------------------------------------------------------
// When set, every text drawn (graphics and text screen) is written as one line
// "x y colour text" in UTF-8.
// False when a path was given and the log cannot be written there.
bool setTextLogPath(const char* path);
void logText(int x, int y, int colour, std::string_view text);

// Counts changes of the framebuffer, so a backend presents only new frames.
std::uint64_t frameGeneration();
void touchFrame();

}  // namespace gfx
