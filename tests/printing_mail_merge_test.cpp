// The mail-merge export, ".PUB" and ".CSV", on the hand-made co-ownership
// and the side file its reading leaves.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "data/csv_codec.hpp"
#include "data/store.hpp"
#include "platform/cp437.hpp"
#include "printing/mail_merge.hpp"
#include "tests/data_test_dirs.hpp"
#include "tests/printing_expected.hpp"
#include "tests/printing_fixture.hpp"
#include "tests/support/run_script.hpp"

namespace {

using namespace printingtest;
using data::store;

// Ties the constant used by the other tests to what the reader really writes when it is given a
// side path. PETIT LUC has neither a second line nor an identifier, yet still counts among the
// four entries.
TEST(MailMerge, TheSideFileIsTheOneTheReaderWrote) {
    const testdirs::RemovedWhenPassed dir(testdirs::ownDir("pub-side"));
    const std::string side = (dir.path / "PARC.TMP").string();
    loadParc(side);
    EXPECT_EQ(testsupport::readWholeFile(side), PARC_SIDE_FILE);
    const printing::SideFile entries = printing::parseSideFile(PARC_SIDE_FILE);
    ASSERT_EQ(entries.size(), 4u);
    EXPECT_EQ(entries.at("MARTIN PAUL").secondLine, "BAT C");
    EXPECT_EQ(entries.at("MARTIN PAUL").identifier, "M;002");
}

// The store is loaded without a side path, so the identifiers and second address lines can only
// come from the parsed text.
TEST(MailMerge, PubLinesFieldByField) {
    loadParc();
    EXPECT_EQ(printing::formatMailMerge(store, printing::parseSideFile(PARC_SIDE_FILE)), PARC_PUB);
}

// Only the ID and ADRESSE_2 columns depend on the side file; with an empty one they are blank and
// the other fields are unchanged.
TEST(MailMerge, WithoutASideFileEveryCoownerIsStillThere) {
    loadParc();
    const std::string expected =
        PUB_HEADER +
        "BERNARD ANNE; ; ; ;  LE MOULIN; ; ; 01000; BOURG; 140; 0; 0; 0; 0; 0\r\n"
        "DURAND JEAN; ; ;RESIDENCE DU PARC;  12 RUE DES LILAS; ; A; 69003; LYON; 600; 1000; 500; 0; 0; 0\r\n"
        "MARTIN PAUL; ; CABINET LEROY;  ;  5 AVENUE FOCH; ; ; 75016; PARIS; 250; 0; 400; 0; 0; 0\r\n"
        "PETIT LUC; ; ;RESIDENCE DU PARC;  12 RUE DES LILAS; ; ; 69003; LYON; 10; 0; 100; 0; 0; 0\r\n";
    EXPECT_EQ(printing::formatMailMerge(store, {}), expected);
}

TEST(MailMerge, SideFileEntriesAreFoundByNameAndTheFirstOneCounts) {
    // Entries are groups of three lines: name, second address line, identifier. B's lines end in
    // LF alone and must be read like the others. The second A is ignored, and the text stops
    // before C's identifier, which therefore stays empty.
    const printing::SideFile entries = printing::parseSideFile(
        "A\r\nLIGNE A\r\nID A\r\nB\nLIGNE B\nID B\nA\r\nAUTRE\r\nAUTRE\r\nC\r\n" + std::string(45, 'L') + "\r\n");
    EXPECT_EQ(entries.at("A").secondLine, "LIGNE A");
    EXPECT_EQ(entries.at("B").identifier, "ID B");
    EXPECT_EQ(entries.at("C").secondLine, std::string(40, 'L')) << "a line holds 40 characters";
    EXPECT_EQ(entries.at("C").identifier, "") << "a file cut short";
    EXPECT_TRUE(printing::parseSideFile("").empty());
}

TEST(MailMerge, CsvCellsWithoutTheSeparatorBlanks) {
    loadParc();
    EXPECT_EQ(printing::formatMailMergeCsv(store, printing::parseSideFile(PARC_SIDE_FILE)), PARC_CSV);
}

TEST(MailMerge, CsvQuotingUtf8AndColumnNames) {
    loadParc();
    const int martin = data::findCoowner("MARTIN PAUL");
    // The index is looked up before the name changes. The side file below has to use the new name,
    // as entries are matched by it.
    store.coowners[martin].name = "MARTIN, \"PAUL\"";
    store.correspondents[store.coowners[martin].correspondent].name = "CABINET; LEROY";
    store.addresses[store.coowners[martin].address].city = "SAINT-\x90TIENNE";
    // The CSV needs a usable and distinct name for each column. "*" and the empty name become CLE
    // 2 and CLE 3 after their key number, "QPC" clashes with the fixed column and becomes QPC 2,
    // and the second ESCALIER B gets a 2 as well.
    store.keyNames[2] = "*";
    store.keyNames[3] = "";
    store.keyNames[4] = "QPC";
    store.keyNames[5] = "ESCALIER B";
    store.keyNames[6] = "ESCALIER B";
    const printing::SideFile side = printing::parseSideFile("MARTIN, \"PAUL\"\r\n BAT C\r\nM002\r\n");
    const std::string csv = printing::formatMailMergeCsv(store, side);
    const std::string header =
        "NOM,ID,CORRESPONDANT,COPROPRIETE,ADRESSE_1,ADRESSE_2,BATIMENT,C_P,VILLE,QPC,CLE 2,CLE 3,QPC 2,ESCALIER B,ESCALIER B 2\r\n";
    EXPECT_EQ(csv.substr(0, header.size()), header);
    // A comma, a quote or a leading blank puts the cell in quotes, with inner quotes doubled. The
    // semicolon in CABINET; LEROY needs none. The CP437 byte 0x90 comes out as the two UTF-8 bytes
    // of the same letter.
    EXPECT_NE(csv.find("\r\n\"MARTIN, \"\"PAUL\"\"\",M002,CABINET; LEROY,,5 AVENUE FOCH,\" BAT C\",,75016,SAINT-\xc3\x89TIENNE,"
                       "250,0,400,0,0,0\r\n"),
              std::string::npos);
    const std::string pub = printing::formatMailMerge(store, side);
    // Of the two blanks before BAT C one belongs to the separator and one to the field itself.
    EXPECT_NE(pub.find("\r\nMARTIN, \"PAUL\"; M002; CABINET, LEROY;  ;  5 AVENUE FOCH;  BAT C; ; 75016; SAINT-\x90TIENNE;"),
              std::string::npos)
        << "the .PUB keeps CP437 and writes no separator inside a field";
    // The .PUB header takes the key names as they are, even the star, the empty name and the
    // duplicates.
    EXPECT_NE(pub.find("; QPC ;* ; ;QPC ;ESCALIER B ;ESCALIER B\r\n"), std::string::npos);
}

// A postal code of 0 means none, so the field is empty and not 00000.
TEST(MailMerge, PostalCodesOfFiveDigitsAndNone) {
    loadParc();
    const int bernard = data::findCoowner("BERNARD ANNE");
    store.addresses[store.coowners[bernard].address].postalCode = 0;
    EXPECT_NE(printing::formatMailMerge(store, {}).find("; ; ; BOURG; 140;"), std::string::npos);
    EXPECT_NE(printing::formatMailMergeCsv(store, {}).find(",,,BOURG,140,"), std::string::npos);
}

}  // namespace

namespace {

// The records of a CSV text, each read as the program reads one.
std::vector<std::vector<std::string>> csvRows(const std::string& text) {
    std::vector<std::vector<std::string>> rows;
    for (std::size_t pos = 0; pos < text.size();) {
        data::CsvRecord record = data::parseCsvRecord(text, pos);
        // EXPECT and not ASSERT, because an ASSERT cannot be used in a function that returns a
        // value. A bad record ends the loop, and the caller gets the rows read so far.
        EXPECT_EQ(record.problem, data::CsvProblem::None) << "at " << record.next;
        if (record.problem != data::CsvProblem::None) break;
        rows.push_back(std::move(record.cells));
        pos = record.next;
    }
    return rows;
}

TEST(MailMerge, TheCsvOpensInTheOfficeSuiteWithTheSameCells) {
    loadParc();
    const int martin = data::findCoowner("MARTIN PAUL");
    // The side file still lists MARTIN PAUL, so the renamed co-owner finds no entry there; this is
    // why his ID and ADRESSE_2 are empty in the expected cells.
    store.coowners[martin].name = "MARTIN, \"PAUL\"";
    store.addresses[store.coowners[martin].address].city = "SAINT-\x90TIENNE";
    const std::string csv = printing::formatMailMergeCsv(store, printing::parseSideFile(PARC_SIDE_FILE));

    const testdirs::RemovedWhenPassed dir(testdirs::ownDir("csv-office"));
    testsupport::writeWholeFile(dir.path / "PARC.CSV", csv);
    // The nine text columns as text (postal codes keep their zero), the six sums as numbers.
    const std::string command =
        "cd '" + dir.path.string() + "' && soffice -env:UserInstallation=file://" + dir.path.string() +
        "/profile --headless --infilter='CSV:44,34,76,1,1/2/2/2/3/2/4/2/5/2/6/2/7/2/8/2/9/2' "
        "--convert-to 'csv:Text - txt - csv (StarCalc):44,34,76,1' --outdir out PARC.CSV >soffice.log 2>&1";
    // Needs soffice on the path. Its profile lies in the test's own directory, which keeps the run
    // apart from the user's settings, and its log is shown if the command fails.
    ASSERT_EQ(std::system(command.c_str()), 0) << testsupport::readWholeFile(dir.path / "soffice.log");
    const auto cells = csvRows(testsupport::readWholeFile(dir.path / "out" / "PARC.csv"));
    const std::vector<std::vector<std::string>> expected = {
        {"NOM", "ID", "CORRESPONDANT", "COPROPRIETE", "ADRESSE_1", "ADRESSE_2", "BATIMENT", "C_P", "VILLE", "QPC",
         "ASCENSEUR", "CHAUFFAGE", "Libre", "Libre 2", "Libre 3"},
        {"BERNARD ANNE", "B-001", "", "", "LE MOULIN", "CHEMIN DES VIGNES", "", "01000", "BOURG", "140", "0", "0",
         "0", "0", "0"},
        {"DURAND JEAN", "D-003", "", "RESIDENCE DU PARC", "12 RUE DES LILAS", "", "A", "69003", "LYON", "600",
         "1000", "500", "0", "0", "0"},
        {"MARTIN, \"PAUL\"", "", "CABINET LEROY", "", "5 AVENUE FOCH", "", "", "75016", "SAINT-\xc3\x89TIENNE",
         "250", "0", "400", "0", "0", "0"},
        {"PETIT LUC", "", "", "RESIDENCE DU PARC", "12 RUE DES LILAS", "", "", "69003", "LYON", "10", "0", "100",
         "0", "0", "0"},
    };
    EXPECT_EQ(cells, expected);
}

// A name typed as "=2*3" stays a name: Calc, which runs the formula of a
// bare cell, shows the guarded one as text.
TEST(MailMerge, ACellThatWouldBeAFormulaStaysTextInTheOfficeSuite) {
    loadParc();
    const int martin = data::findCoowner("MARTIN PAUL");
    store.coowners[martin].name = "=2*3";
    store.addresses[store.coowners[martin].address].city = "@SOMME(1)";
    const std::string csv = printing::formatMailMergeCsv(store, {});
    // This has to be an ASSERT: the replacement further down uses the position of the same text
    // and would throw if it were not found.
    ASSERT_NE(csv.find("\r\n'=2*3,"), std::string::npos);
    EXPECT_NE(csv.find(",'@SOMME(1),"), std::string::npos);
    // Row 0 is the header and row 3 is still MARTIN PAUL's, after BERNARD ANNE and DURAND JEAN: a
    // name changed after loading does not move its row. The apostrophe is taken off again on
    // reading.
    EXPECT_EQ(csvRows(csv)[3][0], "=2*3") << "the program reads its own cell back";

    const testdirs::RemovedWhenPassed dir(testdirs::ownDir("csv-guard"));
    std::string bare = csv;
    // Removes only the apostrophe before the name, so the two files differ in a single character
    // and the city stays guarded in both.
    bare.replace(bare.find("'=2*3"), 1, "");
    testsupport::writeWholeFile(dir.path / "GUARDED.CSV", csv);
    testsupport::writeWholeFile(dir.path / "BARE.CSV", bare);
    // Calc's own reading (comma, quote, UTF-8), each cell as Calc takes it, into its flat XML file.
    const std::string command = "cd '" + dir.path.string() + "' && soffice -env:UserInstallation=file://" +
                                dir.path.string() + "/profile --headless --infilter='CSV:44,34,76,1' " +
                                "--convert-to fods --outdir out GUARDED.CSV BARE.CSV >soffice.log 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << testsupport::readWholeFile(dir.path / "soffice.log");
    const std::string guarded = testsupport::readWholeFile(dir.path / "out" / "GUARDED.fods");
    const std::string bareSheet = testsupport::readWholeFile(dir.path / "out" / "BARE.fods");
    // Without this an empty result would pass the check that no formula is present.
    ASSERT_FALSE(guarded.empty());
    // The counter-check: it shows that Calc does turn the bare cell into a formula, without which
    // the missing formula in the guarded file would prove nothing.
    EXPECT_NE(bareSheet.find("table:formula=\"of:=2*3\""), std::string::npos) << "bare, it is a formula";
    EXPECT_EQ(guarded.find("table:formula="), std::string::npos) << "guarded, no formula at all";
    // Calc keeps the apostrophe as part of the visible text, and the flat XML file writes it as an
    // entity.
    EXPECT_NE(guarded.find("<text:p>&apos;=2*3</text:p>"), std::string::npos);
    EXPECT_NE(guarded.find("<text:p>&apos;@SOMME(1)</text:p>"), std::string::npos);
}

}  // namespace
