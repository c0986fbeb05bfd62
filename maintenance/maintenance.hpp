#pragma once
// File maintenance: the menu handlers, and the input stages of a
// co-ownership file that the creation and update flows call.
namespace maintenance {

// Menu handlers.
void createCoownership();
void updateCoownership();
void runAnalysis();
void openMeeting();
// Today's law only: a co-ownership imported from a spreadsheet, or exported as one.
void runSpreadsheet();

void runQuotePartGrid();     // six quote-parts per lot, page by page
void runLotAttribution();    // lots to co-owners typed by name, until "Fin de saisie"
void runAddressEntry();      // addresses and correspondents per co-owner, until "Fin de saisie"

}  // namespace maintenance
