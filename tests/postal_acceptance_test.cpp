// Postal votes under today's law as a tester drives them: every script of
// tests/postal_data is played by the real program and judged by the files
// beside it.  What pictures and excerpts cannot say is checked below, per
// script: the colour of the P and R cells, the mark in a postal voter's
// cell, the amended box and the roll-call's radios.
//
// LES ROSES (ROSES.FIC), rows of the list in alphabetical order:
//
//   row  co-owner       Q.P.C.
//    1   ARNAUD PIERRE   150
//    2   BERTIN MARIE    100
//    3   CLEMENT JEAN    200
//    4   DUVAL ANNE      250
//    5   FABRE LUC       180
//    6   GARNIER PAUL    120
#include <gtest/gtest.h>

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

const fs::path DATA = fs::path(TALMEDOR_SOURCE_DIR) / "tests" / "postal_data";

// Line k of the attendance screen (0..9).
int lineMiddle(int k) { return 156 + 20 * k; }

enum class Cell { Absent, Present, Represented, ByPost, Unclear };
void PrintTo(Cell c, std::ostream* os) {
    constexpr const char* NAMES[] = {"Absent", "Present", "Represented", "ByPost", "Unclear"};
    *os << NAMES[static_cast<int>(c)];
}

// What the P and R cells of line k say.  A postal voter's P cell is yellow
// with a black letter in its middle.
Cell cellsOfLine(const IndexedImage& img, int k) {
    const int y = lineMiddle(k);
    const int p = img.at(364, y - 8), r = img.at(399, y);
    bool ink = false;
    for (int x = 366; x <= 378; ++x)
        for (int dy = -5; dy <= 5; ++dy) ink = ink || img.at(x, y + dy) == 0;
    if (p == 8 && r == 8 && !ink) return Cell::Absent;
    if (p == 3 && r == 8 && !ink) return Cell::Present;
    if (p == 8 && r == 4 && !ink) return Cell::Represented;
    if (p == 14 && r == 8 && ink) return Cell::ByPost;
    return Cell::Unclear;
}

void expectCells(const IndexedImage& img, std::initializer_list<Cell> lines, const char* shot) {
    int k = 0;
    for (const Cell c : lines) {
        EXPECT_EQ(cellsOfLine(img, k), c) << shot << ", line " << k;
        ++k;
    }
    for (; k < 10; ++k) EXPECT_EQ(cellsOfLine(img, k), Cell::Absent) << shot << ", line " << k;
}

constexpr Cell A = Cell::Absent, P = Cell::Present, R = Cell::Represented, C = Cell::ByPost;

// The settings' box "Résolution amendée en séance": crossed or not.
bool amendedBoxCrossed(const IndexedImage& img) { return img.at(162 + 7, 371 + 7) == 11; }

// The roll-call: which of the four radios (0 Pour .. 3 Abstention) is on,
// -1 for none; and whether the Blanc radio is drawn at all.
int rollCallChoice(const IndexedImage& img) {
    constexpr int X[] = {90, 208, 326, 449};
    int on = -1;
    for (int i = 0; i < 4; ++i)
        if (img.at(X[i] + 4, 330 + 4) == 0) on = on == -1 ? i : -2;
    return on;
}
bool blankRadioDrawn(const IndexedImage& img) {
    for (int x = 326; x <= 390; ++x)
        for (int y = 330; y <= 342; ++y)
            if (img.at(x, y) != 8) return true;
    return false;
}

const std::map<std::string, std::function<void(const PlayedScript&)>> MORE_CHECKS = {
    {"postal-list",
     [](const PlayedScript& p) {
         expectCells(shotOf(p, "clement-present"), {P, R, P}, "clement-present");
         expectCells(shotOf(p, "marked"), {P, R, C, A, C, P}, "marked");
         expectCells(shotOf(p, "fabre-np"), {P, R, C, A, C, P}, "fabre-np");
     }},
    {"postal-deliberations",
     [](const PlayedScript& p) {
         expectCells(shotOf(p, "reloaded"), {P, R, C, A, C, P}, "reloaded");
         EXPECT_FALSE(amendedBoxCrossed(shotOf(p, "settings-point1")));
         EXPECT_TRUE(amendedBoxCrossed(shotOf(p, "settings-point2")));
         EXPECT_FALSE(amendedBoxCrossed(shotOf(p, "settings-point3"))) << "a new deliberation starts not amended";
         const IndexedImage clement = shotOf(p, "roll-call-clement");
         EXPECT_EQ(rollCallChoice(clement), -1) << "the click where Blanc stands chose nothing";
         EXPECT_FALSE(blankRadioDrawn(clement));
     }},
    {"postal-refused", [](const PlayedScript& p) { expectCells(shotOf(p, "emptied"), {}, "emptied"); }},
    {"postal-rules-back",
     [](const PlayedScript& p) { expectCells(shotOf(p, "list"), {P, A, A, A, A, A}, "list"); }},
};

class PostalScripts : public ::testing::TestWithParam<testsupport::ScriptCase> {};

TEST_P(PostalScripts, PlayAsTheFilesBesideThemSay) {
    const PlayedScript p = testsupport::playScript(GetParam());
    testsupport::expectWhatTheFilesSay(p);
    if (HasFatalFailure()) return;
    if (const auto more = MORE_CHECKS.find(GetParam().stem()); more != MORE_CHECKS.end()) more->second(p);
}

INSTANTIATE_TEST_SUITE_P(Folder, PostalScripts, ::testing::ValuesIn(testsupport::scriptCases(DATA)),
                         testsupport::caseTestName);

TEST(PostalScripts, EveryFurtherCheckBelongsToAScriptOfTheFolder) {
    for (const auto& [name, check] : MORE_CHECKS) EXPECT_TRUE(fs::exists(DATA / (name + ".script"))) << name;
}

}  // namespace
