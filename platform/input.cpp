// Mouse driver and BIOS keyboard stand-ins.  The backend feeds them from
// inside backend::poll(), which every reading call makes first, so the
// program sees input change only when it polls.
#include "platform/input.hpp"

#include <algorithm>
#include <array>

#include "platform/backend.hpp"
#include "platform/graphics.hpp"
#include "platform/keys.hpp"

namespace input {

namespace {

// Keeps one mouse state, one key ring and a few flags in file-level variables shared by two sides.
// The backend writes them through setMouse, pushKey, setShiftState and requestClose; the program
// reads them through mousePoll, keyPressed, readKey and shiftState, which let the backend deliver
// first. mouseState, keysWaiting, flushing and the running counts do not poll, so a backend can
// call them from inside its own poll without recursion.
struct Mouse {
    int x = gfx::SCREEN_W / 2;
    int y = gfx::SCREEN_H / 2;
    int buttons = 0;
    int showCounter = -1;  // the driver starts hidden
};
Mouse mouse;
// Exclusive limits: the pointer runs from 0 to rangeW - 1 and from 0 to rangeH - 1.
int rangeW = gfx::SCREEN_W, rangeH = gfx::SCREEN_H;
std::uint64_t mouseReadCount = 0;

// A ring of KEY_BUFFER_SIZE keys, as the BIOS keeps them.
std::array<Key, KEY_BUFFER_SIZE> keyRing{};
// Index of the oldest key. The next free slot is (keyHead + keyCount) % KEY_BUFFER_SIZE: with head
// 14 and 3 keys waiting, slot 1.
int keyHead = 0;
int keyCount = 0;
std::uint64_t keysTakenCount = 0;

std::uint8_t shift = 0;
// A depth, not a flag, so that an inner flush ending does not end the outer one.
int flushDepth = 0;
bool closeRequested = false;

int clampTo(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }

}  // namespace

// --- mouse ------------------------------------------------------------------

void mouseReset() {
    mouse.showCounter = -1;
    mouse.buttons = 0;
    mouseSetPosition(gfx::SCREEN_W / 2, gfx::SCREEN_H / 2);
}

void mouseShow() {
    // The driver never counts above 0: one show after any number of extra
    // shows is enough to keep the pointer visible.
    if (mouse.showCounter < 0) ++mouse.showCounter;
}

// Has no lower limit, so hides add up: after two hides from 0 the counter is -2 and two shows are
// needed.
void mouseHide() { --mouse.showCounter; }

bool mouseVisible() { return mouse.showCounter >= 0; }

MouseReading mousePoll() {
    backend::poll();
    // Counted after the poll, so a backend delivering inside it still sees the old count; a later
    // rise means the action was returned.
    ++mouseReadCount;
    return {mouse.x, mouse.y, mouse.buttons};
}

MouseReading mouseState() { return {mouse.x, mouse.y, mouse.buttons}; }

void mouseSetPosition(int x, int y) {
    mouse.x = clampTo(x, 0, rangeW - 1);
    mouse.y = clampTo(y, 0, rangeH - 1);
    // The backend gets the clamped position. setMouse makes no such call, so a position coming
    // from the backend is not echoed to it.
    if (backend::Backend* b = backend::current()) b->pointerMoved(mouse.x, mouse.y);
}

void setMouse(int x, int y, int buttons) {
    mouse.x = clampTo(x, 0, rangeW - 1);
    mouse.y = clampTo(y, 0, rangeH - 1);
    mouse.buttons = buttons & 7;
}

void mouseSetRange(int width, int height) {
    // At least 1, or the upper limit rangeW - 1 would fall below 0.
    rangeW = std::max(width, 1);
    rangeH = std::max(height, 1);
    mouse.x = clampTo(mouse.x, 0, rangeW - 1);
    mouse.y = clampTo(mouse.y, 0, rangeH - 1);
}

int mouseRangeWidth() { return rangeW; }
int mouseRangeHeight() { return rangeH; }

std::uint64_t mouseReads() { return mouseReadCount; }

// --- keyboard -----------------------------------------------------------------

bool keyPressed() {
    backend::poll();
    return keyCount > 0;
}

Key readKey() {
    for (;;) {
        backend::poll();
        if (keyCount > 0) {
            Key k = keyRing[static_cast<std::size_t>(keyHead)];
            keyHead = (keyHead + 1) % KEY_BUFFER_SIZE;
            --keyCount;
            ++keysTakenCount;
            return k;
        }
    }
}

std::uint8_t shiftState() {
    backend::poll();
    return shift;
}

void beginFlush() { ++flushDepth; }
void endFlush() {
    // An unmatched call must not go negative, or the next beginFlush would leave flushing() false.
    if (flushDepth > 0) --flushDepth;
}
bool flushing() { return flushDepth > 0; }

bool pushKey(Key k) {
    if (keyCount == KEY_BUFFER_SIZE) return false;
    keyRing[static_cast<std::size_t>((keyHead + keyCount) % KEY_BUFFER_SIZE)] = k;
    ++keyCount;
    return true;
}

void setShiftState(std::uint8_t s) { shift = s; }

int keysWaiting() { return keyCount; }

void clearKeys() {
    // Discarded keys count as taken too, so a backend watching keysTaken() does not wait for them.
    keysTakenCount += static_cast<std::uint64_t>(keyCount);
    keyHead = 0;
    keyCount = 0;
}

std::uint64_t keysTaken() { return keysTakenCount; }

std::uint8_t withCapsLock(std::uint8_t ch) {
    if ((shift & SHIFT_CAPS) == 0) return ch;
    if (ch >= 'a' && ch <= 'z') return static_cast<std::uint8_t>(ch - 'a' + 'A');
    // A capital, as Shift gives it, turns back to lower case.
    if (ch >= 'A' && ch <= 'Z') return static_cast<std::uint8_t>(ch - 'A' + 'a');
    return ch;
}

// --- close button -------------------------------------------------------------

bool takeCloseRequest() {
    bool was = closeRequested;
    closeRequested = false;
    return was;
}

void requestClose() { closeRequested = true; }

// --- scan codes -----------------------------------------------------------------

std::uint8_t scanCodeOfChar(char c) {
    const keys::BiosKey* key = keys::ofCharacter(static_cast<std::uint8_t>(c));
    return key != nullptr ? key->scan : 0;
}

}  // namespace input
