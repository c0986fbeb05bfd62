// Placeholder definitions, replaced as each piece is written.
#include "platform/host_shell.hpp"

namespace hostshell {
void runCommandInterpreter() {}
void setRunner(Runner /*r*/) {}
}
