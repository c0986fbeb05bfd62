/*
 * Builds the exact bytes expected on paper and in the export files for the co-ownership that
 * loadParc() loads. The page and block functions are put together from the tab and line helpers of
 * the fixture, and parcSheet() joins them with form feeds in print order. Texts with accents carry
 * the _cp suffix, because the comparison is made on the printer's bytes and not on the source's.
 * The figures follow from the fixture's lots, file size and file time, so a change there has to be
 * carried through here by hand. The side file text serves both as the expected output of the
 * reader and as input for the mail-merge tests.
 */
#pragma once
// What the documents of the hand-made co-ownership (printing_fixture.hpp)
// must be, written out by hand: shared by the tests that make them in
// process and the scripted runs of the program.
#include <string>

#include "platform/cp437.hpp"
#include "printing/attendance_sheet.hpp"
#include "tests/printing_fixture.hpp"

namespace printingtest {

// The line end after the form feed uses up the first line of the new page, which leaves 65 of 66
// for text.
inline const std::string FF_LINE = "\x0c\r\n";
inline const std::string STARS = line(std::string(80, '*'));
inline const std::string MANDATAIRE = line("Mandataire :_____________________________________________________________");

// The kind and date reappear in the heading of titlePage(). The place is the co-ownership's own
// address, and the title page has the sentence about its meeting room there, not the address
// lines.
inline printing::MeetingInfo annualMeeting() {
    printing::MeetingInfo info;
    info.meetingKind = "ANNUELLE";
    info.meetingDate = "5/3/1995";
    info.placeLine1 = "RESIDENCE DU PARC";
    info.placeLine2 = "12 RUE DES LILAS";
    info.placePostalCode = "69003";
    info.placeCity = "LYON";
    return info;
}

// Key k stands at column 10 * k + 10, so key 2 is at 30 and key 6 at 70. There is no line end,
// because the callers wrap the result in line().
inline std::string keyNameHeadings() {
    return tab(30) + "ASCENSEUR" + tab(40) + "CHAUFFAGE" + tab(50) + "Libre" + tab(60) + "Libre" + tab(70) + "Libre";
}

// The four heading lines are centred on 80 columns, rounded down: COPROPRIETE has 11 characters
// and starts at (80 - 11) / 2 = 34, the 17 of RESIDENCE DU PARC start at 31.
inline std::string titlePage() {
    // Building A has 350 + 250 = 600 and building B 250 + 10 = 260. BERNARD ANNE's 140 belong to
    // no building, so the first total is 860 and not 1000. B holds nothing of key 2, so its row
    // goes from column 15 straight to 40. DURAND JEAN's 600 come down to what the others hold
    // together, 250 + 140 + 10 = 400, which makes 800 votes in all.
    return tab(34) + line("COPROPRIETE") +
           tab(31) + line("RESIDENCE DU PARC") +
           tab(32) + line("12 RUE DES LILAS") +
           tab(35) + line("69003 LYON") +
           lines(3) +
           line("Feuille de présence de l'assemblée générale ANNUELLE du 5/3/1995"_cp) + lines(1) +
           line("lieu de la réunion "_cp) +
           line("En salle de réunion de la copropriété."_cp) +
           lines(1) + line("Heure d'ouverture de la séance  :"_cp) + lines(1) +
           line("Heure de fermeture de la séance :"_cp) + lines(1) +
           line("Renseignement généraux sur le fichier informatique servant aux votes"_cp) +
           line("de l'assemblée générale."_cp) +
           line("- Nom du fichier : PARC.FIC") +
           line("- Taille en octets :   1648") +
           line("- Date de création ou de dernière mise à jour 14 Mars 1995"_cp) + lines(2) +
           line("- Nombre de lots   18") +
           line("- Référence des batiments "_cp) +
           line("- A   B") +
           line("- Nombre total de batiments    2") +
           line("- Nombre de copropriétaires    4"_cp) +
           line("- Résidant(s) à l'adresse de la copropriété    2"_cp) +
           line("-               en dehors de la copropriété    2"_cp) + lines(3) +
           line("Détail des quotes-parts par batiments"_cp) + lines(1) +
           tab(15) + "Quote part" + tab(30) + line("Quotes-parts dans la répartition des charges"_cp) +
           tab(1) + "Batiment(s)" + tab(15) + "COPROPRIETE" + line(keyNameHeadings()) +
           tab(1) + "- Bat  A" + tab(15) + "   600" + tab(30) + "  1000" + tab(40) + line("   500") +
           tab(1) + "- Bat  B" + tab(15) + "   260" + tab(40) + line("   500") +
           tab(15) + line(std::string(61, '=')) +
           tab(1) + "   Totaux :" + tab(15) + "   860" + tab(30) + "  1000" + tab(40) + line("  1000") + lines(3) +
           line("DURAND JEAN possédant une quote-part de copropriété de 600/1000ème"_cp) +
           line("le nombre de voix dont dispose ce copropriétaire est réduit à 400/800ème"_cp) +
           line("suivant les dispositions de l'article 22.") + lines(1) +
           line("Total des voix disponibles :800");
}

// The three lines that open every co-owner's block. The tab to column 38 is sent twice in a row on
// both text lines, and as the comparison is byte for byte, both must stay.
inline std::string blockHead(std::string_view name) {
    return STARS + "COPROPRIETAIRE " + tab(38) + tab(38) + str("Heure d'arrivée :"_cp) + tab(71) + line("Signature") +
           std::string(name) + tab(38) + tab(38) + line("Heure de départ :"_cp);
}

inline std::string votesHeading() { return tab(32) + line("- Nombre de voix -") + lines(1); }

// The lot list starts with one blank and gives each lot five places and a comma, so 13 lots take 1
// + 13 * 6 = 79 columns. Lots 104 to 116 fill the first line; the break before 117 is LF CR, the
// reverse of the other line ends. With no share in keys 2 to 6, the block has neither the second
// vote heading nor the key names. Its 140 votes are 14 lots of 10.
inline std::string bernard() {
    return blockHead("BERNARD ANNE") + line("LE MOULIN") + "01000" + tab(8) + line("BOURG") + MANDATAIRE + lines(1) +
           line("Représentant les lots suivants :"_cp) +
           "   104,  105,  106,  107,  108,  109,  110,  111,  112,  113,  114,  115,  116\n\r   117," + lines(2) +
           votesHeading() + line("Vote standard") + line("COPROPRIETE") + line("   140") + lines(2);
}

// Three lines longer than the other blocks, 21 instead of 18: it has one address line more than
// PETIT LUC's, plus the reduced votes and the blank line after them.
inline std::string durand() {
    return blockHead("DURAND JEAN") + line("RESIDENCE DU PARC") + line("Batiment A") + line("12 RUE DES LILAS") +
           "69003" + tab(8) + line("LYON") + MANDATAIRE + lines(1) + line("Représentant les lots suivants :"_cp) +
           "     1,    2," + lines(2) +
           votesHeading() + "Vote standard" + tab(30) + line("Vote à la dépense réelle (article 24)"_cp) +
           "COPROPRIETE" + line(keyNameHeadings()) + "   600" + tab(30) + "  1000" + tab(40) + line("   500") + lines(2) +
           line("- Réduites à    400      Suivant les dispositions de l'article 22"_cp) + lines(1);
}

// The block keeps the co-owner's own name and gives the correspondent a line of its own, whereas a
// label puts the correspondent in place of the name. A zero share is left out, so the row jumps
// from 250 to column 40.
inline std::string martin() {
    return blockHead("MARTIN PAUL") + line("5 AVENUE FOCH") + "75016" + tab(8) + line("PARIS") +
           line("Correspondant :CABINET LEROY") + MANDATAIRE + lines(1) + line("Représentant les lots suivants :"_cp) +
           "     3," + lines(2) +
           votesHeading() + "Vote standard" + tab(30) + line("Vote à la dépense réelle (article 24)"_cp) +
           "COPROPRIETE" + line(keyNameHeadings()) + "   250" + tab(40) + line("   400") + lines(2);
}

// A resident without a building gets no building line here, while the labels print the bare word
// "Batiment ".
inline std::string petit() {
    return blockHead("PETIT LUC") + line("RESIDENCE DU PARC") + line("12 RUE DES LILAS") + "69003" + tab(8) +
           line("LYON") + MANDATAIRE + lines(1) + line("Représentant les lots suivants :"_cp) + "    18," + lines(2) +
           votesHeading() + "Vote standard" + tab(30) + line("Vote à la dépense réelle (article 24)"_cp) +
           "COPROPRIETE" + line(keyNameHeadings()) + "    10" + tab(40) + line("   100") + lines(2);
}

// Empty rows to be filled in by hand; their stars continue the column rules of the table heading.
inline std::string proxyRows(int count) {
    std::string out;
    for (int i = 0; i < count; ++i) out += line("                                      *                 *          * ");
    return out;
}

// These are 18 lines. With the line after the form feed and the 47 rows below, the page comes to 1
// + 18 + 47 = 66.
inline std::string signaturesAndTableHead() {
    return STARS + lines(1) + str("  Signature de secrétaire de séance"_cp) + tab(45) + line("Signature des scrutateurs") +
           lines(3) + tab(30) + line("Signature du président"_cp) + lines(5) + STARS + lines(1) + tab(30) +
           line("- CONTROLE DES POUVOIRS -") + lines(2) +
           line("Noms et adresses des mandataires      *  Représentant   *   Voix   *  Pouvoirs "_cp);
}

// The sheet after the job's first bytes, on continuous paper of 66 lines:
// the title page; three blocks of 18, 21 and 18 lines below the line that
// follows the form feed, then PETIT LUC's 18 lines need a new page; the
// signatures and 47 rows fill a page, 65 rows the next, 8 are left.
inline std::string parcSheet() {
    // The table has 47 + 65 + 8 = 120 rows. The signatures start a new page although PETIT LUC's
    // block leaves room below it, and no form feed follows the last rows.
    return titlePage() + FF_LINE + bernard() + durand() + martin() + FF_LINE + petit() + FF_LINE +
           signaturesAndTableHead() + proxyRows(47) + FF_LINE + proxyRows(65) + FF_LINE + proxyRows(8);
}

// Every co-owner, two labels of 90 x 40 mm across, then the empty last row.
inline std::string parcLabelsTwoAcross() {
    // Each row is 10 lines, five of text and five blank, and 90 mm puts the second label at column
    // 37. An empty address line is sent as one blank. CABINET LEROY stands at MARTIN PAUL's place
    // in the alphabet, not at its own.
    return tab(1) + "BERNARD ANNE" + tab(37) + line("DURAND JEAN") +
           tab(1) + " " + tab(37) + line("RESIDENCE DU PARC") +
           tab(1) + "LE MOULIN" + tab(37) + line("Batiment A") +
           tab(1) + " " + tab(37) + line("12 RUE DES LILAS") +
           tab(1) + "01000   BOURG" + tab(37) + line("69003   LYON") +
           lines(5) +
           tab(1) + "CABINET LEROY" + tab(37) + line("PETIT LUC") +
           tab(1) + " " + tab(37) + line("RESIDENCE DU PARC") +
           tab(1) + "5 AVENUE FOCH" + tab(37) + line("Batiment ") +
           tab(1) + " " + tab(37) + line("12 RUE DES LILAS") +
           tab(1) + "75016   PARIS" + tab(37) + line("69003   LYON") +
           lines(5) +
           lines(5) + lines(5);
}

// Name, second address line, identifier; in the order the reader meets the co-owners.
inline const std::string PARC_SIDE_FILE =
    "DURAND JEAN\r\n\r\nD-003\r\n"
    "MARTIN PAUL\r\nBAT C\r\nM;002\r\n"
    "BERNARD ANNE\r\nCHEMIN DES VIGNES\r\nB-001\r\n"
    "PETIT LUC\r\n\r\n\r\n";

// The blanks around the semicolons are irregular and part of the format. Key names are written as
// stored, so "Libre" appears three times.
inline const std::string PUB_HEADER =
    "NOM; ID; CORRESPONDANT; COPROPRIETE; ADRESSE_1; ADRESSE_2 ; BATIMENT; C_P; VILLE; QPC ;ASCENSEUR ;CHAUFFAGE ;Libre ;Libre ;Libre\r\n";

// Has to stay below PUB_HEADER, which it reads while being initialised. The identifier M;002
// becomes M,002, since a semicolon inside a field would split it. An empty COPROPRIETE field is
// one blank without a correspondent and two with one, as for MARTIN PAUL.
inline const std::string PARC_PUB =
    PUB_HEADER +
    "BERNARD ANNE; B-001; ; ;  LE MOULIN; CHEMIN DES VIGNES; ; 01000; BOURG; 140; 0; 0; 0; 0; 0\r\n"
    "DURAND JEAN; D-003; ;RESIDENCE DU PARC;  12 RUE DES LILAS; ; A; 69003; LYON; 600; 1000; 500; 0; 0; 0\r\n"
    "MARTIN PAUL; M,002; CABINET LEROY;  ;  5 AVENUE FOCH; BAT C; ; 75016; PARIS; 250; 0; 400; 0; 0; 0\r\n"
    "PETIT LUC; ; ;RESIDENCE DU PARC;  12 RUE DES LILAS; ; ; 69003; LYON; 10; 0; 100; 0; 0; 0\r\n";

// The same rows as PARC_PUB without the padding. The comma separates here, so M;002 stays as it
// is, and repeated column names are numbered to keep them distinct.
inline const std::string PARC_CSV =
    "NOM,ID,CORRESPONDANT,COPROPRIETE,ADRESSE_1,ADRESSE_2,BATIMENT,C_P,VILLE,QPC,ASCENSEUR,CHAUFFAGE,Libre,Libre 2,Libre 3\r\n"
    "BERNARD ANNE,B-001,,,LE MOULIN,CHEMIN DES VIGNES,,01000,BOURG,140,0,0,0,0,0\r\n"
    "DURAND JEAN,D-003,,RESIDENCE DU PARC,12 RUE DES LILAS,,A,69003,LYON,600,1000,500,0,0,0\r\n"
    "MARTIN PAUL,M;002,CABINET LEROY,,5 AVENUE FOCH,BAT C,,75016,PARIS,250,0,400,0,0,0\r\n"
    "PETIT LUC,,,RESIDENCE DU PARC,12 RUE DES LILAS,,,69003,LYON,10,0,100,0,0,0\r\n";

}  // namespace printingtest
