// The meeting texts as a tester drives them through the real program: the
// agenda written, given the quorum and saved into the minutes, a second
// meeting run starting from that agenda, the closing with its lists, and a
// legal help text read from a UTF-8 file.
//
// LES TILLEULS (TILLEULS.FIC): BERNARD ANNE 150, DUPONT JEAN 300,
// MARTIN PAUL 250, PETIT LUC 300 of 1000 votes.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "platform/cp437.hpp"
#include "support/png_compare.hpp"
#include "support/run_script.hpp"
#include "tests/data_test_dirs.hpp"

namespace {

namespace fs = std::filesystem;
using testsupport::readWholeFile;
using testsupport::writeWholeFile;

const fs::path ATTENDANCE_DATA = fs::path(TALMEDOR_SOURCE_DIR) / "tests" / "attendance_data";
const fs::path EXPECTED = fs::path(TALMEDOR_SOURCE_DIR) / "tests" / "texts_data" / "expected";

// --- script pieces -----------------------------------------------------------------

const std::string DATE = "date 2024-06-07 18:30\n";
// Séance / Ouverture of TILLEULS, then the list (no list reloaded): DUPONT
// present, MARTIN represented, the quorum, the list not saved.
const std::string OPENED_WITH_ATTENDANCE =
    "alt O\nclick 380 208\ntype TILLEULS\nclick 384 340\n"
    "alt L\nclick 260 285\n"
    "click 372 176\nclick 399 196\nclick 535 411\nclick 320 390\nclick 261 294\n";
const std::string TEMPLATE_NO = "click 260 296\n";
const std::string TEMPLATE_YES = "click 379 296\n";
const std::string SAVE_YES = "click 382 285\n";
const std::string SAVE_NO = "click 261 285\n";
const std::string KEEP_TEXT = "click 260 330\n";       // "Non" to destroying it
const std::string DISCARD_TEXT = "click 379 330\n";
const std::string SELECTOR_OK = "key Enter\n";
// The selector's name field: what it proposes erased (editing goes on after it), then the name typed.
std::string selectorName(const std::string& name, int erase = 0) {
    std::string s = "click 380 208\n";
    for (int i = 0; i < erase; ++i) s += "key Backspace\n";
    return s + "type " + name + "\nclick 384 340\n";
}
// Pull-down "Séance" opened under the pointer, so its items go to the text log.
const std::string LOOK_AT_SEANCE_MENU = "move 150 10\nwait 3\nclick 600 300\n";
const std::string QUIT = "alt Q\nkey Enter\n";
// A cell of the text screen in the mouse driver's units: column c, row r.
std::string clickCell(int c, int r) { return "click " + std::to_string(8 * (c - 1)) + " " + std::to_string(8 * (r - 1)) + "\n"; }

fs::path tilleulsDir(const std::string& name) {
    const fs::path dir = testsupport::freshDir(name);
    fs::copy_file(ATTENDANCE_DATA / "TILLEULS.FIC", dir / "TILLEULS.FIC");
    writeWholeFile(dir / "TILLEULS.BAK", "previous co-ownership file\r\n");
    return dir;
}

bool has(const std::string& log, const std::string& line) {
    std::istringstream in(log);
    for (std::string l; std::getline(in, l);)
        if (l == line) return true;
    return false;
}
bool mentions(const std::string& log, const std::string& text) { return log.find(text) != std::string::npos; }

// The colour of the last drawing of a menu item (0 enabled, 7 grey).
std::string itemColour(const std::string& log, const std::string& label) {
    std::string colour;
    std::istringstream in(log);
    for (std::string l; std::getline(in, l);) {
        if (l.size() > label.size() + 1 && l.compare(l.size() - label.size() - 1, label.size() + 1, " " + label) == 0) {
            std::istringstream fields(l);
            std::string x, y;
            fields >> x >> y >> colour;
        }
    }
    return colour;
}

::testing::AssertionResult looksAsExpected(const testsupport::ScriptRun& run, const std::string& shot) {
    return testsupport::pngMatchesGolden(run.screensDir / (shot + ".png"), EXPECTED / (shot + ".png"));
}

std::string cp(std::string_view utf8) { return cp437::fromUtf8(utf8); }

const std::string QUORUM_LINE =
    cp("les copropriétaires présents ou représentés sont au nombre de   2 totalisant 550/1000 èmes des voix de la "
       "copropriété.");
const std::string ABSENTS_LINES = "ABSENTS :\r\nBERNARD ANNE                      150  PETIT LUC                         300  \r\n\r\n";
const std::string FIRST_AGENDA =
    "Premier point\r\nSecond point\r\n\r\n" + QUORUM_LINE + "\r\n\r\n\r\n\r\n" + ABSENTS_LINES;
const std::string SEPARATOR = std::string("\n\r**********\n\r") + "\r\n";

// --- the agenda --------------------------------------------------------------------

// Two lines typed, the quorum imported on line 4, saved as TILLEULS.PRO.
const std::string FIRST_AGENDA_SCRIPT =
    DATE + OPENED_WITH_ATTENDANCE + "alt J\nshot template-question\n" + TEMPLATE_NO +
    "shot agenda-editor\n"
    "type Premier point\nkey Enter\ntype Second point\n" +
    clickCell(1, 7) +                       // text row 4: line 3 stays empty
    "key F5\nshot quorum-question\nkey o\nshot agenda-imported\n"
    "key F1\nshot agenda-help\nkey Space\n"
    "key Esc\nshot save-question\n" +
    SAVE_YES + "shot save-selector\n" + SELECTOR_OK + LOOK_AT_SEANCE_MENU + QUIT;

TEST(TextsAcceptance, TheAgendaIsTypedGivenTheQuorumSavedAndAddedToTheMinutes) {
    const fs::path dir = tilleulsDir("txt-agenda");
    testdirs::RemovedWhenPassed cleanup(dir);
    const auto run = testsupport::runScript(dir, FIRST_AGENDA_SCRIPT);
    ASSERT_EQ(run.exitCode, 0) << run.stdErr;
    const std::string& log = run.textLog;

    EXPECT_EQ(readWholeFile(dir / "TILLEULS.PRO"), FIRST_AGENDA);
    EXPECT_EQ(readWholeFile(dir / "TILLEULS.P_V"), SEPARATOR + FIRST_AGENDA);
    EXPECT_EQ(readWholeFile(dir / "TILLEULS.BAK"), "previous co-ownership file\r\n");
    EXPECT_FALSE(fs::exists(dir / "TILLEULS.BPR")) << "nothing to keep the first time";

    // The questions in graphics mode.
    EXPECT_TRUE(has(log, "320 220 11 Voulez vous récupérer un"));
    EXPECT_TRUE(has(log, "320 240 11 texte type *.PRO sur une"));
    EXPECT_TRUE(has(log, "320 260 11 unité disque ?"));
    EXPECT_TRUE(has(log, "320 230 11 Voulez vous sauvegarder"));
    EXPECT_TRUE(has(log, "320 250 11 le texte de l'éditeur ?"));
    EXPECT_TRUE(mentions(log, "Sauvegarde du fichier *PRO"));
    EXPECT_TRUE(has(log, "337 206 10 TILLEULS.PRO")) << "the name proposed";
    EXPECT_FALSE(mentions(log, "Voulez vous détruire le texte ?")) << "saved: no warning";
    // The text screen: x = 8 (column - 1), y = 16 (row - 1), the foreground.
    EXPECT_TRUE(has(log, "192 16 15 EDITEUR DE TEXTE  ORDRE DU JOUR"));
    EXPECT_TRUE(has(log, "0 368 15  Ligne:  1 Colonne :  1    Recouvrement     Minuscules" + std::string(26, ' ')));
    EXPECT_TRUE(has(log, "0 368 15  Ligne:  4 Colonne :  1    Recouvrement     Minuscules" + std::string(26, ' ')))
        << "the click put the cursor on line 4";
    EXPECT_TRUE(has(log, "0 384 15  F1 Aide  F5 Importer quorum                                        ESC Quitter"));
    EXPECT_TRUE(has(log, "152 112 15 ╔═════════════ Attention ═══════════════╗"));
    EXPECT_TRUE(has(log, "152 144 15 ║     les résultats de la liste des     ║"));
    EXPECT_TRUE(has(log, "72 80 15 ╔═════════════════ Commandes de l'éditeur ══════════════════╗"));
    // The agenda enabled the deliberation and the closing.
    EXPECT_EQ(itemColour(log, "Délibération"), "0");
    EXPECT_EQ(itemColour(log, "Fermeture"), "0");

    for (const char* shot : {"agenda-editor", "quorum-question", "agenda-imported", "agenda-help"})
        EXPECT_TRUE(looksAsExpected(run, shot)) << shot;
}

TEST(TextsAcceptance, ASecondMeetingStartsFromTheSavedAgendaAndClosesWithItsLists) {
    const fs::path dir = tilleulsDir("txt-second");
    testdirs::RemovedWhenPassed cleanup(dir);
    ASSERT_EQ(testsupport::runScript(dir, FIRST_AGENDA_SCRIPT).exitCode, 0);
    ASSERT_EQ(readWholeFile(dir / "TILLEULS.P_V"), SEPARATOR + FIRST_AGENDA);
    const std::string script =
        DATE + OPENED_WITH_ATTENDANCE + "alt J\n" + TEMPLATE_YES + selectorName("TILLEULS") +
        "shot template-loaded\n"
        "key F4\ntype 0 - Ouverture de la séance\n"
        "key Esc\n" +
        SAVE_YES + SELECTOR_OK +
        // The closing: its text, then the lists under the name it was saved as.
        "alt F\n" + TEMPLATE_NO + "shot closing-editor\ntype La séance est levée à 19 heures.\nkey Esc\n" + SAVE_NO +
        "shot discard-warning\n" + KEEP_TEXT + selectorName("CLOTURE", 12) + QUIT;
    const auto run = testsupport::runScript(dir, script);
    ASSERT_EQ(run.exitCode, 0) << run.stdErr;

    // Read back, the absentees' line has lost the blanks that ended it.
    std::string readBack = FIRST_AGENDA;
    readBack.replace(readBack.find("300  \r\n"), 7, "300\r\n");
    const std::string secondAgenda = cp("0 - Ouverture de la séance") + "\r\n" + readBack;
    const std::string closing = cp("La séance est levée à 19 heures.") + "\r\n";
    EXPECT_EQ(readWholeFile(dir / "TILLEULS.PRO"), secondAgenda);
    EXPECT_EQ(readWholeFile(dir / "TILLEULS.BPR"), FIRST_AGENDA) << "the first agenda, kept";
    EXPECT_EQ(readWholeFile(dir / "TILLEULS.BAK"), "previous co-ownership file\r\n");
    EXPECT_EQ(readWholeFile(dir / "CLOTURE.FIN"), closing);
    EXPECT_EQ(readWholeFile(dir / "TILLEULS.P_V"),
              SEPARATOR + FIRST_AGENDA + SEPARATOR + secondAgenda + SEPARATOR + closing)
        << "the minutes only grow";
    EXPECT_EQ(readWholeFile(dir / "CLOTURE.ACC"),
              "COPROPRIETE\r\nLES TILLEULS\r\n12 RUE DES LILAS\r\nLYON\r\n69003\r\n\r\nEn date du : 7/ 6/2024\r\n\r\n"
              "Liste des ABSENTS et des OPPOSANTS\r\n\r\n")
        << "no vote yet: nobody lost his assent";
    EXPECT_EQ(readWholeFile(dir / "CLOTURE.NDA"), std::string("\x0C" "LES TILLEULS") + std::string(17, '\0') + "\1\1\1\1");

    const std::string& log = run.textLog;
    EXPECT_TRUE(mentions(log, "Chargez le fichier *.PRO"));
    EXPECT_TRUE(has(log, "320 260 11 TILLEULS.PRO")) << "the reading note";
    EXPECT_TRUE(has(log, "160 16 15 EDITEUR DE TEXTE  FERMETURE DE SEANCE "));
    EXPECT_TRUE(has(log, "320 180 11 Le texte de l'éditeur ne sera"));
    EXPECT_TRUE(has(log, "320 289 11 Voulez vous détruire le texte ?"));
    EXPECT_TRUE(has(log, "337 206 10 TILLEULS.FIN")) << "the closing proposes the current name";
    for (const char* shot : {"template-loaded", "closing-editor"}) EXPECT_TRUE(looksAsExpected(run, shot)) << shot;
}

TEST(TextsAcceptance, ATextDiscardedGoesNowhere) {
    const fs::path dir = tilleulsDir("txt-discard");
    testdirs::RemovedWhenPassed cleanup(dir);
    const std::string script = DATE + OPENED_WITH_ATTENDANCE + "alt J\n" + TEMPLATE_NO +
                               "type brouillon\nkey Esc\n" + SAVE_NO + DISCARD_TEXT + LOOK_AT_SEANCE_MENU + QUIT;
    const auto run = testsupport::runScript(dir, script);
    ASSERT_EQ(run.exitCode, 0) << run.stdErr;
    EXPECT_FALSE(fs::exists(dir / "TILLEULS.PRO"));
    EXPECT_FALSE(fs::exists(dir / "TILLEULS.P_V"));
    EXPECT_EQ(itemColour(run.textLog, "Délibération"), "0") << "the agenda ended all the same";
}

// --- the legal help texts --------------------------------------------------------------

TEST(TextsAcceptance, AHelpTextFromAUtf8FileIsConvertedAndNeverGoesToTheMinutes) {
    const fs::path dir = tilleulsDir("txt-help");
    testdirs::RemovedWhenPassed cleanup(dir);
    writeWholeFile(dir / "LOI65.AID", "\xEF\xBB\xBF" "Article 24 : majorité des voix exprimées.\n"
                                      "Frais : 10 € par lot.\n");
    const std::string script = std::string("alt T\n") + TEMPLATE_YES + selectorName("LOI65") + "shot unmapped\n" +
                               "key Space\nshot help-text\nkey Esc\n" + SAVE_YES + selectorName("LOI", 11) + QUIT;
    const auto run = testsupport::runScript(dir, script);
    ASSERT_EQ(run.exitCode, 0) << run.stdErr;
    EXPECT_EQ(readWholeFile(dir / "LOI.AID"),
              cp("Article 24 : majorité des voix exprimées.") + "\r\nFrais : 10   par lot.\r\n");
    EXPECT_EQ(readWholeFile(dir / "LOI65.AID").substr(0, 3), "\xEF\xBB\xBF") << "the template is left as it was";
    EXPECT_FALSE(fs::exists(dir / "TILLEULS.P_V"));
    EXPECT_FALSE(fs::exists(dir / "LOI.P_V"));
    EXPECT_TRUE(has(run.textLog, "240 16 15 EDITEUR DE TEXTE  "));
    EXPECT_TRUE(has(run.textLog, "152 128 15 ║     Caractères sans équivalent        ║"));
    EXPECT_TRUE(looksAsExpected(run, "unmapped"));
}

}  // namespace
