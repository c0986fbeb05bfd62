#pragma once
// Every menu handler: a procedure without arguments that runs its dialogs
// modally and returns.
namespace shell {
void showTitleBox();
void showAboutBox();
void showLimitsBox();
void resetProgram();
void runDosShell();
void confirmQuit();
void chooseRuleSet();        // Info, item 2
extern bool quitRequested;
}  // namespace shell

namespace maintenance {
void createCoownership();
void updateCoownership();
void runAnalysis();
void openMeeting();
}  // namespace maintenance

namespace attendance {
void runAttendance();
}

namespace texts {
void runAgenda();
void runClosing();
void runLegalTexts();
}  // namespace texts

namespace voting {
void runDeliberation();
}

namespace printing {
void exportMailMerge();
void runPrinterSetup();
void printAttendanceSheet();
void printMinutes();
void printVoteDetails();
void printLabels();
void printAcknowledgments();
}  // namespace printing
