#pragma once
// The window's keyboard: SDL's key and text events turned into the BIOS keys
// of platform/keys.hpp.  Pure translation on SDL's types, calling nothing of
// SDL itself, so the tests check it without a display.
#include <SDL_events.h>
#include <SDL_keyboard.h>

#include <array>
#include <cstdint>
#include <string_view>

#include "platform/input.hpp"

namespace sdlkeys {

// PC scan code (set 1) of a key by its position on the keyboard; 0 for a key
// the PC keyboard does not have.
std::uint8_t pcScan(SDL_Scancode s);

enum class PressKind : std::uint8_t {
    Nothing,      // the combination gives no key
    Modifier,     // Shift, Ctrl, Alt, a lock or the system key: only the shift state changes
    Fullscreen,   // F11 or Alt+Enter: the window's own, never the program's
    Key,          // a key to type now
    Text,         // a key that types: its character comes with the text event that follows
};

struct Press {
    PressKind kind = PressKind::Nothing;
    input::Key key{};            // Key: what the BIOS reports
    std::uint8_t textScan = 0;   // Text: the scan code the character comes with
};

// What pressing a key does, with the modifiers its event carries.  With Alt
// or Ctrl a letter follows the letter printed on the key (AZERTY or QWERTY),
// so the menu hotkeys keep their letters on every layout.
Press press(const SDL_Keysym& key);

// The characters of a text event that the code page has, the first with
// the scan code of the key that typed it (0: each with its own on a US
// keyboard).
struct Typed {
    std::array<input::Key, SDL_TEXTINPUTEVENT_TEXT_SIZE> keys{};
    int count = 0;
};
Typed text(std::string_view utf8, std::uint8_t scan);

// The BIOS shift byte of SDL's modifiers.  Right Alt is AltGr on the layouts
// that type with it: only left Alt is Alt.
std::uint8_t shiftState(Uint16 mods);

}  // namespace sdlkeys
