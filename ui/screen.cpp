// The machine-facing layer of the toolkit: graphics mode and palette, the
// mouse driver, the non-blocking keyboard and the expanded memory that keeps
// the screen areas saved under dialogs.
#include "ui/screen.hpp"

#include <array>
#include <cstdlib>

#include "platform/clock.hpp"
#include "platform/ems.hpp"
#include "platform/graphics.hpp"
#include "platform/input.hpp"
#include "ui/desktop.hpp"
#include "ui/menu.hpp"

namespace ui {

PolledMouse MouseState;
std::uint8_t lastScanCode = 0;
bool emsInUse = false;
int emsHandle = 0;
std::uint8_t* emsFrame = nullptr;

namespace {

struct PaletteEntry { int index, r, g, b; };
// Index 3 keeps the mode's own dark cyan; 6 and 14 are never used.  The
// order is the one the colours have always been set in.
constexpr std::array<PaletteEntry, 13> PALETTE = {{
    {0, 0, 0, 0},       {1, 0, 0, 94},      {2, 0, 0, 120},     {4, 190, 40, 10},
    {5, 0, 60, 0},      {7, 105, 105, 105}, {8, 82, 82, 83},    {9, 4, 74, 74},
    {10, 96, 60, 97},   {15, 255, 255, 255}, {11, 120, 120, 120}, {12, 120, 120, 10},
    {13, 10, 120, 120},
}};

}  // namespace

// --- expanded memory ----------------------------------------------------------

void claimExpandedMemory() {
    emsInUse = false;
    emsFrame = nullptr;
    // The presence test comes first, so a missing manager is never called.
    if (!ems::present() || ems::freePages() <= EMS_PAGES) return;
    emsInUse = true;
    emsFrame = ems::pageFrame();
    if (emsFrame == nullptr) std::exit(1);
    emsHandle = ems::allocate(EMS_PAGES);
    if (emsHandle < 0) std::exit(1);
    for (int page = 0; page < EMS_PAGES; ++page) ems::map(emsHandle, page, page);
}

void releaseExpandedMemory() {
    if (!emsInUse) return;
    ems::release(emsHandle);
    emsInUse = false;
    emsFrame = nullptr;
}

// --- graphics -------------------------------------------------------------------

void initGraphics(int lastMenuIndex) {
    gfx::initGraph();
    gfx::clearDevice();
    drawMenuBar(lastMenuIndex);
}

void applyPalette() {
    for (const PaletteEntry& e : PALETTE) gfx::setRgbPalette(e.index, e.r, e.g, e.b);
}

void reenterGraphics() {
    gfx::setGraphMode();
    applyPalette();
    drawMenuBar(lastMenuTitle());
}

void closeGraphics() { gfx::closeGraph(); }

// --- mouse ----------------------------------------------------------------------

void resetMouse() { input::mouseReset(); }
void showMouse() { input::mouseShow(); }
void hideMouse() { input::mouseHide(); }

void pollMouse() {
    const input::MouseReading m = input::mousePoll();
    MouseState.x = static_cast<std::int16_t>(m.x);
    MouseState.y = static_cast<std::int16_t>(m.y);
    MouseState.buttons = static_cast<std::int16_t>(m.buttons);
}

void moveMouse(int x, int y) { input::mouseSetPosition(x, y); }

void waitMouseRelease() {
    do pollMouse();
    while (MouseState.buttons != 0);
}

// --- keyboard -------------------------------------------------------------------

std::uint8_t pollKey() {
    lastScanCode = 0;
    if (!input::keyPressed()) return 0;
    const input::Key k = input::readKey();
    lastScanCode = k.scan;
    return k.ch;
}

void flushKeys() {
    // Stops at the first extended key too: that key is consumed.
    input::beginFlush();
    while (pollKey() != 0) {
    }
    input::endFlush();
}

std::uint8_t shiftState() { return input::shiftState(); }

void delay(int ms) { sysclock::delayMs(ms); }

}  // namespace ui
