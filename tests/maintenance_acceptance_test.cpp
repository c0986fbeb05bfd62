// A small co-ownership built from nothing through the screens, the way a
// person types it: identity, lot count, quote-parts with a copied value,
// attribution with a copied owner and a lot left out, addresses.  Then the
// analysis, the refused opening, the completion through Mise à jour and the
// accepted opening.  The saved files are compared with files written by
// hand, and what the screens showed is read from the text log.
#include <gtest/gtest.h>

#include <filesystem>
#include <initializer_list>
#include <sstream>
#include <string>
#include <vector>

#include "support/run_script.hpp"
#include "support/text_log.hpp"

namespace {

using testsupport::Drawn;

namespace fs = std::filesystem;
using testsupport::readWholeFile;

const fs::path DATA = fs::path(TALMEDOR_SOURCE_DIR) / "tests" / "maintenance_data";

std::vector<Drawn> parseLog(const std::string& log) { return testsupport::parseTextLog(log); }

// The log split where a marker text is drawn: part i starts with the i-th
// showing of the marker (part 0 is what came before the first one).  A title
// drawn several times over for relief is one showing.
std::vector<std::vector<Drawn>> splitAt(const std::vector<Drawn>& log, const std::string& marker) {
    std::vector<std::vector<Drawn>> parts(1);
    bool previousWasMarker = false;
    for (const Drawn& d : log) {
        const bool isMarker = d.text == marker;
        if (isMarker && !previousWasMarker) parts.emplace_back();
        previousWasMarker = isMarker;
        parts.back().push_back(d);
    }
    return parts;
}

struct Wanted {
    int x, y;
    std::string text;
};

// Each wanted text was drawn at its place, in this order (others may come between).
void expectInOrder(const std::vector<Drawn>& drawn, std::initializer_list<Wanted> wanted, const char* where) {
    std::size_t i = 0;
    for (const Wanted& w : wanted) {
        while (i < drawn.size() && !(drawn[i].x == w.x && drawn[i].y == w.y && drawn[i].text == w.text)) ++i;
        if (i == drawn.size()) {
            ADD_FAILURE() << where << ": not drawn (in this order) at " << w.x << " " << w.y << ": \"" << w.text
                          << "\"";
            return;
        }
        ++i;
    }
}

// The colour of the last drawing of a text, -1 when it was never drawn.
int lastColourOf(const std::vector<Drawn>& drawn, const std::string& text) {
    int colour = -1;
    for (const Drawn& d : drawn)
        if (d.text == text) colour = d.colour;
    return colour;
}

bool shows(const std::vector<Drawn>& drawn, const std::string& text) {
    for (const Drawn& d : drawn)
        if (d.text == text) return true;
    return false;
}

std::vector<std::string> fileLines(const std::string& bytes) { return testsupport::crlfLines(bytes); }

// Byte for byte, the differing lines reported.
void expectSameBytes(const fs::path& actualPath, const fs::path& expectedPath) {
    const std::string actual = readWholeFile(actualPath), expected = readWholeFile(expectedPath);
    if (actual == expected) return;
    ADD_FAILURE() << actualPath.filename() << " differs from " << expectedPath.filename();
    const auto a = fileLines(actual), e = fileLines(expected);
    for (std::size_t i = 0; i < std::max(a.size(), e.size()); ++i) {
        const std::string al = i < a.size() ? a[i] : "<none>", el = i < e.size() ? e[i] : "<none>";
        if (al != el) ADD_FAILURE() << "line " << i + 1 << ": \"" << al << "\", expected \"" << el << "\"";
    }
}

std::string click(int x, int y) { return "click " + std::to_string(x) + " " + std::to_string(y) + "\n"; }
std::string type(const std::string& text) { return "type " + text + "\n"; }
const std::string ENTER = "key Enter\n";
const std::string ESC = "key Esc\n";

// --- the menus, by the mouse: the pointer rests on a title, then clicks an item -------------

std::string fileMenu(int item) { return "move 85 10\n" + click(85, 30 + 16 * (item - 1)); }
std::string meetingMenu(int item) { return "move 150 10\n" + click(150, 30 + 16 * (item - 1)); }
// Opens a pull-down to look at it, and closes it on the desktop.
std::string lookAtMenu(int titleX) { return "move " + std::to_string(titleX) + " 10\n" + click(400, 460); }

// --- the file selector: the name field emptied and typed, then Enter for OK -----------------

std::string nameTheFile(const std::string& name) { return click(382, 209) + ESC + type(name) + ENTER; }

// --- the quote-part grid --------------------------------------------------------------------

constexpr int GRID_COPY_X = 227, GRID_COPY_Y = 414;
int gridRowY(int row) { return 133 + 20 * row + 9; }   // row 0..9
std::string gridBuilding(int row) { return click(89, gridRowY(row)); }
std::string gridQpc(int row) { return click(145, gridRowY(row)); }
std::string keyName(int key, const std::string& name) {
    return click(186 + 80 * (key - 2) + 38, 121) + ESC + type(name) + ENTER;
}

// One row typed from its building cell, each cell left with Enter; the
// Enter of key 6 goes on to the next row's building.
std::string gridRow(const std::string& building, std::initializer_list<int> quoteParts) {
    std::string s = type(building) + ENTER;
    for (int q : quoteParts) s += (q == 0 ? "" : type(std::to_string(q))) + ENTER;
    return s;
}

// --- the lot attribution --------------------------------------------------------------------

std::string ownerRow(int row) { return click(300, 161 + 20 * (row - 1) + 8); }   // row 1..10
const std::string ATTRIBUTION_COPY = click(266, 400);
const std::string ATTRIBUTION_PAGE_DOWN = click(574, 350);
const std::string ATTRIBUTION_END = click(488, 400);

// --- the address entry ----------------------------------------------------------------------

const std::string SAME_ADDRESS = click(153, 183);
const std::string BUILDING = click(529, 184);
const std::string ADDRESS_LINE = click(300, 236);
const std::string CORRESPONDENT = click(400, 291);
const std::string NEXT_COOWNER = click(538, 320);
const std::string SKIP_ADDRESSED_YES = click(376, 350);
std::string addressLetter(char letter) { return click(116 + 16 * (letter - 'A'), 320); }
const std::string ADDRESSES_END = click(495, 370);

// --- the questions ----------------------------------------------------------------------------

const std::string SAVE_YES = click(371, 290);

TEST(MaintenanceAcceptance, ACoownershipFromNothingToTheMeeting) {
    const fs::path dir = testsupport::freshDir("accept-maint");
    std::string s;

    // Fichier / Création: the identity, then 12 lots.
    s += fileMenu(1) + "shot identity\n" + click(300, 219);
    s += type("Les Acacias") + ENTER + type("4 rue Pasteur") + ENTER + type("69003") + ENTER + type("Lyon") + ENTER;
    s += click(320, 310) + "shot lot-count\n" + type("12") + ENTER;

    // The grid: two key names, then the lots row after row.  Lot 6's Q.P.C.
    // is left for the copy.
    s += "shot grid-empty\n" + keyName(2, "Ascenseur") + keyName(3, "Chauffage") + gridBuilding(0);
    s += gridRow("a", {150, 100, 0, 0, 0, 0}) + gridRow("a", {140, 90, 0, 0, 0, 0});
    s += gridRow("A", {130, 80, 0, 0, 0, 0}) + gridRow("A", {120, 70, 0, 0, 0, 0});
    s += gridRow("b", {60, 0, 50, 0, 0, 0}) + gridRow("b", {0, 0, 45, 0, 0, 0});
    s += gridRow("B", {55, 0, 40, 0, 0, 0}) + gridRow("B", {50, 0, 35, 0, 0, 0});
    s += gridRow("c", {45, 0, 0, 0, 0, 0}) + gridRow("C", {40, 0, 0, 0, 0, 0});
    // The page went on to lots 3..12: lots 11 and 12 are rows 8 and 9.
    s += "shot grid-next-page\n" + gridBuilding(8) + gridRow("C", {80, 0, 0, 0, 0, 0}) + gridRow("C", {70, 0, 0, 0, 0, 0});
    // Lot 5's Q.P.C. copied onto lot 6 (rows 2 and 3 of this page); the
    // second "Copier" from the filled cell turns copy off.
    s += gridQpc(2) + click(GRID_COPY_X, GRID_COPY_Y) + "shot grid-copy-on\n" + gridQpc(3);
    s += click(GRID_COPY_X, GRID_COPY_Y) + "shot grid-filled\n" + click(526, 414);
    s += "shot save-question\n" + SAVE_YES + nameTheFile("ACACIAS");

    // Attribution: DURAND on lot 1, copied onto lots 2 to 4; lot 8 left out.
    s += "shot attribution-question\n" + ENTER + ownerRow(1) + type("Durand") + ENTER;
    s += ownerRow(1) + ATTRIBUTION_COPY + "shot attribution-copy-on\n" + ownerRow(2) + ENTER + ENTER;
    s += ATTRIBUTION_COPY + ownerRow(5) + type("Lefebvre") + ENTER + type("Martin") + ENTER + type("MARTIN") + ENTER;
    s += ENTER + type("Bernard") + ENTER + type("Durand") + ENTER;
    // The chain went on to the last page (lots 3..12) at its first row.
    s += ownerRow(9) + type("Bernard") + ENTER + type("lefebvre") + "shot attribution-done\n" + ATTRIBUTION_END;
    s += ENTER + ENTER;   // save: OUI, then OK on the proposed ACACIAS.FIC

    // Addresses, in name order BERNARD DURAND LEFEBVRE MARTIN; BERNARD is left for later.
    s += "shot address-question\n" + ENTER + "shot addresses\n" + addressLetter('D') + SAME_ADDRESS + BUILDING;
    s += type("a") + ENTER + NEXT_COOWNER + ADDRESS_LINE + type("15 avenue Foch") + ENTER + type("75016") + ENTER;
    s += type("Paris") + ENTER + CORRESPONDENT + type("Cabinet Morel") + ENTER + "shot addresses-lefebvre\n";
    s += NEXT_COOWNER + SAME_ADDRESS + BUILDING + type("b") + ENTER + ADDRESSES_END + ENTER + ENTER;

    // Analyse, then the votes: BERNARD first, D for DURAND, then the next one.
    s += "alt A\nshot summary-incomplete\n" + click(419, 384) + "shot votes\n" + click(170, 333);
    s += "shot votes-durand\n" + click(555, 333) + ENTER + ENTER;

    // Ouverture: the file in memory is the one, but it is incomplete.
    s += meetingMenu(1) + "shot is-this-the-file\n" + ENTER + "shot refused\n" + click(320, 296);
    s += lookAtMenu(85) + lookAtMenu(150);

    // Mise à jour: lot 8 to MARTIN; the address entry follows for BERNARD,
    // reached again by the next arrow skipping the addressed co-owners.
    s += "alt M\nshot update-question\n" + ENTER + "shot update-menu\n" + click(320, 265);
    s += ATTRIBUTION_PAGE_DOWN + ownerRow(6) + type("martin") + ENTER + ATTRIBUTION_END;
    s += "shot addresses-bernard\n" + SKIP_ADDRESSED_YES + NEXT_COOWNER + ADDRESS_LINE;
    s += type("22 boulevard des Belges") + ENTER + type("69006") + ENTER + type("Lyon") + ENTER + ADDRESSES_END;
    s += click(320, 345) + ENTER + ENTER;   // Retour au menu, save under the same name

    // Ouverture accepted; the menus change; DURAND and LEFEBVRE in the list.
    s += meetingMenu(1) + ENTER + lookAtMenu(85) + lookAtMenu(150);
    s += meetingMenu(2) + "shot reload-question\n" + click(264, 290) + "shot attendance\n";
    s += click(372, 176) + click(399, 196) + "shot attendance-marked\n";
    // Retour au menu, the quorum ("Suite"), no attendance file; quit.
    s += click(535, 411) + "shot quorum\n" + ENTER + click(261, 294) + "alt Q\nkey Enter\n";

    const auto run = testsupport::runScript(dir, s);
    ASSERT_EQ(run.exitCode, 0) << run.stdErr;
    // The last save, and the one before it kept as the backup.
    expectSameBytes(dir / "ACACIAS.FIC", DATA / "acceptance_complete.FIC");
    expectSameBytes(dir / "ACACIAS.BAK", DATA / "acceptance_addressed.FIC");

    const std::vector<Drawn> log = parseLog(run.textLog);
    const auto summaries = splitAt(log, "Informations sur le fichier *.FIC");
    ASSERT_GE(summaries.size(), 2u);
    // The first summary: lot 8 without owner and BERNARD without address are
    // the two missing links; DURAND's 580 of 1000 make 2 x 420 votes.
    expectInOrder(summaries[1], {
        {145, 255, "12"}, {70, 155, "  1017"}, {180, 275, "3"},
        {23, 195, "LES ACACIAS"}, {23, 215, "4 RUE PASTEUR"}, {23, 235, "69003"}, {80, 235, "LYON"},
        {235, 295, "4"}, {340, 315, "   2"}, {340, 335, "   1"},
        {540, 155, "  1000"}, {450, 175, "ASCENSEUR"}, {540, 175, "   340"}, {450, 195, "CHAUFFAGE"},
        {540, 195, "   170"}, {540, 315, "   840"}, {515, 335, "Incomplet"},
        {24, 354, "Nombre de correspondants 1"}, {420, 355, "lot(s) non attribué(s) 2"},
    }, "summary");
    EXPECT_FALSE(shows(splitAt(summaries[1], "Nombre de voix par copropriétaire").front(), "Libre"))
        << "keys whose total is 0 are not listed";
    // The vote screen: BERNARD, then D for DURAND, reduced, then LEFEBVRE.
    expectInOrder(summaries[1], {
        {74, 130, "BERNARD"}, {115, 258, "125"}, {115, 302, "125"},
        {74, 130, "DURAND"}, {74, 144, "LES ACACIAS"}, {74, 158, "4 RUE PASTEUR Bat: A"}, {74, 170, "69003"},
        {122, 170, "LYON"}, {115, 258, "580"}, {115, 302, "420"}, {213, 258, "   340"},
        {74, 130, "LEFEBVRE"}, {74, 144, "15 AVENUE FOCH"}, {74, 170, "75016"}, {122, 170, "PARIS"},
        {74, 184, "Correspondant :CABINET MOREL"}, {115, 258, "130"}, {115, 302, "130"}, {293, 258, "    50"},
    }, "vote screen");

    // The refusal names the file; the menu is left as it was.
    const auto refusals = splitAt(log, "Erreur !");
    ASSERT_GE(refusals.size(), 2u);
    expectInOrder(refusals[1], {{320, 230, "ACACIAS.FIC"}, {320, 250, "Fichier incomplet"}}, "refusal");
    const std::vector<Drawn> afterRefusal = splitAt(refusals[1], "Faut il le mettre à jour ?").front();
    for (const char* item : {" Création", " Mise à jour", " Analyse", " Ouverture"})
        EXPECT_EQ(lastColourOf(afterRefusal, item), 0) << item;
    EXPECT_EQ(lastColourOf(afterRefusal, " Liste des présents"), 7);

    // The opening: the file items grey, the attendance list open, DURAND
    // present with his reduced votes and LEFEBVRE represented.
    const auto lists = splitAt(log, "Liste des copropriétaires présents et représentés");
    ASSERT_GE(lists.size(), 2u);
    const std::vector<Drawn>& beforeList = lists[lists.size() - 2];
    for (const char* item : {" Création", " Mise à jour", " Analyse", " Ouverture"})
        EXPECT_EQ(lastColourOf(beforeList, item), 7) << item;
    EXPECT_EQ(lastColourOf(beforeList, " Liste des présents"), 0);
    expectInOrder(lists.back(), {{495, 180, "   420"}, {495, 368, "   420"}, {495, 200, "   130"},
                                 {495, 368, "   550"}}, "attendance list");
    EXPECT_TRUE(shows(lists.back(), "sur   4 représentant 550/840 ème des")) << "the quorum counts reduced votes";
}

// A saved file reworked through the update menu: the lot count refused
// below the file's count and above 1500, cancelled, then enlarged; the new
// lots found with "Lots" in the grid, refused by "Adresses" while they have
// no owner, then attributed.  A creation given up leaves the file alone.
TEST(MaintenanceAcceptance, TheUpdateMenuOnASavedFile) {
    const fs::path dir = testsupport::freshDirWith("accept-update", DATA / "stages_small_complete.FIC", "TILLEUL.FIC");
    std::string s;

    // Mise à jour with nothing in memory goes straight to the file selector.
    s += "alt M\nshot load\n" + click(382, 209) + type("TILLEUL.FIC") + ENTER + "shot update-menu\n";
    // "Nombre de lots": 11 and 1501 bring the dialog back, "Annuler" keeps 12.
    s += click(320, 185) + "shot enlarge\n" + type("11") + ENTER + type("1501") + ENTER + "shot enlarge-again\n";
    s += click(244, 350) + click(320, 185) + type("14") + click(398, 350);
    // "Quotes-parts": "Lots" and 13 show lots 5..14, the new lots on rows 8 and 9.
    s += click(320, 225) + click(48, 120) + "shot goto\n" + type("13") + ENTER + "shot grid-new-lots\n";
    s += gridBuilding(8) + gridRow("d", {30, 10, 0, 0, 0, 0}) + gridRow("d", {20, 0, 15, 0, 0, 0});
    s += "shot grid-typed\n" + click(526, 414);
    // "Adresses" refuses while two lots have no owner.
    s += click(320, 305) + "shot unattributed\n" + ENTER;
    // "Attribution des lots": the last page, lots 13 and 14 on rows 9 and 10.
    s += click(320, 265) + ATTRIBUTION_PAGE_DOWN + ownerRow(9) + type("Durand") + ENTER + type("petit");
    s += ATTRIBUTION_END + "shot menu-again\n";
    // "Retour au menu", save under the same name.
    s += click(320, 345) + SAVE_YES + ENTER;

    // Création: "Non" to the destroy question, then "Oui" and no name.
    s += "alt C\nshot destroy\n" + click(250, 296) + "alt C\n" + ENTER + click(320, 310) + "shot given-up\n";
    s += "alt A\nshot summary\n" + ENTER + "alt Q\nkey Enter\n";

    const auto run = testsupport::runScript(dir, s);
    ASSERT_EQ(run.exitCode, 0) << run.stdErr;
    expectSameBytes(dir / "TILLEUL.FIC", DATA / "acceptance_enlarged.FIC");
    expectSameBytes(dir / "TILLEUL.BAK", DATA / "stages_small_complete.FIC");

    const std::vector<Drawn> log = parseLog(run.textLog);
    int bounds = 0;
    for (const Drawn& d : log) bounds += d.text == "être >= à 12 et <= à 1500 !" ? 1 : 0;
    EXPECT_EQ(bounds, 4) << "shown for 11, 1501, the cancelled count and 14";
    const auto grids = splitAt(log, "Répartition des Tantièmes par lots");
    ASSERT_GE(grids.size(), 2u);
    expectInOrder(grids[1], {
        {32, 139, "5"}, {32, 299, "13"}, {32, 319, "14"},
        {144, 354, "    1050"}, {224, 354, "      85"}, {304, 354, "     165"},
    }, "grid");
    expectInOrder(log, {{320, 230, "2 lot(s) non attribué(s)"}, {320, 250, "à un copropriétaire "}}, "refusal");
    const auto destroy = splitAt(log, "Faut il le détruire ?");
    ASSERT_EQ(destroy.size(), 3u);
    EXPECT_TRUE(shows(destroy[1], "Le fichier TILLEUL.FIC"));
    const auto summaries = splitAt(log, "Informations sur le fichier *.FIC");
    ASSERT_EQ(summaries.size(), 2u);
    // The creation given up left the file as it was: DUPONT's 540 of 1050 make 2 x 510.
    expectInOrder(summaries[1], {
        {145, 255, "14"}, {23, 195, "LES TILLEULS"}, {23, 235, "01000"}, {235, 295, "5"},
        {540, 155, "  1050"}, {540, 175, "    85"}, {540, 195, "   165"}, {540, 315, "  1020"},
        {515, 335, "complet"},
    }, "summary");
}

}  // namespace
