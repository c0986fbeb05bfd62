// Whole meetings as a secretary runs them: every script of tests/meeting_data
// is played by the real program and judged by the files beside it (the text
// log excerpt, the pictures, the files the meeting leaves).  What pictures
// and excerpts cannot say is checked below, per script: the majorities the
// screens offer and the one chosen, the cells of the show of hands, and
// what each text holds at the moment it was shown.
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
#include <map>
#include <string>

#include "tests/support/png_compare.hpp"
#include "tests/support/script_case.hpp"

namespace {

namespace fs = std::filesystem;
using testsupport::IndexedImage;
using testsupport::PlayedScript;
using testsupport::shotOf;

const fs::path DATA = fs::path(TALMEDOR_SOURCE_DIR) / "tests" / "meeting_data";

// "Paramétrage du vote (suite)": whether row r (0..4) offers its majority
// (the "Oui" box crossed, the "Non" box not), and whether its radio is on.
enum class Reach { Yes, No, Unclear };
void PrintTo(Reach r, std::ostream* os) { *os << (r == Reach::Yes ? "Yes" : r == Reach::No ? "No" : "Unclear"); }
Reach majorityRow(const IndexedImage& img, int row) {
    const int y = 252 + 20 * row + 7;
    const bool yes = img.at(393 + 7, y) == 11, no = img.at(447 + 7, y) == 11;
    if (yes && !no) return Reach::Yes;
    if (no && !yes) return Reach::No;
    return Reach::Unclear;
}
bool majorityChosen(const IndexedImage& img, int row) { return img.at(166 + 4, 253 + 20 * row + 4) == 0; }

void expectMajorities(const IndexedImage& img, const std::array<Reach, 5>& reach, int chosen, const char* shot) {
    for (int row = 0; row < 5; ++row) {
        EXPECT_EQ(majorityRow(img, row), reach[static_cast<std::size_t>(row)]) << shot << ", row " << row;
        EXPECT_EQ(majorityChosen(img, row), row == chosen) << shot << ", radio of row " << row;
    }
}
constexpr Reach Y = Reach::Yes, N = Reach::No;

// The quorum screen: whether row r (0..4) is reachable.
Reach quorumRow(const IndexedImage& img, int row) {
    const int y = 262 + 20 * row + 7;
    const bool yes = img.at(373 + 7, y) == 11, no = img.at(427 + 7, y) == 11;
    if (yes && !no) return Reach::Yes;
    if (no && !yes) return Reach::No;
    return Reach::Unclear;
}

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

const std::map<std::string, std::function<void(const PlayedScript&)>> MORE_CHECKS = {
    {"roses-meeting",
     [](const PlayedScript& p) {
         // Point 5: NP 2, NA 1, VP 500, VD 800: the absolute and the reduced
         // double majorities only; the absolute chosen.  Point 6: NP 5, NA 1,
         // VP 750, VD 1000: all but unanimity; the simple chosen.
         expectMajorities(shotOf(p, "majority-point5"), {N, Y, Y, N, N}, 1, "majority-point5");
         expectMajorities(shotOf(p, "majority-point6"), {Y, Y, Y, Y, N}, 0, "majority-point6");
         EXPECT_EQ(rollCallChoice(shotOf(p, "roll-call-fabre")), -1) << "each voter starts with no choice";
         const IndexedImage hands = shotOf(p, "show-of-hands");
         const std::array<Hand, 5> expected = {Hand::For, Hand::Against, Hand::For, Hand::For, Hand::Abstention};
         for (int k = 0; k < 5; ++k)
             EXPECT_EQ(handOfLine(hands, k), expected[static_cast<std::size_t>(k)]) << "voter line " << k;
         for (int k = 5; k < 10; ++k) EXPECT_EQ(handOfLine(hands, k), Hand::None) << "line " << k;
     }},
    {"roses-article-25-1",
     [](const PlayedScript& p) {
         // Today's law: article 24 reachable with one voter, the reduced
         // double majority never offered.
         const IndexedImage quorum = shotOf(p, "quorum");
         const std::array<Reach, 5> quorumReach = {Y, Y, N, Y, N};
         for (int row = 0; row < 5; ++row)
             EXPECT_EQ(quorumRow(quorum, row), quorumReach[static_cast<std::size_t>(row)]) << "quorum row " << row;
         expectMajorities(shotOf(p, "majority"), {Y, Y, N, N, N}, 1, "majority");
         // The second vote opens on the first vote's choice.
         EXPECT_EQ(rollCallChoice(shotOf(p, "second-fabre")), 0) << "Pour";
     }},
    {"roses-article-26-1",
     [](const PlayedScript& p) {
         // The second vote opens on the first vote's hands.
         const IndexedImage hands = shotOf(p, "second-hands");
         const std::array<Hand, 5> expected = {Hand::For, Hand::Against, Hand::For, Hand::For, Hand::Against};
         for (int k = 0; k < 5; ++k)
             EXPECT_EQ(handOfLine(hands, k), expected[static_cast<std::size_t>(k)]) << "voter line " << k;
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
         const IndexedImage last = shotOf(p, "last-page");
         for (int k = 0; k < 9; ++k) EXPECT_EQ(handOfLine(last, k), Hand::None) << "line " << k;
         EXPECT_EQ(handOfLine(last, 9), Hand::For) << "WEBER";
         const IndexedImage all = shotOf(p, "abstentions");
         EXPECT_EQ(handOfLine(all, 1), Hand::Against) << "MARCHAND";
         EXPECT_EQ(handOfLine(all, 9), Hand::For) << "WEBER";
         for (int k : {0, 2, 3, 4, 5, 6, 7, 8}) EXPECT_EQ(handOfLine(all, k), Hand::Abstention) << "line " << k;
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
