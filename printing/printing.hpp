#pragma once
// Menu handlers of the printed documents, the printer setup and the mail-merge.
namespace printing {
void exportMailMerge();
void runPrinterSetup();
void printAttendanceSheet();
void printMinutes();
void printVoteDetails();
void printLabels();
void printAcknowledgments();
}  // namespace printing
