#pragma once
// The input stages of a co-ownership file, called by the creation and update flows.
namespace maintenance {
void runQuotePartGrid();     // six quote-parts per lot, page by page
void runLotAttribution();    // lots to co-owners typed by name, until "Fin de saisie"
void runAddressEntry();      // addresses and correspondents per co-owner, until "Fin de saisie"
}  // namespace maintenance
