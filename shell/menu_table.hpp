#pragma once
// The menu table of the program: texts, hotkeys, the phases in which each
// item is enabled, and the handler of every item.
namespace shell {
// Fills the toolkit's menu arrays and sets every item to its state in the
// meeting's current phase.
void installMenuTable();
// The items enabled in the meeting's current phase; the main loop applies it
// after every handler.
void applyMenuPhase();
}  // namespace shell
