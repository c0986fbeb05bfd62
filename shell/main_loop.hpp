#pragma once
#include "ui/menu.hpp"

namespace shell {
struct StartOptions { bool ems = true; };
void startUp(const StartOptions& options);
void runMainLoop();
int shutDown();             // the exit code
void dispatchMenuChoice(ui::MenuChoice choice);
}  // namespace shell
