// Placeholder definitions, replaced as each piece is written.
#include "ui/screen.hpp"

namespace ui {
MouseStateT MouseState;
std::uint8_t lastScanCode = 0;
bool emsInUse = false;
int emsHandle = 0;
void claimExpandedMemory() {}
void releaseExpandedMemory() {}
void initGraphics(int /*lastMenuIndex*/) {}
void applyPalette() {}
void reenterGraphics() {}
void closeGraphics() {}
void resetMouse() {}
void showMouse() {}
void hideMouse() {}
void pollMouse() {}
void moveMouse(int /*x*/, int /*y*/) {}
void waitMouseRelease() {}
std::uint8_t pollKey() { return {};}
void flushKeys() {}
std::uint8_t shiftState() { return {};}
void delay(int /*ms*/) {}
}
