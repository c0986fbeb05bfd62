#pragma once
// Mouse and keyboard as the program's polling loops see them.  Every call that
// reads input first lets the backend deliver what it has (window events, or
// the next scripted action), so the program only ever polls.
#include <cstdint>

namespace input {

// --- mouse ------------------------------------------------------------------
struct MouseReading { int x; int y; int buttons; };  // bit 0 left, 1 right, 2 middle
void mouseReset();                 // pointer hidden (counter -1), at the screen centre
void mouseShow();                  // the driver's show/hide counter: visible when >= 0
void mouseHide();
bool mouseVisible();
MouseReading mousePoll();          // one poll
MouseReading mouseState();         // what the driver holds, without polling (backends)
void mouseSetPosition(int x, int y);
// The driver's coordinate range follows the video mode: 640 x 480 in
// graphics, 640 x 200 (8 units per cell) in the 80 x 25 text mode.  A mode
// change brings the pointer within the new range.
inline constexpr int TEXT_MODE_MOUSE_H = 200;
void mouseSetRange(int width, int height);
int mouseRangeWidth();
int mouseRangeHeight();

// --- keyboard (a BIOS-like buffer of 16 keys) ---------------------------------
inline constexpr int KEY_BUFFER_SIZE = 16;
struct Key { std::uint8_t ch; std::uint8_t scan; };
bool keyPressed();                 // one poll: a key is waiting
Key readKey();                     // blocking: waits (polling) for a key
std::uint8_t shiftState();         // bit 0 right shift, 1 left shift, 2 ctrl, 3 alt, 6 caps lock

inline constexpr std::uint8_t SHIFT_ALT = 0x08;
inline constexpr std::uint8_t SHIFT_CAPS = 0x40;

// While a flush of the keyboard runs, no new key is delivered into it.
void beginFlush();
void endFlush();
bool flushing();

// Used by the backends.
bool pushKey(Key k);               // false when the buffer is full (the key is lost, as the BIOS did)
void setShiftState(std::uint8_t s);
void setMouse(int x, int y, int buttons);
int keysWaiting();
void clearKeys();
// Running counts, so a backend can tell that what it delivered was taken:
// keys removed from the buffer (read or cleared), and mouse polls answered.
std::uint64_t keysTaken();
std::uint64_t mouseReads();
// With Caps Lock on, a letter comes with the other case, as the BIOS gives it.
std::uint8_t withCapsLock(std::uint8_t ch);

// --- the window's close button ------------------------------------------------
// Set by the window backend; the main loop turns it into the quit question.
bool takeCloseRequest();
void requestClose();

// PC scan codes of the keys the program uses.
namespace scan {
inline constexpr std::uint8_t ESC = 0x01, BACKSPACE = 0x0E, TAB = 0x0F, ENTER = 0x1C, SPACE = 0x39;
inline constexpr std::uint8_t F1 = 0x3B, F2 = 0x3C, F3 = 0x3D, F4 = 0x3E, F5 = 0x3F, F6 = 0x40,
                              F7 = 0x41, F8 = 0x42, F9 = 0x43, F10 = 0x44;
inline constexpr std::uint8_t HOME = 0x47, UP = 0x48, PGUP = 0x49, LEFT = 0x4B, RIGHT = 0x4D,
                              END = 0x4F, DOWN = 0x50, PGDN = 0x51, INS = 0x52, DEL = 0x53;
inline constexpr std::uint8_t CTRL_LEFT = 0x73, CTRL_RIGHT = 0x74, CTRL_END = 0x75, CTRL_PGDN = 0x76,
                              CTRL_HOME = 0x77, CTRL_PGUP = 0x84;
}  // namespace scan

// Characters of the keys the program tests by their character.
namespace ch {
inline constexpr std::uint8_t BACKSPACE = 0x08, TAB = 0x09, ENTER = 0x0D, ESC = 0x1B;
}  // namespace ch

// Scan code of the key that carries a letter or character on a US layout
// (the key table of platform/keys.hpp); 0 when none.
std::uint8_t scanCodeOfChar(char c);

}  // namespace input
