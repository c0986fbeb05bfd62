// The meeting texts are not written yet: their menu items tell so.
#include "texts/texts.hpp"
#include "ui/boxes.hpp"

namespace texts {
void runAgenda() { ui::showNotYetAvailable(); }
void runClosing() { ui::showNotYetAvailable(); }
void runLegalTexts() { ui::showNotYetAvailable(); }
}  // namespace texts
