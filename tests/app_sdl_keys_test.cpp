// The window's keyboard: SDL's key presses with their modifiers, on QWERTY,
// AZERTY and a layout without Latin letters, as the BIOS keys the program
// reads; the text events; the shift byte.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/sdl_keys.hpp"

namespace {

using sdlkeys::PressKind;

// A constant expression, so that NUM | KMOD_LCTRL, which is computed in a wider integer type, may
// still fill a Uint16 member inside a braced row of the table.
constexpr Uint16 NUM = KMOD_NUM;

// One key press and the answer wanted for it. The place of the key and the letter printed on it
// are kept apart so that a row can describe any layout: the A of an AZERTY keyboard is
// SDL_SCANCODE_Q with SDLK_a.
struct PressCase {
    const char* what;
    SDL_Scancode position;
    SDL_Keycode printed;   // what the layout puts on the key
    Uint16 mods;
    PressKind kind;
    // Both are filler zeros in the rows whose kind is neither Key nor Text, and ch is filler in
    // the Text rows too: the test compares them only where the kind gives them a meaning.
    int ch, scan;          // Key: what is typed; Text: the scan code the text comes with
};

// A ch of 0 in a Key row means that the key is known by its scan code alone. A letter with Ctrl
// gives its rank in the alphabet: a gives 1 and y gives 25, with Shift held or not. Different
// presses may share an answer: Ctrl+Up and Ctrl+keypad 8 both expect 0x8D. The rows do not depend
// on one another, so a new one can go anywhere.
const PressCase PRESS_CASES[] = {
    {"Enter", SDL_SCANCODE_RETURN, SDLK_RETURN, 0, PressKind::Key, 13, 0x1C},
    {"keypad Enter", SDL_SCANCODE_KP_ENTER, SDLK_KP_ENTER, 0, PressKind::Key, 13, 0x1C},
    {"Ctrl+Enter", SDL_SCANCODE_RETURN, SDLK_RETURN, KMOD_LCTRL, PressKind::Key, 10, 0x1C},
    {"Alt+Enter is the window's", SDL_SCANCODE_RETURN, SDLK_RETURN, KMOD_LALT, PressKind::Fullscreen, 0, 0},
    {"F11 is the window's", SDL_SCANCODE_F11, SDLK_F11, 0, PressKind::Fullscreen, 0, 0},
    {"Shift+F11 too", SDL_SCANCODE_F11, SDLK_F11, KMOD_LSHIFT, PressKind::Fullscreen, 0, 0},
    {"Esc", SDL_SCANCODE_ESCAPE, SDLK_ESCAPE, 0, PressKind::Key, 27, 0x01},
    {"Backspace", SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE, 0, PressKind::Key, 8, 0x0E},
    {"Ctrl+Backspace", SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE, KMOD_RCTRL, PressKind::Key, 127, 0x0E},
    {"Tab", SDL_SCANCODE_TAB, SDLK_TAB, 0, PressKind::Key, 9, 0x0F},
    {"Shift+Tab", SDL_SCANCODE_TAB, SDLK_TAB, KMOD_RSHIFT, PressKind::Key, 0, 0x0F},
    {"Ctrl+Tab", SDL_SCANCODE_TAB, SDLK_TAB, KMOD_LCTRL, PressKind::Key, 0, 0x94},
    {"Up", SDL_SCANCODE_UP, SDLK_UP, 0, PressKind::Key, 0, 0x48},
    {"Ctrl+Up", SDL_SCANCODE_UP, SDLK_UP, KMOD_LCTRL, PressKind::Key, 0, 0x8D},
    {"Ctrl+Left", SDL_SCANCODE_LEFT, SDLK_LEFT, KMOD_LCTRL, PressKind::Key, 0, 0x73},
    {"Alt wins over Ctrl", SDL_SCANCODE_UP, SDLK_UP, KMOD_LALT | KMOD_LCTRL, PressKind::Key, 0, 0x98},
    {"Ctrl+Del", SDL_SCANCODE_DELETE, SDLK_DELETE, KMOD_LCTRL, PressKind::Key, 0, 0x93},
    {"F1", SDL_SCANCODE_F1, SDLK_F1, 0, PressKind::Key, 0, 0x3B},
    {"Shift+F5", SDL_SCANCODE_F5, SDLK_F5, KMOD_LSHIFT, PressKind::Key, 0, 0x58},
    {"Alt+F1", SDL_SCANCODE_F1, SDLK_F1, KMOD_LALT, PressKind::Key, 0, 0x68},
    {"F12", SDL_SCANCODE_F12, SDLK_F12, 0, PressKind::Key, 0, 0x86},
    {"Alt+F12", SDL_SCANCODE_F12, SDLK_F12, KMOD_LALT, PressKind::Key, 0, 0x8C},
    // The keypad: digits with Num Lock, the grey keys without, and always with Ctrl or Alt.
    {"keypad 8 without Num Lock", SDL_SCANCODE_KP_8, SDLK_KP_8, 0, PressKind::Key, 0, 0x48},
    {"keypad 8 with Num Lock types", SDL_SCANCODE_KP_8, SDLK_KP_8, NUM, PressKind::Text, 0, 0x48},
    {"Ctrl+keypad 8 with Num Lock", SDL_SCANCODE_KP_8, SDLK_KP_8, NUM | KMOD_LCTRL, PressKind::Key, 0, 0x8D},
    {"Alt+keypad 1", SDL_SCANCODE_KP_1, SDLK_KP_1, NUM | KMOD_LALT, PressKind::Key, 0, 0x9F},
    {"keypad * types", SDL_SCANCODE_KP_MULTIPLY, SDLK_KP_MULTIPLY, 0, PressKind::Text, 0, 0x37},
    {"Alt+keypad * by its scan code", SDL_SCANCODE_KP_MULTIPLY, SDLK_KP_MULTIPLY, KMOD_LALT, PressKind::Key, 0, 0x37},
    {"Ctrl+keypad * gives nothing", SDL_SCANCODE_KP_MULTIPLY, SDLK_KP_MULTIPLY, KMOD_LCTRL, PressKind::Nothing, 0, 0},
    {"Alt+the key left of Z", SDL_SCANCODE_NONUSBACKSLASH, SDLK_LESS, KMOD_LALT, PressKind::Key, 0, 0x56},
    // Keys that type: the character comes with the text event.
    {"a", SDL_SCANCODE_A, SDLK_a, 0, PressKind::Text, 0, 0x1E},
    {"Shift+a", SDL_SCANCODE_A, SDLK_a, KMOD_LSHIFT, PressKind::Text, 0, 0x1E},
    {"Space", SDL_SCANCODE_SPACE, SDLK_SPACE, 0, PressKind::Text, 0, 0x39},
    {"Ctrl+Space", SDL_SCANCODE_SPACE, SDLK_SPACE, KMOD_LCTRL, PressKind::Key, ' ', 0x39},
    {"Alt+Space", SDL_SCANCODE_SPACE, SDLK_SPACE, KMOD_LALT, PressKind::Key, 0, 0x39},
    {"AltGr types, it is not Alt", SDL_SCANCODE_E, SDLK_e, KMOD_RALT, PressKind::Text, 0, 0x12},
    {"Ctrl+1 gives nothing", SDL_SCANCODE_1, SDLK_1, KMOD_LCTRL, PressKind::Nothing, 0, 0},
    {"Ctrl+- gives nothing", SDL_SCANCODE_MINUS, SDLK_MINUS, KMOD_LCTRL, PressKind::Nothing, 0, 0},
    // QWERTY letters with Ctrl and Alt.
    {"Ctrl+a", SDL_SCANCODE_A, SDLK_a, KMOD_LCTRL, PressKind::Key, 1, 0x1E},
    {"Ctrl+Y", SDL_SCANCODE_Y, SDLK_y, KMOD_LCTRL | KMOD_LSHIFT, PressKind::Key, 25, 0x15},
    {"Alt+m", SDL_SCANCODE_M, SDLK_m, KMOD_LALT, PressKind::Key, 0, 0x32},
    {"Alt+1", SDL_SCANCODE_1, SDLK_1, KMOD_LALT, PressKind::Key, 0, 0x78},
    {"Alt+0", SDL_SCANCODE_0, SDLK_0, KMOD_LALT, PressKind::Key, 0, 0x81},
    {"Alt+-", SDL_SCANCODE_MINUS, SDLK_MINUS, KMOD_LALT, PressKind::Key, 0, 0x0C},
    // AZERTY: Alt follows the letter printed; Ctrl its control character
    // with the scan code of the key where it is; the digits by position.
    {"AZERTY Alt+A (the Q key)", SDL_SCANCODE_Q, SDLK_a, KMOD_LALT, PressKind::Key, 0, 0x1E},
    {"AZERTY Alt+Q (the A key)", SDL_SCANCODE_A, SDLK_q, KMOD_LALT, PressKind::Key, 0, 0x10},
    {"AZERTY Alt+Z (the W key)", SDL_SCANCODE_W, SDLK_z, KMOD_LALT, PressKind::Key, 0, 0x2C},
    {"AZERTY Alt+W (the Z key)", SDL_SCANCODE_Z, SDLK_w, KMOD_LALT, PressKind::Key, 0, 0x11},
    {"AZERTY Alt+M (the ; key)", SDL_SCANCODE_SEMICOLON, SDLK_m, KMOD_LALT, PressKind::Key, 0, 0x32},
    {"AZERTY Alt+& (the 1 key)", SDL_SCANCODE_1, SDLK_AMPERSAND, KMOD_LALT, PressKind::Key, 0, 0x78},
    {"AZERTY Ctrl+A (the Q key)", SDL_SCANCODE_Q, SDLK_a, KMOD_LCTRL, PressKind::Key, 1, 0x10},
    {"AZERTY a types at the Q key", SDL_SCANCODE_Q, SDLK_a, 0, PressKind::Text, 0, 0x10},
    // No Latin letter printed: the key by its position.
    {"Cyrillic Alt on the A key", SDL_SCANCODE_A, 0x444, KMOD_LALT, PressKind::Key, 0, 0x1E},
    {"Cyrillic Ctrl on the Y key", SDL_SCANCODE_Y, 0x43D, KMOD_LCTRL, PressKind::Key, 25, 0x15},
    // Keys that only change the shift state.
    {"Shift", SDL_SCANCODE_LSHIFT, SDLK_LSHIFT, KMOD_LSHIFT, PressKind::Modifier, 0, 0},
    {"right Alt", SDL_SCANCODE_RALT, SDLK_RALT, KMOD_RALT, PressKind::Modifier, 0, 0},
    {"Caps Lock", SDL_SCANCODE_CAPSLOCK, SDLK_CAPSLOCK, KMOD_CAPS, PressKind::Modifier, 0, 0},
    {"the system key", SDL_SCANCODE_LGUI, SDLK_LGUI, KMOD_LGUI, PressKind::Modifier, 0, 0},
};

// Each row is turned into an SDL_Keysym of its own and given to press() directly, so no window and
// no event queue are needed. A failed expectation does not stop the loop, and one run reports all
// the rows that are wrong.
TEST(WindowKeys, EachPressGivesTheBiosKeyOfTheTable) {
    for (const PressCase& c : PRESS_CASES) {
        // The expectations below are the same lines for every row; without the trace a failure
        // would not tell which press it was.
        SCOPED_TRACE(c.what);
        // The braces zero the members that the table does not set, so press() is never handed an
        // indeterminate value.
        SDL_Keysym k{};
        k.scancode = c.position;
        k.sym = c.printed;
        k.mod = c.mods;
        const sdlkeys::Press p = sdlkeys::press(k);
        // Compared as integers so that a failure prints the two kinds as plain numbers.
        EXPECT_EQ(static_cast<int>(p.kind), static_cast<int>(c.kind));
        // Fullscreen, Modifier and Nothing rows end with the kind; what press() leaves in the
        // other members is not laid down for them.
        if (c.kind == PressKind::Key) {
            EXPECT_EQ(p.key.ch, c.ch);
            EXPECT_EQ(p.key.scan, c.scan);
        }
        // A Text press carries no character yet, only the scan code to be joined to the text event
        // that follows. The row "a" expects 0x1E here, and the first row of TEXT_CASES hands that
        // same 0x1E to text().
        if (c.kind == PressKind::Text) {
            EXPECT_EQ(p.textScan, c.scan);
        }
    }
}

// One text event: the string as SDL delivers it, the scan code remembered from the press, and the
// keys that must come out, in order. An empty list of keys means that the whole text is dropped.
struct TextCase {
    const char* what;
    const char* utf8;
    // Zero stands for a text that no key press announced.
    std::uint8_t scan;              // of the key that typed it
    std::vector<input::Key> keys;
};

// The literals must reach text() as UTF-8, so the file has to keep that encoding. "é" is two bytes
// there and one key, 0x82, afterwards. The scan code goes to the first character that is kept, not
// to the first received: in "€a" the euro sign is dropped and a takes 0x10. Later characters take
// the scan code of their US key, as b does with 0x30. A character without a US key, such as é
// typed by no key, stays at 0. The "?" row makes sure that a real question mark is not mistaken
// for a character that could not be converted.
const std::vector<TextCase> TEXT_CASES = {
    {"a letter with its key", "a", 0x1E, {{'a', 0x1E}}},
    {"AZERTY é on the 2 key", "é", 0x03, {{0x82, 0x03}}},
    {"é from no key", "é", 0, {{0x82, 0}}},
    {"a capital from no key: its US key", "A", 0, {{'A', 0x1E}}},
    {"only the first character has the key", "ab", 0x1E, {{'a', 0x1E}, {'b', 0x30}}},
    {"a character outside the code page is dropped", "€a", 0x10, {{'a', 0x10}}},
    {"a question mark is kept", "?", 0x35, {{'?', 0x35}}},
    {"control characters are dropped", "\t", 0x0F, {}},
    {"ü", "ü", 0x1A, {{0x81, 0x1A}}},
};

// The number of keys is checked before their contents, then each key with its character and its
// scan code.
TEST(WindowKeys, TextComesAsCodePageCharacters) {
    for (const TextCase& c : TEXT_CASES) {
        SCOPED_TRACE(c.what);
        const sdlkeys::Typed t = sdlkeys::text(c.utf8, c.scan);
        // An assertion and not an expectation, because the loop below indexes t.keys up to the
        // expected size. It leaves the whole test, so the rows after a wrong count are not tried.
        ASSERT_EQ(t.count, static_cast<int>(c.keys.size()));
        for (std::size_t i = 0; i < c.keys.size(); ++i) {
            EXPECT_EQ(t.keys[i].ch, c.keys[i].ch) << "character " << i;
            EXPECT_EQ(t.keys[i].scan, c.keys[i].scan) << "character " << i;
        }
    }
}

// The left and right Shift keys have a bit each, while both Ctrl keys share 0x04. Only the left
// Alt counts: the right one gives 0, in line with the AltGr row of PRESS_CASES, which types. Num
// Lock adds nothing.
TEST(WindowKeys, ShiftStateIsTheBiosByte) {
    struct C { Uint16 mods; int state; };
    // The last row checks that the bits add up: 0x02 for the left Shift, 0x08 for Alt and 0x40 for
    // Caps Lock make 0x4A.
    const C cases[] = {
        {0, 0}, {KMOD_RSHIFT, 0x01}, {KMOD_LSHIFT, 0x02}, {KMOD_LCTRL, 0x04}, {KMOD_RCTRL, 0x04},
        {KMOD_LALT, 0x08}, {KMOD_RALT, 0}, {KMOD_CAPS, 0x40}, {KMOD_NUM, 0},
        {KMOD_LSHIFT | KMOD_LALT | KMOD_CAPS, 0x4A},
    };
    // These rows have no name, so the modifiers are printed to tell which one failed.
    for (const C& c : cases) EXPECT_EQ(sdlkeys::shiftState(c.mods), c.state) << "mods " << c.mods;
}

}  // namespace
