// The attendance sheet, byte for byte: printed on continuous paper and
// exported as ".L_P", on the hand-made co-ownership of printing_fixture.hpp.
#include <gtest/gtest.h>

#include <string>

#include "data/settings.hpp"
#include "data/store.hpp"
#include "platform/cp437.hpp"
#include "printing/attendance_sheet.hpp"
#include "printing/printer_output.hpp"
#include "tests/printing_expected.hpp"
#include "tests/printing_fixture.hpp"

namespace {

using namespace printingtest;

TEST(AttendanceSheet, PrintedOnContinuousPaperPageByPage) {
    loadParc();
    setPrinter("27,64", 66, 1);
    // The recorder must stand before the job starts, since the set-up codes are among the bytes
    // compared.
    RecordedPrinter printer;
    ASSERT_TRUE(printing::startPrintJob());
    printing::writeAttendanceSheet(annualMeeting());
    printing::finishPrintJob();

    // The set-up "27,64" is a list of decimal codes and becomes 0x1b 0x40; ESC C 66 follows for
    // the page length, five bytes in all before the sheet.
    const std::string expected = std::string("\x1b\x40\x1b" "C" "\x42", 5) + parcSheet();
    EXPECT_EQ(printer.bytes(), expected);
}

TEST(AttendanceSheet, DuringAMeetingTheHolderStillHoldsWhatHisLotsGive) {
    loadParc();
    // The reduction overwrites the votes in the store. The holder has 600 of 1000, the others
    // together 400, so he is brought down to 400 and the total to 800.
    data::applyMeetingReduction();
    // Without this guard the checks below could pass or fail for a reason that has nothing to do
    // with the sheet.
    ASSERT_EQ(data::store.coownerVotes[static_cast<std::size_t>(data::store.majorityHolder)], 400);
    setPrinter("", 127, 1);
    RecordedPrinter printer;
    ASSERT_TRUE(printing::startPrintJob());
    printing::writeAttendanceSheet(annualMeeting());
    printing::finishPrintJob();
    const std::string bytes = printer.bytes();
    // The share must still read 600/1000, from his lots, although the store now holds 400 for him;
    // a sheet that took the votes from the store as they stand would print 400 here.
    EXPECT_NE(bytes.find(line("DURAND JEAN possédant une quote-part de copropriété de 600/1000ème"_cp)), std::string::npos);
    EXPECT_NE(bytes.find(line("le nombre de voix dont dispose ce copropriétaire est réduit à 400/800ème"_cp)),
              std::string::npos);
    EXPECT_NE(bytes.find(durand()), std::string::npos);
    EXPECT_EQ(data::store.coownerVotes[static_cast<std::size_t>(data::store.majorityHolder)], 400)
        << "the meeting's votes are left as they were";
    // The store is global, so the meeting is closed again for the tests that run after this one in
    // the same process.
    data::store.meetingOpened = false;
}

TEST(AttendanceSheet, ExportedWithTabsAndPlainLineEnds) {
    loadParc();
    RecordedPrinter printer;
    // The flag sends the document to a buffer that takeExport() hands over, and no print job is
    // started. It is global too: it has to be put back after the text is taken, or the next
    // document would be exported instead of printed.
    printing::exportToFile = true;
    printing::writeAttendanceSheet(annualMeeting());
    const std::string text = printing::takeExport();
    printing::exportToFile = false;

    // Every column a tab, no page end, the lot lines ended by CR LF, and the
    // votes as name, two tabs and sum.
    EXPECT_EQ(printer.bytes(), "") << "nothing reaches the printer";
    // Thirteen lot numbers go on a line: 104 to 116 fill the first, and 117 starts the second.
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
    // Looking for the block together with the total before it and the stars after it also proves
    // its place: it is the first block, and nothing stands between it and the next separator.
    EXPECT_NE(text.find(line("Total des voix disponibles :800") + bernardBlock + STARS), std::string::npos);
    EXPECT_NE(text.find(durandVotes + STARS), std::string::npos);
    EXPECT_EQ(text.find('\x1b'), std::string::npos);
    EXPECT_EQ(text.find('\x0c'), std::string::npos);
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Both directions are needed: the first branch catches a carriage return alone, the second
        // a line feed alone.
        if (text[i] == '\r') {
            EXPECT_EQ(text.substr(i, 2), "\r\n") << "a carriage return ends a line, at " << i;
        } else if (text[i] == '\n') {
            EXPECT_EQ(text.substr(i - 1, 2), "\r\n") << "a line feed ends a line, at " << i;
        }
    }
    const std::string tail = "\t" + line("- CONTROLE DES POUVOIRS -") + lines(2) +
                             line("Noms et adresses des mandataires      *  Représentant   *   Voix   *  Pouvoirs "_cp) +
                             proxyRows(120);
    // The sizes are unsigned, so a text shorter than the tail would make the subtraction below
    // wrap round to a huge position; the assertion stops the test before that.
    ASSERT_GE(text.size(), tail.size());
    // Comparing the very end, rather than searching, shows that nothing follows the last of the
    // 120 rows.
    EXPECT_EQ(text.substr(text.size() - tail.size()), tail);
}

// Today's law mends what the program's own layout leaves a reader to guess:
// a key name cut to its column with a blank before the next one, and the
// proxy control table's heading again at the top of each page it goes on to.
// Under the program's own rules the bytes stay as they are.
TEST(AttendanceSheet, UnderTodaysLawKeyNamesStandApartAndTheProxyTableKeepsItsHeading) {
    // The columns start at 30 and 40, so a key name has ten places. "ESCALIER A" fills all ten and
    // touches "PARKING"; under today's law it is cut to nine, "ESCALIER ", which leaves a blank
    // between them.
    struct Case { const char* what; data::RuleSet rules; std::string keys; int headings; };
    const Case cases[] = {
        {"the program's own rules", data::RuleSet::ProgramRules, tab(30) + "ESCALIER A" + tab(40) + "PARKING", 1},
        {"today's law", data::RuleSet::CurrentLaw, tab(30) + "ESCALIER " + tab(40) + "PARKING", 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The co-ownership is loaded afresh for each case, and the key names are changed only
        // after that, since loading comes first and sets up the store.
        loadParc();
        data::store.keyNames[2] = "ESCALIER A";
        data::store.keyNames[3] = "PARKING";
        data::ruleSet = c.rules;
        setPrinter("27,64", 66, 1);
        RecordedPrinter printer;
        ASSERT_TRUE(printing::startPrintJob());
        printing::writeAttendanceSheet(annualMeeting());
        printing::finishPrintJob();
        // The rules are global and are put back as soon as the bytes are made, before the ASSERT
        // below can leave the test early.
        data::ruleSet = data::RuleSet::ProgramRules;
        const std::string bytes = printer.bytes();
        EXPECT_NE(bytes.find(tab(15) + "COPROPRIETE" + c.keys), std::string::npos) << "the building table's heading";
        EXPECT_NE(bytes.find("COPROPRIETE" + c.keys), std::string::npos) << "a block's heading";
        const std::string heading = line("Noms et adresses des mandataires      *  Représentant   *   Voix   *  Pouvoirs "_cp);
        const std::size_t table = bytes.find(heading);
        ASSERT_NE(table, std::string::npos);
        int headings = 0;
        for (std::size_t at = table; at != std::string::npos; at = bytes.find(heading, at + 1)) ++headings;
        EXPECT_EQ(headings, c.headings);
        std::size_t rows = 0;
        // The search starts at the table's heading, so only rows of the control table are counted;
        // their number must not depend on the rules.
        for (std::size_t at = bytes.find(proxyRows(1), table); at != std::string::npos;
             at = bytes.find(proxyRows(1), at + 1))
            ++rows;
        EXPECT_EQ(rows, 120u) << "the rows are the same";
        // What follows holds only where the heading is repeated; under the program's own rules a
        // page of the table goes on without it.
        if (c.rules != data::RuleSet::CurrentLaw) continue;
        // Each page of the table after its first: the page end, then the heading.
        const std::string again = FF_LINE + tab(30) + line("- CONTROLE DES POUVOIRS -") + lines(1) + heading;
        int pagesOn = 0;
        // The heading must come directly at each page end found after the table starts, which is
        // stronger than counting headings. Two page ends plus the first page make the three
        // headings expected above.
        for (std::size_t at = bytes.find(FF_LINE, table); at != std::string::npos; at = bytes.find(FF_LINE, at + 1)) {
            EXPECT_EQ(bytes.compare(at, again.size(), again), 0) << "a page of the table without its heading";
            ++pagesOn;
        }
        EXPECT_EQ(pagesOn, 2);
    }
}

}  // namespace
