// The scripted runner: script parser and the backend that plays it.
#include "platform/headless.hpp"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <system_error>
#include <memory>
#include <utility>

#include "platform/backend.hpp"
#include "platform/clock.hpp"
#include "platform/cp437.hpp"
#include "platform/graphics.hpp"
#include "platform/host_shell.hpp"
#include "platform/keys.hpp"
#include "platform/printer_port.hpp"
#include "platform/screenshot.hpp"
#include "platform/text_screen.hpp"

namespace headless {

// --- key names ------------------------------------------------------------------

namespace {

// Folds only the ASCII letters A to Z. Any other byte must match exactly, so multi-byte UTF-8
// characters are compared unchanged.
bool equalNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

bool startsWithNoCase(std::string_view s, std::string_view prefix) {
    return s.size() >= prefix.size() && equalNoCase(s.substr(0, prefix.size()), prefix);
}

// One UTF-8 character as a CP437 byte; false when s is not exactly one
// character or the character has no CP437 form.
bool singleCharacter(std::string_view s, std::uint8_t& out) {
    if (s.empty()) return false;
    std::size_t i = 0;
    const char32_t cp = cp437::decodeUtf8(s, i);
    // The decoder moves i past the character it read, so i short of the size means more text
    // follows. Control characters, DEL and the replacement character U+FFFD are refused as well.
    if (i != s.size() || cp < 0x20 || cp == 0x7F || cp == 0xFFFD) return false;
    const unsigned char b = cp437::fromUnicode(cp);
    // A '?' for any other code point is taken to mean that CP437 has no such character, so only a
    // real question mark may give this byte.
    if (b == '?' && cp != U'?') return false;
    out = b;
    return true;
}

bool isLetter(std::uint8_t c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

}  // namespace

// Strips at most one modifier prefix, looks the rest up as a key name and then tries it as a
// single character. key and alt are written only on success, so a caller's values survive a failed
// lookup.
bool keyByName(std::string_view name, input::Key& key, bool& alt) {
    // "+" alone is the plus key; "Ctrl+x", "Shift+x" and "Alt+x" are combinations.
    struct Prefix { std::string_view text; keys::Modifier held; };
    constexpr Prefix PREFIXES[] = {{"Ctrl+", keys::Modifier::Ctrl}, {"Shift+", keys::Modifier::Shift},
                                   {"Alt+", keys::Modifier::Alt}};
    keys::Modifier held = keys::Modifier::None;
    for (const Prefix& p : PREFIXES) {
        // The name must be longer than the prefix: "Ctrl+" alone is not cut down to an empty name,
        // while "Shift++" leaves "+" as the key.
        if (name.size() > p.text.size() && startsWithNoCase(name, p.text)) {
            held = p.held;
            name.remove_prefix(p.text.size());
            break;
        }
    }
    const keys::BiosKey* k = keys::named(name);
    if (k == nullptr) {
        std::uint8_t ch = 0;
        if (!singleCharacter(name, ch)) return false;
        k = keys::ofCharacter(ch);
        if (held == keys::Modifier::None) {
            // The character itself, with its key's scan code: "A" is Shift+a,
            // and a character no key carries ("é") comes with none.
            key = {ch, k != nullptr ? k->scan : std::uint8_t{0}};
            alt = false;
            return true;
        }
        // A modifier combination needs a key to be held with, so a character that no key carries
        // is accepted only without a prefix.
        if (k == nullptr) return false;
    }
    const input::Key chosen = keys::given(*k, held);
    // A zero scan code is taken to mean that this key has no such combination, and the name is
    // refused.
    if (chosen.scan == 0) return false;
    key = chosen;
    alt = held == keys::Modifier::Alt;
    return true;
}

// --- parser -----------------------------------------------------------------------

namespace {

// The words are views into s, so they last only as long as the text behind them. Runs of blanks,
// leading and trailing ones included, give no empty words.
std::vector<std::string_view> splitWords(std::string_view s) {
    std::vector<std::string_view> words;
    std::size_t i = 0;
    while (i < s.size()) {
        while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
        std::size_t start = i;
        while (i < s.size() && s[i] != ' ' && s[i] != '\t') ++i;
        if (i > start) words.push_back(s.substr(start, i - start));
    }
    return words;
}

// Takes plain decimal digits only, with no sign and at most ten characters. Leading zeros are
// allowed, which the two-digit date fields rely on. out is left alone on failure.
bool parseNumber(std::string_view s, long lo, long hi, long& out) {
    if (s.empty() || s.size() > 10) return false;
    long v = 0;
    for (char c : s) {
        if (c < '0' || c > '9') return false;
        v = v * 10 + (c - '0');
    }
    if (v < lo || v > hi) return false;
    out = v;
    return true;
}

// "YYYY-MM-DD" and "HH:MM", a real date of the years a DOS clock holds.
bool parseDate(std::string_view date, std::string_view time, Action& a) {
    long y, m, d, h, mi;
    // The lengths and separators are checked first, so the fixed substr positions below are within
    // the text.
    if (date.size() != 10 || date[4] != '-' || date[7] != '-' || time.size() != 5 || time[2] != ':') return false;
    if (!parseNumber(date.substr(0, 4), 1980, 2099, y) || !parseNumber(date.substr(5, 2), 1, 12, m) ||
        !parseNumber(date.substr(8, 2), 1, 31, d) || !parseNumber(time.substr(0, 2), 0, 23, h) ||
        !parseNumber(time.substr(3, 2), 0, 59, mi))
        return false;
    constexpr int DAYS[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    // The month has passed its range check by now, so it can index DAYS. 2024-02-29 gets 28 + 1 =
    // 29 days and passes; 2023-02-29 has only 28 and fails.
    const long inMonth = DAYS[m - 1] + (m == 2 && leap ? 1 : 0);
    if (d > inMonth) return false;
    a.year = static_cast<int>(y);
    a.month = static_cast<int>(m);
    a.day = static_cast<int>(d);
    a.hour = static_cast<int>(h);
    a.minute = static_cast<int>(mi);
    return true;
}

// Accepts one or two hex digits with an optional 0x: "0x1F" loses its prefix and gives 1 * 16 + 15
// = 31. A bare "0x" is too short to lose the prefix and then fails on the 'x'.
bool parseHexByte(std::string_view s, std::uint8_t& out) {
    if (s.size() > 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) s.remove_prefix(2);
    if (s.empty() || s.size() > 2) return false;
    int v = 0;
    for (char c : s) {
        int digit;
        if (c >= '0' && c <= '9') digit = c - '0';
        else if (c >= 'a' && c <= 'f') digit = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F') digit = c - 'A' + 10;
        else return false;
        v = v * 16 + digit;
    }
    out = static_cast<std::uint8_t>(v);
    return true;
}

// The name becomes a file name in the screens folder with ".png" added. Neither slash is allowed,
// nor a leading dot, so a name cannot lead to another folder.
bool validShotName(std::string_view s) {
    if (s.empty() || s.size() > 64 || s[0] == '.') return false;
    for (char c : s) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
                        c == '-' || c == '.';
        if (!ok) return false;
    }
    return true;
}

// One line into actions; an error message when it is not valid.
std::string parseLine(std::string_view text, int line, std::vector<Action>& out) {
    const std::vector<std::string_view> words = splitWords(text);
    // There is a first word because parseScript skips blank and comment lines before calling here;
    // a new caller must do the same.
    const std::string_view cmd = words[0];
    const std::size_t argc = words.size() - 1;
    Action a;
    a.line = line;
    auto arg = [&](std::size_t i) { return words[i + 1]; };

    if (cmd == "move" || cmd == "click") {
        long x, y;
        if (argc != 2 || !parseNumber(arg(0), 0, gfx::SCREEN_W - 1, x) || !parseNumber(arg(1), 0, gfx::SCREEN_H - 1, y))
            return std::string(cmd) + " needs X Y with X in 0..639 and Y in 0..479";
        a.op = Op::Mouse;
        a.x = static_cast<int>(x);
        a.y = static_cast<int>(y);
        if (cmd == "move") {
            out.push_back(a);
        } else {
            // A click becomes three actions at the same place: button up, down, up. Each is
            // delivered by itself and must be read by the program before the next, so the press
            // cannot be overwritten unseen.
            for (int buttons : {0, 1, 0}) {
                a.buttons = buttons;
                out.push_back(a);
            }
        }
        return {};
    }
    if (cmd == "press" || cmd == "release") {
        if (argc != 0) return std::string(cmd) + " takes no argument";
        a.op = Op::Mouse;
        // Only the buttons are set here. A coordinate equal to KEEP is replaced by the mouse's
        // current position on delivery, not while parsing.
        a.buttons = cmd == "press" ? 1 : 0;
        out.push_back(a);
        return {};
    }
    if (cmd == "key") {
        if (argc != 1 || !keyByName(arg(0), a.key, a.alt)) return "unknown key name";
        a.op = Op::Key;
        out.push_back(a);
        return {};
    }
    if (cmd == "alt") {
        std::uint8_t ch = 0;
        if (argc != 1 || !singleCharacter(arg(0), ch) || !isLetter(ch)) return "alt needs one letter";
        a.op = Op::Key;
        // The letter check above has to come first, because the lookup result is dereferenced
        // without a null test.
        a.key = keys::given(*keys::ofCharacter(ch), keys::Modifier::Alt);
        a.alt = true;
        out.push_back(a);
        return {};
    }
    if (cmd == "type") {
        // The text is everything after "type " on the line, blanks included.
        const std::size_t lead = text.find_first_not_of(" \t");
        // Skips the indentation and the four letters of "type". Just one separator is then
        // removed, so "type", two blanks and "ab" types a blank, 'a' and 'b' as three key actions.
        std::string_view rest = text.substr(lead + 4);
        if (rest.empty() || (rest[0] != ' ' && rest[0] != '\t') || rest.size() < 2) return "type needs a text";
        rest.remove_prefix(1);
        std::size_t i = 0;
        while (i < rest.size()) {
            const std::size_t start = i;
            // This call serves to find where the character ends; singleCharacter then decodes that
            // slice again and decides whether it can be typed. A tab inside the text is refused as
            // a control character.
            cp437::decodeUtf8(rest, i);
            std::uint8_t ch = 0;
            if (!singleCharacter(rest.substr(start, i - start), ch))
                return "type: a character that cannot be typed (" + std::string(rest.substr(start, i - start)) + ")";
            a.op = Op::Key;
            a.key = {ch, input::scanCodeOfChar(static_cast<char>(ch))};
            out.push_back(a);
        }
        return {};
    }
    if (cmd == "caps") {
        if (argc != 1 || (arg(0) != "on" && arg(0) != "off")) return "caps needs on or off";
        a.op = Op::Caps;
        a.on = arg(0) == "on";
        out.push_back(a);
        return {};
    }
    if (cmd == "shot") {
        if (argc != 1 || !validShotName(arg(0))) return "shot needs a name of letters, digits, '-', '_' or '.'";
        a.op = Op::Shot;
        a.name = std::string(arg(0));
        out.push_back(a);
        return {};
    }
    if (cmd == "wait") {
        if (argc != 1 || !parseNumber(arg(0), 0, 1000000000, a.count)) return "wait needs a number of polls";
        a.op = Op::Wait;
        out.push_back(a);
        return {};
    }
    if (cmd == "date") {
        if (argc != 2 || !parseDate(arg(0), arg(1), a)) return "date needs YYYY-MM-DD HH:MM (1980-2099)";
        a.op = Op::Date;
        out.push_back(a);
        return {};
    }
    if (cmd == "printer-status") {
        if (argc != 1 || !parseHexByte(arg(0), a.status)) return "printer-status needs a hexadecimal byte";
        a.op = Op::PrinterStatus;
        out.push_back(a);
        return {};
    }
    return "unknown command '" + std::string(cmd) + "'";
}

}  // namespace

// Stops at the first invalid line and reports its number, counted from 1. On failure script still
// holds the lines and actions gathered so far, so it should be used only when this returns true.
bool parseScript(std::string_view text, Script& script, ParseError& error) {
    script = Script{};
    int line = 0;
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        std::string_view l = text.substr(pos, end - pos);
        pos = end + 1;
        ++line;
        if (!l.empty() && l.back() == '\r') l.remove_suffix(1);
        // Blank and comment lines are stored too, before they are skipped. This keeps line n at
        // index n - 1, where quote looks for it.
        script.lines.emplace_back(l);
        const std::size_t first = l.find_first_not_of(" \t");
        if (first == std::string_view::npos || l[first] == '#') continue;
        std::string message = parseLine(l, line, script.actions);
        if (!message.empty()) {
            error = {line, message};
            return false;
        }
    }
    return true;
}

// --- the backend --------------------------------------------------------------------

namespace {

struct ScriptBackend final : backend::Backend {
    Script script;
    Settings settings;
    std::size_t next = 0;             // the next action to reach
    // Points into script.actions, so that vector must not be changed while an action is pending.
    const Action* pending = nullptr;  // delivered, not yet consumed
    std::uint64_t baseline = 0;       // the consumption counter at delivery
    long stalled = 0;                 // polls since the last progress
    long waitLeft = 0;
    long idleAtEnd = 0;
    // The backend's own copy of the shift state. Changes go through setShift, so that it and the
    // input module stay in step.
    std::uint8_t shift = 0;

    // What the screen looked like at the last change, and how many polls
    // have passed since.  Redrawing the same picture is no change.
    std::uint64_t seenGeneration = ~std::uint64_t{0};
    std::vector<std::uint8_t> seenPixels = std::vector<std::uint8_t>(gfx::SCREEN_W * gfx::SCREEN_H);
    std::vector<textscreen::Cell> seenCells = std::vector<textscreen::Cell>(textscreen::COLS * textscreen::ROWS);
    bool seenGraphics = true;
    long quietPolls = 0;

    void poll() override;
    void watchScreen();
    void delay(int) override {}       // the virtual clock has already moved

    // The counters are compared with their values at delivery: a key counts as consumed once
    // another key has been taken, a mouse action once the mouse has been read again. With nothing
    // pending the answer is true.
    bool consumed() const {
        if (pending == nullptr) return true;
        return pending->op == Op::Key ? input::keysTaken() > baseline : input::mouseReads() > baseline;
    }

    // Saves the final picture as last.png and leaves by throwing HostExit, so no caller continues
    // after it. A failed picture is only reported and does not change the exit code.
    [[noreturn]] void end(int code, const std::string& message) {
        std::fprintf(stderr, "talmedor: %s\n", message.c_str());
        const std::string last = settings.screensDir + "/last.png";
        if (!screenshot::writePng(last)) std::fprintf(stderr, "talmedor: could not write %s\n", last.c_str());
        throw backend::HostExit{code};
    }

    std::string quote(const Action& a) const {
        const std::size_t i = static_cast<std::size_t>(a.line - 1);
        return "line " + std::to_string(a.line) + " (" + (i < script.lines.size() ? script.lines[i] : "") + ")";
    }

    // Counts every poll that could not move on: an action not yet taken, a screen not yet settled
    // or a key held back by flushing. Only deliver sets the count back to zero. With a limit of
    // 100, the 101st such poll ends the run.
    void stall(const Action& a) {
        if (++stalled > settings.stallLimit)
            end(EXIT_NOT_CONSUMED, "script " + quote(a) + ": the program never took this action");
    }

    void setShift(std::uint8_t s) {
        shift = s;
        input::setShiftState(shift);
    }

    void deliver(const Action& a) {
        // Alt is held from its key's delivery to the next delivery.
        std::uint8_t s = static_cast<std::uint8_t>(shift & ~input::SHIFT_ALT);
        if (a.alt) s |= input::SHIFT_ALT;
        setShift(s);
        if (a.op == Op::Key) {
            // The counter is read before the key is pushed, so that taking this very key raises it
            // above the baseline.
            baseline = input::keysTaken();
            input::Key k = a.key;
            // Caps Lock is applied at delivery rather than in the parser, because it depends on
            // the caps actions played before this key.
            k.ch = input::withCapsLock(k.ch);
            input::pushKey(k);
        } else {
            baseline = input::mouseReads();
            const input::MouseReading now = input::mouseState();
            input::setMouse(a.x == KEEP ? now.x : a.x, a.y == KEEP ? now.y : a.y,
                            a.buttons == KEEP ? now.buttons : a.buttons);
        }
        pending = &a;
        stalled = 0;
    }
};

// Owns the running backend. backend::install is given only the raw pointer, so the object must be
// uninstalled before it is destroyed.
std::unique_ptr<ScriptBackend> active;

// Keeps quietPolls, the number of polls in a row without a visible change. The generation counter
// spares the full comparison when nothing was drawn; otherwise mode, pixels and text cells all
// have to match.
void ScriptBackend::watchScreen() {
    const std::uint64_t generation = gfx::frameGeneration();
    if (generation == seenGeneration) {
        ++quietPolls;
        return;
    }
    // Stored even if the picture proves to be the same, so that the next poll can take the short
    // way out again.
    seenGeneration = generation;
    const bool graphics = gfx::inGraphicsMode();
    const std::uint8_t* pixels = gfx::framebuffer();
    const textscreen::Cell* cells = textscreen::cells();
    const bool same = graphics == seenGraphics &&
                      std::equal(seenPixels.begin(), seenPixels.end(), pixels) &&
                      std::equal(seenCells.begin(), seenCells.end(), cells, [](const auto& a, const auto& b) {
                          return a.ch == b.ch && a.attr == b.attr;
                      });
    if (same) {
        ++quietPolls;
        return;
    }
    seenGraphics = graphics;
    std::copy_n(pixels, seenPixels.size(), seenPixels.begin());
    std::copy_n(cells, seenCells.size(), seenCells.begin());
    quietPolls = 0;
}

// Each poll of the program moves the script along: note screen changes, wait until the pending
// action is consumed, then play what follows. At most one key or mouse action is delivered per
// poll.
void ScriptBackend::poll() {
    watchScreen();
    if (!consumed()) {
        stall(*pending);
        return;
    }
    // The program's answer to an action starts when it takes it: count the
    // quiet polls from there, not from before.
    if (pending != nullptr) quietPolls = 0;
    if (pending != nullptr && pending->alt) {
        // The program reads the key, then the shift state: Alt stays down
        // for that one more poll before anything else happens.
        pending = nullptr;
        return;
    }
    pending = nullptr;
    // Shots, dates, printer status and caps need no answer from the program, so several can run in
    // one poll. The loop ends at a wait, an unsettled screen, a delivery or the end of the script.
    for (;;) {
        // The poll that plays the wait already counts: "wait 2" uses up that poll and the next,
        // and the third goes on. "wait 0" passes straight through.
        if (waitLeft > 0) {
            --waitLeft;
            return;
        }
        // The program gets endGrace idle polls to finish by itself after the last action; the one
        // after that ends the run.
        if (next >= script.actions.size()) {
            if (++idleAtEnd > settings.endGrace)
                end(EXIT_SCRIPT_ENDED, "the script ended before the program (after line " +
                                           std::to_string(script.lines.size()) + ")");
            return;
        }
        const Action& a = script.actions[next];
        // Every action waits for a settled screen, shots included. With settlePolls at 3, an
        // action follows on the third unchanged poll after the one that saw the previous action
        // taken. A screen that keeps changing runs into the stall limit instead.
        if (quietPolls < settings.settlePolls) {
            stall(a);
            return;
        }
        switch (a.op) {
        case Op::Shot: {
            const std::string path = settings.screensDir + "/" + a.name + ".png";
            if (!screenshot::writePng(path)) std::fprintf(stderr, "talmedor: could not write %s\n", path.c_str());
            break;
        }
        case Op::Wait:
            waitLeft = a.count;
            break;
        case Op::Date:
            sysclock::setVirtualTime(a.year, a.month, a.day, a.hour, a.minute);
            break;
        case Op::PrinterStatus:
            printerport::setStatus(a.status);
            break;
        case Op::Caps:
            setShift(static_cast<std::uint8_t>(a.on ? (shift | input::SHIFT_CAPS) : (shift & ~input::SHIFT_CAPS)));
            break;
        case Op::Key:
            // While the input module reports flushing, the key is held back. next has not moved
            // yet, so the same key is tried again on the following poll.
            if (input::flushing()) {
                stall(a);
                return;
            }
            // Advanced here because the return skips the increment below the switch; without it
            // the same action would be delivered again.
            ++next;
            deliver(a);
            return;
        case Op::Mouse:
            ++next;
            deliver(a);
            return;
        }
        ++next;
    }
}

}  // namespace

void start(Script script, const Settings& settings) {
    stop();
    // Pictures asked for into a folder that is not there yet: make it.
    std::error_code ignored;
    // An error here is ignored; if the folder cannot be used, each failed picture is reported when
    // it is written.
    std::filesystem::create_directories(settings.screensDir, ignored);
    active = std::make_unique<ScriptBackend>();
    active->script = std::move(script);
    active->settings = settings;
    sysclock::setVirtual(true);
    hostshell::setRunner(nullptr);
    // Left-over keys, shift state and mouse buttons are cleared before the backend is installed,
    // so a run starts from a fixed state with the mouse at 320, 240.
    input::clearKeys();
    input::setShiftState(0);
    input::setMouse(gfx::SCREEN_W / 2, gfx::SCREEN_H / 2, 0);
    backend::install(active.get());
}

void stop() {
    // Uninstalls only its own backend, so one that was installed in the meantime stays in place.
    // This must come before the reset, or the installed pointer would outlive its object.
    if (active != nullptr && backend::current() == active.get()) backend::install(nullptr);
    active.reset();
}

}  // namespace headless
