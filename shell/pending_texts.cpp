// Menu handlers of the meeting texts that are not written yet.  The file
// goes away when those screens arrive.
#include "shell/handlers.hpp"
#include "ui/boxes.hpp"

namespace texts {
void runAgenda() { ui::showNotYetAvailable(); }
void runClosing() { ui::showNotYetAvailable(); }
void runLegalTexts() { ui::showNotYetAvailable(); }
}  // namespace texts
