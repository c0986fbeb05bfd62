// The meeting's attendance as a tester drives it: every script of
// tests/attendance_data is played by the real program and judged by the
// files beside it (the text log excerpt, the pictures, the files left).
// What pictures and excerpts cannot say is checked below, per script: the
// cells of the list and the crosses of the quorum, read from the pictures,
// and the state the menu was left in.
//
// LES TILLEULS (TILLEULS.FIC): BERNARD ANNE 150, DUPONT JEAN 300,
// MARTIN PAUL 250, PETIT LUC 300 of 1000 votes, on lines 0 to 3.
// LES SAULES (SAULES.FIC): AUBERT MARC, BLANC ERIC, CARON ALAIN, DENIS PAUL
// and EVRARD LUC 20 each, FAURE JEAN 400, GIRARD ANNE 250 and HENRY LEON 250
// of 1000, on lines 0 to 7.
// LES PEUPLIERS (PEUPLIER.FIC): 25 co-owners of 40 votes, ADAM to WEBER.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/png_compare.hpp"
#include "tests/support/script_case.hpp"

namespace {

namespace fs = std::filesystem;
using testsupport::IndexedImage;
using testsupport::PlayedScript;
using testsupport::shotOf;

const fs::path DATA = fs::path(TALMEDOR_SOURCE_DIR) / "tests" / "attendance_data";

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
    for (const std::string& l : testsupport::logLines(log)) {
        if (l.size() > 14 && l.compare(l.size() - 14, 14, " Ordre du jour") == 0) {
            std::istringstream fields(l);
            std::string x, y;
            fields >> x >> y >> colour;
        }
    }
    return colour;
}

// Line k of the attendance screen (0..9).
int lineMiddle(int k) { return 156 + 20 * k; }

// The P and R cells of one line: which of them is lit.
struct Cells { int present, represented; };
Cells cellsOfLine(const IndexedImage& img, int k) { return {img.at(372, lineMiddle(k)), img.at(399, lineMiddle(k))}; }
constexpr Cells ABSENT_CELLS{8, 8}, PRESENT_CELLS{3, 8}, REPRESENTED_CELLS{8, 4};
bool operator==(Cells a, Cells b) { return a.present == b.present && a.represented == b.represented; }

void expectCells(const IndexedImage& img, std::initializer_list<Cells> lines, const char* shot) {
    int k = 0;
    for (const Cells c : lines) {
        EXPECT_TRUE(cellsOfLine(img, k) == c) << shot << ", line " << k;
        ++k;
    }
    for (; k < 10; ++k) EXPECT_TRUE(cellsOfLine(img, k) == ABSENT_CELLS) << shot << ", line " << k;
}

// Whether the "Oui" box of a majority row of the quorum screen is crossed,
// and the "Non" box is not (the cross passes through the box's middle).
enum class Reach { Yes, No, Unclear };
Reach quorumRow(const IndexedImage& img, int row) {
    const int y = 262 + 20 * row + 7;
    const bool yes = img.at(373 + 7, y) == 11, no = img.at(427 + 7, y) == 11;
    if (yes && !no) return Reach::Yes;
    if (no && !yes) return Reach::No;
    return Reach::Unclear;
}

// LES TILLEULS after the meeting: DUPONT present, MARTIN represented,
// PETIT represented through his blank proxy.
void expectTilleulsCells(const IndexedImage& img, const char* shot) {
    expectCells(img, {ABSENT_CELLS, PRESENT_CELLS, REPRESENTED_CELLS, REPRESENTED_CELLS}, shot);
}

// Three of four co-owners with 850 of 1000 votes: all but unanimity.
void expectAllButUnanimity(const IndexedImage& q, const char* shot) {
    for (int row = 0; row < 4; ++row) EXPECT_EQ(quorumRow(q, row), Reach::Yes) << shot << ", row " << row;
    EXPECT_EQ(quorumRow(q, 4), Reach::No) << shot;
}

// A refused list leaves everybody absent.
void expectEmptiedList(const PlayedScript& p) {
    expectCells(shotOf(p, "emptied"), {}, "emptied");
    EXPECT_EQ(agendaItemColour(p.run.textLog), "7") << "Ordre du jour grey";
}

const std::map<std::string, std::function<void(const PlayedScript&)>> MORE_CHECKS = {
    {"tilleuls-meeting",
     [](const PlayedScript& p) {
         const std::string meeting = between(p.run.textLog, "Voulez vous récupérer un", "Attention le reset");
         EXPECT_EQ(agendaItemColour(meeting), "0") << "Ordre du jour enabled";
         EXPECT_EQ(between(meeting, "Voulez vous sauvegarder").find("Voulez vous récupérer un"), std::string::npos)
             << "no reload offered while somebody is there";
         const IndexedImage marked = shotOf(p, "marked");
         expectCells(marked, {ABSENT_CELLS, PRESENT_CELLS, REPRESENTED_CELLS, ABSENT_CELLS}, "marked");
         // "tirage au sort" looks pressed while the draw is armed, raised
         // again after it: its top light edge.
         EXPECT_EQ(shotOf(p, "draw-present").at(270, 400), 8);
         EXPECT_EQ(shotOf(p, "after-draw").at(270, 400), 7);
         EXPECT_EQ(marked.at(270, 400), 7);
         expectTilleulsCells(shotOf(p, "after-draw"), "after-draw");
         expectTilleulsCells(shotOf(p, "reentered"), "reentered");
         expectTilleulsCells(shotOf(p, "reloaded"), "reloaded");
         const IndexedImage verified = shotOf(p, "verified");
         EXPECT_NE(verified.at(300, lineMiddle(1)), verified.at(300, lineMiddle(3))) << "the holder's name is inverted";
         EXPECT_NE(verified.at(300, lineMiddle(2)), verified.at(300, lineMiddle(3))) << "the mandate's name is inverted";
         expectAllButUnanimity(shotOf(p, "quorum"), "quorum");
         expectAllButUnanimity(shotOf(p, "quorum-again"), "quorum-again");
     }},
    {"peupliers-pages",
     [](const PlayedScript& p) {
         // The name on the first line at each drawing of a page, in order.
         std::vector<std::string> firstLines;
         for (const std::string& l :
              testsupport::logLines(between(p.run.textLog, "Liste des copropriétaires", "Sur l'ensemble")))
             if (l.rfind("67 160 5 ", 0) == 0) firstLines.push_back(l.substr(9));
         const std::vector<std::string> expected = {"ADAM",     "HUBERT",  "MERCIER", "MERCIER", "DAVID",  "ADAM",
                                                    "MARCHAND", "LAMBERT", "MERCIER", "MERCIER", "ADAM"};
         EXPECT_EQ(firstLines, expected);
         expectCells(shotOf(p, "page-six"), {}, "page-six");
     }},
    {"refused-list", expectEmptiedList},
    {"reload-refused", expectEmptiedList},
    {"draw-and-save",
     [](const PlayedScript& p) {
         EXPECT_EQ(agendaItemColour(p.run.textLog), "0") << "Ordre du jour enabled";
         expectTilleulsCells(shotOf(p, "after-draw"), "after-draw");
         expectAllButUnanimity(shotOf(p, "quorum"), "quorum");
     }},
    {"reload", [](const PlayedScript& p) { expectTilleulsCells(shotOf(p, "reloaded"), "reloaded"); }},
    {"presses",
     [](const PlayedScript& p) {
         expectCells(shotOf(p, "pressed-once"), {ABSENT_CELLS, PRESENT_CELLS}, "pressed-once");
     }},
    {"proxies",
     [](const PlayedScript& p) {
         const IndexedImage marked = shotOf(p, "verify-marked");
         EXPECT_NE(marked.at(300, lineMiddle(1)), marked.at(300, lineMiddle(3))) << "the holder's name is inverted";
         EXPECT_NE(marked.at(300, lineMiddle(2)), marked.at(300, lineMiddle(3))) << "the mandate's name is inverted";
     }},
};

class AttendanceScripts : public ::testing::TestWithParam<testsupport::ScriptCase> {};

TEST_P(AttendanceScripts, PlayAsTheFilesBesideThemSay) {
    const PlayedScript p = testsupport::playScript(GetParam());
    testsupport::expectWhatTheFilesSay(p);
    if (HasFatalFailure()) return;
    if (const auto more = MORE_CHECKS.find(GetParam().stem()); more != MORE_CHECKS.end()) more->second(p);
}

INSTANTIATE_TEST_SUITE_P(Folder, AttendanceScripts, ::testing::ValuesIn(testsupport::scriptCases(DATA)),
                         testsupport::caseTestName);

TEST(AttendanceScripts, EveryFurtherCheckBelongsToAScriptOfTheFolder) {
    for (const auto& [name, check] : MORE_CHECKS) EXPECT_TRUE(fs::exists(DATA / (name + ".script"))) << name;
}

}  // namespace
