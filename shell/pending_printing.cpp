// Menu handlers of the printed documents and the export that are not
// written yet.  The file goes away when those screens arrive.
#include "shell/handlers.hpp"
#include "ui/boxes.hpp"

namespace printing {
void exportMailMerge() { ui::showNotYetAvailable(); }
void printAttendanceSheet() { ui::showNotYetAvailable(); }
void printMinutes() { ui::showNotYetAvailable(); }
void printVoteDetails() { ui::showNotYetAvailable(); }
void printLabels() { ui::showNotYetAvailable(); }
void printAcknowledgments() { ui::showNotYetAvailable(); }
}  // namespace printing
