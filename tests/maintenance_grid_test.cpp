// The quote-part grid: paging within the file, typing through a page with
// Enter, totals kept by difference, copy mode, key names.  The screen runs
// headless on scripts; what it showed is read back from the text log and
// what it stored from the saved ".FIC" file.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "maintenance/quote_part_grid.hpp"
#include "platform/cp437.hpp"
#include "support/run_script.hpp"
#include "support/text_log.hpp"

namespace {

using testsupport::Drawn;

namespace fs = std::filesystem;
using testsupport::freshDir;
using testsupport::readWholeFile;
using testsupport::paced;
using testsupport::runScript;

const fs::path DATA = fs::path(TALMEDOR_SOURCE_DIR) / "tests" / "maintenance_data";

// --- paging rules ------------------------------------------------------------

struct PagingCase {
    const char* what;
    int lotCount;
    int top;
    int afterDown;
    int afterUp;
};

TEST(QuotePartGridPaging, StaysWithinTheFileWhateverItsSize) {
    const PagingCase cases[] = {
        {"25 lots, first page", 25, 1, 11, 1},
        {"25 lots, second page", 25, 11, 16, 1},
        {"25 lots, last page", 25, 16, 16, 6},
        {"25 lots, from lot 6", 25, 6, 16, 1},
        {"15 lots: the first page down is the last", 15, 1, 6, 1},
        {"exactly 10 lots: one page", 10, 1, 1, 1},
        {"5 lots: never below lot 1", 5, 1, 1, 1},
        {"1 lot", 1, 1, 1, 1},
        {"1500 lots, middle", 1500, 731, 741, 721},
        {"1500 lots, near the end", 1500, 1481, 1491, 1471},
        {"1500 lots, last page", 1500, 1491, 1491, 1481},
        {"a top past the end is brought back", 25, 40, 16, 16},
    };
    for (const PagingCase& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(maintenance::grid::topAfterPageDown(c.top, c.lotCount), c.afterDown);
        EXPECT_EQ(maintenance::grid::topAfterPageUp(c.top, c.lotCount), c.afterUp);
    }
    for (int lotCount : {0, 1, 9, 10, 11, 1500})
        for (int top : {-20, -1, 0, 1, 5, 1491, 1600}) {
            const int kept = maintenance::grid::keepTopInFile(top, lotCount);
            EXPECT_GE(kept, 1) << lotCount << " lots, top " << top;
            EXPECT_LE(kept, std::max(1, lotCount - 9)) << lotCount << " lots, top " << top;
        }
}

// --- reading the runs back ----------------------------------------------------------

std::vector<Drawn> parseLog(const std::string& log) { return testsupport::parseTextLog(log); }

std::string trimmed(std::string s) {
    s.erase(0, s.find_first_not_of(' '));
    s.erase(s.find_last_not_of(' ') + 1);
    return s;
}

constexpr int ROW_TEXT_Y0 = 139;   // the text of row 0; rows are 20 pixels apart

// The lot numbers of each page the grid drew, in order: a page is a run of
// rows drawn top to bottom.
std::vector<std::vector<std::string>> pagesShown(const std::string& log) {
    std::vector<std::vector<std::string>> pages;
    int lastRow = 99;
    for (const Drawn& d : parseLog(log)) {
        if (d.x != 32 || d.colour != 10 || trimmed(d.text).empty()) continue;
        const int dy = d.y - ROW_TEXT_Y0;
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

std::vector<std::string> ficLines(const std::string& bytes) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < bytes.size()) {
        const std::size_t end = bytes.find("\r\n", start);
        if (end == std::string::npos) {
            lines.push_back(bytes.substr(start));
            break;
        }
        lines.push_back(bytes.substr(start, end - start));
        start = end + 2;
    }
    return lines;
}

// Line of a lot block, both counted from 1 as the file format counts them.
std::size_t lotLine(int lot, int lineInBlock) { return 19 + static_cast<std::size_t>(lot - 1) * 20 + lineInBlock - 1; }

// Everything but header line 1, which the reader ignores and the writer fills
// in its own way.
void expectSameFileBody(const std::vector<std::string>& actual, const std::vector<std::string>& expected) {
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 1; i < expected.size(); ++i) EXPECT_EQ(actual[i], expected[i]) << "file line " << i + 1;
}

// --- script pieces -------------------------------------------------------------------

struct CellColumn { int x, width; };
constexpr CellColumn CELL[8] = {{25, 46}, {74, 30}, {107, 76}, {186, 77}, {266, 77}, {346, 77}, {426, 77}, {506, 77}};
enum Col { NUMBER = 0, BUILDING = 1, QPC = 2, KEY2, KEY3, KEY4, KEY5, KEY6 };

std::string clickCell(int row, int col) {
    return "click " + std::to_string(CELL[col].x + CELL[col].width / 2) + " " + std::to_string(133 + 20 * row + 9) +
           "\n";
}
std::string clickKeyName(int key) { return "click " + std::to_string(186 + 80 * (key - 2) + 38) + " 121\n"; }

const std::string PAGE_DOWN = "click 602 322\n";
const std::string PAGE_UP = "click 602 144\n";
const std::string GRID_END = "click 526 414\n";
const std::string COPY = "click 227 414\n";
const std::string LOTS = "click 48 120\n";
const std::string TRACK = "click 602 230\n";
const std::string MENU_QUOTE_PARTS = "click 320 225\n";
const std::string MENU_LOT_COUNT = "click 320 185\n";
const std::string MENU_RETURN = "click 320 345\n";
const std::string ANSWER_NO = "click 264 290\n";
const std::string QUIT = "alt Q\nkey Enter\n";

// Fichier / Mise à jour on a file of the working directory, then the grid.
std::string openGridOn(const std::string& ficName) {
    return "alt M\nclick 382 209\ntype " + ficName + "\nkey Enter\n" + MENU_QUOTE_PARTS;
}
// Back from the grid: leave the update menu and save over the same file.
const std::string SAVE_AND_QUIT = GRID_END + MENU_RETURN + "key Enter\nkey Enter\n" + QUIT;

fs::path withFixture(const std::string& testName, const std::string& fixture, const std::string& asName) {
    return testsupport::freshDirWith(testName, DATA / fixture, asName);
}

// --- scripted cases -----------------------------------------------------------------------

TEST(QuotePartGrid, PagesOfTwentyFiveLotsEndWithTheLastLot) {
    const fs::path dir = withFixture("grid-paging-25", "grid_25_lots.FIC", "GRID25.FIC");
    // Then by number: lot 24 shows the last page, lot 3 (from the track)
    // starts a page, and a number no lot carries leaves the page.
    const std::string script = openGridOn("GRID25.FIC") + "shot grid25\n" + PAGE_DOWN + PAGE_DOWN + PAGE_DOWN +
                               PAGE_UP + PAGE_UP + LOTS + "type 24\nkey Enter\n" + TRACK + "type 3\nkey Enter\n" +
                               LOTS + "type 99\nkey Enter\n" + GRID_END + MENU_RETURN + ANSWER_NO + QUIT;
    const auto run = runScript(dir, paced(script));
    ASSERT_EQ(run.exitCode, 0) << run.stdErr;
    const std::vector<std::vector<std::string>> expected = {
        lotNumbers(1, 10), lotNumbers(11, 20), lotNumbers(16, 25), lotNumbers(16, 25), lotNumbers(6, 15),
        lotNumbers(1, 10), lotNumbers(16, 25), lotNumbers(3, 12),  lotNumbers(3, 12)};
    EXPECT_EQ(pagesShown(run.textLog), expected);
}

TEST(QuotePartGrid, AFileOfFiveLotsShowsOnlyItsLotsAndTheEmptyRowsTakeNothing) {
    const fs::path dir = withFixture("grid-five-lots", "grid_five_lots.FIC", "GRID5.FIC");
    const std::string original = readWholeFile(dir / "GRID5.FIC");
    std::string script = openGridOn("GRID5.FIC") + "shot grid5\n" + PAGE_DOWN + PAGE_UP + LOTS + "type 4\nkey Enter\n";
    // A row past the last lot: the click and the typing go nowhere.
    script += clickCell(7, BUILDING) + "type Z\nkey Enter\n" + clickCell(6, QPC) + "type 9\nkey Enter\n";
    // Enter through the last lot wraps to the first row of the same page;
    // walking through cells without typing changes nothing, a negative
    // quote-part included.
    script += clickCell(4, BUILDING) + "key Enter\nkey Enter\nkey Enter\nkey Enter\nkey Enter\nkey Enter\nkey Enter\n";
    script += "shot grid5-wrapped\n" + clickCell(1, KEY3) + "key Enter\n" + SAVE_AND_QUIT;
    const auto run = runScript(dir, paced(script));
    ASSERT_EQ(run.exitCode, 0) << run.stdErr;

    const auto pages = pagesShown(run.textLog);
    ASSERT_FALSE(pages.empty());
    for (const auto& page : pages) EXPECT_EQ(page, lotNumbers(1, 5));

    bool wrappedToFirstRow = false, negativeOpened = false;
    for (const Drawn& d : parseLog(run.textLog)) {
        const int dy = d.y - ROW_TEXT_Y0;
        const bool inGrid = d.x >= 25 && d.x < 590 && dy >= 0 && dy % 20 == 0 && dy / 20 <= 9;
        if (inGrid && dy / 20 >= 5 && !trimmed(d.text).empty() && (d.colour == 10 || d.colour == 12))
            ADD_FAILURE() << "row " << dy / 20 << " shows \"" << d.text << "\" at x " << d.x;
        if (d.colour == 12 && d.y == ROW_TEXT_Y0 && d.x == 77 && d.text == "A") wrappedToFirstRow = true;
        if (d.colour == 12 && d.y == ROW_TEXT_Y0 + 20 && d.x == 269 && d.text == "-5") negativeOpened = true;
    }
    EXPECT_TRUE(wrappedToFirstRow) << "Enter after the last lot should edit the building of row 1";
    EXPECT_TRUE(negativeOpened) << "a negative quote-part opens with its sign";

    expectSameFileBody(ficLines(readWholeFile(dir / "GRID5.FIC")), ficLines(original));
    EXPECT_EQ(readWholeFile(dir / "GRID5.BAK"), original);
}

TEST(QuotePartGrid, TotalsFollowEachEditAndAnErasedValueIsZero) {
    const fs::path dir = withFixture("grid-totals", "grid_25_lots.FIC", "GRID25.FIC");
    std::vector<std::string> expected = ficLines(readWholeFile(dir / "GRID25.FIC"));
    // Lot 3: 40 becomes 15; lot 4: 40 erased.  The click on the next cell
    // ends the first edit and opens that cell at once.
    const std::string script = openGridOn("GRID25.FIC") + clickCell(2, QPC) + "key Esc\ntype 15\nkey Enter\n" +
                               clickCell(3, QPC) + "key Esc\nkey Enter\nshot grid-totals\n" + SAVE_AND_QUIT;
    const auto run = runScript(dir, paced(script));
    ASSERT_EQ(run.exitCode, 0) << run.stdErr;

    std::vector<std::string> qpcTotals;   // every Q.P.C. total drawn, in order
    for (const Drawn& d : parseLog(run.textLog))
        if (d.colour == 5 && d.y >= 340 && d.y <= 356 && d.x >= 106 && d.x <= 183 && !trimmed(d.text).empty())
            qpcTotals.push_back(trimmed(d.text));
    const std::vector<std::string> wanted = {"1000", "975", "935"};
    EXPECT_EQ(qpcTotals, wanted);

    expected[lotLine(3, 3)] = "15";
    expected[lotLine(4, 3)] = "0";
    expectSameFileBody(ficLines(readWholeFile(dir / "GRID25.FIC")), expected);
}

TEST(QuotePartGrid, CopyFillsOnlyEmptyCellsAndIsOffWhenTheGridEnds) {
    const fs::path dir = withFixture("grid-copy", "grid_25_lots.FIC", "GRID25.FIC");
    std::vector<std::string> expected = ficLines(readWholeFile(dir / "GRID25.FIC"));
    std::string script = openGridOn("GRID25.FIC");
    // Lot 1's building is the source; lot 2's row is walked with Enter: its
    // building and its empty keys open with the copied text, its Q.P.C. keeps 40.
    script += clickCell(0, BUILDING) + "type k\n" + COPY + "shot grid-copy-on\n";
    script += clickCell(1, BUILDING) + "key Enter\nkey Enter\nkey Enter\nkey Enter\nkey Enter\nkey Enter\nkey Enter\n";
    // Lot 3's building opened with the copy too; "Copier" from a cell turns copy off.
    script += "key Enter\n" + COPY;
    script += clickCell(4, BUILDING) + "key Enter\n";
    // Copy left on when the grid ends.
    script += clickCell(5, KEY6) + "type 7\n" + COPY + GRID_END;
    // The next field must open empty.
    script += MENU_LOT_COUNT + "shot lot-count-after-copy\nclick 244 350\n" + MENU_RETURN + "key Enter\nkey Enter\n" + QUIT;
    const auto run = runScript(dir, paced(script));
    ASSERT_EQ(run.exitCode, 0) << run.stdErr;

    bool copyShownAsDefault = false, lotFieldPrefilled = false, boundShown = false;
    for (const Drawn& d : parseLog(run.textLog)) {
        if (d.text == "Copier" && d.colour == 4) copyShownAsDefault = true;
        if (d.colour == 12 && d.x == 298 && d.y == 238 && !d.text.empty()) lotFieldPrefilled = true;
        if (d.text == "être >= à 25 et <= à 1500 !") boundShown = true;
    }
    EXPECT_TRUE(copyShownAsDefault);
    EXPECT_FALSE(lotFieldPrefilled) << "copy mode outlived the grid";
    EXPECT_TRUE(boundShown);

    expected[lotLine(1, 2)] = "K";
    expected[lotLine(2, 2)] = "K";
    expected[lotLine(3, 2)] = "K";
    expected[lotLine(6, 8)] = "7";
    expectSameFileBody(ficLines(readWholeFile(dir / "GRID25.FIC")), expected);
}

TEST(QuotePartGrid, KeyNamesAreTypedInCapitalsAndNineCharactersAtMost) {
    const fs::path dir = withFixture("grid-key-names", "grid_five_lots.FIC", "GRID5.FIC");
    std::vector<std::string> expected = ficLines(readWholeFile(dir / "GRID5.FIC"));
    const std::string script = openGridOn("GRID5.FIC") + clickKeyName(2) + "key Esc\ntype eau froide xyz\nkey Enter\n" +
                               clickKeyName(5) + "key Esc\ntype menage\nkey Enter\nshot grid-key-names\n" +
                               SAVE_AND_QUIT;
    const auto run = runScript(dir, paced(script));
    ASSERT_EQ(run.exitCode, 0) << run.stdErr;
    expected[6] = "EAU FROID";
    expected[9] = "MENAGE";
    expectSameFileBody(ficLines(readWholeFile(dir / "GRID5.FIC")), expected);
}

}  // namespace
