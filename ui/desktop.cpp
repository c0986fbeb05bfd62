// Placeholder definitions, replaced as each piece is written.
#include "ui/desktop.hpp"

namespace ui {
void drawDesktop() {}
void drawCoownershipPanel() {}
}
