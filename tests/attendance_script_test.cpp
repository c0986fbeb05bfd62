// The attendance list driven through the real program on a small hand-made
// co-ownership: BERNARD ANNE 150, DUPONT JEAN 300, MARTIN PAUL 250 and
// PETIT LUC 300 of 1000 votes, on lines 0 to 3 of the screen.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "support/run_script.hpp"

namespace {

namespace fs = std::filesystem;

const fs::path FIXTURE = fs::path(TALMEDOR_SOURCE_DIR) / "tests" / "attendance_data" / "TILLEULS.FIC";

// Séance / Ouverture on TILLEULS.FIC, then Séance / Liste des présents.
const std::string OPEN_LIST =
    "alt O\n"
    "click 380 208\n"
    "type TILLEULS\n"
    "key Enter\n"
    "wait 2\n"
    "alt L\n";
const std::string NO_RELOAD = "click 260 285\n";
// The Enter that ends the name field is followed by polls that would take
// a key typed ahead; the wait lets the program reach its next box first.
const std::string RELOAD_TILLEULS =
    "click 379 285\n"
    "click 380 208\n"
    "type TILLEULS\n"
    "key Enter\n"
    "wait 10\n";
const std::string LEAVE_LIST = "click 535 411\n";
const std::string QUORUM_SUITE = "click 320 390\n";
const std::string SAVE_AS_TILLEULS = "click 382 294\nkey Enter\nwait 2\n";
const std::string DO_NOT_SAVE = "click 261 294\n";
// Opens the Séance pull-down (its texts go to the log) and closes it.
const std::string LOOK_AT_SEANCE_MENU = "move 150 10\nwait 3\nclick 600 300\n";
const std::string QUIT = "alt Q\nkey Enter\n";

// DUPONT present, MARTIN represented, PETIT's blank proxy drawn to DUPONT.
const std::string LIST_AFTER_DRAW =
    "LES TILLEULS\r\n"
    "BERNARD ANNE\r\n150\r\n0\r\n0\r\n"
    "DUPONT JEAN\r\n300\r\n1\r\n1\r\n"
    "MARTIN PAUL\r\n250\r\n2\r\n0\r\n"
    "PETIT LUC\r\n300\r\n2\r\n0\r\n";

fs::path prepared(const std::string& name) {
    fs::path dir = testsupport::freshDir(name);
    fs::copy_file(FIXTURE, dir / "TILLEULS.FIC");
    return dir;
}

bool logHas(const std::string& log, const std::string& line) {
    std::istringstream in(log);
    for (std::string l; std::getline(in, l);)
        if (l == line) return true;
    return false;
}

bool logMentions(const std::string& log, const std::string& text) { return log.find(text) != std::string::npos; }

// The colour of the last drawing of the "Ordre du jour" menu item.
std::string agendaItemColour(const std::string& log) {
    std::istringstream in(log);
    std::string colour;
    for (std::string l; std::getline(in, l);) {
        if (l.size() > 14 && l.compare(l.size() - 14, 14, " Ordre du jour") == 0) {
            std::istringstream fields(l);
            std::string x, y;
            fields >> x >> y >> colour;
        }
    }
    return colour;
}

void expectQuorumOfTheDraw(const std::string& log) {
    EXPECT_TRUE(logHas(log, "150 140 11 Sur l'ensemble de la copropriété."));
    EXPECT_TRUE(logHas(log, "150 160 11   3 copropriétaires présents ou représentés"));
    EXPECT_TRUE(logHas(log, "150 180 11 sur   4 représentant 850/1000 ème des"));
    EXPECT_TRUE(logHas(log, "150 200 11 voix de la copropriété."));
    EXPECT_TRUE(logHas(log, "150 386 11 Règles d'origine"));
}

TEST(AttendanceScript, MarkDrawLeaveAndSave) {
    fs::path dir = prepared("attendance-script-draw");
    testsupport::writeWholeFile(dir / "TILLEULS.BAK", "previous co-ownership file\r\n");
    const std::string script = OPEN_LIST + NO_RELOAD +
                               "click 372 176\n"    // DUPONT present
                               "click 399 196\n"    // MARTIN represented
                               "click 328 411\n"    // tirage au sort
                               "shot draw-armed\n"
                               "key Enter\n"
                               "click 200 215\n"    // PETIT's blank proxy
                               "shot draw-result\n"
                               "key Enter\n"
                               "wait 2\n"
                               "shot after-draw\n" +
                               LEAVE_LIST + "shot quorum\n" + QUORUM_SUITE + SAVE_AS_TILLEULS + LOOK_AT_SEANCE_MENU + QUIT;
    auto run = testsupport::runScript(dir, script);
    ASSERT_EQ(run.exitCode, 0) << run.stdErr;
    // DUPONT is the only one present, so the only possible holder.
    EXPECT_TRUE(logHas(run.textLog, "320 205 12 DUPONT JEAN"));
    EXPECT_TRUE(logHas(run.textLog, "320 245 12 PETIT LUC"));
    expectQuorumOfTheDraw(run.textLog);
    EXPECT_EQ(testsupport::readWholeFile(dir / "TILLEULS.LIS"), LIST_AFTER_DRAW);
    EXPECT_EQ(testsupport::readWholeFile(dir / "TILLEULS.BAK"), "previous co-ownership file\r\n");
    EXPECT_EQ(agendaItemColour(run.textLog), "0") << "Ordre du jour enabled";
}

TEST(AttendanceScript, ReloadedListIsTheSameList) {
    fs::path dir = prepared("attendance-script-reload");
    testsupport::writeWholeFile(dir / "TILLEULS.LIS", LIST_AFTER_DRAW);
    testsupport::writeWholeFile(dir / "TILLEULS.BAK", "previous co-ownership file\r\n");
    const std::string script = OPEN_LIST + RELOAD_TILLEULS + "shot reloaded\n" + LEAVE_LIST + QUORUM_SUITE +
                               SAVE_AS_TILLEULS + QUIT;
    auto run = testsupport::runScript(dir, script);
    ASSERT_EQ(run.exitCode, 0) << run.stdErr;
    expectQuorumOfTheDraw(run.textLog);
    // Saved again over itself: the same bytes, the previous list as its own backup.
    EXPECT_EQ(testsupport::readWholeFile(dir / "TILLEULS.LIS"), LIST_AFTER_DRAW);
    EXPECT_EQ(testsupport::readWholeFile(dir / "TILLEULS.BLS"), LIST_AFTER_DRAW);
    EXPECT_EQ(testsupport::readWholeFile(dir / "TILLEULS.BAK"), "previous co-ownership file\r\n");
}

TEST(AttendanceScript, AListWhoseVotesDifferIsRefused) {
    fs::path dir = prepared("attendance-script-refused");
    std::string other = LIST_AFTER_DRAW;
    other.replace(other.find("PETIT LUC\r\n300"), 14, "PETIT LUC\r\n301");
    testsupport::writeWholeFile(dir / "TILLEULS.LIS", other);
    const std::string script = OPEN_LIST + RELOAD_TILLEULS + "shot refused\nkey Enter\nwait 2\nshot emptied\n" +
                               LEAVE_LIST + LOOK_AT_SEANCE_MENU + QUIT;
    auto run = testsupport::runScript(dir, script);
    ASSERT_EQ(run.exitCode, 0) << run.stdErr;
    EXPECT_TRUE(logHas(run.textLog, "320 220 11 Ce fichier *.lis n'est pas en"));
    EXPECT_TRUE(logHas(run.textLog, "320 240 11 concordance avec le fichier"));
    // Nothing of it was kept: nobody there, so no quorum and no agenda.
    EXPECT_FALSE(logMentions(run.textLog, "Sur l'ensemble de la copropriété."));
    EXPECT_EQ(agendaItemColour(run.textLog), "7");
    EXPECT_EQ(testsupport::readWholeFile(dir / "TILLEULS.LIS"), other);
}

// A held button, lines without co-owners and an abandoned draw change nothing.
TEST(AttendanceScript, OncePerPressAndNothingOnEmptyLines) {
    fs::path dir = prepared("attendance-script-presses");
    const std::string script = OPEN_LIST + NO_RELOAD +
                               "move 372 176\npress\nwait 5\nrelease\n"   // DUPONT present, once
                               "click 372 256\n"                          // P on an empty line
                               "click 399 276\n"                          // R on an empty line
                               "click 428 296\n"                          // NP on an empty line
                               "click 328 411\nkey Enter\nwait 2\n"       // arm the draw
                               "click 200 295\n"                          // a name on an empty line
                               "click 200 215\n"                          // PETIT: the result box
                               "key Esc\nwait 2\n"                        // abandoned
                               "shot abandoned\n"
                               "click 328 411\n"                          // disarm
                               "shot pressed-once\n" +
                               LEAVE_LIST + QUORUM_SUITE + SAVE_AS_TILLEULS + QUIT;
    auto run = testsupport::runScript(dir, script);
    ASSERT_EQ(run.exitCode, 0) << run.stdErr;
    EXPECT_FALSE(logMentions(run.textLog, "Ce copropriétaire est"));
    EXPECT_FALSE(logMentions(run.textLog, "Tirage au sort impossible"));
    EXPECT_FALSE(logMentions(run.textLog, "Cette case sert uniquement"));
    EXPECT_TRUE(logMentions(run.textLog, "Résultat du tirage"));
    EXPECT_TRUE(logHas(run.textLog, "150 160 11   1 copropriétaires présents ou représentés"));
    EXPECT_EQ(testsupport::readWholeFile(dir / "TILLEULS.LIS"),
              "LES TILLEULS\r\n"
              "BERNARD ANNE\r\n150\r\n0\r\n0\r\n"
              "DUPONT JEAN\r\n300\r\n1\r\n0\r\n"
              "MARTIN PAUL\r\n250\r\n0\r\n0\r\n"
              "PETIT LUC\r\n300\r\n0\r\n0\r\n");
}

// NP entry: the explanation, the votes, the law reminder; then the
// verification of the holder with one mandate.
TEST(AttendanceScript, ProxyEntryAndVerification) {
    fs::path dir = prepared("attendance-script-proxies");
    const std::string script = OPEN_LIST + NO_RELOAD +
                               "click 372 176\n"            // DUPONT present
                               "click 399 196\n"            // MARTIN represented
                               "click 428 176\n"            // DUPONT's NP field
                               "shot np-explanation\n"
                               "click 400 365\n"            // Oui
                               "type 4\nkey Enter\n"
                               "shot np-votes\n"
                               "type 700\nkey Enter\nwait 2\n"
                               "shot np-law\n"
                               "key Enter\nwait 2\n"
                               "click 146 411\n"            // Vérification des pouvoirs
                               "shot verify-type\n"
                               "click 255 285\n"            // 1 - co-owner holder
                               "key Enter\nwait 2\n"
                               "click 200 175\n"            // DUPONT holds
                               "click 200 195\n"            // MARTIN's proxy
                               "shot verify-marked\n"
                               "click 528 411\n" +          // back to the list
                               LEAVE_LIST + QUORUM_SUITE + SAVE_AS_TILLEULS + QUIT;
    auto run = testsupport::runScript(dir, script);
    ASSERT_EQ(run.exitCode, 0) << run.stdErr;
    EXPECT_TRUE(logHas(run.textLog, "320 190 11 correspondant aux   4 pouvoirs"));
    EXPECT_TRUE(logHas(run.textLog, "320 305 11 dépasse pas 5 pour cent"));
    EXPECT_TRUE(logHas(run.textLog, "60 360 11 Nombre de pouvoirs  1"));
    EXPECT_EQ(testsupport::readWholeFile(dir / "TILLEULS.LIS"),
              "LES TILLEULS\r\n"
              "BERNARD ANNE\r\n150\r\n0\r\n0\r\n"
              "DUPONT JEAN\r\n300\r\n1\r\n4\r\n"
              "MARTIN PAUL\r\n250\r\n2\r\n0\r\n"
              "PETIT LUC\r\n300\r\n0\r\n0\r\n");
}

// With today's rules chosen in the settings, the reminder quotes 10 % and
// the quorum says which rules apply.
TEST(AttendanceScript, TodaysRulesShowInTheReminderAndTheQuorum) {
    fs::path dir = prepared("attendance-script-current-rules");
    testsupport::writeWholeFile(dir / "TALMEDOR.DFT", "\r\n66\r\n0\r\n1\r\n");
    const std::string script = OPEN_LIST + NO_RELOAD +
                               "click 372 176\n"
                               "click 428 176\n"
                               "click 400 365\n"
                               "type 4\nkey Enter\n"
                               "type 700\nkey Enter\nwait 2\n"
                               "key Enter\nwait 2\n" +
                               LEAVE_LIST + "shot quorum-current-rules\n" + QUORUM_SUITE + DO_NOT_SAVE + QUIT;
    auto run = testsupport::runScript(dir, script);
    ASSERT_EQ(run.exitCode, 0) << run.stdErr;
    EXPECT_TRUE(logHas(run.textLog, "320 305 11 dépasse pas 10 pour cent"));
    EXPECT_TRUE(logHas(run.textLog, "150 386 11 Loi en vigueur"));
    EXPECT_FALSE(fs::exists(dir / "TILLEULS.LIS"));
}

// A list that cannot be written is reported with the DOS error box; what
// stood under that name stays.
TEST(AttendanceScript, AFailedSaveShowsTheDosError) {
    fs::path dir = prepared("attendance-script-save-fails");
    fs::create_directory(dir / "TILLEULS.LIS");   // a directory is no file to replace
    const std::string script = OPEN_LIST + NO_RELOAD + "click 372 176\n" + LEAVE_LIST + QUORUM_SUITE +
                               SAVE_AS_TILLEULS + "wait 10\nshot save-failed\nkey Enter\nwait 2\n" + QUIT;
    auto run = testsupport::runScript(dir, script);
    ASSERT_EQ(run.exitCode, 0) << run.stdErr;
    EXPECT_TRUE(logHas(run.textLog, "320 230 11 Attention Erreur DOS"));
    EXPECT_TRUE(logHas(run.textLog, "320 250 11 No   5"));
    EXPECT_TRUE(fs::is_directory(dir / "TILLEULS.LIS"));
    EXPECT_FALSE(fs::exists(dir / "TILLEULS.BLS"));
}

}  // namespace
