#pragma once
// Menu handlers of the meeting texts.
namespace texts {
void runAgenda();
void runClosing();
void runLegalTexts();
}  // namespace texts
