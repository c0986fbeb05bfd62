// Placeholder definitions, replaced as each piece is written.
#include "shell/main_loop.hpp"

namespace shell {
void startUp(const StartOptions& /*options*/) {}
void runMainLoop() {}
int shutDown() { return {};}
void dispatchMenuChoice(ui::MenuChoice /*choice*/) {}
}
