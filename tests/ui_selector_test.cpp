// The file selector: the entry list and its texts, the dialog driven inside
// the test process, and a scripted run of the program that loads a file
// through it.
#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "data/store.hpp"
#include "platform/dos_files.hpp"
#include "platform/graphics.hpp"
#include "tests/data_test_dirs.hpp"
#include "tests/support/run_script.hpp"
#include "tests/support/script_case.hpp"
#include "tests/support/text_log.hpp"
#include "tests/support/scripted_input.hpp"
#include "ui/file_selector.hpp"
#include "ui/screen.hpp"
#include "ui/widgets.hpp"

namespace {

namespace fs = std::filesystem;

// --- texts of the list ------------------------------------------------------------

TEST(SelectorEntries, ShownFormsOfNamesOnDisk) {
    struct Case { std::string_view real; bool dir; std::string_view shown; bool plain; };
    const Case cases[] = {
        {"DUPONT.FIC", false, "DUPONT  .FIC", true},
        {"dupont.fic", false, "dupont  .fic", true},
        {"ABCDEFGH.LIS", false, "ABCDEFGH.LIS", true},
        {"A.B", false, "A       .B", true},
        {"README", false, "README", true},
        {"name.", false, "name    .", true},
        // Names that do not fit eight and three characters: cut, with a '~' where the cut is.
        {"rapport-annuel.fic", false, "rapport~.fic", false},
        {"copro2024.fic", false, "copro20~.fic", false},
        {"notes.text", false, "notes   .te~", false},
        {"Makefile.am.in", false, "Makefil~.in", false},   // the name part holds a dot: not a DOS name
        {"LONGNAMEWITHOUTDOT", false, "LONGNAM~", false},
        {"abc .fic", false, "abc     .fic", false},      // a blank ending the name part is not a fill blank
        {"\xC3\xA9t\xC3\xA9.fic", false, "\x82t\x82     .fic", false},   // UTF-8 on disk, CP437 on screen
        {"SUB", true, "<SUB>", true},
        {".", true, "<.>", true},
        {"..", true, "<..>", true},
        {"ABCDEFGHIJ", true, "<ABCDEFGHIJ>", true},
        {"Archives_2023", true, "<Archives_~>", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.real));
        ui::ListEntry e = ui::makeListEntry(c.real, c.dir);
        EXPECT_EQ(e.shown.view(), c.shown);
        EXPECT_EQ(e.plain, c.plain);
        EXPECT_EQ(e.realName.view(), c.real);
        EXPECT_EQ(e.isDirectory, c.dir);
    }
}

TEST(SelectorEntries, CountLine) {
    EXPECT_EQ(ui::fileCountText(0, false), "   0 Fichier(s)");
    EXPECT_EQ(ui::fileCountText(20, false), "  20 Fichier(s)");
    EXPECT_EQ(ui::fileCountText(512, true), " 512+ Fichier(s)");
}

TEST(SelectorDates, DayMonthAbbreviationYear) {
    struct Case { int day, month, year; std::string_view text; };
    const Case cases[] = {
        {5, 1, 2024, " 5 Janv 2024"}, {29, 2, 2000, "29 Fevr 2000"}, {1, 3, 1980, " 1 Mars 1980"},
        {30, 4, 2023, "30 Avri 2023"}, {12, 5, 1999, "12 Mai  1999"}, {21, 6, 2021, "21 Juin 2021"},
        {14, 7, 1995, "14 Juil 1995"}, {15, 8, 2010, "15 Aout 2010"}, {9, 9, 2009, " 9 Sept 2009"},
        {31, 10, 2030, "31 Oct. 2030"}, {11, 11, 2011, "11 Nov. 2011"}, {31, 12, 2107, "31 Dec. 2107"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text));
        ShortText<20> text("old");
        ui::formatFileDate(text, dosfs::packTime({c.day, c.month, c.year, 10, 30, 0}));
        EXPECT_EQ(text.view(), c.text);
        // The time of day is not shown.
        ShortText<20> late("old");
        ui::formatFileDate(late, dosfs::packTime({c.day, c.month, c.year, 23, 59, 58}));
        EXPECT_EQ(late.view(), c.text);
    }
    // No date known, or a month no calendar has: the text stays as it was.
    for (std::uint32_t t : {0u, dosfs::packTime({1, 13, 2020, 0, 0, 0}), dosfs::packTime({1, 0, 2020, 0, 0, 0})}) {
        ShortText<20> text("old");
        ui::formatFileDate(text, t);
        EXPECT_EQ(text.view(), "old");
    }
}

TEST(SelectorPaths, ProgramFilePathDropsTheFillBlanks) {
    struct Case { std::string_view dir, name, ext, path; };
    const Case cases[] = {
        {"/home/syndic/", "DUPONT  ", ".FIC", "/home/syndic/DUPONT.FIC"},
        {"/home/syndic/", "copro2024", ".LIS", "/home/syndic/copro2024.LIS"},
        {"", "SANSNOM", ".FIC", "SANSNOM.FIC"},
        {"/tmp/", "", ".FIC", "/tmp/.FIC"},
    };
    for (const Case& c : cases) {
        ui::workDirectory = c.dir;
        ui::currentFileName = c.name;
        EXPECT_EQ(ui::programFilePath(c.ext), c.path);
    }
}

// --- a directory made by the test -------------------------------------------------

void writeFile(const fs::path& p, const std::string& bytes) { testsupport::writeWholeFile(p, bytes); }

std::string selectorData(const std::string& name) {
    return testsupport::readWholeFile(fs::path(TALMEDOR_SOURCE_DIR) / "tests/ui_selector_data" / name);
}

// Two subdirectories, 22 files that match "*.FIC" (one a real co-ownership in
// lower case, two with long names), and files that must not show.
fs::path makeFixture(const std::string& name) {
    fs::path dir = testdirs::ownDir(name);
    fs::create_directory(dir / "sub");
    writeFile(dir / "sub" / "inner.fic", "x");
    writeFile(dir / "sub" / "INNER2.FIC", "xy");
    writeFile(dir / "sub" / "other.txt", "z");
    fs::create_directory(dir / "Archives_2023");
    writeFile(dir / "dupont.fic", selectorData("dupont.fic"));
    writeFile(dir / "MARTIN.FIC", std::string(1234, 'm'));
    writeFile(dir / "rapport-annuel.fic", "r");
    writeFile(dir / "copro2024.fic", "c");
    writeFile(dir / "notes.txt", "n");
    writeFile(dir / ".cache.fic", "hidden");
    for (int i = 1; i <= 18; ++i) {
        char n[16];
        std::snprintf(n, sizeof n, "LOT%02d.FIC", i);
        writeFile(dir / n, "l");
    }
    return dir;
}

std::string slashed(const fs::path& dir) { return dir.string() + "/"; }

std::vector<std::string> shownEntries() {
    std::vector<std::string> out;
    for (int i = 1; i <= ui::listedCount(); ++i) out.emplace_back(ui::listedEntry(i).shown.view());
    return out;
}

int indexOf(std::string_view realName) {
    for (int i = 1; i <= ui::listedCount(); ++i)
        if (ui::listedEntry(i).realName.view() == realName) return i;
    return 0;
}

TEST(SelectorListing, SubdirectoriesFirstThenMatchingFilesWhateverTheirCase) {
    fs::path dir = makeFixture("selector-listing");
    testdirs::RemovedWhenPassed cleanup(dir);
    const std::string d = slashed(dir);
    int count = ui::listEntries(d + "*.FIC", d);
    ASSERT_EQ(count, 26);
    EXPECT_EQ(ui::listedCount(), 26);
    EXPECT_FALSE(ui::entriesLeftOut());
    std::vector<std::string> shown = shownEntries();
    // ".", "..", then the two subdirectories in the file system's order, then the files.
    EXPECT_EQ(shown[0], "<.>");
    EXPECT_EQ(shown[1], "<..>");
    EXPECT_EQ((std::set<std::string>{shown[2], shown[3]}), (std::set<std::string>{"<sub>", "<Archives_~>"}));
    std::set<std::string> files(shown.begin() + 4, shown.end());
    EXPECT_EQ(files.size(), 22u);
    for (std::string_view f : {"dupont  .fic", "MARTIN  .FIC", "rapport~.fic", "copro20~.fic", "LOT01   .FIC",
                               "LOT18   .FIC"})
        EXPECT_TRUE(files.count(std::string(f))) << f;
    for (std::string_view absent : {"notes   .txt", ".cache.fic"})
        EXPECT_FALSE(files.count(std::string(absent))) << absent;
    EXPECT_EQ(ui::listedEntry(indexOf("Archives_2023")).shown.view(), "<Archives_~>");

    // The mask is the path's, in any case; subdirectories show whatever the mask.
    count = ui::listEntries(d + "LOT1?.fic", d);
    EXPECT_EQ(count, 4 + 9);
    // Inside a subdirectory.
    count = ui::listEntries(d + "sub/*.FIC", d + "sub/");
    shown = shownEntries();
    EXPECT_EQ(count, 4);
    EXPECT_EQ(shown[0], "<.>");
    EXPECT_EQ(shown[1], "<..>");
    EXPECT_EQ((std::set<std::string>(shown.begin() + 2, shown.end())),
              (std::set<std::string>{"inner   .fic", "INNER2  .FIC"}));
}

TEST(SelectorListing, PastTheCapacityEntriesAreLeftOutAndTheCountSaysSo) {
    fs::path dir = testdirs::ownDir("selector-many");
    testdirs::RemovedWhenPassed cleanup(dir);
    for (int i = 0; i < 3; ++i) fs::create_directory(dir / std::string("D").append(std::to_string(i)));
    for (int i = 0; i < 530; ++i) writeFile(dir / std::string("F").append(std::to_string(i)).append(".FIC"), "");
    const std::string d = slashed(dir);
    EXPECT_EQ(ui::listEntries(d + "*.FIC", d), 512);
    EXPECT_TRUE(ui::entriesLeftOut());
    for (int i = 3; i <= 4; ++i) EXPECT_TRUE(ui::listedEntry(i).isDirectory);   // after "." and ".."
    EXPECT_FALSE(ui::listedEntry(6).isDirectory);
    EXPECT_EQ(ui::listEntries(d + "F1.FIC", d), 6);
    EXPECT_FALSE(ui::entriesLeftOut());
}

// --- the dialog in the test process -------------------------------------------------

using LogLine = testsupport::Drawn;

std::vector<LogLine> readLog(const std::string& bytes) { return testsupport::parseTextLog(bytes); }

struct Listing { std::string count; std::vector<std::string> rows; };

// The last list drawn: its count line and its rows.
Listing lastListing(const std::vector<LogLine>& log) {
    Listing l;
    for (std::size_t i = 0; i < log.size(); ++i) {
        if (log[i].x == 320 && log[i].y == 280 && log[i].colour == 13) {
            l.count = log[i].text;
            l.rows.clear();
            for (std::size_t j = i + 1; j < log.size() && log[j].x == 215 && log[j].colour == 13; ++j)
                l.rows.push_back(log[j].text);
        }
    }
    return l;
}

// The notice of a name the program cannot hold.
const std::string NAME_TOO_LONG = "320 230 11 Nom trop long\n";

// Where the dialog's parts are.
constexpr int OK_X = 384, OK_Y = 340, CANCEL_Y = 380, UP_X = 354, DOWN_X = 414, SCROLL_Y = 310;
int rowY(int row) { return 186 + 14 * row; }
constexpr int LIST_X = 250;

struct SelectorRun : ::testing::Test {
    fs::path dir;
    std::string d;
    fs::path logPath;
    std::vector<LogLine> log;
    std::string logText;

    void SetUp() override {
        dir = makeFixture("selector-dialog");
        d = slashed(dir);
        logPath = dir.parent_path() / (dir.filename().string() + "-log.txt");  // beside, not in, the listing
        gfx::initGraph();
        ui::applyPalette();
        ui::workDirectory = d;
    }
    void TearDown() override {
        EXPECT_EQ(ui::saveDepth(), 0) << "every dialog closed";
        testdirs::removeIfPassed(dir);
        testdirs::removeIfPassed(logPath);
    }
    // Index of a name in the listing the dialog will show for directory.
    int entryIndex(const std::string& directory, std::string_view realName) {
        ui::listEntries(directory + "*.FIC", directory);
        return indexOf(realName);
    }
    void run(scripted::Session& s, std::string_view mask, std::string_view initialName) {
        gfx::setTextLogPath(logPath.c_str());
        ui::runFileSelector(mask, initialName);
        gfx::setTextLogPath(nullptr);
        logText = testsupport::readWholeFile(logPath);
        log = readLog(logText);
        EXPECT_TRUE(s.allUsed());
    }
    // The lines of the excerpt drawn in this order (see tests/README.md).
    ::testing::AssertionResult showedInOrder(const std::string& excerpt) const {
        return testsupport::logFollowsExcerpt(logText, excerpt);
    }
};

TEST_F(SelectorRun, ScrollingShowsFifteenRowsAndStopsAtBothEnds) {
    scripted::Session s;
    // Each note reads the rows drawn since the previous note ("" when nothing was redrawn).
    std::vector<std::string> firstRows;
    auto note = [&] {
        s.idle().then([&] {
            gfx::setTextLogPath(nullptr);
            const Listing l = lastListing(readLog(testsupport::readWholeFile(logPath)));
            firstRows.push_back(l.rows.empty() ? "" : l.rows[0]);
            gfx::setTextLogPath(logPath.c_str());
        });
    };
    s.ext(input::scan::UP);                                   // at the top: nothing moves
    note();
    for (int i = 0; i < 11; ++i) s.ext(input::scan::DOWN);   // 26 entries: the first row can go to 12
    note();
    s.ext(input::scan::DOWN);                                 // the last entry is already on the bottom row
    note();
    s.click(UP_X, SCROLL_Y);
    note();
    s.click(DOWN_X, SCROLL_Y);
    note();
    s.esc();

    ui::listEntries(d + "*.FIC", d);
    const std::vector<std::string> shown = shownEntries();
    run(s, "*.FIC", "");

    ASSERT_EQ(firstRows.size(), 5u);
    EXPECT_EQ(firstRows[0], shown[0]) << "the first drawing shows rows 1..15";
    EXPECT_EQ(firstRows[1], shown[11]);
    EXPECT_EQ(firstRows[2], "") << "a Down with the last entry on the bottom row changes nothing";
    EXPECT_EQ(firstRows[3], shown[10]);
    EXPECT_EQ(firstRows[4], shown[11]);
    EXPECT_FALSE(ui::fileChosen);
}

// The path field shows the end of the path when the whole does not fit.
bool pathShown(const std::vector<LogLine>& log, const std::string& full) {
    for (const LogLine& l : log)
        if (l.x == 217 && l.y == 146 && l.colour == 10 && l.text.size() >= 20 && full.size() >= l.text.size() &&
            full.compare(full.size() - l.text.size(), l.text.size(), l.text) == 0)
            return true;
    return false;
}

TEST_F(SelectorRun, IntoASubdirectoryAndBackThenPickALowerCaseFile) {
    const int sub = entryIndex(d, "sub");
    const int dupont = entryIndex(d, "dupont.fic");
    ASSERT_GT(sub, 0);
    ASSERT_GT(dupont, 0);
    scripted::Session s;
    s.click(LIST_X, rowY(sub - 1)).click(OK_X, OK_Y);    // into "sub"
    s.click(LIST_X, rowY(1)).click(OK_X, OK_Y);          // "<..>": back
    // Scroll until dupont.fic shows, then pick it.
    const int downs = dupont > 15 ? dupont - 15 : 0;
    for (int i = 0; i < downs; ++i) s.ext(input::scan::DOWN);
    s.click(LIST_X, rowY(dupont - 1 - downs)).click(OK_X, OK_Y);
    run(s, "*.FIC", "");

    EXPECT_TRUE(pathShown(log, d + "sub/*.FIC")) << "the path field shows the subdirectory";
    EXPECT_EQ(lastListing(log).count, "  26 Fichier(s)");
    // Inside sub, back, then dupont.fic clicked: the name field shows it.
    EXPECT_TRUE(showedInOrder("320 280 13    4 Fichier(s)\n320 280 13   26 Fichier(s)\n335 206 13 dupont  .fic\n"));
    ASSERT_TRUE(ui::fileChosen);
    EXPECT_EQ(ui::workDirectory.view(), d);
    EXPECT_EQ(ui::currentFileName.view(), "dupont  ");
    EXPECT_TRUE(dosfs::exists(ui::programFilePath(".FIC")));
    EXPECT_EQ(ui::programFilePath(".FIC"), d + "dupont.FIC");
}

TEST_F(SelectorRun, LongNamesOpenTheRightFileOrAreRefused) {
    struct Case { const char* what; std::string real; bool chosen; std::string name; };
    const Case cases[] = {
        {"a nine-letter name shown short is taken whole", "copro2024.fic", true, "copro2024"},
        {"a name longer than nine is refused, the dialog stays", "rapport-annuel.fic", false, "SANSNOM"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ui::currentFileName = "SANSNOM";
        ui::workDirectory = d;
        const int index = entryIndex(d, c.real);
        ASSERT_GT(index, 0);
        scripted::Session s;
        const int downs = index > 15 ? index - 15 : 0;
        for (int i = 0; i < downs; ++i) s.ext(input::scan::DOWN);
        s.click(LIST_X, rowY(index - 1 - downs)).click(OK_X, OK_Y);
        if (!c.chosen) s.untilDepth(2).enter().untilDepth(1).esc();   // "VU" on the notice, then leave
        run(s, "*.FIC", "");
        EXPECT_EQ(ui::fileChosen, c.chosen);
        EXPECT_EQ(ui::currentFileName.view(), c.name);
        EXPECT_EQ(ui::workDirectory.view(), d);
        EXPECT_TRUE(showedInOrder(c.chosen ? "!! Nom trop long\n" : NAME_TOO_LONG));
        if (c.chosen) {
            EXPECT_TRUE(dosfs::exists(ui::programFilePath(".FIC")));
        }
    }
}

// Long directory names show cut but are entered by their real names; a
// directory that workDirectory cannot hold is refused when chosen.
TEST_F(SelectorRun, LongDirectoriesAreEnteredByTheirRealNamesButRefusedWhenTooLong) {
    const std::string outer(30, 'a'), inner(30, 'b');
    fs::create_directories(dir / outer / inner);
    writeFile(dir / outer / inner / "deep.fic", "d");
    const int outerIndex = entryIndex(d, outer);
    ASSERT_GT(outerIndex, 0);
    ASSERT_LE(outerIndex, 15);
    ASSERT_GT((d + outer + "/" + inner + "/").size(), 79u);
    scripted::Session s;
    s.click(LIST_X, rowY(outerIndex - 1)).click(OK_X, OK_Y);   // "<aaaaaaaaa~>"
    s.click(LIST_X, rowY(2)).click(OK_X, OK_Y);                // its only subdirectory, after "." and ".."
    s.click(LIST_X, rowY(2)).click(OK_X, OK_Y);                // deep.fic
    s.untilDepth(2).enter().untilDepth(1).esc();
    run(s, "*.FIC", "");
    // Each directory listed in its turn, the last one (its file) too, then refused.
    EXPECT_TRUE(showedInOrder("215 " + std::to_string(180 + 14 * (outerIndex - 1)) + " 13 <aaaaaaaaa~>\n"
                              "215 208 13 <bbbbbbbbb~>\n"
                              "215 208 13 deep    .fic\n"
                              "320 230 11 Chemin trop long\n"));
    EXPECT_FALSE(ui::fileChosen);
    EXPECT_EQ(ui::workDirectory.view(), d);
    EXPECT_EQ(ui::currentFileName.view(), "SANSNOM");
}

TEST_F(SelectorRun, TypedPathsWithEitherSeparator) {
    struct Case { const char* what; char separator; };
    const Case cases[] = {{"backslashes", '\\'}, {"slashes", '/'}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string typed = d + "SUB/*.fic";
        for (char& ch : typed)
            if (ch == '/') ch = c.separator;
        scripted::Session s;
        s.click(300, 148).esc().type(typed).idle().click(250, 120);   // a click beside the field ends the edit
        s.esc();
        run(s, "*.FIC", "");
        const Listing l = lastListing(log);
        EXPECT_EQ(l.count, "   4 Fichier(s)");
        EXPECT_EQ((std::set<std::string>(l.rows.begin(), l.rows.end())),
                  (std::set<std::string>{"<.>", "<..>", "inner   .fic", "INNER2  .FIC"}));
        EXPECT_TRUE(pathShown(log, d + "sub/*.FIC")) << "the path shown in full form, spelled as on disk";
        EXPECT_FALSE(ui::fileChosen);
        EXPECT_EQ(ui::workDirectory.view(), d);
    }
}

TEST_F(SelectorRun, TypedNames) {
    struct Case { const char* what; std::string typed; bool chosen; std::string name; };
    const Case cases[] = {
        {"Enter after the name chooses OK", "martin", true, "MARTIN"},
        {"the extension and a directory are dropped", "x\\lot01.fic", true, "LOT01"},
        {"a name part longer than nine is refused", "abcdefghij.fic", false, "SANSNOM"},
        {"an extension alone leaves no name", ".fic", true, ""},
        {"so does a parent directory typed as a name", "..", true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ui::currentFileName = "SANSNOM";
        scripted::Session s;
        s.click(380, 208).type(c.typed).enter();
        if (!c.chosen) s.untilDepth(2).enter().untilDepth(1).esc();
        run(s, "*.FIC", "");
        EXPECT_EQ(ui::fileChosen, c.chosen);
        EXPECT_EQ(ui::currentFileName.view(), c.name);
        EXPECT_TRUE(showedInOrder(c.chosen ? "!! Nom trop long\n" : NAME_TOO_LONG));
    }
    EXPECT_TRUE(dosfs::exists(d + "MARTIN.FIC"));
}

TEST_F(SelectorRun, EnterTakesTheInitialNameAndEscOrAnnulerChangeNothing) {
    struct Case { const char* what; int how; bool chosen; std::string name; };
    enum { ENTER, ESC, CANCEL };
    const Case cases[] = {
        {"Enter: OK with the name shown", ENTER, true, "SANSNOM"},
        {"Esc after moving and clicking a file", ESC, false, "KEEP"},
        {"Annuler after moving and clicking a file", CANCEL, false, "KEEP"},
    };
    const int sub = entryIndex(d, "sub");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ui::workDirectory = d;
        ui::currentFileName = "KEEP";
        scripted::Session s;
        if (c.how != ENTER) s.click(LIST_X, rowY(sub - 1)).click(OK_X, OK_Y).click(LIST_X, rowY(2));
        if (c.how == ENTER) s.enter();
        if (c.how == ESC) s.esc();
        if (c.how == CANCEL) s.click(OK_X, CANCEL_Y);
        run(s, "*.FIC", "SANSNOM.FIC");
        EXPECT_EQ(ui::fileChosen, c.chosen);
        EXPECT_EQ(ui::currentFileName.view(), c.name);
        EXPECT_EQ(ui::workDirectory.view(), d);
    }
}

TEST_F(SelectorRun, AClickedFileShowsItsSizeAndDateAndTheLoadedFileKeepsItsDate) {
    // A date at noon, local time, so every time zone sees the same day.
    std::tm tm{};
    tm.tm_year = 2023 - 1900;
    tm.tm_mon = 2;
    tm.tm_mday = 7;
    tm.tm_hour = 12;
    tm.tm_isdst = -1;
    const auto when = std::chrono::system_clock::from_time_t(std::mktime(&tm));
    fs::last_write_time(dir / "MARTIN.FIC", std::chrono::file_clock::from_sys(when));
    const int martin = entryIndex(d, "MARTIN.FIC");
    data::store.currentFileTime = 0x12345678;
    scripted::Session s;
    const int downs = martin > 15 ? martin - 15 : 0;
    for (int i = 0; i < downs; ++i) s.ext(input::scan::DOWN);
    s.click(LIST_X, rowY(martin - 1 - downs));
    s.idle().esc();
    run(s, "*.FIC", "");
    EXPECT_TRUE(showedInOrder("332 240 11   1234 Octets\n342 260 11  7 Mars 2023\n"));
    for (const LogLine& l : log) {
        if (l.text == "  1234 Octets") {
            EXPECT_TRUE(l.x == 332 && l.y == 240 && l.colour == 11);
        }
        if (l.text == " 7 Mars 2023") {
            EXPECT_TRUE(l.x == 342 && l.y == 260 && l.colour == 11);
        }
    }
    EXPECT_EQ(data::store.currentFileTime, 0x12345678u);
}

// The row clicked is inverted from x 215 to 315 and y 178 to 188 (list rows
// 14 pixels apart); its text goes to the name field's place, not to its slot.
TEST_F(SelectorRun, AClickedRowIsInvertedAndItsTextShowsInTheNameField) {
    ui::listEntries(d + "*.FIC", d);
    struct Probe { const char* what; int x, y, colour; };
    for (int row : {0, 5, 14}) {
        SCOPED_TRACE("row " + std::to_string(row));
        const std::string shown(ui::listedEntry(row + 1).shown.view());
        const int top = 178 + 14 * row, bottom = 188 + 14 * row;
        const Probe probes[] = {
            {"top left", 215, top, 7},        {"top right", 315, top, 7},        {"bottom left", 215, bottom, 7},
            {"bottom right", 315, bottom, 7}, {"left of it", 214, top + 5, 8},   {"right of it", 316, top + 5, 8},
            {"above it", 250, top - 1, 8},    {"below it", 250, bottom + 1, 8},
        };
        std::vector<std::string> wrong;
        scripted::Session s;
        s.click(LIST_X, rowY(row)).idle().then([&] {
            for (const Probe& p : probes)
                if (gfx::getPixel(p.x, p.y) != p.colour) wrong.push_back(p.what);
        });
        s.esc();
        run(s, "*.FIC", "");
        EXPECT_TRUE(wrong.empty()) << wrong.front();
        bool inNameField = false;
        for (const LogLine& l : log) inNameField = inNameField || (l.x == 335 && l.y == 206 && l.colour == 13 && l.text == shown);
        EXPECT_TRUE(inNameField) << shown;
        EXPECT_EQ(ui::widget(5).value.view(), "");
    }
}

TEST_F(SelectorRun, AMissingDirectoryListsNothingAndSaysWhy) {
    ui::workDirectory = d + "nothere/";
    scripted::Session s;
    s.untilDepth(2).enter().untilDepth(1).esc();   // "VU" on the DOS error box, then leave
    run(s, "*.FIC", "");
    EXPECT_EQ(lastListing(log).count, "   0 Fichier(s)");
    EXPECT_TRUE(showedInOrder("320 230 11 Attention Erreur DOS\n"));
    EXPECT_FALSE(ui::fileChosen);
    EXPECT_EQ(ui::workDirectory.view(), d + "nothere/");
}

// The error box over the selector keeps to a slot of its own: once it is
// closed, OK answers where it is drawn, and the error box's button is gone.
TEST_F(SelectorRun, AfterTheDosErrorBoxOkStillAnswersWhereItIsDrawn) {
    ui::workDirectory = d + "nothere/";
    scripted::Session s;
    s.untilDepth(2).enter().untilDepth(1);
    s.click(320, 282);   // where "VU" was: nothing there now
    s.click(382, 209).type("x").enter().click(384, 340);
    run(s, "*.FIC", "");
    EXPECT_TRUE(ui::fileChosen);
    EXPECT_EQ(ui::currentFileName.view(), "X");
    int vuDrawn = 0;
    for (const LogLine& l : log) vuDrawn += l.text == "VU" ? 1 : 0;
    EXPECT_EQ(vuDrawn, 3) << "drawn with the box, pressed and raised by Enter, never again";
}

// --- the program itself ------------------------------------------------------------

// Every list the run drew, in order: its count line and its rows.  A list
// drawn again as it was (a held button redraws the selection) counts once.
std::vector<Listing> allListings(const std::vector<LogLine>& log) {
    std::vector<Listing> out;
    for (std::size_t i = 0; i < log.size(); ++i) {
        if (log[i].x != 320 || log[i].y != 280 || log[i].colour != 13) continue;
        Listing l;
        l.count = log[i].text;
        for (std::size_t j = i + 1; j < log.size() && log[j].x == 215 && log[j].colour == 13; ++j) l.rows.push_back(log[j].text);
        if (out.empty() || out.back().count != l.count || out.back().rows != l.rows) out.push_back(l);
    }
    return out;
}

std::string fileInDir(const fs::path& dir, std::string_view nameAnyCase) {
    for (const auto& e : fs::directory_iterator(dir)) {
        std::string n = e.path().filename().string(), a(nameAnyCase);
        for (char& c : n) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        for (char& c : a) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        if (n == a) return e.path().filename().string();
    }
    return {};
}

// A fixture directory with the runner's own files made first, so the listing
// the program shows is the one computed here.
fs::path scriptDir(fs::path dir) {
    fs::create_directories(dir / "screens");
    for (const char* f : {"run.script", "text.log", "stderr.txt"}) writeFile(dir / f, "");
    return dir;
}

struct ScriptText {
    std::ostringstream s;
    ScriptText& line(const std::string& l) {
        s << l << "\n";
        return *this;
    }
    ScriptText& click(int x, int y) { return line("click " + std::to_string(x) + " " + std::to_string(y)); }
    ScriptText& keys(const std::string& key, int n) {
        for (int i = 0; i < n; ++i) line("key " + key);
        return *this;
    }
};

// Fichier / Mise à jour: "Chargez le fichier *.fic", then the selector on
// "*.FIC" in the working directory; into a subdirectory and back with "..",
// scrolling with the arrows and the scroll buttons, the size and date of the
// clicked file, OK loads it and the desktop shows the co-ownership; saving at
// the end of the update writes the same bytes and keeps the previous version.
TEST(SelectorScript, UpdateLoadsAFileThroughTheSelectorAndSavesItBack) {
    fs::path dir = scriptDir(makeFixture("selector-script"));
    testdirs::RemovedWhenPassed cleanup(dir);
    const std::string d = slashed(dir);
    const std::string original = selectorData("dupont.fic");
    ui::listEntries(d + "*.FIC", d);
    const int sub = indexOf("sub"), dupont = indexOf("dupont.fic");
    ASSERT_EQ(ui::listedCount(), 27);
    const std::vector<std::string> shown = shownEntries();
    std::uint32_t size = 0, time = 0;
    ASSERT_TRUE(dosfs::sizeAndTime(d + "dupont.fic", size, time));
    ShortText<20> date;
    ui::formatFileDate(date, time);

    ScriptText script;
    script.line("alt M");
    script.click(LIST_X, rowY(sub - 1)).click(OK_X, OK_Y);
    script.click(LIST_X, rowY(1)).click(OK_X, OK_Y);     // "<..>"
    script.keys("Down", 3).click(DOWN_X, SCROLL_Y).click(UP_X, SCROLL_Y).keys("Up", 1);
    const int first = 3;   // three down, one down, one up, one up
    const int downs = dupont > 15 ? dupont - 15 : 0;
    ASSERT_LE(downs, 12);
    script.keys(downs > first - 1 ? "Down" : "Up", std::abs(downs - (first - 1)));
    script.click(LIST_X, rowY(dupont - 1 - downs));
    script.click(OK_X, OK_Y);
    script.line("key Enter");                 // "Retour au menu", the default of the update menu
    script.click(371, 290);                   // "OUI": save
    script.line("key Enter");                 // OK with the name offered
    script.line("alt Q").line("key Enter");

    testsupport::ScriptRun r = testsupport::runScript(dir, script.s.str());
    EXPECT_EQ(r.exitCode, 0) << r.stdErr;
    const std::vector<LogLine> log = readLog(r.textLog);

    const std::vector<Listing> lists = allListings(log);
    std::vector<std::string> counts, firstRows;
    for (const Listing& l : lists) {
        counts.push_back(l.count);
        firstRows.push_back(l.rows.empty() ? "" : l.rows[0]);
    }
    ASSERT_GE(lists.size(), 9u);
    EXPECT_EQ(counts[0], "  27 Fichier(s)");
    EXPECT_EQ(lists[0].rows, std::vector<std::string>(shown.begin(), shown.begin() + 15));
    EXPECT_EQ(counts[1], "   4 Fichier(s)") << "inside sub";
    EXPECT_EQ((std::set<std::string>(lists[1].rows.begin(), lists[1].rows.end())),
              (std::set<std::string>{"<.>", "<..>", "inner   .fic", "INNER2  .FIC"}));
    EXPECT_EQ(counts[2], "  27 Fichier(s)") << "back with \"..\"";
    EXPECT_EQ(lists[2].rows, lists[0].rows);
    // Then one list per scroll step: three Down, the down button, the up button, one Up.
    const std::vector<std::string> scrolled(firstRows.begin() + 3, firstRows.begin() + 9);
    EXPECT_EQ(scrolled, (std::vector<std::string>{shown[1], shown[2], shown[3], shown[4], shown[3], shown[2]}));
    for (std::size_t i = 3; i < 9; ++i) EXPECT_EQ(lists[i].rows.size(), 15u);

    // The listings are the file system's order, known only here: the pictures
    // of this run would depend on where it runs, so its texts say it all.
    const std::string sizeText = std::to_string(size);
    EXPECT_TRUE(testsupport::logFollowsExcerpt(
        r.textLog,
        "# the dialog behind the selector\n"
        "320 72 7 Chargez le fichier *.fic\n"
        "320 107 7 Selecteur de fichier\n"
        "# the name field shows the file clicked, with its size and date\n"
        "335 206 13 dupont  .fic\n"
        "332 240 11 " + std::string(6 - sizeText.size(), ' ') + sizeText + " Octets\n"
        "342 260 11 " + date.str() + "\n"
        "# the reading note names the file, the desktop panel shows it\n"
        "320 260 11 dupont  .FIC\n"
        "489 409 11 RESIDENCE DU PARC\n"
        "489 429 11 1 RUE DU PARC\n"
        "489 449 11 69001  LYON\n"
        "# the save offers the name of the file read\n"
        "320 72 7 Sauvegarde du fichier *.fic\n"
        "337 206 10 dupont  .FIC\n"));

    EXPECT_EQ(testsupport::readWholeFile(dir / "dupont.fic"), original) << "saved over the file read, same bytes";
    const std::string backup = fileInDir(dir, "dupont.bak");
    ASSERT_FALSE(backup.empty());
    EXPECT_EQ(testsupport::readWholeFile(dir / backup), original);
    EXPECT_FALSE(fileInDir(dir, "dupont.dft").empty());
    EXPECT_TRUE(fileInDir(dir, "dupont.fic.$$$").empty()) << "no temporary left";
}

// The scripts of tests/ui_selector_data, played by the real program and
// judged by the files beside them.
class SelectorScripts : public ::testing::TestWithParam<testsupport::ScriptCase> {};

TEST_P(SelectorScripts, PlayAsTheFilesBesideThemSay) {
    testsupport::expectWhatTheFilesSay(testsupport::playScript(GetParam()));
}

INSTANTIATE_TEST_SUITE_P(Folder, SelectorScripts,
                         ::testing::ValuesIn(testsupport::scriptCases(fs::path(TALMEDOR_SOURCE_DIR) /
                                                                      "tests/ui_selector_data")),
                         testsupport::caseTestName);

}  // namespace
