// Placeholder definitions, replaced as each piece is written.
#include "shell/handlers.hpp"

namespace shell {
// Gives the menu handlers empty bodies, so that choosing one returns at once and changes nothing.
// A stub has to go when its real definition is linked in, since two definitions of one function
// break the link.
bool quitRequested = false;
void showTitleBox() {}
void showAboutBox() {}
void showLimitsBox() {}
void resetProgram() {}
void runDosShell() {}
void confirmQuit() {}
void chooseRuleSet() {}
}
namespace maintenance {
void createCoownership() {}
void updateCoownership() {}
void runAnalysis() {}
void openMeeting() {}
}
namespace texts {
void runAgenda() {}
void runClosing() {}
void runLegalTexts() {}
}
namespace voting {
void runDeliberation() {}
}
namespace printing {
void exportMailMerge() {}
void printAttendanceSheet() {}
void printMinutes() {}
void printVoteDetails() {}
void printLabels() {}
void printAcknowledgments() {}
}
