#pragma once
// The menu table of the program: texts, hotkeys, initial states and the
// handler of every item.
namespace shell {
// Fills the toolkit's menu arrays and sets every item to its initial state.
void installMenuTable();
// Reset: the items that follow the life of a meeting go back to their start states.
void restoreMeetingMenuStates();
}  // namespace shell
