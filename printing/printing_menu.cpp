// The printed documents are not written yet: their menu items tell so.
#include "printing/printing.hpp"
#include "ui/boxes.hpp"

namespace printing {
void exportMailMerge() { ui::showNotYetAvailable(); }
void runPrinterSetup() { ui::showNotYetAvailable(); }
void printMinutes() { ui::showNotYetAvailable(); }
void printVoteDetails() { ui::showNotYetAvailable(); }
void printLabels() { ui::showNotYetAvailable(); }
void printAcknowledgments() { ui::showNotYetAvailable(); }
}  // namespace printing
