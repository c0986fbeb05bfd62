// Aide / Accès DOS: the command interpreter in the text mode, then back to
// the graphics screen with everything still in memory.
#include "platform/cp437.hpp"
#include "platform/graphics.hpp"
#include "platform/host_shell.hpp"
#include "platform/text_screen.hpp"
#include "shell/handlers.hpp"
#include "desk/coownership_file.hpp"

namespace shell {

void runDosShell() {
    gfx::restoreCrtMode();
    textscreen::reset();
    textscreen::writeLine("Tapez EXIT pour revenir à TALMEDOR"_cp);
    hostshell::runCommandInterpreter();
    desk::reenterGraphics();
}

}  // namespace shell
