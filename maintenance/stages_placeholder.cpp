// Placeholder definitions, replaced as each stage is written.
#include "maintenance/maintenance.hpp"
#include "ui/boxes.hpp"

namespace maintenance {
void runQuotePartGrid() { ui::showNotYetAvailable(); }
}  // namespace maintenance
