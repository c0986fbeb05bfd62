// Placeholder definitions, replaced as each piece is written.
#include "platform/input.hpp"

namespace input {
void mouseReset() {}
void mouseShow() {}
void mouseHide() {}
bool mouseVisible() { return {};}
MouseReading mousePoll() { return {};}
void mouseSetPosition(int /*x*/, int /*y*/) {}
bool keyPressed() { return {};}
Key readKey() { return {};}
std::uint8_t shiftState() { return {};}
void beginFlush() {}
void endFlush() {}
bool flushing() { return {};}
bool pushKey(Key /*k*/) { return {};}
void setShiftState(std::uint8_t /*s*/) {}
void setMouse(int /*x*/, int /*y*/, int /*buttons*/) {}
int keysWaiting() { return {};}
void clearKeys() {}
bool takeCloseRequest() { return {};}
void requestClose() {}
std::uint8_t scanCodeOfChar(char /*c*/) { return {};}
}
