// The program run headless on short scripts: start-up, the menu bar and the
// small handlers of the shell, judged by exit code and by the texts drawn.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/run_script.hpp"
#include "tests/support/text_log.hpp"

namespace {

using testsupport::Drawn;
using testsupport::drawnAt;

using testsupport::parseTextLog;

// Counts whole texts only: a trailing space matters, so "assemblées générales" and "assemblées
// générales " are two different texts.
int countText(const std::vector<Drawn>& log, const std::string& text) {
    int n = 0;
    for (const Drawn& d : log) n += d.text == text ? 1 : 0;
    return n;
}

// Appended to most scripts. Alt Q opens the quit question and Enter takes its default, Oui, so
// exit code 0 also shows that no other screen was left open to take these keys.
const std::string QUIT = "alt Q\nkey Enter\n";
const std::string NOT_AVAILABLE = "Fonction non disponible";

// The name becomes part of the directory of the run, so each run needs its own to keep its files
// apart.
testsupport::ScriptRun run(const std::string& name, const std::string& script, const std::string& args = "") {
    return testsupport::runScript(testsupport::freshDir("shell-" + name), script, args);
}

TEST(Session, StartsWithTheTitleBoxAndQuitsWithEnter) {
    const auto r = run("quit-enter", QUIT);
    ASSERT_EQ(r.exitCode, 0) << r.stdErr;
    const auto log = parseTextLog(r.textLog);
    for (const char* t : {"TALMEDOR", "Progiciel de gestion des", "assemblées générales", "de copropriétaires",
                          "version 3.00 EMS", "Copropriété", "Voulez vous vraiment quitter",
                          "le progiciel TALMEDOR et", "retourner au DOS ?"})
        EXPECT_GE(countText(log, t), 1) << t;
    EXPECT_TRUE(drawnAt(log, "Voulez vous vraiment quitter", 320, 220, 11));
}

TEST(Session, QuitAnsweredNonGoesOnUntilOui) {
    // The first question is closed by a click on Non, the second comes from QUIT. The title is
    // drawn once for each question, hence the count of 2 below.
    const auto r = run("quit-non", "alt Q\nclick 254 298\n" + QUIT);
    ASSERT_EQ(r.exitCode, 0) << r.stdErr;
    EXPECT_EQ(countText(parseTextLog(r.textLog), "Voulez vous vraiment quitter"), 2);
}

TEST(Session, TheProgramNeverStopsByItself) {
    // The script runs out without an answer to a quit question, and the run reports this with 3
    // instead of 0.
    const auto r = run("no-quit", "wait 3\n");
    EXPECT_EQ(r.exitCode, 3) << "the program never stops by itself";
}

TEST(Session, AboutAndLimitsBoxesShowTheirTexts) {
    struct Variant { const char* name; const char* args; bool ems; };
    // The second variant runs without expanded memory. All the lines in the table are expected in
    // both variants; the EMS line alone depends on the flag.
    for (const Variant v : {Variant{"about-ems", "", true}, Variant{"about-heap", "--no-ems", false}}) {
        SCOPED_TRACE(v.name);
        // One Enter closes the about box and the next closes the limits box that follows it; QUIT
        // then finds the menu bar.
        const auto r = run(v.name, "alt Z\nkey Enter\nkey Enter\n" + QUIT, v.args);
        ASSERT_EQ(r.exitCode, 0) << r.stdErr;
        const auto log = parseTextLog(r.textLog);
        struct Line { const char* text; int y, colour; };
        const Line lines[] = {
            {"TALMEDOR version 3.00 EMS", 120, 11},
            {"Progiciel de gestion des", 140, 11},
            {"assemblées générales ", 155, 11},
            {"de copropriétaires", 170, 11},
            {"Mémoire DOS disponible:   512 Ko", 360, 11},
            {"TALMEDOR version 3.00 EMS", 168, 11},
            {"Limites des fichiers", 184, 11},
            {"Nombre de lots                : 1500", 210, 12},
            {"Nombre de copropriétaires     :  700", 230, 12},
            {"Nombre d'adresses différentes :  700", 250, 12},
            {"Nombre de correspondants      :  700", 270, 12},
            {"Nombre de batiments           :   80", 290, 12},
            {"Nombre de lignes de l'éditeur :  420", 310, 12},
        };
        for (const Line& l : lines) EXPECT_TRUE(drawnAt(log, l.text, 320, l.y, l.colour)) << l.text;
        // Two boxes with this title, drawn three times each, make 6.
        EXPECT_EQ(countText(log, "Informations "), 6) << "each title is drawn three times";
        // 16 pages installed, 4 taken by the program.
        EXPECT_EQ(drawnAt(log, "Mémoire EMS disponible:   192 Ko", 320, 375, 11), v.ems);
    }
}

TEST(Session, ResetQuestionAnswersNonToEnter) {
    // If Enter did not close the reset question, the keys of QUIT would go to it and the run would
    // not end with 0.
    const auto r = run("reset-non", "alt R\nkey Enter\n" + QUIT);
    ASSERT_EQ(r.exitCode, 0) << r.stdErr;
    const auto log = parseTextLog(r.textLog);
    EXPECT_TRUE(drawnAt(log, "Attention le reset", 320, 230, 11));
    EXPECT_TRUE(drawnAt(log, "est irréversible !", 320, 250, 11));
}

TEST(Session, ResetOuiRedrawsAnEmptyDesktop) {
    // The shot comes after the click on Oui, and QUIT after the shot, so the program must still be
    // answering once the reset is done.
    const auto r = run("reset-oui", "alt R\nclick 395 285\nshot after-reset\n" + QUIT);
    ASSERT_EQ(r.exitCode, 0) << r.stdErr;
    EXPECT_TRUE(std::filesystem::exists(r.screensDir / "after-reset.png"));
}

// Each script ends with the quit question: a handler that opened something
// by mistake would take those keys and the run would not end with 0.
struct MenuCase {
    const char* name;
    std::string script;
    // One of these texts is enough: a choice may lead to its real screen or to the box that says
    // it is not available.
    std::vector<std::string> mustShowOneOf;   // empty: no dialog at all
    std::vector<std::string> mustNotShow;
};

// Where both outcomes are accepted, the script sends Esc and then Enter: a file selector closes on
// Esc, the box for a screen not written yet on Enter.
const std::vector<MenuCase> MENU_CASES = {
    {"alt-a-disabled", "alt A\n", {}, {NOT_AVAILABLE, "Selecteur de fichier"}},
    {"alt-letter-unused", "alt K\n", {}, {NOT_AVAILABLE}},
    // The pointer still rests on the title, so the menu opens again until a
    // press elsewhere.
    {"click-on-title", "move 80 10\nclick 80 10\nclick 320 300\n", {}, {NOT_AVAILABLE, "Nom "}},
    {"click-on-grey-item", "move 80 10\nclick 80 59\n", {}, {NOT_AVAILABLE, "Selecteur de fichier"}},
    {"alt-m-update", "alt M\nkey Esc\nkey Enter\n", {NOT_AVAILABLE, "Selecteur de fichier"}, {}},
    {"alt-i-printer-setup", "alt I\nkey Esc\nkey Enter\n", {NOT_AVAILABLE, "Paramétrage de l'imprimante"},
     {"  Feuille de présence"}},
    {"submenu-third-row", "move 150 10\nmove 300 139\nclick 400 171\nkey Esc\nkey Enter\n",
     {NOT_AVAILABLE, "Chargez le fichier  *.SCR à imprimer"}, {"Chargez le fichier  *.P_V à imprimer"}},
    {"rule-set-cancel", "alt G\nkey Esc\n", {"Règles d'origine (5 %)"}, {}},
    {"dos-shell", "alt X\n", {"Tapez EXIT pour revenir à TALMEDOR"}, {}},
};

TEST(Session, MenuChoicesReachTheirHandlersOnly) {
    for (const MenuCase& c : MENU_CASES) {
        SCOPED_TRACE(c.name);
        const auto r = run(c.name, c.script + QUIT);
        ASSERT_EQ(r.exitCode, 0) << r.stdErr;
        const auto log = parseTextLog(r.textLog);
        // Starts true when no text is required, so such a case is judged by its exit code and by
        // the texts that must not appear.
        bool shown = c.mustShowOneOf.empty();
        for (const std::string& t : c.mustShowOneOf) shown = shown || countText(log, t) > 0;
        EXPECT_TRUE(shown) << "the handler's box";
        for (const std::string& t : c.mustNotShow) EXPECT_EQ(countText(log, t), 0) << t;
    }
}

TEST(Session, SubmenuOpensOnTheRightHalfOfImprimer) {
    // The two moves open the submenu with no click on the way. The click at 600, 300 falls
    // elsewhere and closes the menus before QUIT.
    const auto r = run("submenu-open", "move 150 10\nmove 300 139\nclick 600 300\n" + QUIT);
    ASSERT_EQ(r.exitCode, 0) << r.stdErr;
    const auto log = parseTextLog(r.textLog);
    for (const char* t : {"  Feuille de présence", "  Procès-verbal", "  Détails des votes", "  Enveloppes",
                          "  Accusés"})
        EXPECT_EQ(countText(log, t), 1) << t;
}

}  // namespace
