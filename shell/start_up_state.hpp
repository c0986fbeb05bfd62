#pragma once
namespace shell {
// Puts every piece of the program's state back as it is when the program
// starts, before start-up opens the screen: no co-ownership, no meeting, no
// settings read, the toolkit's tables empty, text mode, the real clock, the
// generator's default seed, no backend, no script, no text log.  Files,
// the working directory and the environment are not state of the program.
void resetToStartUpState();
}  // namespace shell
