// Menu handler of the deliberation flow, not written yet.  The file goes
// away when that screen arrives.
#include "shell/handlers.hpp"
#include "ui/boxes.hpp"

namespace voting {
void runDeliberation() { ui::showNotYetAvailable(); }
}  // namespace voting
