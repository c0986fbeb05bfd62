// Co-ownership files built and reworked through the screens: every script of
// tests/maintenance_data is played by the real program and judged by the
// files beside it (the text log excerpt, the saved files compared with files
// written by hand, the pictures).  What
// those cannot say is checked below, per script: how often a text was shown,
// the state the menus were left in, the date the summary gives a file the
// run wrote, the pages the grid drew, single lines of a file the run saved.
#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "tests/support/script_case.hpp"
#include "tests/support/text_log.hpp"

namespace {

namespace fs = std::filesystem;
using testsupport::Drawn;
using testsupport::PlayedScript;

const fs::path DATA = fs::path(TALMEDOR_SOURCE_DIR) / "tests" / "maintenance_data";

// The log split where a marker text is drawn: part i starts with the i-th
// showing of the marker (part 0 is what came before the first one).  A title
// drawn several times over for relief is one showing.
std::vector<std::vector<Drawn>> splitAt(const std::vector<Drawn>& log, const std::string& marker) {
    std::vector<std::vector<Drawn>> parts(1);
    bool previousWasMarker = false;
    for (const Drawn& d : log) {
        const bool isMarker = d.text == marker;
        if (isMarker && !previousWasMarker) parts.emplace_back();
        previousWasMarker = isMarker;
        parts.back().push_back(d);
    }
    return parts;
}

// The colour of the last drawing of a text, -1 when it was never drawn.
int lastColourOf(const std::vector<Drawn>& drawn, const std::string& text) {
    int colour = -1;
    for (const Drawn& d : drawn)
        if (d.text == text) colour = d.colour;
    return colour;
}

int countText(const std::vector<Drawn>& drawn, const std::string& text) {
    int n = 0;
    for (const Drawn& d : drawn) n += d.text == text ? 1 : 0;
    return n;
}

// The date the summary gives a file: its modification day, in local time.
std::string summaryDateOf(const fs::path& file) {
    constexpr const char* MONTHS[] = {"Janv", "Fevr", "Mars", "Avri", "Mai ", "Juin",
                                      "Juil", "Aout", "Sept", "Oct.", "Nov.", "Dec."};
    struct stat st {};
    if (::stat(file.c_str(), &st) != 0) return "<no file>";
    std::tm local{};
    ::localtime_r(&st.st_mtime, &local);
    char text[24];
    std::snprintf(text, sizeof text, "%2d %s %4d", local.tm_mday, MONTHS[local.tm_mon], local.tm_year + 1900);
    return text;
}

// The summary's date line, drawn at (270, 155): the file the run wrote last,
// so the date of today, which the picture comparison leaves out.
void expectSummaryDates(const PlayedScript& p, const std::string& fileName, int showings) {
    const std::string date = summaryDateOf(p.run.workDir / fileName);
    int shown = 0;
    for (const Drawn& d : p.log)
        if (d.x == 270 && d.y == 155) {
            EXPECT_EQ(d.text, date) << "the date of " << fileName;
            ++shown;
        }
    EXPECT_EQ(shown, showings);
}

std::vector<std::string> ficLines(const PlayedScript& p, const std::string& name) {
    return testsupport::crlfLines(testsupport::readWholeFile(p.run.workDir / name));
}

std::string trimmed(std::string s) {
    s.erase(0, s.find_first_not_of(' '));
    s.erase(s.find_last_not_of(' ') + 1);
    return s;
}

constexpr int GRID_ROW_TEXT_Y0 = 139;   // the text of the grid's row 0; rows are 20 pixels apart

// The lot numbers of each page the grid drew, in order: a page is a run of
// rows drawn top to bottom.
std::vector<std::vector<std::string>> gridPagesShown(const std::vector<Drawn>& log) {
    std::vector<std::vector<std::string>> pages;
    int lastRow = 99;
    for (const Drawn& d : log) {
        if (d.x != 32 || d.colour != 10 || trimmed(d.text).empty()) continue;
        const int dy = d.y - GRID_ROW_TEXT_Y0;
        if (dy < 0 || dy % 20 != 0 || dy / 20 > 9) continue;
        const int row = dy / 20;
        if (row <= lastRow) pages.emplace_back();
        pages.back().push_back(trimmed(d.text));
        lastRow = row;
    }
    return pages;
}

std::vector<std::string> lotNumbers(int first, int last) {
    std::vector<std::string> v;
    for (int i = first; i <= last; ++i) v.push_back(std::to_string(i));
    return v;
}

// Lines 15 and 16 of the first co-owner's block (file lines 34 and 35): his
// identifier and second address line.
void expectSideLinesOfDupont(const PlayedScript& p, const std::string& file, const std::string& identifier,
                             const std::string& secondLine) {
    const std::vector<std::string> lines = ficLines(p, file);
    ASSERT_GT(lines.size(), 34u);
    EXPECT_EQ(lines[27], "DUPONT");
    EXPECT_EQ(lines[33], identifier);
    EXPECT_EQ(lines[34], secondLine);
}

const std::map<std::string, std::function<void(const PlayedScript&)>> MORE_CHECKS = {
    {"flow-identity-fields",
     [](const PlayedScript& p) {
         const std::vector<std::string> lines = ficLines(p, "ID.FIC");
         ASSERT_EQ(lines.size(), 19u + 10u * 20u);
         EXPECT_EQ(lines[1], "RESIDENCE DES GRANDS ARBRES D");
         EXPECT_EQ(lines[2], "3 BIS, RUE DE L'EGLISE");   // the accented capital taken without its accent
         EXPECT_EQ(lines[3], "SAINT-GERMAIN-EN-LAY");
         EXPECT_EQ(lines[4], "75012");
     }},
    {"flow-side-lines-kept", [](const PlayedScript& p) { expectSideLinesOfDupont(p, "SIDE.FIC", "ID-0042", "ESCALIER 2"); }},
    {"flow-side-lines-new", [](const PlayedScript& p) { expectSideLinesOfDupont(p, "NEW.FIC", "", ""); }},
    {"grid-paging",
     [](const PlayedScript& p) {
         const std::vector<std::vector<std::string>> expected = {
             lotNumbers(1, 10), lotNumbers(11, 20), lotNumbers(16, 25), lotNumbers(16, 25), lotNumbers(6, 15),
             lotNumbers(1, 10), lotNumbers(16, 25), lotNumbers(3, 12),  lotNumbers(3, 12)};
         EXPECT_EQ(gridPagesShown(p.log), expected);
     }},
    {"grid-five-lots",
     [](const PlayedScript& p) {
         const auto pages = gridPagesShown(p.log);
         ASSERT_FALSE(pages.empty());
         for (const auto& page : pages) EXPECT_EQ(page, lotNumbers(1, 5));
         // Rows 5 to 9 hold no lot: nothing is ever shown or typed there.
         for (const Drawn& d : p.log) {
             const int dy = d.y - GRID_ROW_TEXT_Y0;
             const bool inGrid = d.x >= 25 && d.x < 590 && dy >= 0 && dy % 20 == 0 && dy / 20 <= 9;
             if (inGrid && dy / 20 >= 5 && !trimmed(d.text).empty() && (d.colour == 10 || d.colour == 12))
                 ADD_FAILURE() << "row " << dy / 20 << " shows \"" << d.text << "\" at x " << d.x;
         }
     }},
    {"from-nothing",
     [](const PlayedScript& p) {
         const auto summaries = splitAt(p.log, "Informations sur le fichier *.FIC");
         ASSERT_GE(summaries.size(), 2u);
         const auto summaryParts = splitAt(summaries[1], "Nombre de voix par copropriétaire");
         for (const Drawn& d : summaryParts.front())
             EXPECT_NE(d.text, "Libre") << "keys whose total is 0 are not listed";
         // The refusal leaves the menu as it was.
         const auto refusals = splitAt(p.log, "Erreur !");
         ASSERT_GE(refusals.size(), 2u);
         const std::vector<Drawn> afterRefusal = splitAt(refusals[1], "Faut il le mettre à jour ?").front();
         for (const char* item : {" Création", " Mise à jour", " Analyse", " Ouverture"})
             EXPECT_EQ(lastColourOf(afterRefusal, item), 0) << item;
         EXPECT_EQ(lastColourOf(afterRefusal, " Liste des présents"), 7);
         // The opening: the file items grey, the attendance list enabled.
         const auto lists = splitAt(p.log, "Liste des copropriétaires présents et représentés");
         ASSERT_GE(lists.size(), 2u);
         const std::vector<Drawn>& beforeList = lists[lists.size() - 2];
         for (const char* item : {" Création", " Mise à jour", " Analyse", " Ouverture"})
             EXPECT_EQ(lastColourOf(beforeList, item), 7) << item;
         EXPECT_EQ(lastColourOf(beforeList, " Liste des présents"), 0);
         // Shown twice: the summary, and the summary again after the votes.
         expectSummaryDates(p, "ACACIAS.BAK", 2);
     }},
    {"update-menu",
     [](const PlayedScript& p) {
         EXPECT_EQ(countText(p.log, "être >= à 12 et <= à 1500 !"), 4)
             << "shown for 11, 1501, the cancelled count and 14";
         EXPECT_EQ(splitAt(p.log, "Faut il le détruire ?").size(), 3u) << "asked twice";
         EXPECT_EQ(splitAt(p.log, "Informations sur le fichier *.FIC").size(), 2u) << "one summary";
         expectSummaryDates(p, "TILLEUL.FIC", 1);
     }},
};

class MaintenanceScripts : public ::testing::TestWithParam<testsupport::ScriptCase> {};

TEST_P(MaintenanceScripts, PlayAsTheFilesBesideThemSay) {
    const PlayedScript p = testsupport::playScript(GetParam());
    testsupport::expectWhatTheFilesSay(p);
    if (HasFatalFailure()) return;
    if (const auto more = MORE_CHECKS.find(GetParam().stem()); more != MORE_CHECKS.end()) more->second(p);
}

INSTANTIATE_TEST_SUITE_P(Folder, MaintenanceScripts, ::testing::ValuesIn(testsupport::scriptCases(DATA)),
                         testsupport::caseTestName);

TEST(MaintenanceScripts, EveryFurtherCheckBelongsToAScriptOfTheFolder) {
    for (const auto& [name, check] : MORE_CHECKS) EXPECT_TRUE(fs::exists(DATA / (name + ".script"))) << name;
}

}  // namespace
