#pragma once
#include "ui/menu.hpp"

namespace shell {
struct StartOptions {
    bool ems = true;
    bool newUserFolder = false;   // started in the user's documents folder: today's law unless settings say otherwise
};
void startUp(const StartOptions& options);
void runMainLoop();
int shutDown();             // the exit code
void dispatchMenuChoice(ui::MenuChoice choice);
}  // namespace shell
