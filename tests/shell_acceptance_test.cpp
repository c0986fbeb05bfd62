// The program driven as a tester drives it from the description of its
// screens: the pointer rests and clicks where the menus and boxes are, Alt
// hotkeys, Enter on the default buttons, and a picture of what each step led
// to.  Every script ends with the quit question, so an action taken by the
// wrong screen shows as a run that does not end with 0.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/png_compare.hpp"
#include "tests/support/run_script.hpp"
#include "tests/support/text_log.hpp"

namespace {

namespace fs = std::filesystem;
using testsupport::Drawn;
using testsupport::drawnAt;
using testsupport::wasDrawn;

const fs::path UI_DATA = fs::path(TALMEDOR_SOURCE_DIR) / "tests" / "ui_data";
const fs::path EXPECTED = UI_DATA / "expected";
const std::string QUIT = "alt Q\nkey Enter\n";
const std::string NOT_AVAILABLE = "Fonction non disponible";

struct Played {
    testsupport::ScriptRun run;
    std::vector<Drawn> log;
};

Played playIn(const fs::path& dir, const std::string& script, const std::string& args = "") {
    Played r{testsupport::runScript(dir, script, args), {}};
    r.log = testsupport::parseTextLog(r.run.textLog);
    return r;
}

Played play(const std::string& name, const std::string& script, const std::string& args = "") {
    return playIn(testsupport::freshDir("accept-" + name), script, args);
}

testsupport::IndexedImage shot(const Played& r, const std::string& name) {
    testsupport::IndexedImage img;
    std::string error;
    EXPECT_TRUE(testsupport::loadIndexedPng(r.run.screensDir / (name + ".png"), img, &error)) << error;
    return img;
}

::testing::AssertionResult looksLike(const Played& r, const std::string& shotName, const std::string& golden) {
    return testsupport::pngMatchesGolden(r.run.screensDir / (shotName + ".png"), EXPECTED / (golden + ".png"));
}

bool sameShots(const Played& r, const std::string& a, const std::string& b) {
    return shot(r, a).pixels == shot(r, b).pixels;
}

// A pixel the description fixes, with what it belongs to.
struct Probe {
    const char* what;
    int x, y, colour;
};

void expectPixels(const testsupport::IndexedImage& img, std::initializer_list<Probe> probes) {
    if (img.pixels.empty()) return;
    for (const Probe& p : probes)
        EXPECT_EQ(img.at(p.x, p.y), p.colour) << p.what << " at " << p.x << "," << p.y;
}

bool anyPixelOf(const testsupport::IndexedImage& img, int x1, int y1, int x2, int y2, int colour) {
    if (img.pixels.empty()) return false;
    for (int y = y1; y <= y2; ++y)
        for (int x = x1; x <= x2; ++x)
            if (img.at(x, y) == colour) return true;
    return false;
}

// The corners of a dialog body of the given size centred on (320, 250), its
// shadow and its grooves, as every box of the shell draws them.
void expectDialogFrame(const testsupport::IndexedImage& img, int width, int height) {
    const int hw = width / 2, hh = height / 2;
    const int l = 319 - hw, t = 249 - hh, r = 321 + hw, b = 251 + hh;
    expectPixels(img, {
                          {"light outline, top left", l, t, 7},
                          {"light outline, inner top", l + 5, t + 1, 7},
                          {"face-coloured third outline", l + 2, t + 5, 8},
                          {"dark fourth outline, left", l + 3, t + 5, 9},
                          {"dark fourth outline, right", r + 1, b, 9},
                          {"dark fourth outline, bottom", r, b + 1, 9},
                          {"shadow, far corner", 332 + hw, 262 + hh, 0},
                          {"body", l + 20, b - 6, 8},
                          {"first groove", l + 9, t + 27, 0},
                          {"its light line", l + 9, t + 28, 7},
                          {"second groove", r - 9, t + 30, 0},
                          {"its light line", r - 9, t + 31, 7},
                      });
}

// A Raised button: black outline, light top and left, dark bottom and right.
void expectRaisedButton(const testsupport::IndexedImage& img, int cx, int cy, int width) {
    const int l = cx - width / 2, r = cx + width / 2, t = cy - 12, b = cy + 10;
    expectPixels(img, {
                          {"button outline, top left", l, t, 0},
                          {"button outline, bottom right", r, b, 0},
                          {"button light left edge", l + 1, cy, 7},
                          {"button light top edge", cx, t + 1, 7},
                          {"button dark right edge", r - 1, cy, 9},
                          {"button dark bottom edge", cx, b - 1, 9},
                          {"button face", l + 3, t + 3, 8},
                      });
}

// --- the menu bar ---------------------------------------------------------------------------

TEST(ShellAcceptance, ThePointerOnATitleOpensItsPullDownAndTheHighlightFollowsIt) {
    const Played r = play("hover", "shot start\nmove 80 10\nshot fichier\nmove 80 43\nshot highlight\n"
                                   "move 80 59\nshot on-grey\nclick 320 300\nshot closed\n" + QUIT);
    ASSERT_EQ(r.run.exitCode, 0) << r.run.stdErr;
    EXPECT_TRUE(looksLike(r, "start", "title-box"));
    EXPECT_TRUE(looksLike(r, "fichier", "pull-down-fichier"));
    EXPECT_TRUE(looksLike(r, "highlight", "pull-down-highlight"));
    EXPECT_TRUE(looksLike(r, "on-grey", "pull-down-fichier")) << "a grey item takes no highlight";
    EXPECT_TRUE(looksLike(r, "closed", "title-box")) << "a press outside closes it and chooses nothing";

    // Fichier: left 52, 136 wide (the widest label with its hotkey room),
    // rows from 19 every 16 pixels.
    struct Row { const char* text; int x, y, colour; };
    const Row rows[] = {
        {" Création", 53, 30, 0}, {" ^C", 162, 30, 0}, {" Mise à jour", 53, 46, 0}, {" ^M", 162, 46, 0},
        {" Analyse", 53, 62, 7},  {" ^A", 162, 62, 7}, {" ", 53, 78, 0},             {" Reset", 53, 94, 0},
        {" ^R", 162, 94, 0},      {" ", 53, 110, 0},   {" Quitter", 53, 126, 0},     {" ^Q", 162, 126, 0},
    };
    for (const Row& row : rows) EXPECT_TRUE(drawnAt(r.log, row.text, row.x, row.y, row.colour)) << row.text;

    expectPixels(shot(r, "fichier"), {
                                         {"inverted title", 53, 3, 0},
                                         {"next to the title", 119, 3, 15},
                                         {"frame, top left", 52, 21, 0},
                                         {"frame, bottom right", 188, 133, 0},
                                         {"white face", 60, 23, 15},
                                     });
    expectPixels(shot(r, "highlight"), {
                                           {"highlighted bar, left", 54, 39, 0},
                                           {"highlighted bar, right", 186, 52, 0},
                                           {"above the bar", 100, 37, 15},
                                           {"below the bar", 100, 53, 15},
                                       });
}

TEST(ShellAcceptance, AClickOnAnItemRunsItsHandler) {
    const Played r = play("click-item", "move 80 10\nclick 80 91\nshot question\nkey Enter\n" + QUIT);
    ASSERT_EQ(r.run.exitCode, 0) << r.run.stdErr;
    EXPECT_TRUE(looksLike(r, "question", "reset-question"));
    EXPECT_TRUE(drawnAt(r.log, "Attention le reset", 320, 230, 11));
}

TEST(ShellAcceptance, AClickOnAMenuTitleRunsNothing) {
    // The pull-down closes with nothing chosen; the pointer still rests on
    // the title, so it opens again until a press elsewhere.
    const Played r = play("click-title", "move 80 10\nclick 80 10\nshot again\nclick 320 300\nshot after\n" + QUIT);
    ASSERT_EQ(r.run.exitCode, 0) << r.run.stdErr;
    EXPECT_TRUE(looksLike(r, "again", "pull-down-fichier"));
    EXPECT_TRUE(looksLike(r, "after", "title-box"));
    for (const char* t : {"Nom", "Attention le reset", NOT_AVAILABLE.c_str()}) EXPECT_FALSE(wasDrawn(r.log, t)) << t;
}

struct HotkeyCase {
    const char* name;
    std::string script;
    bool opensBox;
    std::string shows;   // a text of that box, when it is already known
};

TEST(ShellAcceptance, AltHotkeysChooseTheirItemWithoutOpeningAPullDown) {
    const HotkeyCase cases[] = {
        {"alt-m", "alt M\nshot box\nkey Esc\n", true, "Selecteur de fichier"},
        {"alt-a", "alt A\nshot box\n", false, ""},   // Analyse is grey
        {"alt-k", "alt K\nshot box\n", false, ""},   // no item carries K
        // Imprimer by its hotkey is the printer setup, never the print submenu.
        {"alt-i", "alt I\nshot box\nkey Esc\nkey Enter\n", true, ""},
    };
    for (const HotkeyCase& c : cases) {
        SCOPED_TRACE(c.name);
        const Played r = play(c.name, "shot start\n" + c.script + QUIT);
        ASSERT_EQ(r.run.exitCode, 0) << r.run.stdErr;
        for (const char* item : {" Création", " Ouverture", "  Feuille de présence", " Textes de loi"})
            EXPECT_FALSE(wasDrawn(r.log, item)) << item;
        if (!c.shows.empty()) {
            EXPECT_TRUE(wasDrawn(r.log, c.shows));
        }
        EXPECT_EQ(!sameShots(r, "start", "box"), c.opensBox);
    }
}

TEST(ShellAcceptance, TheThirdRowOfThePrintSubmenu) {
    const Played r = play("submenu", "move 150 10\nmove 300 139\nmove 400 171\nshot submenu\nclick 400 171\nshot chosen\n"
                                  "key Esc\nshot back\n" + QUIT);
    ASSERT_EQ(r.run.exitCode, 0) << r.run.stdErr;
    EXPECT_TRUE(looksLike(r, "submenu", "submenu"));
    // "Détails des votes": the file selector for the vote details, left with Esc.
    EXPECT_TRUE(wasDrawn(r.log, "Chargez le fichier  *.SCR à imprimer"));
    EXPECT_TRUE(looksLike(r, "back", "desktop"));
    // Séance at 124, 192 wide; the submenu at (311, 131), 200 wide, its third
    // row highlighted; Imprimer stays highlighted in the pull-down.
    for (int row = 0; row < 5; ++row) {
        const char* texts[] = {"  Feuille de présence", "  Procès-verbal", "  Détails des votes", "  Enveloppes",
                               "  Accusés"};
        EXPECT_TRUE(drawnAt(r.log, texts[row], 312, 142 + 16 * row, 0)) << texts[row];
    }
    EXPECT_TRUE(drawnAt(r.log, ">", 300, 142, 0));
    expectPixels(shot(r, "submenu"), {
                                         {"submenu frame, top left", 311, 133, 0},
                                         {"submenu frame, bottom right", 511, 213, 0},
                                         {"third row highlighted", 509, 167, 0},
                                         {"second row not", 509, 165, 15},
                                         {"Imprimer still highlighted", 126, 135, 0},
                                     });
}

// --- the shell's boxes -----------------------------------------------------------------------

TEST(ShellAcceptance, AboutThenLimitsEachCloseWithEnter) {
    struct Variant { const char* name; const char* args; const char* aboutGolden; bool emsLine; };
    for (const Variant v : {Variant{"about", "", "about", true}, Variant{"about-no-ems", "--no-ems", "about-no-ems", false}}) {
        SCOPED_TRACE(v.name);
        const Played r = play(v.name, "alt Z\nshot about\nkey Enter\nshot limits\nkey Enter\nshot back\n" + QUIT, v.args);
        ASSERT_EQ(r.run.exitCode, 0) << r.run.stdErr;
        EXPECT_TRUE(looksLike(r, "about", v.aboutGolden));
        EXPECT_TRUE(looksLike(r, "limits", "limits"));
        EXPECT_TRUE(looksLike(r, "back", "title-box")) << "both boxes put the screen back";
        EXPECT_EQ(wasDrawn(r.log, "Mémoire EMS disponible:   192 Ko"), v.emsLine);

        const testsupport::IndexedImage about = shot(r, "about");
        expectDialogFrame(about, 314, 350);
        expectRaisedButton(about, 320, 400, 66);
        EXPECT_TRUE(drawnAt(r.log, "Retour", 298, 403, 4)) << "Retour is the default";
        const testsupport::IndexedImage limits = shot(r, "limits");
        expectDialogFrame(limits, 340, 250);
        expectRaisedButton(limits, 320, 350, 66);
        EXPECT_TRUE(drawnAt(r.log, "Retour", 298, 353, 4));
        expectPixels(limits, {{"etched frame, dark", 162, 195, 9}, {"etched frame, light", 476, 321, 7}});
    }
}

TEST(ShellAcceptance, QuitAsksAndNonGoesBackToTheMenu) {
    // Over the empty desktop that Reset leaves.
    const Played r = play("quit", "alt R\nkey Enter\nalt Q\nshot question\nclick 254 298\nshot after-non\n" + QUIT);
    ASSERT_EQ(r.run.exitCode, 0) << r.run.stdErr;
    EXPECT_TRUE(looksLike(r, "question", "quit-question"));
    EXPECT_TRUE(looksLike(r, "after-non", "desktop")) << "the question put the screen back";
    const testsupport::IndexedImage q = shot(r, "question");
    expectDialogFrame(q, 240, 150);
    expectRaisedButton(q, 254, 298, 50);
    expectRaisedButton(q, 394, 298, 50);
    EXPECT_TRUE(drawnAt(r.log, "Oui", 384, 301, 4)) << "Oui is the default";
    EXPECT_TRUE(drawnAt(r.log, "Non", 244, 301, 7));
}

// With a co-ownership read for update, Reset keeps it on "Non" (Enter or a
// click) and empties it on "Oui", with Analyse grey again.
TEST(ShellAcceptance, ResetAnsweredNonKeepsTheFileAndOuiEmptiesIt) {
    const fs::path dir = testsupport::freshDirWith("accept-reset", UI_DATA / "shell_tilleuls.FIC", "TILLEUL.FIC");
    const std::string load = "alt M\nclick 382 209\ntype TILLEUL.FIC\nkey Enter\nclick 320 345\nclick 264 290\n";
    const std::string script = load + "move 80 10\nshot loaded\nclick 320 300\n" +
                               "alt R\nshot question\nkey Enter\nshot non-enter\n" +
                               "alt R\nclick 245 285\nshot non-click\n" + "alt R\nclick 395 285\nshot oui\n" +
                               "move 80 10\nshot emptied\nclick 320 300\n" + QUIT;
    const Played r = playIn(dir, script);
    ASSERT_EQ(r.run.exitCode, 0) << r.run.stdErr;

    const testsupport::IndexedImage q = shot(r, "question");
    expectDialogFrame(q, 270, 130);
    expectRaisedButton(q, 245, 285, 50);
    expectRaisedButton(q, 395, 285, 50);
    EXPECT_TRUE(drawnAt(r.log, "Non", 235, 288, 4)) << "Non is the default";

    // "LES TILLEULS" centred on (489, 409) in colour 11 on the panel.
    struct Panel { const char* shot; bool named; };
    for (const Panel p : {Panel{"loaded", true}, Panel{"question", true}, Panel{"non-enter", true},
                          Panel{"non-click", true}, Panel{"oui", false}, Panel{"emptied", false}})
        EXPECT_EQ(anyPixelOf(shot(r, p.shot), 441, 405, 536, 412, 11), p.named) << p.shot;
    EXPECT_TRUE(looksLike(r, "oui", "desktop")) << "the empty desktop, without the title box";

    std::vector<int> analyseColours;
    for (const Drawn& d : r.log)
        if (d.text == " Analyse") analyseColours.push_back(d.colour);
    EXPECT_EQ(analyseColours, (std::vector<int>{0, 7})) << "enabled by the update, grey after Reset";
}

}  // namespace
