#pragma once
// The shell's own menu handlers: procedures without arguments that run
// their dialogs modally and return.
namespace shell {
void showTitleBox();
void showAboutBox();
void showLimitsBox();
void resetProgram();
void runDosShell();
void confirmQuit();
void chooseRuleSet();        // Info, item 2
void offerInterruptedSaves();   // at start-up
extern bool quitRequested;
}  // namespace shell
