#pragma once
// The scripted runner: a backend that plays a script of user actions into
// the program's input polls, one action at a time, and ends the run when the
// script is over or an action is never taken.
//
// Delivery rules.  An action is delivered only from inside a poll and only
// once the previous one was consumed: a key when it leaves the keyboard
// buffer, a mouse action when a mouse poll has returned it.  A key is never
// delivered while the keyboard is being flushed.  `shot`, `date`,
// `printer-status` and `caps` take effect in the poll that reaches them;
// `wait N` lets N polls go by with nothing delivered.
//
// The screen must also have settled: the next line is taken only after the
// program has polled a few times in a row without the screen changing, as a
// person waits for a box to appear before answering it.  So a key is never
// typed into a dialog that is still closing, and a shot shows the screen the
// previous action led to.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/input.hpp"

namespace headless {

enum class Op : std::uint8_t { Mouse, Key, Caps, Shot, Wait, Date, PrinterStatus };

inline constexpr int KEEP = -1;  // a mouse field the action leaves as it is

struct Action {
    Op op = Op::Wait;
    int line = 0;                 // 1-based line of the script
    // Mouse: position and buttons (KEEP leaves them).
    int x = KEEP, y = KEEP, buttons = KEEP;
    // Key, with the Alt bit held from its delivery to the next one.
    input::Key key{};
    bool alt = false;
    bool on = false;              // Caps
    long count = 0;               // Wait
    int year = 0, month = 0, day = 0, hour = 0, minute = 0;  // Date
    std::uint8_t status = 0;      // PrinterStatus
    std::string name;             // Shot
};

struct Script {
    std::vector<Action> actions;
    std::vector<std::string> lines;  // the script's text, for messages
};

struct ParseError {
    int line = 0;
    std::string message;
};

// Parses a whole script; false with the first error (line and message).
// `click` becomes three mouse actions and `type` one key action per character.
bool parseScript(std::string_view text, Script& script, ParseError& error);

// The key of a `key` argument ("Enter", "Ctrl+Left", "Shift+a", "Alt+F1",
// "é"), as the key table of platform/keys.hpp gives it; alt tells that Alt is
// held with it.  False when the name is not known or the keyboard gives
// nothing for the combination.
bool keyByName(std::string_view name, input::Key& key, bool& alt);

struct Settings {
    std::string screensDir = ".";
    long stallLimit = 200000;   // polls an action may stay unconsumed before exit 4
    long endGrace = 1000;       // polls after the last action before exit 3, so a
                                // program that is ending on its own can finish
    long settlePolls = 12;      // quiet polls (screen unchanged) before the next line
};

// Exit codes of a scripted run that the program did not choose.
inline constexpr int EXIT_BAD_SCRIPT = 2;
inline constexpr int EXIT_SCRIPT_ENDED = 3;
inline constexpr int EXIT_NOT_CONSUMED = 4;

// Installs the scripted backend: virtual clock, no command interpreter, an
// empty keyboard and a released mouse.  Ending the run throws
// backend::HostExit from inside a poll, after a message on stderr and a
// last screenshot (DIR/last.png).
void start(Script script, const Settings& settings);
void stop();

}  // namespace headless
