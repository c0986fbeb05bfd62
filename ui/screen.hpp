#pragma once
// Graphics screen, palette, mouse, keyboard and expanded memory as the
// screens use them.  MouseState and lastScanCode change only in pollMouse and
// pollKey, so every hit test between two polls sees the same values.
#include <cstdint>

namespace ui {

// The pointer as the last pollMouse read it: position and buttons (bit 0 left).
struct PolledMouse { std::int16_t x = 0, y = 0, buttons = 0; };
extern PolledMouse MouseState;
extern std::uint8_t lastScanCode;

// Expanded memory, decided once at start-up.
extern bool emsInUse;
extern int emsHandle;
extern std::uint8_t* emsFrame;  // the 64 KB page frame while emsInUse, else null
inline constexpr int EMS_PAGES = 4;
// Start-up: uses expanded memory only when more than EMS_PAGES pages are free.
void claimExpandedMemory();
void releaseExpandedMemory();   // shut-down

void initGraphics(int lastMenuIndex);  // opens the screen, clears it, draws the menu bar
void applyPalette();                   // call after every return to graphics mode
// After a text-mode interlude: mode, palette and menu bar; the caller draws
// the desktop.
void reenterGraphics();
void closeGraphics();

void resetMouse();
void showMouse();
void hideMouse();
void pollMouse();
void moveMouse(int x, int y);
void waitMouseRelease();

std::uint8_t pollKey();        // never waits; 0 when no key (lastScanCode then 0)
void flushKeys();              // reads keys until one gives character 0
std::uint8_t shiftState();

void delay(int ms);

// A hidden mouse-pointer guard for drawing code: hides on entry, shows on exit.
struct PointerHidden {
    PointerHidden() { hideMouse(); }
    ~PointerHidden() { showMouse(); }
    PointerHidden(const PointerHidden&) = delete;
    PointerHidden& operator=(const PointerHidden&) = delete;
};

}  // namespace ui
