// Placeholder definitions, replaced as each piece is written.
#include "platform/text_screen.hpp"

namespace textscreen {
const Cell* cells() { return {};}
Cell cellAt(int /*col*/, int /*row*/) { return {};}
void window(int /*x1*/, int /*y1*/, int /*x2*/, int /*y2*/) {}
void setTextAttr(std::uint8_t /*attr*/) {}
std::uint8_t textAttr() { return {};}
void clrScr() {}
void clrEol() {}
void gotoXY(int /*x*/, int /*y*/) {}
int whereX() { return {};}
int whereY() { return {};}
void write(std::string_view /*text*/) {}
void writeLine(std::string_view /*text*/) {}
void putCell(int /*col*/, int /*row*/, std::uint8_t /*ch*/, std::uint8_t /*attr*/) {}
void setCursorShape(CursorShape /*shape*/) {}
CursorShape cursorShape() { return {};}
int cursorCol() { return {};}
int cursorRow() { return {};}
void reset() {}
}
