// The meeting's attendance as a tester drives it: clicks where the screens
// put things, keys, shots, and the files and texts that come out.
//
// LES TILLEULS (TILLEULS.FIC): BERNARD ANNE 150, DUPONT JEAN 300,
// MARTIN PAUL 250, PETIT LUC 300 of 1000 votes, on lines 0 to 3.
// LES SAULES (SAULES.FIC): AUBERT MARC, BLANC ERIC, CARON ALAIN, DENIS PAUL
// and EVRARD LUC 20 each, FAURE JEAN 400, GIRARD ANNE 250 and HENRY LEON 250
// of 1000, on lines 0 to 7.
// LES PEUPLIERS (PEUPLIER.FIC): 25 co-owners of 40 votes, ADAM to WEBER.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "support/png_compare.hpp"
#include "support/run_script.hpp"

namespace {

namespace fs = std::filesystem;

const fs::path DATA = fs::path(TALMEDOR_SOURCE_DIR) / "tests" / "attendance_data";

// --- script pieces -------------------------------------------------------------

// Séance / Ouverture: the file named in the selector's name field, then OK.
std::string openMeeting(const std::string& name) {
    return "alt O\n"
           "click 380 208\n"
           "type " + name + "\n"
           "click 384 340\n";
}
// Séance / Liste des présents, answering the reload question.
const std::string LIST_WITHOUT_RELOAD = "alt L\nclick 260 285\n";
std::string listReloading(const std::string& name) {
    return "alt L\n"
           "click 379 285\n"           // Oui
           "click 380 208\n"           // the selector of "Chargez le fichier *.lis"
           "type " + name + "\n"
           "click 384 340\n";
}

// Line k of the attendance screen (0..9).
int lineMiddle(int k) { return 156 + 20 * k; }
std::string clickPresent(int k) { return "click 372 " + std::to_string(lineMiddle(k)) + "\n"; }
std::string clickRepresented(int k) { return "click 399 " + std::to_string(lineMiddle(k)) + "\n"; }
std::string clickProxies(int k) { return "click 428 " + std::to_string(lineMiddle(k)) + "\n"; }
std::string clickName(int k) { return "click 200 " + std::to_string(lineMiddle(k) - 1) + "\n"; }

const std::string VERIFY = "click 146 411\n";
const std::string DRAW = "click 328 411\n";
const std::string LEAVE_LIST = "click 535 411\n";
const std::string HOLDER_COOWNER = "click 255 285\n";
const std::string HOLDER_EXTERNAL = "click 385 285\n";
const std::string BACK_TO_LIST = "click 528 411\n";
const std::string DRAW_NO = "click 245 325\n";
const std::string DRAW_YES = "click 395 325\n";
const std::string SUITE = "click 320 390\n";
const std::string SAVE_YES = "click 382 294\n";
const std::string SAVE_NO = "click 261 294\n";
// The pull-down "Séance" opened under the pointer on its title, so that its
// items go to the text log, then closed by a click beside it.  The runner
// counts the quiet polls before an action was taken, not after: without the
// wait, the click can move the pointer away before the menu bar has seen it
// on the title.
const std::string LOOK_AT_SEANCE_MENU = "move 150 10\nwait 3\nclick 600 300\n";
const std::string RESET = "alt R\nclick 395 285\n";
const std::string QUIT = "alt Q\nkey Enter\n";
// Info / "Règles de calcul...", "Loi en vigueur (10 %)", Valider.
const std::string CHOOSE_TODAYS_RULES = "move 20 10\nclick 60 46\nclick 205 250\nclick 260 300\n";

// --- reading what came out ---------------------------------------------------------

fs::path prepared(const std::string& name, const std::string& fixture) {
    fs::path dir = testsupport::freshDir(name);
    fs::copy_file(DATA / fixture, dir / fixture);
    return dir;
}

std::vector<std::string> lines(const std::string& log) {
    std::vector<std::string> out;
    std::istringstream in(log);
    for (std::string l; std::getline(in, l);) out.push_back(l);
    return out;
}

bool has(const std::string& log, const std::string& line) {
    for (const std::string& l : lines(log))
        if (l == line) return true;
    return false;
}

bool mentions(const std::string& log, const std::string& text) { return log.find(text) != std::string::npos; }

// The lines of the log from the first one holding `from` up to the first
// later one holding `to` (to the end when `to` is empty or absent).
std::string between(const std::string& log, const std::string& from, const std::string& to = "") {
    std::size_t b = log.find(from);
    if (b == std::string::npos) return {};
    const std::size_t e = to.empty() ? std::string::npos : log.find(to, b + from.size());
    b = log.rfind('\n', b);
    b = b == std::string::npos ? 0 : b + 1;
    return log.substr(b, e == std::string::npos ? std::string::npos : e - b);
}

// The colour of the last drawing of the "Ordre du jour" item (0 enabled, 7 grey).
std::string agendaItemColour(const std::string& log) {
    std::string colour;
    for (const std::string& l : lines(log)) {
        if (l.size() > 14 && l.compare(l.size() - 14, 14, " Ordre du jour") == 0) {
            std::istringstream fields(l);
            std::string x, y;
            fields >> x >> y >> colour;
        }
    }
    return colour;
}

testsupport::IndexedImage shot(const testsupport::ScriptRun& run, const std::string& name) {
    testsupport::IndexedImage img;
    std::string error;
    EXPECT_TRUE(testsupport::loadIndexedPng(run.screensDir / (name + ".png"), img, &error)) << error;
    if (img.pixels.empty()) {
        img.width = 640;
        img.height = 480;
        img.pixels.assign(640 * 480, 0xFF);
    }
    return img;
}

// The P and R cells of one line: which of them is lit.
struct Cells { int present, represented; };
Cells cellsOfLine(const testsupport::IndexedImage& img, int k) {
    return {img.at(372, lineMiddle(k)), img.at(399, lineMiddle(k))};
}
constexpr Cells ABSENT_CELLS{8, 8}, PRESENT_CELLS{3, 8}, REPRESENTED_CELLS{8, 4};
bool operator==(Cells a, Cells b) { return a.present == b.present && a.represented == b.represented; }

// Whether the "Oui" box of a majority row of the quorum screen is crossed,
// and the "Non" box is not (the cross passes through the box's middle).
enum class Reach { Yes, No, Unclear };
Reach quorumRow(const testsupport::IndexedImage& img, int row) {
    const int y = 262 + 20 * row + 7;
    const bool yes = img.at(373 + 7, y) == 11, no = img.at(427 + 7, y) == 11;
    if (yes && !no) return Reach::Yes;
    if (no && !yes) return Reach::No;
    return Reach::Unclear;
}

// --- LES TILLEULS: one meeting from the opening to the reload -------------------

// DUPONT present with two proxies entered and PETIT's blank proxy drawn to
// him, MARTIN represented, BERNARD marked and unmarked.
const std::string TILLEULS_LIST =
    "LES TILLEULS\r\n"
    "BERNARD ANNE\r\n150\r\n0\r\n0\r\n"
    "DUPONT JEAN\r\n300\r\n1\r\n3\r\n"
    "MARTIN PAUL\r\n250\r\n2\r\n0\r\n"
    "PETIT LUC\r\n300\r\n2\r\n0\r\n";

void expectTilleulsQuorum(const std::string& log) {
    EXPECT_TRUE(has(log, "150 140 11 Sur l'ensemble de la copropriété.")) << log;
    EXPECT_TRUE(has(log, "150 160 11   3 copropriétaires présents ou représentés"));
    EXPECT_TRUE(has(log, "150 180 11 sur   4 représentant 850/1000 ème des"));
    EXPECT_TRUE(has(log, "150 200 11 voix de la copropriété."));
    EXPECT_TRUE(has(log, "170 240 12 Possibilités de vote"));
    EXPECT_TRUE(has(log, "370 240 12 Oui    Non"));
    for (const char* row : {"170 265 12 Majorité simple", "170 285 12 Majorité absolue",
                            "170 305 12 Double Majorité réduite", "170 325 12 Double majorité",
                            "170 345 12 Unanimité"})
        EXPECT_TRUE(has(log, row)) << row;
    EXPECT_TRUE(has(log, "150 386 11 Règles d'origine"));
}

void expectTilleulsCells(const testsupport::IndexedImage& img) {
    EXPECT_TRUE(cellsOfLine(img, 0) == ABSENT_CELLS);
    EXPECT_TRUE(cellsOfLine(img, 1) == PRESENT_CELLS);
    EXPECT_TRUE(cellsOfLine(img, 2) == REPRESENTED_CELLS);
    EXPECT_TRUE(cellsOfLine(img, 3) == REPRESENTED_CELLS);
    for (int k = 4; k < 10; ++k) EXPECT_TRUE(cellsOfLine(img, k) == ABSENT_CELLS) << "line " << k;
}

TEST(AttendanceAcceptance, AMeetingFromTheOpeningToTheReloadedList) {
    fs::path dir = prepared("acc-tilleuls", "TILLEULS.FIC");
    testsupport::writeWholeFile(dir / "TILLEULS.BAK", "previous co-ownership file\r\n");
    const std::string script =
        openMeeting("TILLEULS") + "alt L\nshot reload-question\nclick 260 285\n" +
        clickPresent(0) + clickPresent(0) +            // BERNARD present, then absent again
        clickPresent(1) + clickRepresented(2) +        // DUPONT present, MARTIN represented
        "shot marked\n" +
        clickProxies(1) + "shot np-explanation\n"      // DUPONT already holds two proxies
        "click 400 365\n"                              // Oui
        "type 2\nkey Enter\n"
        "type 500\nkey Enter\n" +
        // DUPONT holds MARTIN's proxy; BERNARD, absent, is no mandate.
        VERIFY + "shot holder-type\n" + HOLDER_COOWNER + "shot holder-help\nkey Enter\n" + clickName(1) +
        clickName(2) + "shot verified\n" + clickName(0) + "shot not-represented\nkey Enter\n" + BACK_TO_LIST +
        // PETIT's blank proxy: DUPONT is the only one present, so the only
        // possible holder; refused once, then accepted.
        DRAW + "shot draw-armed\nkey Enter\n" + clickName(1) + "shot draw-present\nkey Enter\n" + clickName(3) +
        "shot draw-result\n" + DRAW_NO + DRAW_YES + "shot after-draw\n" +
        clickName(0) +                                 // disarmed: a name does nothing
        LEAVE_LIST + "shot quorum\n" + SUITE + "shot save-question\n" + SAVE_YES + "shot save-selector\nkey Enter\n" +
        LOOK_AT_SEANCE_MENU +
        // Back to the list: nothing to reload, the same marks.
        "alt L\nshot reentered\n" + LEAVE_LIST + SUITE + SAVE_NO +
        // After a Reset, the same file opened again and the list reloaded.
        RESET + openMeeting("TILLEULS") + listReloading("TILLEULS") + "shot reloaded\n" + LEAVE_LIST +
        "shot quorum-again\n" + SUITE + SAVE_NO + QUIT;
    auto run = testsupport::runScript(dir, script);
    ASSERT_EQ(run.exitCode, 0) << run.stdErr;
    const std::string& log = run.textLog;
    const std::string meeting = between(log, "Voulez vous récupérer un", "Attention le reset");
    const std::string afterReset = between(log, "Attention le reset");

    EXPECT_TRUE(has(meeting, "320 230 11 Voulez vous récupérer un"));
    EXPECT_TRUE(has(meeting, "320 250 11 fichier *.LIS éxistant ?"));
    EXPECT_TRUE(has(meeting, "320 155 11 Cette case sert uniquement à rentrer"));
    EXPECT_TRUE(has(meeting, "320 326 11 tirer au sort?"));
    EXPECT_TRUE(has(meeting, "320 190 11 correspondant aux   2 pouvoirs"));
    EXPECT_FALSE(mentions(meeting, "Le nombre de pouvoirs est")) << "no law reminder for two proxies";
    EXPECT_TRUE(has(meeting, "320 230 11 1 - Copropriétaire mandataire"));
    EXPECT_TRUE(has(meeting, "320 250 11 2 - Mandataire extérieur     "));
    EXPECT_TRUE(has(meeting, "60 360 11 Nombre de pouvoirs  1"));
    EXPECT_FALSE(mentions(meeting, "Le nombre maximum de pouvoirs"));
    EXPECT_TRUE(has(meeting, "320 240 11 copropriétaire représenté !"));
    EXPECT_TRUE(has(meeting, "320 250 11 qui à envoyé un pouvoir"));
    EXPECT_TRUE(has(meeting, "320 240 11 Ce copropriétaire est présent !"));
    EXPECT_TRUE(has(meeting, "320 185 11 Le tirage au sort a désigné"));
    EXPECT_TRUE(has(meeting, "320 205 12 DUPONT JEAN"));
    EXPECT_TRUE(has(meeting, "320 245 12 PETIT LUC"));
    EXPECT_FALSE(mentions(meeting, "Tirage au sort impossible"));
    EXPECT_TRUE(has(meeting, "320 220 11 Voulez vous sauvegarder"));
    EXPECT_TRUE(has(meeting, "320 260 11 la liste des présents ?"));
    EXPECT_TRUE(mentions(meeting, "Sauvegarde du fichier *.lis"));
    EXPECT_TRUE(has(meeting, "337 206 10 TILLEULS.LIS")) << "the name proposed";
    EXPECT_TRUE(has(meeting, "320 260 11 TILLEULS.LIS")) << "the writing notice";
    expectTilleulsQuorum(meeting);
    EXPECT_EQ(agendaItemColour(meeting), "0") << "Ordre du jour enabled";
    EXPECT_FALSE(mentions(between(meeting, "Voulez vous sauvegarder"), "Voulez vous récupérer un"))
        << "no reload offered while somebody is there";

    EXPECT_TRUE(mentions(afterReset, "Chargez le fichier *.lis"));
    EXPECT_FALSE(mentions(afterReset, "n'est pas en")) << "the list reloads";
    expectTilleulsQuorum(afterReset);

    EXPECT_EQ(testsupport::readWholeFile(dir / "TILLEULS.LIS"), TILLEULS_LIST);
    EXPECT_EQ(testsupport::readWholeFile(dir / "TILLEULS.BAK"), "previous co-ownership file\r\n");

    // What the screens showed.
    const auto marked = shot(run, "marked");
    EXPECT_TRUE(cellsOfLine(marked, 0) == ABSENT_CELLS);
    EXPECT_TRUE(cellsOfLine(marked, 1) == PRESENT_CELLS);
    EXPECT_TRUE(cellsOfLine(marked, 2) == REPRESENTED_CELLS);
    EXPECT_TRUE(cellsOfLine(marked, 3) == ABSENT_CELLS);
    // "tirage au sort" looks pressed while the draw is armed, raised again
    // after it: its top light edge.
    EXPECT_EQ(shot(run, "draw-present").at(270, 400), 8);
    EXPECT_EQ(shot(run, "after-draw").at(270, 400), 7);
    EXPECT_EQ(marked.at(270, 400), 7);
    expectTilleulsCells(shot(run, "after-draw"));
    expectTilleulsCells(shot(run, "reentered"));
    expectTilleulsCells(shot(run, "reloaded"));
    const auto verified = shot(run, "verified");
    EXPECT_NE(verified.at(300, lineMiddle(1)), verified.at(300, lineMiddle(3))) << "the holder's name is inverted";
    EXPECT_NE(verified.at(300, lineMiddle(2)), verified.at(300, lineMiddle(3))) << "the mandate's name is inverted";
    for (const char* name : {"quorum", "quorum-again"}) {
        const auto q = shot(run, name);
        // Three of four co-owners with 850 of 1000 votes: all but unanimity.
        EXPECT_EQ(quorumRow(q, 0), Reach::Yes) << name;
        EXPECT_EQ(quorumRow(q, 1), Reach::Yes) << name;
        EXPECT_EQ(quorumRow(q, 2), Reach::Yes) << name;
        EXPECT_EQ(quorumRow(q, 3), Reach::Yes) << name;
        EXPECT_EQ(quorumRow(q, 4), Reach::No) << name;
    }
}

// --- LES PEUPLIERS: paging and letter jumps over 25 co-owners ------------------

// Rows 1 to 25 of LES PEUPLIERS, 40 votes each.
const std::vector<std::string> PEUPLIERS = {
    "ADAM",     "BARON",   "BERTIN", "CAMUS",  "COLIN",  "DAVID",  "DUVAL",   "FABRE",   "GAUTIER",
    "GUERIN",   "HUBERT",  "JOLY",   "LAMBERT", "LEROY", "MARCHAND", "MERCIER", "MOREL", "NOEL",
    "PERRIN",   "PICARD",  "RENARD", "ROGER",  "ROUSSEL", "VIDAL", "WEBER"};

// The middle of a letter button of the panel (top 130) and of its page boxes.
std::string clickLetter(char letter) {
    const std::string order = "ACEGIKMOQSUWYBDFHJLNPRTVXZ";
    const int j = static_cast<int>(order.find(letter));
    const int x = (j < 13 ? 552 : 569) + 7, y = 159 + 14 * (j % 13) + 6;
    return "click " + std::to_string(x) + " " + std::to_string(y) + "\n";
}
const std::string VERS_A = "click 568 141\n";
const std::string VERS_Z = "click 568 356\n";

// The name shown on the first line at each drawing of a page, in order.
std::vector<std::string> firstLines(const std::string& log) {
    std::vector<std::string> out;
    for (const std::string& l : lines(log))
        if (l.rfind("67 160 5 ", 0) == 0) out.push_back(l.substr(9));
    return out;
}

TEST(AttendanceAcceptance, PagesAndLetterJumpsOverTwentyFiveCoowners) {
    fs::path dir = prepared("acc-pages", "PEUPLIER.FIC");
    const std::string script = openMeeting("PEUPLIER") + LIST_WITHOUT_RELOAD +
                               "move 568 356\npress\nrelease\n" +   // Vers Z held down: one page only
                               VERS_Z + VERS_Z + clickPresent(0) +      // MERCIER present
                               VERS_A + "shot page-six\n" + VERS_A + clickLetter('M') + clickLetter('K') +
                               clickLetter('X') + clickLetter('Z') + clickLetter('A') + LEAVE_LIST + SUITE + SAVE_NO +
                               QUIT;
    auto run = testsupport::runScript(dir, script);
    ASSERT_EQ(run.exitCode, 0) << run.stdErr;
    const std::string list = between(run.textLog, "Liste des copropriétaires", "Sur l'ensemble");
    auto row = [](int r) { return PEUPLIERS[static_cast<std::size_t>(r - 1)]; };
    const std::vector<std::string> expected = {row(1),  row(11), row(16), row(16), row(6), row(1),
                                               row(15), row(13), row(16), row(16), row(1)};
    EXPECT_EQ(firstLines(list), expected);
    // The total is the whole list's, whatever page is shown.
    const auto pageSix = shot(run, "page-six");
    for (int k = 0; k < 10; ++k) EXPECT_TRUE(cellsOfLine(pageSix, k) == ABSENT_CELLS) << "line " << k;
    EXPECT_TRUE(has(between(list, "67 160 5 DAVID"), "495 368 5     40"));
    EXPECT_TRUE(has(run.textLog, "150 160 11   1 copropriétaires présents ou représentés"));
    EXPECT_TRUE(has(run.textLog, "150 180 11 sur  25 représentant 40/1000 ème des"));
}

// --- lists the co-ownership in memory refuses ----------------------------------

struct RefusedList {
    const char* what;
    std::string bytes;
};

std::string replaced(std::string s, const std::string& from, const std::string& to) {
    s.replace(s.find(from), from.size(), to);
    return s;
}

TEST(AttendanceAcceptance, AListThatDoesNotMatchIsRefusedAndLeavesTheListEmpty) {
    const std::vector<RefusedList> cases = {
        {"votes of the last record differ", replaced(TILLEULS_LIST, "PETIT LUC\r\n300", "PETIT LUC\r\n301")},
        {"name of the last record differs", replaced(TILLEULS_LIST, "PETIT LUC", "PETIT LUCIEN")},
        {"one record missing", TILLEULS_LIST.substr(0, TILLEULS_LIST.find("PETIT LUC"))},
        {"one record too many", TILLEULS_LIST + "ROUX EMILE\r\n0\r\n0\r\n0\r\n"},
        {"a state that is none", replaced(TILLEULS_LIST, "250\r\n2\r\n", "250\r\n3\r\n")},
        {"a record cut short", TILLEULS_LIST.substr(0, TILLEULS_LIST.size() - 3)},
    };
    for (const RefusedList& c : cases) {
        SCOPED_TRACE(c.what);
        fs::path dir = prepared("acc-refused", "TILLEULS.FIC");
        testsupport::writeWholeFile(dir / "TILLEULS.LIS", c.bytes);
        const std::string script = openMeeting("TILLEULS") + listReloading("TILLEULS") + "shot refused\nkey Enter\n" +
                                   "shot emptied\n" + LEAVE_LIST + LOOK_AT_SEANCE_MENU + QUIT;
        auto run = testsupport::runScript(dir, script);
        ASSERT_EQ(run.exitCode, 0) << run.stdErr;
        EXPECT_TRUE(has(run.textLog, "320 220 11 Ce fichier *.lis n'est pas en"));
        EXPECT_TRUE(has(run.textLog, "320 240 11 concordance avec le fichier"));
        EXPECT_TRUE(has(run.textLog, "320 260 11 *.fic !"));
        const auto emptied = shot(run, "emptied");
        for (int k = 0; k < 4; ++k) EXPECT_TRUE(cellsOfLine(emptied, k) == ABSENT_CELLS) << "line " << k;
        // Nobody there: no quorum, no save, no agenda.
        EXPECT_FALSE(mentions(run.textLog, "Sur l'ensemble de la copropriété."));
        EXPECT_EQ(agendaItemColour(run.textLog), "7");
        EXPECT_EQ(testsupport::readWholeFile(dir / "TILLEULS.LIS"), c.bytes);
    }
}

// --- LES SAULES under both rule sets -----------------------------------------------

// AUBERT to EVRARD and GIRARD represented, FAURE present; an external holder
// takes the proxies of AUBERT to DENIS (80 votes, 8 %), of EVRARD (100, 10 %
// exactly), then of GIRARD (350, 35 %).
std::string verificationOfLesSaules() {
    std::string s = openMeeting("SAULES") + LIST_WITHOUT_RELOAD;
    for (int k : {0, 1, 2, 3, 4, 6}) s += clickRepresented(k);
    s += clickPresent(5) + VERIFY + HOLDER_EXTERNAL + "key Enter\n";
    for (int k : {0, 1, 2, 3}) s += clickName(k);
    s += "shot four-mandates\n";
    return s;
}

TEST(AttendanceAcceptance, TheRuleSetMovesTheLimitOfTheVerification) {
    struct Case {
        const char* rules;
        bool todays;
        std::string after4, after5, after6;   // the warning each mandate brings, as script lines
        std::vector<std::string> seen, unseen;
    };
    const std::vector<Case> cases = {
        {"original rules",
         false,
         "key Enter\n",
         "key Enter\n",
         "key Enter\n",
         {"320 195 11 Ce mandataire possède  4 mandats", "320 215 11 totalisant 80/1000 eme soit",
          "320 235 11   8 pour cent des voix du syndicat", "320 190 11 Ce mandataire possède  5 mandats",
          "320 210 11 totalisant 100/1000 eme soit", "320 230 11 10 pour cent des voix du syndicat",
          "320 190 11 Ce mandataire possède  6 mandats", "320 230 11 35 pour cent des voix du syndicat",
          "150 386 11 Règles d'origine"},
         {"Loi en vigueur"}},
        {"today's rules",
         true,
         "",
         "",
         "key Enter\n",
         {"320 155 11 Le nombre maximum de pouvoirs", "320 195 11 Ce mandataire possède  6 mandats",
          "320 215 11 totalisant 350/1000 eme soit", "320 235 11  35 pour cent des voix du syndicat",
          "150 386 11 Loi en vigueur"},
         {"possède  4 mandats", "possède  5 mandats"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rules);
        fs::path dir = prepared("acc-rules-verify", "SAULES.FIC");
        const std::string script = (c.todays ? CHOOSE_TODAYS_RULES : "") + verificationOfLesSaules() + c.after4 +
                                   clickName(4) + c.after5 + clickName(6) + c.after6 + "shot six-mandates\n" +
                                   BACK_TO_LIST + LEAVE_LIST + SUITE + SAVE_NO + QUIT;
        auto run = testsupport::runScript(dir, script);
        ASSERT_EQ(run.exitCode, 0) << run.stdErr;
        for (const std::string& line : c.seen) EXPECT_TRUE(has(run.textLog, line)) << line;
        for (const std::string& text : c.unseen) EXPECT_FALSE(mentions(run.textLog, text)) << text;
        EXPECT_TRUE(has(run.textLog, "60 360 11 Nombre de pouvoirs  6"));
        EXPECT_EQ(testsupport::readWholeFile(dir / "TALMEDOR.DFT"), c.todays ? "\r\n66\r\n0\r\n1\r\n" : "");
    }
}

// EVRARD, the only one present, already holds three proxies worth 80 votes
// with his own.  AUBERT's blank proxy (20) would bring him to 100 votes,
// 10 % exactly: not below 5 % as the program's own rules want, but within what
// today's law allows.  BLANC's next (20 more) is beyond both.
TEST(AttendanceAcceptance, TheRuleSetDecidesWhoMayReceiveABlankProxy) {
    struct Case {
        const char* rules;
        bool todays;
        std::string firstDraw;   // what the click on AUBERT leads to, answered
        std::string list;
        bool firstDrawn;
    };
    auto lis = [](const char* aubertState, const char* evrardProxies) {
        return std::string("LES SAULES\r\n") + "AUBERT MARC\r\n20\r\n" + aubertState + "\r\n0\r\n" +
               "BLANC ERIC\r\n20\r\n0\r\n0\r\n" + "CARON ALAIN\r\n20\r\n0\r\n0\r\n" +
               "DENIS PAUL\r\n20\r\n0\r\n0\r\n" + "EVRARD LUC\r\n20\r\n1\r\n" + evrardProxies + "\r\n" +
               "FAURE JEAN\r\n400\r\n0\r\n0\r\n" + "GIRARD ANNE\r\n250\r\n0\r\n0\r\n" + "HENRY LEON\r\n250\r\n0\r\n0\r\n";
    };
    const std::vector<Case> cases = {
        {"original rules", false, "key Enter\n", lis("0", "3"), false},
        {"today's rules", true, DRAW_YES, lis("2", "4"), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rules);
        fs::path dir = prepared("acc-rules-draw", "SAULES.FIC");
        const std::string script = (c.todays ? CHOOSE_TODAYS_RULES : "") + openMeeting("SAULES") +
                                   LIST_WITHOUT_RELOAD + clickPresent(4) + clickProxies(4) +
                                   "click 400 365\ntype 3\nkey Enter\ntype 80\nkey Enter\n" +
                                   DRAW + "key Enter\n" + clickName(0) + "shot first-draw\n" + c.firstDraw +
                                   (c.firstDrawn ? DRAW + "key Enter\n" : "") + clickName(1) +
                                   "shot second-draw\nkey Enter\n" + LEAVE_LIST + SUITE + SAVE_YES + "key Enter\n" + QUIT;
        auto run = testsupport::runScript(dir, script);
        ASSERT_EQ(run.exitCode, 0) << run.stdErr;
        EXPECT_EQ(has(run.textLog, "320 205 12 EVRARD LUC"), c.firstDrawn);
        EXPECT_EQ(has(run.textLog, "320 245 12 AUBERT MARC"), c.firstDrawn);
        EXPECT_FALSE(has(run.textLog, "320 245 12 BLANC ERIC")) << "BLANC's proxy is never drawn";
        EXPECT_TRUE(has(run.textLog, "320 220 11 Tirage au sort impossible"));
        EXPECT_EQ(testsupport::readWholeFile(dir / "SAULES.LIS"), c.list);
    }
}

}  // namespace
