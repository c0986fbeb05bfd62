// Placeholder definitions, replaced as each piece is written.
#include "platform/graphics.hpp"

namespace gfx {
void initGraph() {}
void closeGraph() {}
void setGraphMode() {}
void restoreCrtMode() {}
bool inGraphicsMode() { return {};}
void clearDevice() {}
const std::uint8_t* framebuffer() { return {};}
std::uint8_t getPixel(int /*x*/, int /*y*/) { return {};}
void putPixel(int /*x*/, int /*y*/, int /*colour*/) {}
void setRgbPalette(int /*index*/, int /*r*/, int /*g*/, int /*b*/) {}
Rgb paletteColour(int /*index*/) { return {};}
void resetPalette() {}
void setColor(int /*colour*/) {}
int getColor() { return {};}
void setBkColor(int /*colour*/) {}
void setLineStyle(LineStyle /*style*/, std::uint16_t /*userPattern*/, int /*thickness*/) {}
void setFillStyle(FillPattern /*pattern*/, int /*colour*/) {}
void setTextJustify(HJust /*h*/, VJust /*v*/) {}
void setTextStyle(Font /*font*/, int /*direction*/, int /*charSize*/) {}
void setUserCharSize(int /*multX*/, int /*divX*/, int /*multY*/, int /*divY*/) {}
State state() { return {};}
void line(int /*x1*/, int /*y1*/, int /*x2*/, int /*y2*/) {}
void rectangle(int /*x1*/, int /*y1*/, int /*x2*/, int /*y2*/) {}
void bar(int /*x1*/, int /*y1*/, int /*x2*/, int /*y2*/) {}
void circle(int /*x*/, int /*y*/, int /*radius*/) {}
void arc(int /*x*/, int /*y*/, int /*startAngle*/, int /*endAngle*/, int /*radius*/) {}
void ellipse(int /*x*/, int /*y*/, int /*startAngle*/, int /*endAngle*/, int /*xRadius*/, int /*yRadius*/) {}
void pieSlice(int /*x*/, int /*y*/, int /*startAngle*/, int /*endAngle*/, int /*radius*/) {}
void outTextXY(int /*x*/, int /*y*/, std::string_view /*text*/) {}
int textWidth(std::string_view /*text*/) { return {};}
int textHeight(std::string_view /*text*/) { return {};}
std::uint32_t imageSize(int /*x1*/, int /*y1*/, int /*x2*/, int /*y2*/) { return {};}
void getImage(int /*x1*/, int /*y1*/, int /*x2*/, int /*y2*/, std::uint8_t* /*block*/) {}
void putImage(int /*x*/, int /*y*/, const std::uint8_t* /*block*/, PutMode /*mode*/) {}
void setTextLogPath(const char* /*path*/) {}
void logText(int /*x*/, int /*y*/, int /*colour*/, std::string_view /*text*/) {}
std::uint64_t frameGeneration() { return {};}
void touchFrame() {}
}
