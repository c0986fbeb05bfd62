// Whole meetings as a secretary runs them: every script of tests/meeting_data
// is played by the real program and judged by the files beside it (the text
// log excerpt, the pictures, the files the meeting leaves).  What pictures
// and excerpts cannot say is checked below, per script, from the pictures:
// the majorities the screens offer and the one chosen, the choice a
// roll-call opens on, the cells of the show of hands.
//
// LES ROSES (ROSES.FIC), rows of the list in alphabetical order:
//
//   row  co-owner       bat  Q.P.C.  ASCENSEUR
//    1   ARNAUD PIERRE   A    150        0
//    2   BERTIN MARIE    A    100        0
//    3   CLEMENT JEAN    A    200        0
//    4   DUVAL ANNE      B    250      300
//    5   FABRE LUC       B    180      600
//    6   GARNIER PAUL    B    120      100
//
// LES PEUPLIERS (PEUPLIER.FIC): 25 co-owners of 40 votes, ADAM to WEBER.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <map>
#include <ostream>
#include <string>

#include "tests/support/png_compare.hpp"
#include "tests/support/script_case.hpp"

namespace {

namespace fs = std::filesystem;
using testsupport::IndexedImage;
using testsupport::PlayedScript;
using testsupport::shotOf;

const fs::path DATA = fs::path(TALMEDOR_SOURCE_DIR) / "tests" / "meeting_data";

// A row of majorities: its "Oui" box crossed and its "Non" box not, or the
// other way round (the cross passes through the box's middle).
enum class Reach { Yes, No, Unclear };
void PrintTo(Reach r, std::ostream* os) { *os << (r == Reach::Yes ? "Yes" : r == Reach::No ? "No" : "Unclear"); }
Reach crossedBox(const IndexedImage& img, int y, int yesX, int noX) {
    const bool yes = img.at(yesX + 7, y + 7) == 11, no = img.at(noX + 7, y + 7) == 11;
    if (yes && !no) return Reach::Yes;
    if (no && !yes) return Reach::No;
    return Reach::Unclear;
}
// "Paramétrage du vote (suite)", rows 0..4: whether the majority is offered,
// and whether its radio is on.  Under today's law the radios stand at x 158,
// their labels naming the articles.
constexpr int RADIO_X = 166, RADIO_X_TODAY = 158;
Reach majorityRow(const IndexedImage& img, int row) { return crossedBox(img, 252 + 20 * row, 393, 447); }
bool majorityChosen(const IndexedImage& img, int row, int radioX) {
    return img.at(radioX + 4, 253 + 20 * row + 4) == 0;
}

void expectMajorities(const IndexedImage& img, const std::array<Reach, 5>& reach, int chosen, const char* shot,
                      int radioX = RADIO_X) {
    for (int row = 0; row < 5; ++row) {
        EXPECT_EQ(majorityRow(img, row), reach[static_cast<std::size_t>(row)]) << shot << ", row " << row;
        EXPECT_EQ(majorityChosen(img, row, radioX), row == chosen) << shot << ", radio of row " << row;
    }
}
constexpr Reach Y = Reach::Yes, N = Reach::No;

// The quorum screen, rows 0..4: whether the majority can be reached.
Reach quorumRow(const IndexedImage& img, int row) { return crossedBox(img, 262 + 20 * row, 373, 427); }

// The roll-call: which of the four choices (0 Pour .. 3 Abstention) is on, -1 for none.
int rollCallChoice(const IndexedImage& img) {
    constexpr std::array<int, 4> X = {90, 208, 326, 449};
    int on = -1;
    for (int i = 0; i < 4; ++i)
        if (img.at(X[static_cast<std::size_t>(i)] + 4, 330 + 4) == 0) on = on == -1 ? i : -2;
    return on;
}

// The show-of-hands list: which of the P, C and A cells of line k is lit.
enum class Hand { None, For, Against, Abstention, Unclear };
void PrintTo(Hand h, std::ostream* os) {
    constexpr const char* NAMES[] = {"None", "For", "Against", "Abstention", "Unclear"};
    *os << NAMES[static_cast<int>(h)];
}
Hand handOfLine(const IndexedImage& img, int k) {
    const int y = 140 + 20 * k + 8;
    const int p = img.at(376, y), c = img.at(403, y), a = img.at(430, y);
    if (p == 3 && c == 8 && a == 8) return Hand::For;
    if (p == 8 && c == 4 && a == 8) return Hand::Against;
    if (p == 8 && c == 8 && a == 5) return Hand::Abstention;
    if (p == 8 && c == 8 && a == 8) return Hand::None;
    return Hand::Unclear;
}
// The lines given from the first one down; every line after them empty.
void expectHands(const IndexedImage& img, std::initializer_list<Hand> lines, const char* shot) {
    int k = 0;
    for (const Hand h : lines) {
        EXPECT_EQ(handOfLine(img, k), h) << shot << ", line " << k;
        ++k;
    }
    for (; k < 10; ++k) EXPECT_EQ(handOfLine(img, k), Hand::None) << shot << ", line " << k;
}
constexpr Hand FOR = Hand::For, AGAINST = Hand::Against, ABSTAINS = Hand::Abstention, NONE = Hand::None;

const std::map<std::string, std::function<void(const PlayedScript&)>> MORE_CHECKS = {
    {"roses-meeting",
     [](const PlayedScript& p) {
         // Point 5: NP 2, NA 1, VP 500, VD 800: the absolute and the reduced
         // double majorities only; the absolute chosen.  Point 6: NP 5, NA 1,
         // VP 750, VD 1000: all but unanimity; the simple chosen.
         expectMajorities(shotOf(p, "majority-point5"), {N, Y, Y, N, N}, 1, "majority-point5");
         expectMajorities(shotOf(p, "majority-point6"), {Y, Y, Y, Y, N}, 0, "majority-point6");
         EXPECT_EQ(rollCallChoice(shotOf(p, "roll-call-fabre")), -1) << "each voter starts with no choice";
         expectHands(shotOf(p, "show-of-hands"), {FOR, AGAINST, FOR, FOR, ABSTAINS}, "show-of-hands");
     }},
    {"roses-article-25-1",
     [](const PlayedScript& p) {
         // Today's law: article 24 reachable with one voter, the reduced
         // double majority never offered, article 26 as far as its second
         // vote (500 of 800 is more than a third).
         const IndexedImage quorum = shotOf(p, "quorum");
         const std::array<Reach, 5> quorumReach = {Y, Y, N, Y, N};
         for (int row = 0; row < 5; ++row)
             EXPECT_EQ(quorumRow(quorum, row), quorumReach[static_cast<std::size_t>(row)]) << "quorum row " << row;
         expectMajorities(shotOf(p, "majority"), {Y, Y, N, Y, N}, 1, "majority", RADIO_X_TODAY);
         // The second vote opens on the first vote's choice.
         EXPECT_EQ(rollCallChoice(shotOf(p, "second-fabre")), 0) << "Pour";
     }},
    {"third-present",
     [](const PlayedScript& p) {
         // Today's law, 350 of 1000 present: the articles 25 and 26 as far
         // as their second votes, a third of the votes.
         const IndexedImage quorum = shotOf(p, "quorum");
         const std::array<Reach, 5> quorumReach = {Y, Y, N, Y, N};
         for (int row = 0; row < 5; ++row)
             EXPECT_EQ(quorumRow(quorum, row), quorumReach[static_cast<std::size_t>(row)]) << "quorum row " << row;
         expectMajorities(shotOf(p, "majority-point1"), {Y, Y, N, Y, N}, 1, "majority-point1", RADIO_X_TODAY);
         expectMajorities(shotOf(p, "majority-point2"), {Y, Y, N, Y, N}, 3, "majority-point2", RADIO_X_TODAY);
     }},
    {"roses-article-26-1",
     [](const PlayedScript& p) {
         // The second vote opens on the first vote's hands.
         expectHands(shotOf(p, "second-hands"), {FOR, AGAINST, FOR, FOR, AGAINST}, "second-hands");
     }},
    {"settings-checks",
     [](const PlayedScript& p) {
         // Coming back to the majorities starts again from no choice.
         expectMajorities(shotOf(p, "majority-again"), {N, Y, Y, N, N}, -1, "majority-again");
     }},
    {"roll-call-details",
     [](const PlayedScript& p) {
         // NP 3, NA 0, VP = VD = 450: every majority within reach.
         expectMajorities(shotOf(p, "majority"), {Y, Y, Y, Y, Y}, -1, "majority");
         EXPECT_EQ(rollCallChoice(shotOf(p, "roll-call-bertin")), -1) << "the next voter starts with no choice";
     }},
    {"peupliers-show-of-hands",
     [](const PlayedScript& p) {
         // The last page holds rows 14 to 23: LEROY, MARCHAND ... WEBER.
         expectHands(shotOf(p, "last-page"), {NONE, NONE, NONE, NONE, NONE, NONE, NONE, NONE, NONE, FOR}, "last-page");
         // Then MARCHAND against, and the rest abstains.
         expectHands(shotOf(p, "abstentions"),
                     {ABSTAINS, AGAINST, ABSTAINS, ABSTAINS, ABSTAINS, ABSTAINS, ABSTAINS, ABSTAINS, ABSTAINS, FOR},
                     "abstentions");
     }},
};

class MeetingScripts : public ::testing::TestWithParam<testsupport::ScriptCase> {};

TEST_P(MeetingScripts, PlayAsTheFilesBesideThemSay) {
    const PlayedScript p = testsupport::playScript(GetParam());
    testsupport::expectWhatTheFilesSay(p);
    if (HasFatalFailure()) return;
    if (const auto more = MORE_CHECKS.find(GetParam().stem()); more != MORE_CHECKS.end()) more->second(p);
}

INSTANTIATE_TEST_SUITE_P(Folder, MeetingScripts, ::testing::ValuesIn(testsupport::scriptCases(DATA)),
                         testsupport::caseTestName);

TEST(MeetingScripts, EveryFurtherCheckBelongsToAScriptOfTheFolder) {
    for (const auto& [name, check] : MORE_CHECKS) EXPECT_TRUE(fs::exists(DATA / (name + ".script"))) << name;
}

}  // namespace
