// The attendance sheet, byte for byte: printed on continuous paper and
// exported as ".L_P", on the hand-made co-ownership of printing_fixture.hpp.
#include <gtest/gtest.h>

#include <string>

#include "data/store.hpp"
#include "platform/cp437.hpp"
#include "printing/attendance_sheet.hpp"
#include "printing/printer_output.hpp"
#include "tests/printing_fixture.hpp"

namespace {

using namespace printingtest;

const std::string FF_LINE = "\x0c\r\n";
const std::string STARS = line(std::string(80, '*'));
const std::string MANDATAIRE = line("Mandataire :_____________________________________________________________");

printing::MeetingInfo annualMeeting() {
    printing::MeetingInfo info;
    info.meetingKind = "ANNUELLE";
    info.meetingDate = "5/3/1995";
    info.placeLine1 = "RESIDENCE DU PARC";
    info.placeLine2 = "12 RUE DES LILAS";
    info.placePostalCode = "69003";
    info.placeCity = "LYON";
    return info;
}

std::string keyNameHeadings() {
    return tab(30) + "ASCENSEUR" + tab(40) + "CHAUFFAGE" + tab(50) + "Libre" + tab(60) + "Libre" + tab(70) + "Libre";
}

std::string titlePage() {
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
           line("- Taille en octets :   1939") +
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

std::string blockHead(std::string_view name) {
    return STARS + "COPROPRIETAIRE " + tab(38) + tab(38) + str("Heure d'arrivée :"_cp) + tab(71) + line("Signature") +
           std::string(name) + tab(38) + tab(38) + line("Heure de départ :"_cp);
}

std::string votesHeading() { return tab(32) + line("- Nombre de voix -") + lines(1); }

std::string bernard() {
    return blockHead("BERNARD ANNE") + line("LE MOULIN") + "01000" + tab(8) + line("BOURG") + MANDATAIRE + lines(1) +
           line("Représentant les lots suivants :"_cp) +
           "   104,  105,  106,  107,  108,  109,  110,  111,  112,  113,  114,  115,  116\n\r   117," + lines(2) +
           votesHeading() + line("Vote standard") + line("COPROPRIETE") + line("   140") + lines(2);
}

std::string durand() {
    return blockHead("DURAND JEAN") + line("RESIDENCE DU PARC") + line("Batiment A") + line("12 RUE DES LILAS") +
           "69003" + tab(8) + line("LYON") + MANDATAIRE + lines(1) + line("Représentant les lots suivants :"_cp) +
           "     1,    2," + lines(2) +
           votesHeading() + "Vote standard" + tab(30) + line("Vote à la dépense réelle (article 24)"_cp) +
           "COPROPRIETE" + line(keyNameHeadings()) + "   600" + tab(30) + "  1000" + tab(40) + line("   500") + lines(2) +
           line("- Réduites à    400      Suivant les dispositions de l'article 22"_cp) + lines(1);
}

std::string martin() {
    return blockHead("MARTIN PAUL") + line("5 AVENUE FOCH") + "75016" + tab(8) + line("PARIS") +
           line("Correspondant :CABINET LEROY") + MANDATAIRE + lines(1) + line("Représentant les lots suivants :"_cp) +
           "     3," + lines(2) +
           votesHeading() + "Vote standard" + tab(30) + line("Vote à la dépense réelle (article 24)"_cp) +
           "COPROPRIETE" + line(keyNameHeadings()) + "   250" + tab(40) + line("   400") + lines(2);
}

std::string petit() {
    return blockHead("PETIT LUC") + line("RESIDENCE DU PARC") + line("12 RUE DES LILAS") + "69003" + tab(8) +
           line("LYON") + MANDATAIRE + lines(1) + line("Représentant les lots suivants :"_cp) + "    18," + lines(2) +
           votesHeading() + "Vote standard" + tab(30) + line("Vote à la dépense réelle (article 24)"_cp) +
           "COPROPRIETE" + line(keyNameHeadings()) + "    10" + tab(40) + line("   100") + lines(2);
}

std::string proxyRows(int count) {
    std::string out;
    for (int i = 0; i < count; ++i) out += line("                                      *                 *          * ");
    return out;
}

std::string signaturesAndTableHead() {
    return STARS + lines(1) + str("  Signature de secrétaire de séance"_cp) + tab(45) + line("Signature des scrutateurs") +
           lines(3) + tab(30) + line("Signature du président"_cp) + lines(5) + STARS + lines(1) + tab(30) +
           line("- CONTROLE DES POUVOIRS -") + lines(2) +
           line("Noms et adresses des mandataires      *  Représentant   *   Voix   *  Pouvoirs "_cp);
}

TEST(AttendanceSheet, PrintedOnContinuousPaperPageByPage) {
    loadParc();
    setPrinter("27,64", 66, 1);
    RecordedPrinter printer;
    ASSERT_TRUE(printing::startPrintJob());
    printing::writeAttendanceSheet(annualMeeting());
    printing::finishPrintJob();

    // The title page; three blocks of 18, 21 and 18 lines below the line
    // that follows the form feed, then PETIT LUC's 18 lines need a new page;
    // the signatures and 47 rows fill a page, 65 rows the next, 8 are left.
    const std::string expected = std::string("\x1b\x40\x1b" "C" "\x42", 5) + titlePage() + FF_LINE +
                                 bernard() + durand() + martin() + FF_LINE + petit() + FF_LINE +
                                 signaturesAndTableHead() + proxyRows(47) + FF_LINE + proxyRows(65) + FF_LINE +
                                 proxyRows(8);
    EXPECT_EQ(printer.bytes(), expected);
}

TEST(AttendanceSheet, DuringAMeetingTheHolderStillHoldsWhatHisLotsGive) {
    loadParc();
    data::applyMeetingReduction();
    ASSERT_EQ(data::store.coownerVotes[static_cast<std::size_t>(data::store.majorityHolder)], 400);
    setPrinter("", 127, 1);
    RecordedPrinter printer;
    ASSERT_TRUE(printing::startPrintJob());
    printing::writeAttendanceSheet(annualMeeting());
    printing::finishPrintJob();
    const std::string bytes = printer.bytes();
    EXPECT_NE(bytes.find(line("DURAND JEAN possédant une quote-part de copropriété de 600/1000ème"_cp)), std::string::npos);
    EXPECT_NE(bytes.find(line("le nombre de voix dont dispose ce copropriétaire est réduit à 400/800ème"_cp)),
              std::string::npos);
    EXPECT_NE(bytes.find(durand()), std::string::npos);
    EXPECT_EQ(data::store.coownerVotes[static_cast<std::size_t>(data::store.majorityHolder)], 400)
        << "the meeting's votes are left as they were";
    data::store.meetingOpened = false;
}

TEST(AttendanceSheet, ExportedWithTabsAndPlainLineEnds) {
    loadParc();
    RecordedPrinter printer;
    printing::exportToFile = true;
    printing::writeAttendanceSheet(annualMeeting());
    const std::string text = printing::takeExport();
    printing::exportToFile = false;

    // Every column a tab, no page end, the lot lines ended by CR LF, and the
    // votes as name, two tabs and sum.
    EXPECT_EQ(printer.bytes(), "") << "nothing reaches the printer";
    const std::string bernardBlock =
        STARS + "COPROPRIETAIRE \t\t" + str("Heure d'arrivée :"_cp) + line("\tSignature") + "BERNARD ANNE\t\t" +
        line("Heure de départ :"_cp) +
        line("LE MOULIN") + line("01000\tBOURG") + MANDATAIRE + lines(1) + line("Représentant les lots suivants :"_cp) +
        "   104,  105,  106,  107,  108,  109,  110,  111,  112,  113,  114,  115,  116\r\n   117," + lines(2) +
        line("Nombre de voix") + line("COPROPRIETE\t\t   140");
    const std::string durandVotes = line("Nombre de voix") + line("COPROPRIETE\t\t   600") +
                                    line("ASCENSEUR\t\t  1000") + line("CHAUFFAGE\t\t   500") +
                                    line("- Réduites à    400      Suivant les dispositions de l'article 22"_cp) +
                                    lines(1);
    EXPECT_NE(text.find("\t" + line("COPROPRIETE") + "\t" + line("RESIDENCE DU PARC")), std::string::npos);
    EXPECT_NE(text.find("\t" + line("   Totaux :\t   860\t  1000\t  1000")), std::string::npos);
    EXPECT_NE(text.find(line("Total des voix disponibles :800") + bernardBlock + STARS), std::string::npos);
    EXPECT_NE(text.find(durandVotes + STARS), std::string::npos);
    EXPECT_EQ(text.find('\x1b'), std::string::npos);
    EXPECT_EQ(text.find('\x0c'), std::string::npos);
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r') {
            EXPECT_EQ(text.substr(i, 2), "\r\n") << "a carriage return ends a line, at " << i;
        } else if (text[i] == '\n') {
            EXPECT_EQ(text.substr(i - 1, 2), "\r\n") << "a line feed ends a line, at " << i;
        }
    }
    const std::string tail = "\t" + line("- CONTROLE DES POUVOIRS -") + lines(2) +
                             line("Noms et adresses des mandataires      *  Représentant   *   Voix   *  Pouvoirs "_cp) +
                             proxyRows(120);
    ASSERT_GE(text.size(), tail.size());
    EXPECT_EQ(text.substr(text.size() - tail.size()), tail);
}

}  // namespace
