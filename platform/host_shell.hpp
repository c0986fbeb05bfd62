#pragma once
// Runs the command interpreter (COMSPEC, else SHELL, else /bin/sh) and returns
// when it ends.  Scripted runs return at once.
namespace hostshell {
void runCommandInterpreter();
// Set by the window backend: runs the interpreter in the terminal the program
// came from, or in a terminal emulator, while the window shows the message.
using Runner = void (*)();
void setRunner(Runner r);   // none set: returns at once (no window, no script)

// What a runner calls: starts the interpreter in the program's terminal when
// standard input is one, else in a terminal emulator, and waits for it,
// calling whileWaiting (which should not take long) until it ends.  False
// when nothing could be started.
using WaitHook = void (*)();
bool runAndWait(WaitHook whileWaiting);
}  // namespace hostshell
