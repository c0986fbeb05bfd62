// The window's keys through the BIOS key table.
#include "app/sdl_keys.hpp"

#include "platform/cp437.hpp"
#include "platform/keys.hpp"

namespace sdlkeys {

namespace {

// Relies on SDL numbering the keypad 1 to 9, then 0, then the period without a gap. The keypad's
// signs and Enter come before KP_1, so they stay outside the range.
bool isKeypadNumber(SDL_Scancode s) { return s >= SDL_SCANCODE_KP_1 && s <= SDL_SCANCODE_KP_PERIOD; }

bool isModifierKey(SDL_Scancode s) {
    switch (s) {
    case SDL_SCANCODE_LSHIFT: case SDL_SCANCODE_RSHIFT: case SDL_SCANCODE_LCTRL: case SDL_SCANCODE_RCTRL:
    case SDL_SCANCODE_LALT: case SDL_SCANCODE_RALT: case SDL_SCANCODE_CAPSLOCK: case SDL_SCANCODE_NUMLOCKCLEAR:
    case SDL_SCANCODE_LGUI: case SDL_SCANCODE_RGUI:
        return true;
    default:
        return false;
    }
}

// The key of the letter printed on the key pressed, whatever its position.
const keys::BiosKey* printedLetter(SDL_Keycode code) {
    // SDL gives a letter key its lowercase code even with Shift held, so one range is enough. The
    // test also keeps the cast below lossless: keys without a character have codes far above a
    // byte.
    if (code < 'a' || code > 'z') return nullptr;
    return keys::ofCharacter(static_cast<std::uint8_t>(code));
}

// A table entry whose scan code is 0 stands for a combination that gives no key, and becomes
// PressKind::Nothing.
Press typed(input::Key k) { return k.scan != 0 ? Press{PressKind::Key, k, 0} : Press{}; }

}  // namespace

std::uint8_t pcScan(SDL_Scancode s) {
    // In alphabetical order, because the scan codes follow the rows of the keyboard and cannot be
    // computed from the letter.
    static constexpr std::uint8_t LETTERS[26] = {
        0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17, 0x24, 0x25, 0x26, 0x32,
        0x31, 0x18, 0x19, 0x10, 0x13, 0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C};
    if (s >= SDL_SCANCODE_A && s <= SDL_SCANCODE_Z) return LETTERS[s - SDL_SCANCODE_A];
    // SDL places 0 after 9, as the PC's digit row does, so one subtraction serves all ten: 1 gives
    // 0x02 and 0 gives 0x02 + 9 = 0x0B.
    if (s >= SDL_SCANCODE_1 && s <= SDL_SCANCODE_0) return static_cast<std::uint8_t>(0x02 + (s - SDL_SCANCODE_1));
    // F1 gives 0x3B and F10 gives 0x44. F11 and F12 do not continue this run, so they have cases
    // of their own below.
    if (s >= SDL_SCANCODE_F1 && s <= SDL_SCANCODE_F10) return static_cast<std::uint8_t>(0x3B + (s - SDL_SCANCODE_F1));
    switch (s) {
    case SDL_SCANCODE_RETURN: case SDL_SCANCODE_KP_ENTER: return 0x1C;
    case SDL_SCANCODE_ESCAPE: return 0x01;
    case SDL_SCANCODE_BACKSPACE: return 0x0E;
    case SDL_SCANCODE_TAB: return 0x0F;
    case SDL_SCANCODE_SPACE: return 0x39;
    case SDL_SCANCODE_MINUS: return 0x0C;
    case SDL_SCANCODE_EQUALS: return 0x0D;
    case SDL_SCANCODE_LEFTBRACKET: return 0x1A;
    case SDL_SCANCODE_RIGHTBRACKET: return 0x1B;
    case SDL_SCANCODE_BACKSLASH: case SDL_SCANCODE_NONUSHASH: return 0x2B;
    case SDL_SCANCODE_SEMICOLON: return 0x27;
    case SDL_SCANCODE_APOSTROPHE: return 0x28;
    case SDL_SCANCODE_GRAVE: return 0x29;
    case SDL_SCANCODE_COMMA: return 0x33;
    case SDL_SCANCODE_PERIOD: return 0x34;
    case SDL_SCANCODE_SLASH: case SDL_SCANCODE_KP_DIVIDE: return 0x35;
    case SDL_SCANCODE_NONUSBACKSLASH: return 0x56;
    case SDL_SCANCODE_KP_MULTIPLY: return 0x37;
    case SDL_SCANCODE_KP_MINUS: return 0x4A;
    case SDL_SCANCODE_KP_PLUS: return 0x4E;
    case SDL_SCANCODE_F11: return 0x57;
    case SDL_SCANCODE_F12: return 0x58;
    // From here the keypad's digits share the codes of the grey keys. The scan code alone no
    // longer tells them apart, so press() also looks at the SDL key and Num Lock.
    case SDL_SCANCODE_HOME: case SDL_SCANCODE_KP_7: return 0x47;
    case SDL_SCANCODE_UP: case SDL_SCANCODE_KP_8: return 0x48;
    case SDL_SCANCODE_PAGEUP: case SDL_SCANCODE_KP_9: return 0x49;
    case SDL_SCANCODE_LEFT: case SDL_SCANCODE_KP_4: return 0x4B;
    case SDL_SCANCODE_KP_5: return 0x4C;
    case SDL_SCANCODE_RIGHT: case SDL_SCANCODE_KP_6: return 0x4D;
    case SDL_SCANCODE_END: case SDL_SCANCODE_KP_1: return 0x4F;
    case SDL_SCANCODE_DOWN: case SDL_SCANCODE_KP_2: return 0x50;
    case SDL_SCANCODE_PAGEDOWN: case SDL_SCANCODE_KP_3: return 0x51;
    case SDL_SCANCODE_INSERT: case SDL_SCANCODE_KP_0: return 0x52;
    case SDL_SCANCODE_DELETE: case SDL_SCANCODE_KP_PERIOD: return 0x53;
    default: return 0;
    }
}

Press press(const SDL_Keysym& key) {
    const SDL_Scancode sc = key.scancode;
    // Left Alt only, as in shiftState: a character typed with AltGr must not be taken for an Alt
    // hotkey.
    const bool alt = (key.mod & KMOD_LALT) != 0;
    const bool ctrl = (key.mod & KMOD_CTRL) != 0;
    const bool shift = (key.mod & KMOD_SHIFT) != 0;
    const bool numLock = (key.mod & KMOD_NUM) != 0;
    // Tested before any table lookup: pcScan knows both F11 and Enter, so further down they could
    // reach the program as ordinary keys.
    if (sc == SDL_SCANCODE_F11 || (alt && (sc == SDL_SCANCODE_RETURN || sc == SDL_SCANCODE_KP_ENTER)))
        return {PressKind::Fullscreen, {}, 0};
    if (isModifierKey(sc)) return {PressKind::Modifier, {}, 0};

    const std::uint8_t scan = pcScan(sc);
    const keys::BiosKey* bios = keys::ofScan(scan);
    // The keypad types digits with Num Lock on; otherwise it moves like the grey keys.
    const bool keypadTyping = isKeypadNumber(sc) && numLock && !alt && !ctrl;
    // These keys bring no text event, so they are answered now. With several modifiers held, Alt
    // wins over Ctrl and Ctrl over Shift. Keypad 7 (0x47) ends here as a movement with Num Lock
    // off; with Num Lock on it goes on to the text event.
    if (bios != nullptr && !bios->printable && !keypadTyping) {
        const keys::Modifier held = alt    ? keys::Modifier::Alt
                                    : ctrl ? keys::Modifier::Ctrl
                                    : shift ? keys::Modifier::Shift
                                            : keys::Modifier::None;
        return typed(keys::given(*bios, held));
    }
    if (alt) {
        if (const keys::BiosKey* letter = printedLetter(key.sym)) return typed(letter->alt);
        // Any other key by its position; one the table lacks (the keypad's
        // signs) gives its scan code alone.
        return typed(bios != nullptr ? bios->alt : input::Key{0, scan});
    }
    // Unlike Alt, which takes both halves from the printed letter's entry, Ctrl mixes the two. On
    // AZERTY the key marked A sits where QWERTY has Q: Ctrl with it gives the control character of
    // A with scan code 0x10.
    if (ctrl) {
        // The control character of the letter printed, with the scan code of
        // the key where it is.
        if (const keys::BiosKey* letter = printedLetter(key.sym)) return {PressKind::Key, {letter->ctrl.ch, scan}, 0};
        return typed(bios != nullptr ? bios->ctrl : keys::NONE);
    }
    // The character depends on the layout and on Shift, so only the scan code is known here. The
    // caller has to keep it and hand it to text() with the event that follows.
    return {PressKind::Text, {}, scan};
}

Typed text(std::string_view utf8, std::uint8_t scan) {
    Typed out;
    std::size_t i = 0;
    // Each turn relies on decodeUtf8 to move i past one character. Text beyond the size of the
    // array is dropped.
    while (i < utf8.size() && out.count < static_cast<int>(out.keys.size())) {
        const char32_t cp = cp437::decodeUtf8(utf8, i);
        const unsigned char ch = cp437::fromUnicode(cp);
        // fromUnicode answers '?' for what it cannot map, so a '?' counts only when the text
        // really held one. The skip comes before scan is used up: the first character kept still
        // gets the key's code.
        if (cp < 0x20 || (ch == '?' && cp != U'?')) continue;  // nothing in the code page for it
        const std::uint8_t own = scan != 0 ? scan : input::scanCodeOfChar(static_cast<char>(ch));
        scan = 0;
        out.keys[static_cast<std::size_t>(out.count++)] = {ch, own};
    }
    return out;
}

std::uint8_t shiftState(Uint16 mods) {
    std::uint8_t s = 0;
    // Each Shift has its own bit while both Ctrl keys share one: left Shift with either Ctrl gives
    // 0x02 | 0x04 = 0x06.
    if (mods & KMOD_RSHIFT) s |= 0x01;
    if (mods & KMOD_LSHIFT) s |= 0x02;
    if (mods & KMOD_CTRL) s |= 0x04;
    if (mods & KMOD_LALT) s |= input::SHIFT_ALT;
    if (mods & KMOD_CAPS) s |= input::SHIFT_CAPS;
    return s;
}

}  // namespace sdlkeys
