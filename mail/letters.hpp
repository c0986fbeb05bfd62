#pragma once
// What the letters of the mail share, one letter per recipient: where it
// goes (the co-owner's address, under his correspondent's name when he has
// one, as the labels print it), who sends it (the sender lines kept for the
// acknowledgments), the PDF each recipient's letter is kept in, in a folder
// beside the co-ownership's file, and that folder's "envoi.csv", the list a
// registered e-mail or letter service takes the letters from.
#include <string>
#include <string_view>
#include <vector>

#include "data/store.hpp"
#include "printing/printer_output.hpp"

namespace mail {

// Who a letter is for, by his row in the attendance list's order.  Texts are
// CP437, as the store holds them.
struct Recipient {
    int row = 0;                      // 1-based, in the order of coownerOrder
    int coowner = 0;                  // his record in the store
    std::string name;                 // the co-owner's name
    std::string addressee;            // the name the letter is addressed to: his correspondent's, else his own
    std::vector<std::string> lines;   // the address lines above the postal code and the city (at most 3)
    std::string postalCode;           // five digits; empty when none
    std::string city;
};
inline constexpr int ADDRESS_LINES_MAX = 3;

// Whether the co-owner of a row has an address to write to.
bool hasAddress(const data::CoownershipStore& store, int row);
// The recipient of a row; his address is empty when he has none.
Recipient recipientOfRow(const data::CoownershipStore& store, int row);
// The block a letter is addressed with: the addressee, the address lines,
// then the postal code and the city ("75001   PARIS").
std::vector<std::string> addressBlock(const Recipient& r);
// The sender's lines as given for the acknowledgments (data::senderLines,
// asked with printing::askSender), the blank ones left out.
std::vector<std::string> senderBlock();

// "003-DUPONT-JEAN": the row on three digits and the name as a file name
// holds it anywhere (ASCII capitals and digits, accents dropped, every other
// run of characters one "-"), without ".pdf".
std::string letterFileStem(int row, std::string_view name);

// "<dir>/ROSES-convocations": the folder of the letters of a kind beside the
// co-ownership's file; empty when the co-ownership was never saved.
std::string lettersFolder(std::string_view kind);
// The folder made when it is not there; false with the DOS error shown.
bool makeLettersFolder(const std::string& folder);

// A letter as "envoi.csv" lists it: its recipient, and its PDF's name in the folder.
struct Dispatch {
    Recipient recipient;
    std::string file;   // "003-DUPONT-JEAN.pdf"
};
inline constexpr std::string_view DISPATCH_LIST_NAME = "envoi.csv";
// UTF-8 CSV with the guard of the exports: NOM, DESTINATAIRE, ADRESSE_1 to
// ADRESSE_3, C_P, VILLE, FICHIER, one row per letter in the order given.
std::string formatDispatchList(const std::vector<Dispatch>& letters);
// The list written in the folder through a temporary file; false with the
// DOS error shown, the list that was there left as it was.
bool writeDispatchList(const std::string& folder, const std::vector<Dispatch>& letters);

// The lines of a letter as a block the printer fits on its pages.
printing::PrintBlock blockOfLines(const std::vector<std::string>& lines);

// The box once a run's letters are in their folder: their count and what
// they are, the folder, its envoi.csv.
struct LettersNoun {
    std::string_view one;    // " convocation enregistrée dans"
    std::string_view many;   // " convocations enregistrées dans"
};
void showLettersWritten(std::string_view title, LettersNoun noun, const std::string& folder, int count);

}  // namespace mail
