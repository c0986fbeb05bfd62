// Fichier / Création and Fichier / Mise à jour driven through the screens on
// headless scripts: the files they save are compared byte for byte with
// files derived by hand, and what they showed is read from the text log.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "support/run_script.hpp"
#include "support/text_log.hpp"

namespace {

using testsupport::Drawn;

namespace fs = std::filesystem;
using testsupport::freshDir;
using testsupport::readWholeFile;
using testsupport::paced;
using testsupport::runScript;

const fs::path DATA = fs::path(TALMEDOR_SOURCE_DIR) / "tests" / "maintenance_data";

std::vector<Drawn> parseLog(const std::string& log) { return testsupport::parseTextLog(log); }

bool logShows(const std::string& log, const std::string& text) {
    for (const Drawn& d : parseLog(log))
        if (d.text == text) return true;
    return false;
}

// The log lines after the last drawing of marker (the whole log when it never shows).
std::string logAfterLast(const std::string& log, const std::string& marker) {
    std::string after;
    std::istringstream in(log);
    std::string line;
    while (std::getline(in, line)) {
        const std::vector<Drawn> drawn = parseLog(line);
        if (!drawn.empty() && drawn.front().text == marker) after.clear();
        else after += line + "\n";
    }
    return after;
}

std::vector<std::string> ficLines(const std::string& bytes) { return testsupport::crlfLines(bytes); }

// Everything but header line 1, which the reader ignores.
void expectSameFileBody(const std::vector<std::string>& actual, const std::vector<std::string>& expected) {
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 1; i < expected.size(); ++i) EXPECT_EQ(actual[i], expected[i]) << "file line " << i + 1;
}

// Byte for byte, reported line by line.
void expectSameBytes(const fs::path& actualPath, const fs::path& expectedPath) {
    const std::string actual = readWholeFile(actualPath), expected = readWholeFile(expectedPath);
    if (actual == expected) return;
    ADD_FAILURE() << actualPath.filename() << " differs from " << expectedPath.filename();
    const auto a = ficLines(actual), e = ficLines(expected);
    for (std::size_t i = 0; i < std::max(a.size(), e.size()); ++i) {
        const std::string al = i < a.size() ? a[i] : "<none>", el = i < e.size() ? e[i] : "<none>";
        if (al != el) ADD_FAILURE() << "line " << i + 1 << ": \"" << al << "\", expected \"" << el << "\"";
    }
}

// --- script pieces ---------------------------------------------------------------------

const std::string CREATE = "alt C\n";
const std::string UPDATE = "alt M\n";
const std::string RESET_YES = "alt R\nclick 395 285\n";
const std::string QUIT = "alt Q\nkey Enter\n";
// Opens the Fichier pull-down and closes it with a click on the desktop.
const std::string LOOK_AT_FICHIER = "move 85 10\nwait 5\nclick 400 450\n";
const std::string IDENTITY_NAME = "click 300 219\n";
const std::string IDENTITY_OK = "click 320 310\n";
const std::string LOT_COUNT_CANCEL = "click 244 350\n";
const std::string DESTROY_NO = "click 250 296\n";
const std::string ANSWER_NO = "click 264 290\n";
const std::string GRID_END = "click 526 414\n";
const std::string MENU_LOT_COUNT = "click 320 185\n";
const std::string MENU_QUOTE_PARTS = "click 320 225\n";
const std::string MENU_ADDRESSES = "click 320 305\n";
const std::string MENU_RETURN = "click 320 345\n";
// The file selector's name field, emptied and typed, then OK by Enter.
std::string chooseFile(const std::string& name) { return "click 382 209\nkey Esc\ntype " + name + "\nkey Enter\n"; }
// Save question "OUI" by Enter, then the file selector's default name by Enter.
const std::string SAVE_UNDER_SAME_NAME = "key Enter\nkey Enter\n";

std::string loadForUpdate(const std::string& ficName) { return UPDATE + chooseFile(ficName); }

// The lot attribution and the address entry, as far as these flows go through them.
std::string attributionRow(int row) { return "click 300 " + std::to_string(161 + 20 * (row - 1) + 8) + "\n"; }
const std::string ATTRIBUTION_END = "click 488 400\n";
const std::string ADDRESS_SAME = "click 153 183\n";
const std::string ADDRESS_BUILDING = "click 525 183\n";
const std::string ADDRESS_LINE = "click 300 235\n";
const std::string ADDRESS_CORRESPONDENT = "click 400 290\n";
const std::string ADDRESS_NEXT = "click 538 320\n";
const std::string ADDRESS_END = "click 495 370\n";

// One row of the grid typed from its building cell: building, then the six
// quote-parts, each cell left with Enter (an empty cell stays 0).
std::string typeRow(const std::string& building, std::initializer_list<int> quoteParts) {
    std::string s = building.empty() ? "" : "type " + building + "\n";
    s += "key Enter\n";
    for (int q : quoteParts) s += (q == 0 ? "" : "type " + std::to_string(q) + "\n") + "key Enter\n";
    return s;
}

fs::path withFixture(const std::string& testName, const std::string& fixture, const std::string& asName) {
    return testsupport::freshDirWith(testName, DATA / fixture, asName);
}

// --- the whole road -------------------------------------------------------------------------

TEST(CreationFlow, CreateSaveReloadUpdateAndSaveAgain) {
    const fs::path dir = freshDir("flow-create-update");
    std::string s = CREATE + "shot create-identity-empty\n" + IDENTITY_NAME;
    s += "type Les Tilleuls\nkey Enter\ntype 12 rue des Lilas\nkey Enter\ntype 75011\nkey Enter\ntype Paris\nkey Enter\n";
    s += "shot create-identity\n" + IDENTITY_OK;
    // 9 and 1501 are out of bounds: the dialog comes back each time.
    s += "shot lot-count\ntype 9\nkey Enter\ntype 1501\nkey Enter\ntype 12\nkey Enter\n";
    // The grid: lots 1 to 10 typed row after row with Enter.
    s += "shot grid-empty\nclick 89 142\n";
    s += typeRow("a", {100, 50, 0, 0, 0, 0}) + typeRow("a", {120, 60, 0, 0, 0, 0}) + typeRow("A", {80, 40, 0, 0, 0, 0});
    s += typeRow("b", {90, 0, 30, 0, 0, 0}) + typeRow("B", {110, 0, 35, 0, 0, 0}) + typeRow("B", {70, 0, 25, 0, 0, 0});
    s += typeRow("B", {95, 0, 40, 0, 0, 0}) + typeRow("C", {60, 0, 0, 10, 0, 0}) + typeRow("C", {75, 0, 0, 15, 0, 0});
    s += typeRow("C", {85, 0, 0, 20, 0, 0});
    // The last page is lots 3 to 12, with lot 3's building open: go on at lot 11.
    s += "shot grid-last-page\nclick 89 302\n" + typeRow("", {40, 0, 0, 0, 5, 0}) + typeRow("C", {75, 0, 0, 0, 0, 7});
    s += "click 224 121\nkey Esc\ntype ascenseur\nkey Enter\n";
    s += "click 304 121\nkey Esc\ntype chauffage1x\nkey Enter\nshot grid-filled\n" + GRID_END;
    s += "shot save-question\nkey Enter\n" + chooseFile("RESID");
    s += "shot attribution-question\n" + ANSWER_NO + LOOK_AT_FICHIER;
    // Forget everything, load the file back and change lot 3's Q.P.C.
    s += RESET_YES + LOOK_AT_FICHIER + loadForUpdate("RESID.FIC") + "shot update-menu\n" + MENU_QUOTE_PARTS;
    s += "click 145 182\nkey Esc\ntype 95\n" + GRID_END + MENU_RETURN + SAVE_UNDER_SAME_NAME + LOOK_AT_FICHIER + QUIT;

    const auto run = runScript(dir, paced(s));
    ASSERT_EQ(run.exitCode, 0) << run.stdErr;
    EXPECT_TRUE(logShows(run.textLog, "être >= à 10 et <= à 1500 !"));
    // "Analyse" (grey is colour 7) after the creation, after Reset, after the update.
    std::vector<int> analyseColours;
    for (const Drawn& d : parseLog(run.textLog))
        if (d.text == " Analyse") analyseColours.push_back(d.colour);
    EXPECT_EQ(analyseColours, (std::vector<int>{0, 7, 0}));
    expectSameBytes(dir / "RESID.FIC", DATA / "flow_resid_updated.FIC");
    expectSameBytes(dir / "RESID.BAK", DATA / "flow_resid_created.FIC");
}

// Every stage of a creation answered "OUI": grid, attribution (a co-owner
// with several lots, one lot left out), addresses (residents and one
// non-resident with a correspondent).  Then the file is reloaded, the lot left
// out is attributed, and the complete file is analysed and opened.
TEST(CreationFlow, EveryStageThenTheMissingLotThenTheMeeting) {
    const fs::path dir = freshDir("flow-every-stage");
    std::string s = CREATE + IDENTITY_NAME;
    s += "type Les Tilleuls\nkey Enter\ntype 12 rue des Lilas\nkey Enter\ntype 75011\nkey Enter\ntype Paris\nkey Enter\n";
    s += IDENTITY_OK + "type 12\nkey Enter\nclick 89 142\n";
    for (auto [building, qpc] : {std::pair{"A", 100}, {"A", 90}, {"A", 80}, {"A", 70}, {"B", 60}, {"B", 110},
                                 {"B", 95}, {"B", 85}, {"C", 75}, {"C", 65}})
        s += typeRow(building, {qpc, 0, 0, 0, 0, 0});
    s += "click 89 302\n" + typeRow("C", {100, 0, 0, 0, 0, 0}) + typeRow("C", {70, 0, 0, 0, 0, 0}) + GRID_END;
    s += "key Enter\n" + chooseFile("OWN");
    // Attribution: rows 1 to 10, then lot 11 on the last page (lots 3 to 12).
    s += "key Enter\n" + attributionRow(1);
    for (const char* owner : {"dupont", "DUPONT", "DUPONT", "DUPONT", "martin", "DUPONT", "DUPONT", "MARTIN", "petit",
                              "PETIT"})
        s += "type " + std::string(owner) + "\nkey Enter\n";
    s += attributionRow(9) + "type PETIT\nshot flow-attribution\n" + ATTRIBUTION_END + SAVE_UNDER_SAME_NAME;
    // Addresses, in name order: DUPONT and PETIT live there, MARTIN elsewhere.
    s += "shot flow-address-question\nkey Enter\n" + ADDRESS_SAME + ADDRESS_BUILDING + "type A\nkey Enter\n";
    s += ADDRESS_NEXT + ADDRESS_LINE + "type 8 avenue Foch\nkey Enter\ntype 06000\nkey Enter\ntype Nice\nkey Enter\n";
    s += ADDRESS_CORRESPONDENT + "type Cabinet Roux\n" + ADDRESS_NEXT + ADDRESS_SAME + ADDRESS_BUILDING;
    s += "type C\nkey Enter\n" + ADDRESS_END + SAVE_UNDER_SAME_NAME;
    // Reload, give lot 12 to MARTIN, save; analyse and open.
    s += RESET_YES + loadForUpdate("OWN.FIC") + "click 320 265\n" + "click 574 350\n" + attributionRow(10);
    s += "type MARTIN\n" + ATTRIBUTION_END + MENU_RETURN + SAVE_UNDER_SAME_NAME;
    s += "alt A\nshot flow-analysis\nclick 419 384\nshot flow-votes\nkey Enter\nkey Enter\n";
    s += "alt O\nkey Enter\n" + LOOK_AT_FICHIER + QUIT;

    const auto run = runScript(dir, paced(s));
    ASSERT_EQ(run.exitCode, 0) << run.stdErr;
    expectSameBytes(dir / "OWN.FIC", DATA / "flow_owned_complete.FIC");
    expectSameBytes(dir / "OWN.BAK", DATA / "flow_owned_addressed.FIC");
    // DUPONT holds 545 of 1000: the meeting counts 2 x 455 votes, DUPONT 455 of them.
    const std::string analysis = logAfterLast(run.textLog, "Reset du programme");
    EXPECT_TRUE(logShows(analysis, "   910"));
    EXPECT_TRUE(logShows(analysis, "545"));
    EXPECT_TRUE(logShows(analysis, "455"));
    // Once the meeting is open the file can no longer be created, updated or analysed.
    std::vector<int> creationColours;
    for (const Drawn& d : parseLog(analysis))
        if (d.text == " Création" || d.text == " Analyse") creationColours.push_back(d.colour);
    EXPECT_EQ(creationColours, (std::vector<int>{7, 7}));
}

TEST(CreationFlow, IdentityFieldsTakeOnlyTheirCharactersAndLength) {
    const fs::path dir = freshDir("flow-identity-fields");
    std::string s = CREATE + IDENTITY_NAME + "type Residence des grands arbres du parc\nkey Enter\n";
    s += "type   3 bis, rue de l'Église\nkey Enter\ntype 75a0é12\nkey Enter\n";
    s += "type Saint-Germain-en-Laye-sur-Mer\nkey Enter\n" + IDENTITY_OK;
    // Out of bounds: 0, nothing typed, letters (refused by the field), 15010 cut to 1501.
    s += "type 0\nkey Enter\nkey Enter\ntype abc\nkey Enter\ntype 15010\nkey Enter\n";
    s += "type 10\nkey Enter\n" + GRID_END + "key Enter\n" + chooseFile("ID") + ANSWER_NO + QUIT;
    const auto run = runScript(dir, paced(s));
    ASSERT_EQ(run.exitCode, 0) << run.stdErr;
    const std::vector<std::string> lines = ficLines(readWholeFile(dir / "ID.FIC"));
    ASSERT_EQ(lines.size(), 19u + 10u * 20u);
    EXPECT_EQ(lines[1], "RESIDENCE DES GRANDS ARBRES D");
    EXPECT_EQ(lines[2], "3 BIS, RUE DE L'EGLISE");   // the accented capital taken without its accent
    EXPECT_EQ(lines[3], "SAINT-GERMAIN-EN-LAY");
    EXPECT_EQ(lines[4], "75012");
}

// --- leaving a creation early ------------------------------------------------------------------

struct KeptFileCase {
    const char* what;
    std::string steps;   // run with the fixture loaded, ending back at the main menu
};

TEST(CreationFlow, ALoadedFileSurvivesACreationGivenUpBeforeTheLotCount) {
    const KeptFileCase cases[] = {
        {"destroy question answered Non", CREATE + DESTROY_NO},
        {"name left empty", CREATE + "key Enter\n" + IDENTITY_OK},
        {"name typed then erased", CREATE + "key Enter\n" + IDENTITY_NAME + "type Autre\nkey Esc\nkey Enter\n" +
                                        "click 300 245\ntype rue\n" + IDENTITY_OK},
    };
    for (const KeptFileCase& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path dir = withFixture("flow-kept", "grid_five_lots.FIC", "GRID5.FIC");
        const std::string original = readWholeFile(dir / "GRID5.FIC");
        // Load, give the creation up, then save the store as it stands.
        const std::string s = loadForUpdate("GRID5.FIC") + MENU_RETURN + ANSWER_NO + c.steps + UPDATE +
                              "key Enter\n" + MENU_RETURN + SAVE_UNDER_SAME_NAME + QUIT;
        const auto run = runScript(dir, paced(s));
        ASSERT_EQ(run.exitCode, 0) << run.stdErr;
        expectSameFileBody(ficLines(readWholeFile(dir / "GRID5.FIC")), ficLines(original));
        EXPECT_TRUE(logShows(logAfterLast(run.textLog, "Copropriété"), "PETIT IMMEUBLE"))
            << "the desktop panel should show the file's name again";
    }
}

TEST(CreationFlow, CancellingTheLotCountEmptiesTheStore) {
    const fs::path dir = withFixture("flow-cancel-count", "grid_five_lots.FIC", "GRID5.FIC");
    // After "Annuler" nothing is in memory: Mise à jour goes straight to the
    // file selector, which is left with Esc.
    const std::string s = loadForUpdate("GRID5.FIC") + MENU_RETURN + ANSWER_NO + CREATE + "key Enter\n" +
                          IDENTITY_NAME + "type Neuf\n" + IDENTITY_OK + LOT_COUNT_CANCEL + "shot after-cancel\n" +
                          UPDATE + "key Esc\n" + QUIT;
    const auto run = runScript(dir, paced(s));
    ASSERT_EQ(run.exitCode, 0) << run.stdErr;
    const std::string afterCancel = logAfterLast(run.textLog, "Valider");
    EXPECT_FALSE(logShows(afterCancel, "Faut il le mettre à jour ?"));
    EXPECT_TRUE(logShows(afterCancel, "Chargez le fichier *.fic"));
}

TEST(CreationFlow, ACreationStartsUnderTheNameSansnom) {
    const fs::path dir = withFixture("flow-identity", "grid_five_lots.FIC", "GRID5.FIC");
    // The save after the grid proposes SANSNOM.FIC (left with Esc), and the
    // next creation speaks of SANSNOM.FIC, not of the file read before.
    const std::string s = loadForUpdate("GRID5.FIC") + MENU_RETURN + ANSWER_NO + CREATE + "key Enter\n" +
                          IDENTITY_NAME + "type Neuf\n" + IDENTITY_OK + "type 10\nkey Enter\n" + GRID_END +
                          "key Enter\nshot save-selector\nkey Esc\n" + ANSWER_NO + CREATE + "shot destroy-question\n" +
                          DESTROY_NO + QUIT;
    const auto run = runScript(dir, paced(s));
    ASSERT_EQ(run.exitCode, 0) << run.stdErr;
    const std::string afterGrid = logAfterLast(run.textLog, "Fin de saisie");
    EXPECT_TRUE(logShows(afterGrid, "SANSNOM.FIC"));
    EXPECT_TRUE(logShows(afterGrid, "Le fichier SANSNOM.FIC"));
    EXPECT_EQ(afterGrid.find("GRID5.FIC"), std::string::npos);
    EXPECT_FALSE(fs::exists(dir / "SANSNOM.FIC"));
}

// Lines 15 and 16 of a co-owner's block come from the file read last; a new
// co-ownership must not take them over from a co-owner who had the same name.
TEST(CreationFlow, ANewCoownershipKeepsNothingOfTheLinesOfTheFileReadBefore) {
    struct Case {
        const char* what;
        std::string steps;   // after the file is loaded and the update menu left without saving
        const char* saved;
        const char* identifier;
        const char* secondLine;
    };
    const Case cases[] = {
        {"the file saved again keeps them", UPDATE + "key Enter\n" + MENU_RETURN + SAVE_UNDER_SAME_NAME, "SIDE.FIC",
         "ID-0042", "ESCALIER 2"},
        {"a new co-ownership with a co-owner of that name has none",
         CREATE + "key Enter\n" + IDENTITY_NAME + "type Neuf\n" + IDENTITY_OK + "type 10\nkey Enter\n" + GRID_END +
             ANSWER_NO + "key Enter\n" + attributionRow(1) + "type DUPONT\n" + ATTRIBUTION_END + "key Enter\n" +
             chooseFile("NEW") + ANSWER_NO,
         "NEW.FIC", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path dir = withFixture("flow-side-lines", "flow_side_lines.FIC", "SIDE.FIC");
        const auto run = runScript(dir, paced(loadForUpdate("SIDE.FIC") + MENU_RETURN + ANSWER_NO + c.steps + QUIT));
        ASSERT_EQ(run.exitCode, 0) << run.stdErr;
        const std::vector<std::string> lines = ficLines(readWholeFile(dir / c.saved));
        ASSERT_GT(lines.size(), 34u);
        EXPECT_EQ(lines[27], "DUPONT");
        EXPECT_EQ(lines[33], c.identifier);
        EXPECT_EQ(lines[34], c.secondLine);
    }
}

// --- the update menu ------------------------------------------------------------------------------

TEST(UpdateFlow, TheLotCountOnlyGrowsAndNewLotsAreNumbered) {
    const fs::path dir = withFixture("flow-enlarge", "grid_five_lots.FIC", "GRID5.FIC");
    std::vector<std::string> expected = ficLines(readWholeFile(dir / "GRID5.FIC"));
    // 4 is below the file's 5 lots: the dialog comes back; 7 is taken.
    const std::string s = loadForUpdate("GRID5.FIC") + MENU_LOT_COUNT + "shot enlarge\ntype 4\nkey Enter\n" +
                          "type 7\nkey Enter\n" + MENU_QUOTE_PARTS + "shot grid-enlarged\n" + GRID_END + MENU_RETURN +
                          SAVE_UNDER_SAME_NAME + QUIT;
    const auto run = runScript(dir, paced(s));
    ASSERT_EQ(run.exitCode, 0) << run.stdErr;
    EXPECT_TRUE(logShows(run.textLog, "être >= à 5 et <= à 1500 !"));
    for (int lot = 6; lot <= 7; ++lot) {
        expected.push_back(std::to_string(lot));
        expected.push_back("");
        for (int i = 0; i < 6; ++i) expected.push_back("0");
        for (const char* line : {"", "", "", "0", "", "", "", "", "", "", "", ""}) expected.push_back(line);
    }
    expectSameFileBody(ficLines(readWholeFile(dir / "GRID5.FIC")), expected);
}

TEST(UpdateFlow, AddressesAreRefusedWhileLotsLackACoowner) {
    const fs::path dir = withFixture("flow-unattributed", "grid_five_lots.FIC", "GRID5.FIC");
    const std::string s = loadForUpdate("GRID5.FIC") + MENU_ADDRESSES + "shot unattributed\nkey Enter\n" +
                          MENU_RETURN + ANSWER_NO + QUIT;
    const auto run = runScript(dir, paced(s));
    ASSERT_EQ(run.exitCode, 0) << run.stdErr;
    EXPECT_TRUE(logShows(run.textLog, "5 lot(s) non attribué(s)"));
    EXPECT_TRUE(logShows(run.textLog, "à un copropriétaire "));
}

}  // namespace
