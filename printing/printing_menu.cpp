// The printed documents are not written yet: their menu items tell so.
#include "printing/printing.hpp"
#include "ui/boxes.hpp"

namespace printing {
void printAcknowledgments() { ui::showNotYetAvailable(); }
}  // namespace printing
