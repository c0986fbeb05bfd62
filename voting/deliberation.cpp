// The deliberation flow is not written yet: its menu item tells so.
#include "ui/boxes.hpp"
#include "voting/voting.hpp"

namespace voting {
void runDeliberation() { ui::showNotYetAvailable(); }
}  // namespace voting
