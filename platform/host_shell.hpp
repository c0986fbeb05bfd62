#pragma once
// Runs the command interpreter (COMSPEC, else SHELL, else /bin/sh) and returns
// when it ends.  Scripted runs return at once.
namespace hostshell {
void runCommandInterpreter();
// Set by the window backend: runs the interpreter in the terminal the program
// came from, or in a terminal emulator, while the window shows the message.
using Runner = void (*)();
void setRunner(Runner r);
}  // namespace hostshell
