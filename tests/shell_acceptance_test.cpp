// The shell driven as a tester drives it: every script of tests/shell_data
// is played by the real program and judged by the files beside it (the text
// log excerpt, the pictures, the files left).  Every script ends with the
// quit question, so an action taken by the wrong screen shows as a run that
// does not end with 0.  What pictures and excerpts cannot say is checked
// below, per script.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "tests/support/png_compare.hpp"
#include "tests/support/script_case.hpp"
#include "tests/support/text_log.hpp"

namespace {

namespace fs = std::filesystem;
using testsupport::Drawn;
using testsupport::IndexedImage;
using testsupport::PlayedScript;
using testsupport::shotOf;

// The root is given by the build, so the tests do not depend on the directory they are started
// from.
const fs::path DATA = fs::path(TALMEDOR_SOURCE_DIR) / "tests" / "shell_data";

// The reference picture of another script's shot: the same screen reached
// another way.
::testing::AssertionResult looksLike(const PlayedScript& p, const std::string& shot, const std::string& reference) {
    // A reference is named after its script and shot: "hover-start" is the shot "start" of the
    // script "hover". The comparison can therefore cross from one script to another.
    return testsupport::pngLooksLike(p.run.screensDir / (shot + ".png"), DATA / "expected" / (reference + ".png"));
}

bool sameShots(const PlayedScript& p, const std::string& a, const std::string& b) {
    // Both shots come from the same run and must agree in every pixel; no reference picture is
    // involved.
    return shotOf(p, a).pixels == shotOf(p, b).pixels;
}

int countText(const std::vector<Drawn>& log, const std::string& text) {
    int n = 0;
    // The whole text must match, leading and trailing blanks included, so "Informations " has to
    // be asked for with its final blank.
    for (const Drawn& d : log) n += d.text == text ? 1 : 0;
    return n;
}

// A pixel the screen's layout fixes, with what it belongs to.
struct Probe {
    const char* what;
    // The colour is a palette index, not an RGB value: the image is compared through its indexes.
    int x, y, colour;
};

void expectPixels(const IndexedImage& img, std::initializer_list<Probe> probes) {
    for (const Probe& p : probes) EXPECT_EQ(img.at(p.x, p.y), p.colour) << p.what << " at " << p.x << "," << p.y;
}

bool anyPixelOf(const IndexedImage& img, int x1, int y1, int x2, int y2, int colour) {
    // The right and bottom edges belong to the rectangle, and one pixel is enough; this suits
    // text, whose exact pixels are not spelled out.
    for (int y = y1; y <= y2; ++y)
        for (int x = x1; x <= x2; ++x)
            if (img.at(x, y) == colour) return true;
    return false;
}

// The corners of a dialog body of the given size centred on (320, 250), its
// shadow and its grooves, as every box of the shell draws them.
void expectDialogFrame(const IndexedImage& img, int width, int height) {
    // For a box of 314 by 350 the halves are 157 and 175, so the body runs from (162, 74) to (478,
    // 426), and the far corner of the shadow is at (489, 437). The sizes are halved as integers:
    // an odd size would give the same corners as the even one below it.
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
void expectRaisedButton(const IndexedImage& img, int cx, int cy, int width) {
    // The button is not centred in height: it goes 12 up and 10 down from cy. At (320, 400) with a
    // width of 66 it covers 287 to 353 across and 388 to 410 down.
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

void expectAboutAndLimitsBoxes(const PlayedScript& p) {
    EXPECT_TRUE(looksLike(p, "back", "start-and-quit-title-box")) << "both boxes put the screen back";
    // Two boxes with three drawings of the title each make the six.
    EXPECT_EQ(countText(p.log, "Informations "), 6) << "each title is drawn three times";
    const IndexedImage about = shotOf(p, "about");
    expectDialogFrame(about, 314, 350);
    expectRaisedButton(about, 320, 400, 66);
    const IndexedImage limits = shotOf(p, "limits");
    expectDialogFrame(limits, 340, 250);
    expectRaisedButton(limits, 320, 350, 66);
    expectPixels(limits, {{"etched frame, dark", 162, 195, 9}, {"etched frame, light", 476, 321, 7}});
}

// A hotkey that opens a box changes the screen; one that chooses nothing leaves it.
void expectHotkeyOpensABox(const PlayedScript& p, bool opens) {
    // One comparison serves both outcomes: with opens true the two shots must differ, with false
    // they must be the same. The script has to take its shots under the names "start" and "box".
    EXPECT_EQ(!sameShots(p, "start", "box"), opens);
}

// The key is the script's file name without its extension. A script with no entry is judged by the
// files beside it alone; an entry may rely on the shot names its script uses.
const std::map<std::string, std::function<void(const PlayedScript&)>> MORE_CHECKS = {
    {"hover",
     [](const PlayedScript& p) {
         EXPECT_TRUE(sameShots(p, "on-grey", "fichier")) << "a grey item takes no highlight";
         EXPECT_TRUE(sameShots(p, "closed", "start")) << "a press outside closes it and chooses nothing";
         expectPixels(shotOf(p, "fichier"), {
                                                {"inverted title", 53, 3, 0},
                                                {"next to the title", 119, 3, 15},
                                                {"frame, top left", 52, 21, 0},
                                                {"frame, bottom right", 188, 133, 0},
                                                {"white face", 60, 23, 15},
                                            });
         // The bar covers rows 39 to 52. The white probes at 37 and 53 would catch a bar drawn too
         // high or too low, which a probe inside it would not.
         expectPixels(shotOf(p, "highlight"), {
                                                  {"highlighted bar, left", 54, 39, 0},
                                                  {"highlighted bar, right", 186, 52, 0},
                                                  {"above the bar", 100, 37, 15},
                                                  {"below the bar", 100, 53, 15},
                                              });
     }},
    {"click-title",
     [](const PlayedScript& p) {
         // These are pictures of the "hover" script: clicking a title must lead to the same
         // screens as pointing at it.
         EXPECT_TRUE(looksLike(p, "again", "hover-fichier"));
         EXPECT_TRUE(looksLike(p, "after", "hover-start"));
     }},
    {"click-grey-item",
     [](const PlayedScript& p) { EXPECT_TRUE(looksLike(p, "after", "hover-start")) << "the pull-down closed"; }},
    {"alt-m", [](const PlayedScript& p) { expectHotkeyOpensABox(p, true); }},
    {"alt-a", [](const PlayedScript& p) { expectHotkeyOpensABox(p, false); }},
    {"alt-k", [](const PlayedScript& p) { expectHotkeyOpensABox(p, false); }},
    {"alt-i",
     [](const PlayedScript& p) {
         expectHotkeyOpensABox(p, true);
     }},
    {"submenu",
     [](const PlayedScript& p) {
         // The probes at rows 165 and 167 in the same column straddle the upper edge of the third
         // row, so a highlight one row off fails one of them.
         expectPixels(shotOf(p, "submenu"), {
                                                {"submenu frame, top left", 311, 133, 0},
                                                {"submenu frame, bottom right", 511, 213, 0},
                                                {"third row highlighted", 509, 167, 0},
                                                {"second row not", 509, 165, 15},
                                                {"Imprimer still highlighted", 126, 135, 0},
                                            });
     }},
    {"submenu-open",
     [](const PlayedScript& p) {
         // Each entry drawn exactly once means the submenu was opened once and not painted again
         // while it stood open.
         for (const char* t : {"  Feuille de présence", "  Procès-verbal", "  Détails des votes", "  Enveloppes",
                               "  Accusés"})
             EXPECT_EQ(countText(p.log, t), 1) << t;
         EXPECT_TRUE(looksLike(p, "closed", "hover-start"));
     }},
    {"about", expectAboutAndLimitsBoxes},
    {"about-no-ems",
     [](const PlayedScript& p) {
         expectAboutAndLimitsBoxes(p);
         // Only the limits box is held to the picture of the "about" script; for the other box the
         // shared checks above look at its frame and button.
         EXPECT_TRUE(looksLike(p, "limits", "about-limits")) << "the limits box does not depend on it";
     }},
    {"quit",
     [](const PlayedScript& p) {
         // The question is put twice: once refused, for the "after-non" shot, and once more to end
         // the script.
         EXPECT_EQ(countText(p.log, "Voulez vous vraiment quitter"), 2);
         EXPECT_TRUE(looksLike(p, "after-non", "reset-oui")) << "the question put the empty desktop back";
         const IndexedImage q = shotOf(p, "question");
         expectDialogFrame(q, 240, 150);
         expectRaisedButton(q, 254, 298, 50);
         expectRaisedButton(q, 394, 298, 50);
     }},
    {"reset",
     [](const PlayedScript& p) {
         const IndexedImage q = shotOf(p, "question");
         expectDialogFrame(q, 270, 130);
         expectRaisedButton(q, 245, 285, 50);
         expectRaisedButton(q, 395, 285, 50);
         // "LES TILLEULS" centred on (489, 409) in colour 11 on the panel.
         struct Panel { const char* shot; bool named; };
         // The name has to vanish with "Oui" and not before. It can be looked for even in the
         // "question" shot, because the box of height 130 ends at row 327 with its shadow, well
         // above row 405.
         for (const Panel s : {Panel{"loaded", true}, Panel{"question", true}, Panel{"non-enter", true},
                               Panel{"non-click", true}, Panel{"oui", false}, Panel{"emptied", false}})
             EXPECT_EQ(anyPixelOf(shotOf(p, s.shot), 441, 405, 536, 412, 11), s.named) << s.shot;
         EXPECT_TRUE(sameShots(p, "non-enter", "non-click")) << "Enter and a click on Non do the same";
         // The colours are gathered in drawing order over the whole run, so the comparison fixes
         // the number of drawings as well as their sequence: a third one, or grey before black,
         // fails.
         std::vector<int> analyseColours;
         for (const Drawn& d : p.log)
             if (d.text == " Analyse") analyseColours.push_back(d.colour);
         EXPECT_EQ(analyseColours, (std::vector<int>{0, 7})) << "enabled by the update, grey after Reset";
     }},
};

class ShellScripts : public ::testing::TestWithParam<testsupport::ScriptCase> {};

TEST_P(ShellScripts, PlayAsTheFilesBesideThemSay) {
    const PlayedScript p = testsupport::playScript(GetParam());
    testsupport::expectWhatTheFilesSay(p);
    // A failed ASSERT inside the helper returns only from the helper. Without this test the
    // further checks would go on after it and read shots of a run already known to have failed.
    if (HasFatalFailure()) return;
    // The lookup uses find() because a script without an entry is normal, and operator[] does not
    // exist on a const map.
    if (const auto more = MORE_CHECKS.find(GetParam().stem()); more != MORE_CHECKS.end()) more->second(p);
}

// The cases are read from the folder, so a new script becomes a test of its own without a change
// here, and its name comes from caseTestName.
INSTANTIATE_TEST_SUITE_P(Folder, ShellScripts, ::testing::ValuesIn(testsupport::scriptCases(DATA)),
                         testsupport::caseTestName);

TEST(ShellScripts, EveryFurtherCheckBelongsToAScriptOfTheFolder) {
    // An entry whose script has been renamed or removed would otherwise never be looked up, and
    // its checks would stop running without any failure.
    for (const auto& [name, check] : MORE_CHECKS) EXPECT_TRUE(fs::exists(DATA / (name + ".script"))) << name;
}

}  // namespace
