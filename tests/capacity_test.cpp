// The store's capacities reached, and one past each: a file at 1500 lots,
// 700 co-owners, addresses and correspondents and 80 buildings with every
// field at its full length reads, sums and writes back whole; one more of any
// kind is refused with the box that names the limit, as are totals that no
// longer fit 32 bits; the analysis keeps every value of such a file to its
// room, and the grid refuses a value that would take a total past them; a
// whole meeting runs on such a file through the real program; and the
// toolkit's own tables (the save stack, the widget slots) are filled to their
// last place.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "capacity_fixture.hpp"
#include "data/fic_codec.hpp"
#include "data/fic_file.hpp"
#include "data/store.hpp"
#include "desk/coownership_file.hpp"
#include "maintenance/analysis.hpp"
#include "maintenance/maintenance.hpp"
#include "meeting/attendance_list.hpp"
#include "meeting/attendance_list_file.hpp"
#include "meeting/phase.hpp"
#include "platform/cp437.hpp"
#include "platform/dos_files.hpp"
#include "platform/ems.hpp"
#include "platform/graphics.hpp"
#include "tests/data_test_dirs.hpp"
#include "tests/support/run_script.hpp"
#include "tests/support/script_case.hpp"
#include "tests/support/scripted_input.hpp"
#include "tests/support/text_log.hpp"
#include "ui/file_selector.hpp"
#include "ui/screen.hpp"
#include "ui/slots.hpp"
#include "ui/widgets.hpp"

namespace {

namespace fs = std::filesystem;
using data::ReadOutcome;
using testsupport::readWholeFile;
using testsupport::writeWholeFile;

constexpr std::int32_t INT32_MAX_ = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t INT32_MIN_ = std::numeric_limits<std::int32_t>::min();

// The store is big: one of our own for the codec, beside the program's.
struct OwnStore {
    std::unique_ptr<data::CoownershipStore> store = std::make_unique<data::CoownershipStore>();
    std::unique_ptr<data::FicSideLines> side = std::make_unique<data::FicSideLines>();
    data::FicParseResult read(std::string_view bytes) { return data::parseFic(bytes, *store, *side); }
};

TEST(Capacity, AFileAtEveryCapacityReadsWhole) {
    const std::string bytes = capacity::ficBytes();
    OwnStore own;
    ASSERT_EQ(own.read(bytes).outcome, ReadOutcome::Ok);
    const data::CoownershipStore& s = *own.store;
    EXPECT_EQ(s.lotCount, data::MAX_LOTS);
    EXPECT_EQ(s.coownerCount, data::MAX_COOWNERS);
    EXPECT_EQ(s.addressCount, data::MAX_ADDRESSES);
    EXPECT_EQ(s.correspondentCount, data::MAX_CORRESPONDENTS);
    EXPECT_EQ(s.coownershipName.size(), 30);
    EXPECT_EQ(s.keyNames[6].view(), "CHARGE NUMERO 6");
    // Every field kept at its full length, the last records as well as the first.
    auto find = [&s](const std::string& name) {
        for (int c = 1; c <= s.coownerCount; ++c)
            if (s.coowners[static_cast<std::size_t>(c)].name.view() == name) return c;
        return 0;
    };
    for (int k : {1, data::MAX_COOWNERS}) {
        SCOPED_TRACE(k);
        const int c = find(capacity::coownerName(k));
        ASSERT_NE(c, 0);
        const data::Coowner& who = s.coowners[static_cast<std::size_t>(c)];
        EXPECT_EQ(who.name.size(), 38);
        EXPECT_EQ(who.building.size(), 3);
        EXPECT_EQ(s.addresses[static_cast<std::size_t>(who.address)].line.str(), capacity::addressLine(k));
        EXPECT_EQ(s.addresses[static_cast<std::size_t>(who.address)].city.str(), capacity::city(k));
        EXPECT_EQ(s.correspondents[static_cast<std::size_t>(who.correspondent)].name.str(), capacity::correspondent(k));
    }
    EXPECT_EQ(s.coowners[static_cast<std::size_t>(s.coownerOrder[data::MAX_COOWNERS])].name.str(),
              capacity::coownerName(data::MAX_COOWNERS))
        << "É sorts after every letter";
    EXPECT_EQ(s.lots[data::MAX_LOTS].number.view(), "01500");
    EXPECT_EQ(data::formatFic(s, *own.side), bytes) << "written back, the same bytes";
}

// The program's store, filled from the file at full capacity.
void loadCapacityIntoStore() {
    const std::string bytes = capacity::ficBytes();
    static data::FicSideLines side;
    ASSERT_EQ(data::parseFic(bytes, data::store, side).outcome, ReadOutcome::Ok);
}

TEST(Capacity, TheTotalsOfAFullFileAreExactAndItsEightyBuildingsAllHeld) {
    loadCapacityIntoStore();
    data::rebuildBuildingTable();
    data::computeTotalsAndVotes();
    const data::CoownershipStore& s = data::store;
    EXPECT_EQ(s.buildingCount, data::MAX_BUILDINGS);
    EXPECT_FALSE(s.buildingTableOverflow);
    EXPECT_EQ(s.buildings[data::MAX_BUILDINGS].name.view(), "B79");
    // 1500 lots of 999999: the largest total the grid can make, well inside 32 bits.
    for (int c = 1; c <= data::KEY_COUNT; ++c) EXPECT_EQ(s.keyTotals[static_cast<std::size_t>(c)], 1499998500) << c;
    EXPECT_EQ(s.buildings[1].totals[1], 19 * 999999) << "lots 1, 81, ... 1441";
    EXPECT_EQ(s.voteTotalAvailable, 1499998500);
    EXPECT_EQ(s.voteTotalAfterReduction, 0);
    EXPECT_EQ(s.coownerVotes[1], 3 * 999999) << "co-owner 1 owns lots 1, 701 and 1401";
    EXPECT_EQ(s.coownerVotes[data::MAX_COOWNERS], 2 * 999999);
    EXPECT_EQ(s.nonResidentCount, data::MAX_COOWNERS);
    EXPECT_EQ(s.missingLinkCount, 0);
    EXPECT_EQ(s.coownersWithCorrespondent, data::MAX_COOWNERS);
    data::resetToNoCoownership();
}

// --- one past each limit ------------------------------------------------------------

// A small file of lots whose quote-parts and owners are given, for the totals.
struct LotValues {
    std::int32_t qp[data::KEY_COUNT];
    int owner;   // 1..3, 0 for none
};

std::string ficOfLots(std::initializer_list<LotValues> lots) {
    OwnStore own;
    data::CoownershipStore& s = *own.store;
    data::clearStoreRecords(s);
    s.coownershipName = "LES LIMITES";
    for (const char* name : {"ALPHA", "BETA", "GAMMA"})
        data::addCoowner(s, name, "", data::addAddress(s, name, "X", 1), 0);
    s.lotCount = 0;
    for (const LotValues& l : lots) {
        data::Lot& lot = s.lots[static_cast<std::size_t>(++s.lotCount)];
        lot.number = std::to_string(s.lotCount);
        lot.building = "A";
        for (int c = 0; c < data::KEY_COUNT; ++c) lot.quoteParts[static_cast<std::size_t>(c + 1)] = l.qp[c];
        lot.owner = static_cast<std::int16_t>(l.owner);
    }
    return data::formatFic(s, *own.side);
}

TEST(Capacity, TotalsThatNoLongerFitThirtyTwoBitsAreRefused) {
    struct Case {
        const char* what;
        std::string bytes;
        ReadOutcome outcome;
    };
    const std::int32_t HALF = 1 << 30;
    const Case cases[] = {
        {"the largest total there is", ficOfLots({{{INT32_MAX_, 0, 0, 0, 0, 0}, 1}, {{0, 0, 0, 0, 0, 0}, 2}}),
         ReadOutcome::Ok},
        {"the smallest", ficOfLots({{{INT32_MIN_, 0, 0, 0, 0, 0}, 1}, {{0, 0, 0, 0, 0, 0}, 1}}), ReadOutcome::Ok},
        // Below a negative total's half, a co-owner of nothing but 0 is a majority
        // holder, and twice the total does not fit.
        {"the smallest with a second co-owner", ficOfLots({{{INT32_MIN_, 0, 0, 0, 0, 0}, 1}, {{0, 0, 0, 0, 0, 0}, 2}}),
         ReadOutcome::TotalsTooLarge},
        {"one more than the largest", ficOfLots({{{INT32_MAX_, 0, 0, 0, 0, 0}, 1}, {{1, 0, 0, 0, 0, 0}, 2}}),
         ReadOutcome::TotalsTooLarge},
        {"one less than the smallest", ficOfLots({{{INT32_MIN_, 0, 0, 0, 0, 0}, 1}, {{-1, 0, 0, 0, 0, 0}, 2}}),
         ReadOutcome::TotalsTooLarge},
        {"a charge key", ficOfLots({{{1, 0, 0, 0, 0, HALF}, 1}, {{1, 0, 0, 0, 0, HALF}, 2}}),
         ReadOutcome::TotalsTooLarge},
        // The total fits, but two of the lots together (a building, a co-owner, a vote) do not.
        {"some lots, though not all", ficOfLots({{{HALF, 0, 0, 0, 0, 0}, 1}, {{HALF, 0, 0, 0, 0, 0}, 1},
                                                 {{-10, 0, 0, 0, 0, 0}, 2}}),
         ReadOutcome::TotalsTooLarge},
        {"unowned lots too", ficOfLots({{{HALF, 0, 0, 0, 0, 0}, 0}, {{HALF, 0, 0, 0, 0, 0}, 0}}),
         ReadOutcome::TotalsTooLarge},
        // The majority holder's 2 000 000 000 against the others' -1 500 000 000: twice
        // the others' votes, the total after the article 22 reduction, is out of range.
        {"the article 22 total", ficOfLots({{{2000000000, 0, 0, 0, 0, 0}, 1}, {{-750000000, 0, 0, 0, 0, 0}, 2},
                                            {{-750000000, 0, 0, 0, 0, 0}, 3}}),
         ReadOutcome::TotalsTooLarge},
        {"the same holder against less",
         ficOfLots({{{2000000000, 0, 0, 0, 0, 0}, 1}, {{-500000000, 0, 0, 0, 0, 0}, 2}}),
         ReadOutcome::Ok},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        OwnStore own;
        EXPECT_EQ(own.read(c.bytes).outcome, c.outcome);
    }
}

// The lines of the excerpt drawn in this order (see tests/README.md).
::testing::AssertionResult drawnInOrder(const std::vector<testsupport::Drawn>& drawn, const std::string& excerpt) {
    std::string log;
    for (const testsupport::Drawn& d : drawn)
        log += std::to_string(d.x) + " " + std::to_string(d.y) + " " + std::to_string(d.colour) + " " + d.text + "\n";
    return testsupport::logFollowsExcerpt(log, excerpt);
}

// The load screen on a file of the working directory, the box it shows answered.
class LoadScreen : public ::testing::Test {
protected:
    fs::path dir;
    std::string logPath;

    void SetUp() override {
        dir = testdirs::ownDir("capacity");
        ui::workDirectory = dir.string() + "/";
        data::resetToNoCoownership();
        logPath = (dir / "text.log").string();
        ui::initGraphics(3);
        ui::applyPalette();
    }
    void TearDown() override { testdirs::removeIfPassed(dir); }
    std::vector<testsupport::Drawn> load(const std::string& name) {
        fs::remove(logPath);
        gfx::setTextLogPath(logPath.c_str());
        {
            scripted::Session s;
            s.click(380, 208).type(name).enter();
            s.until([] { return ui::defaultButton == ui::slots::NOTICE.first && ui::widget(0).label.view() == "VU"; })
                .enter();
            desk::loadCoownershipFile();
        }
        gfx::setTextLogPath(nullptr);
        return testsupport::parseTextLog(readWholeFile(logPath));
    }
};

TEST_F(LoadScreen, OneMoreThanAnyLimitIsRefusedByNameAndLeavesNothingOfTheFile) {
    struct Case {
        const char* what;
        std::string bytes;
        const char* first;
        const char* limit;
    };
    const Case cases[] = {
        {"1501 lots", capacity::ficBytes({.lots = data::MAX_LOTS + 1}), "Fichier trop grand !", "1500 lots"},
        {"701 co-owners", capacity::ficBytes({.coowners = data::MAX_COOWNERS + 1}), "Fichier trop grand !",
         "700 copropriétaires"},
        {"a total past 32 bits", ficOfLots({{{INT32_MAX_, 0, 0, 0, 0, 0}, 1}, {{1, 0, 0, 0, 0, 0}, 2}}),
         "Totaux trop grands !", "2147483647 tantièmes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        writeWholeFile(dir / "TROP.FIC", c.bytes);
        writeWholeFile(dir / "TROP.TMP", "older side file\r\n");
        const auto shown = load("TROP");
        EXPECT_TRUE(drawnInOrder(shown, "320 192 7 Attention !\n320 220 11 " + std::string(c.first) +
                                            "\n320 240 11 Limite atteinte :\n320 260 11 " + c.limit + "\n"));
        EXPECT_FALSE(desk::lastLoadSucceeded());
        EXPECT_EQ(data::store.lotCount, 0) << "nothing of the file stays to be opened or saved";
        EXPECT_TRUE(data::store.coownershipName.empty());
        EXPECT_EQ(readWholeFile(dir / "TROP.FIC"), c.bytes);
        EXPECT_EQ(readWholeFile(dir / "TROP.TMP"), "older side file\r\n");
        EXPECT_EQ(dosfs::ioResult(), 0);
    }
}


// --- the analysis at full field lengths -----------------------------------------------

// The runs of characters of a drawn text, left-aligned at its x, in pixels of
// the default font.
struct Run {
    int left, right, y;
    std::string text;
};

std::vector<Run> runsOf(const testsupport::Drawn& d) {
    const std::string cp = cp437::fromUtf8(d.text);
    std::vector<Run> out;
    for (std::size_t i = 0; i < cp.size();) {
        if (cp[i] == ' ') {
            ++i;
            continue;
        }
        std::size_t end = cp.find(' ', i);
        if (end == std::string::npos) end = cp.size();
        out.push_back({d.x + 8 * static_cast<int>(i), d.x + 8 * static_cast<int>(end), d.y, cp.substr(i, end - i)});
        i = end;
    }
    return out;
}

class FullFileScreens : public LoadScreen {
protected:
    std::vector<testsupport::Drawn> drawSummary() {
        gfx::setTextLogPath(logPath.c_str());
        maintenance::drawFileInformation();
        gfx::setTextLogPath(nullptr);
        return testsupport::parseTextLog(readWholeFile(logPath));
    }
    void fill() {
        loadCapacityIntoStore();
        data::store.currentFileDisplayPath = "/HOME/SYNDIC/COPROPRIETES/ARCHIVES/2024/CAPACITE.FIC";   // 50
        ASSERT_EQ(data::store.currentFileDisplayPath.size(), 50);
        data::store.currentFileSize = 999999;
        data::store.currentFileTime = dosfs::packTime({28, 12, 2024, 23, 59, 58});
    }
};

// No two words on one line of the summary share a pixel column (the last
// column of a character cell is its spacing, so cells may touch by one), and
// none ends past the frame.
void expectNothingOverlaps(const std::vector<testsupport::Drawn>& shown) {
    std::vector<Run> runs;
    for (const auto& d : shown)
        if (d.y >= 130 && d.y <= 360)
            for (const Run& r : runsOf(d)) runs.push_back(r);
    ASSERT_GT(runs.size(), 40u);
    for (std::size_t i = 0; i < runs.size(); ++i) {
        EXPECT_LE(runs[i].right, 622) << runs[i].text << " at y " << runs[i].y;
        for (std::size_t j = i + 1; j < runs.size(); ++j) {
            const Run &a = runs[i], &b = runs[j];
            if (std::abs(a.y - b.y) > 1) continue;
            EXPECT_TRUE(a.right - 1 <= b.left || b.right - 1 <= a.left)
                << "\"" << a.text << "\" (" << a.left << ".." << a.right << ") and \"" << b.text << "\" (" << b.left
                << ".." << b.right << ") at y " << a.y;
        }
    }
}

TEST_F(FullFileScreens, TheSummaryKeepsEveryValueToItsRoom) {
    fill();
    const auto shown = drawSummary();
    expectNothingOverlaps(shown);
    EXPECT_TRUE(testsupport::drawnAt(shown, "/HOME/SYNDIC/COPROPRIETES/ARCHIVES/202", 140, 135, 11))
        << "the path cut before \"Total quotes-parts\"";
    EXPECT_TRUE(testsupport::drawnAt(shown, "CHARGE NUME", 450, 175, 11)) << "a key name cut before its total";
    EXPECT_TRUE(testsupport::drawnAt(shown, "1499998500", 540, 175, 11)) << "the totals themselves are never cut";
    EXPECT_TRUE(testsupport::drawnAt(shown, "80", 180, 275, 11));
    EXPECT_TRUE(testsupport::drawnAt(shown, "complet", 515, 335, 11));
    data::resetToNoCoownership();
}

TEST_F(FullFileScreens, EveryLotAndCoownerUnlinkedStillFitsTheFrame) {
    fill();
    for (int i = 1; i <= data::store.lotCount; ++i) data::store.lots[static_cast<std::size_t>(i)].owner = 0;
    for (int k = 1; k <= data::store.coownerCount; ++k) data::store.coowners[static_cast<std::size_t>(k)].address = 0;
    const auto shown = drawSummary();
    expectNothingOverlaps(shown);
    EXPECT_TRUE(drawnInOrder(shown, "406 355 11 lot(s) non attribué(s) 2200\n"));
    EXPECT_TRUE(testsupport::drawnAt(shown, "Incomplet", 515, 335, 11));
    // A count of one or two digits stays where it always was.
    loadCapacityIntoStore();
    data::store.lots[7].owner = 0;
    EXPECT_TRUE(testsupport::drawnAt(drawSummary(), "lot(s) non attribué(s) 1", 420, 355, 11));
    data::resetToNoCoownership();
}

TEST_F(FullFileScreens, TheVoteScreenKeepsEachNameToItsBoxAndEachLineToThePanel) {
    fill();
    gfx::setTextLogPath(logPath.c_str());
    {
        scripted::Session s;
        s.click(517, 333);   // "Z": the first of the 26 names in Z
        for (int i = 0; i < 26; ++i) s.click(555, 333);   // past them, co-owner 700 with its "É"
        s.enter();
        maintenance::runVoteCountScreen();
        EXPECT_TRUE(s.allUsed());
    }
    gfx::setTextLogPath(nullptr);
    const auto shown = testsupport::parseTextLog(readWholeFile(logPath));
    int panelLines = 0, keyNames = 0;
    for (const auto& d : shown) {
        const int chars = static_cast<int>(cp437::fromUtf8(d.text).size());
        if (d.y >= 130 && d.y <= 184 && (d.x == 74 || d.x == 122)) {
            ++panelLines;
            EXPECT_LE(d.x + 8 * chars, 450) << d.text;
        }
        if (d.y == 236 && d.x >= 175 + 38 && d.x <= 495 + 38 && d.text.starts_with("CHARGE")) {
            ++keyNames;
            EXPECT_LE(8 * chars, 76) << d.text << " in its box";
        }
    }
    EXPECT_GE(panelLines, 8) << "two co-owners shown, each with four lines or more";
    EXPECT_EQ(keyNames, 5);
    EXPECT_TRUE(testsupport::drawnAt(shown, cp437::toUtf8(capacity::coownerName(data::MAX_COOWNERS)), 74, 130, 11));
    EXPECT_TRUE(testsupport::drawnAt(shown, "Correspondant :CORRESPONDANT 700 AU NOM TRES LO", 74, 184, 12));
    data::resetToNoCoownership();
}

// --- eighty-one buildings -------------------------------------------------------------

TEST_F(FullFileScreens, EightyOneBuildingsAreShownAndNoMeetingOpensOnThem) {
    static data::FicSideLines side;
    const std::string bytes = capacity::ficBytes({.buildings = data::MAX_BUILDINGS + 1});
    ASSERT_EQ(data::parseFic(bytes, data::store, side).outcome, ReadOutcome::Ok) << "the file reads, to be put right";
    data::store.currentFileFullName = "BATIMENT.FIC";
    const auto summary = drawSummary();
    EXPECT_TRUE(testsupport::drawnAt(summary, "80", 180, 275, 11));
    EXPECT_TRUE(testsupport::drawnAt(summary, "Plus de 80 batiments !", 212, 275, 12));

    meeting::resetPhase();
    meeting::advancePhase(meeting::Phase::FileInStore);
    fs::remove(logPath);
    gfx::setTextLogPath(logPath.c_str());
    {
        scripted::Session s;
        s.enter();   // the file in memory is the one
        s.until([] {
             const int slot = ui::slots::OPENING_ERROR.first;
             return ui::defaultButton == slot && ui::widget(slot).label.view() == "retour";
         }).enter();
        maintenance::openMeeting();
        EXPECT_TRUE(s.allUsed());
    }
    gfx::setTextLogPath(nullptr);
    const auto shown = testsupport::parseTextLog(readWholeFile(logPath));
    EXPECT_TRUE(testsupport::drawnAt(shown, "BATIMENT.FIC", 320, 230, 11));
    EXPECT_TRUE(testsupport::drawnAt(shown, "Plus de 80 batiments !", 320, 250, 11));
    EXPECT_FALSE(data::store.meetingOpened);
    EXPECT_EQ(meeting::phase(), meeting::Phase::FileInStore);
    meeting::resetPhase();
    data::resetToNoCoownership();
}

// --- a whole meeting at every capacity, through the real program ---------------------------
//
// Mise à jour through every stage, the analysis, the opening, the list, the
// agenda, a deliberation with its vote, the closing, four documents printed
// and the mail-merge, on the file at every capacity.

std::string repeated(const std::string& line, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += line;
    return out;
}

// The program's screens, where the script acts on them.
const std::string SELECTOR_NAME = "click 382 209\n";
const std::string NO_TEMPLATE = "click 260 296\n";
const std::string SAVE_TEXT_YES = "click 382 285\n";
const std::string OFFERED_NAME = "key Enter\n";

std::string meetingAtCapacityScript() {
    std::string s = "date 2024-06-07 18:30\n";
    // Mise à jour.  The grid: the last lot through "Lots", whose panel takes
    // the last widget slot (94); "Fin de saisie".
    s += "alt M\n" + SELECTOR_NAME + "type CAPA.FIC\nkey Enter\n";
    s += "click 320 225\nclick 48 120\ntype 01500\nkey Enter\nclick 526 414\n";
    // The attribution: the last page, then a 701st co-owner typed over the first lot's owner.
    s += "click 320 265\nclick 574 350\nclick 574 140\nclick 300 169\n" + repeated("key Backspace\n", 38) +
         "type NOUVEAU COPROPRIETAIRE\nkey Enter\nkey Enter\nclick 488 400\n";
    // The address entry: a 701st address, then a 701st correspondent.
    s += "click 320 305\nclick 300 235\n" + repeated("key Backspace\n", 50) +
         "type 1 RUE NOUVELLE\nkey Enter\nkey Enter\n";
    s += "click 400 290\n" + repeated("key Backspace\n", 38) + "type NOUVEAU CORRESPONDANT\nkey Enter\nkey Enter\n";
    s += "click 495 370\n";
    // "Retour au menu", saved under its own name.
    s += "click 320 345\nclick 371 290\n" + OFFERED_NAME;
    // The analysis, then the opening on the file in memory.
    s += "alt A\nkey Enter\nalt O\nkey Enter\n";
    // The list: four present, one represented; the quorum; the list saved.
    s += "alt L\nclick 260 285\nclick 372 156\nclick 372 176\nclick 372 196\nclick 372 216\nclick 399 236\n";
    s += "click 535 411\nclick 320 390\nclick 382 294\n" + OFFERED_NAME;
    // The agenda: the quorum and 695 absentees find no room in 420 lines.
    s += "alt J\n" + NO_TEMPLATE + "type ORDRE DU JOUR DE L'ASSEMBLEE\nkey Enter\nkey F5\nkey o\nkey Enter\nkey Esc\n";
    s += SAVE_TEXT_YES + OFFERED_NAME;
    // A deliberation voted on every building by show of hands: three for, one
    // against, the one represented abstaining; the result imported.
    s += "alt D\n" + NO_TEMPLATE + "type PREMIERE RESOLUTION\nkey Enter\nkey F6\n";
    s += "click 460 200\nclick 200 357\ntype 1\nkey Enter\nclick 171 258\nclick 195 385\nclick 320 245\n";
    s += "click 125 375\nclick 376 148\nclick 376 168\nclick 376 188\nclick 125 395\nclick 403 208\nclick 125 415\n";
    s += "click 513 410\nclick 320 420\nkey F5\nkey o\nkey Esc\n" + SAVE_TEXT_YES + OFFERED_NAME;
    // The closing, and its lists.
    s += "alt F\n" + NO_TEMPLATE + "type FERMETURE DE LA SEANCE\nkey Esc\n" + SAVE_TEXT_YES + OFFERED_NAME;
    // Printed with the file in memory, on continuous paper: the attendance
    // sheet of the annual meeting, the minutes, the vote detail, the labels
    // two across; then the mail-merge.
    auto printMenu = [](int row) {
        const std::string y = std::to_string(139 + 16 * row);
        return "move 150 10\nmove 300 139\nmove 400 " + y + "\nclick 400 " + y + "\n";
    };
    s += printMenu(0) + "key Enter\nclick 220 125\nclick 396 385\n";
    s += printMenu(1) + SELECTOR_NAME + "key Esc\ntype CAPA\nkey Enter\n";
    s += printMenu(2) + SELECTOR_NAME + "key Esc\ntype CAPA__01\nkey Enter\n";
    s += printMenu(3) + "key Enter\nkey Enter\nclick 267 210\nkey Enter\nkey Enter\n";
    s += "alt P\nkey Enter\n";
    // A help text from a template of 500 lines, among 600 others: the
    // selector lists its 512, the editor takes 419 lines.
    s += "alt T\nclick 379 296\n" + SELECTOR_NAME + "type LONG.AID\nkey Enter\nkey Enter\nkey Esc\n";
    s += "click 261 285\n";
    s += "alt Q\nkey Enter\n";
    return s;
}

std::vector<std::string> cp437Lines(const std::string& bytes) { return testsupport::crlfLines(bytes); }

bool hasLine(const std::vector<std::string>& lines, const std::string& utf8) {
    return std::find(lines.begin(), lines.end(), cp437::fromUtf8(utf8)) != lines.end();
}

TEST(MeetingAtCapacity, EveryStepOfAMeetingOnAFullFile) {
    const fs::path dir = testsupport::freshDir("capacity-run");
    const std::string fic = capacity::ficBytes();
    writeWholeFile(dir / "CAPA.FIC", fic);
    const std::string continuousPaper = "\r\n66\r\n1\r\n";
    writeWholeFile(dir / "CAPA.DFT", continuousPaper);
    std::string longText;
    for (int i = 1; i <= 500; ++i) longText += "ligne " + std::to_string(i) + "\r\n";
    writeWholeFile(dir / "LONG.AID", longText);
    for (int i = 1; i <= 600; ++i) writeWholeFile(dir / capacity::numbered("T%03d.AID", i), "texte\r\n");

    const testsupport::ScriptRun run = testsupport::runScript(dir, meetingAtCapacityScript());
    ASSERT_EQ(run.exitCode, 0) << run.stdErr;
    const auto shown = testsupport::parseTextLog(run.textLog);
    auto count = [&](const std::string& text) {
        return std::count_if(shown.begin(), shown.end(), [&](const testsupport::Drawn& d) { return d.text == text; });
    };

    // The update: the last lot in the grid and in the attribution, and each
    // table full refusing its 701st record.
    EXPECT_TRUE(testsupport::logFollowsExcerpt(run.textLog, "365 179 11 Voir le lot numéro \n"
                                                            "32 319 10 01500\n"
                                                            "320 222 11 Capacité maximale atteinte :\n"
                                                            "320 242 11 700 copropriétaires\n"
                                                            "320 222 11 Capacité maximale atteinte :\n"
                                                            "320 242 11 700 adresses\n"
                                                            "320 222 11 Capacité maximale atteinte :\n"
                                                            "320 242 11 700 correspondants\n"));
    EXPECT_EQ(count("Capacité maximale atteinte :"), 3);
    EXPECT_EQ(readWholeFile(dir / "CAPA.FIC"), fic) << "saved back whole, the refused entries left out";
    EXPECT_EQ(readWholeFile(dir / "CAPA.BAK"), fic);

    // The analysis and the opening.
    for (const auto& [text, x, y] : std::initializer_list<std::tuple<const char*, int, int>>{
             {"1500", 145, 255}, {"80", 180, 275}, {"700", 235, 295}, {" 700", 340, 335},
             {"1499998500", 540, 155}, {"1499998500", 540, 315}, {"complet", 515, 335}})
        EXPECT_TRUE(testsupport::drawnAt(shown, text, x, y, 11)) << text << " at " << x << ", " << y;

    // The list: 700 records, read back in concordance with the file.
    {
        loadCapacityIntoStore();
        data::applyMeetingReduction();
        meeting::AttendanceRows rows;
        const meeting::ListParse list =
            meeting::parseAttendanceList(readWholeFile(dir / "CAPA.LIS"), data::store, rows);
        EXPECT_TRUE(list.concordant);
        EXPECT_EQ(list.recordsRead, data::MAX_COOWNERS);
        auto here = [](const meeting::AttendanceRow& r) {
            return r.attendanceState != meeting::AttendanceState::Absent;
        };
        EXPECT_EQ(std::count_if(rows.begin() + 1, rows.begin() + 1 + data::MAX_COOWNERS, here), 5);
        data::resetToNoCoownership();
    }

    // The agenda's import refused for want of room, nothing of it in the minutes.
    EXPECT_TRUE(testsupport::logFollowsExcerpt(run.textLog, "152 128 15 ║     Pas assez de place                ║\n"));
    const std::vector<std::string> minutes = cp437Lines(readWholeFile(dir / "CAPA.P_V"));
    EXPECT_FALSE(hasLine(minutes, "ABSENTS :"));
    EXPECT_TRUE(hasLine(minutes, "ORDRE DU JOUR DE L'ASSEMBLEE"));
    // The vote on 80 buildings: every one of them reaches the minutes, the
    // text too long for one paragraph going on over the next.
    std::string buildings = "Batiment(s) concerné(s) :";
    for (int b = 0; b < data::MAX_BUILDINGS; ++b) buildings += capacity::numbered(" B%02d", b);
    const std::string firstPart = buildings.substr(0, buildings.rfind(' ', 255));
    EXPECT_TRUE(hasLine(minutes, firstPart));
    EXPECT_TRUE(hasLine(minutes, buildings.substr(firstPart.size() + 1)));
    EXPECT_TRUE(hasLine(minutes, "700 copropriétaire(s) concerné(s) correspondant à 1499998500 voix disponibles"));
    EXPECT_TRUE(hasLine(minutes, "La résolution est ACCEPTEE"));
    EXPECT_TRUE(hasLine(minutes, "FERMETURE DE LA SEANCE"));
    const std::vector<std::string> detail = cp437Lines(readWholeFile(dir / "CAPA__01.SCR"));
    EXPECT_TRUE(hasLine(detail, buildings)) << "the detail holds the line whole";
    EXPECT_TRUE(hasLine(detail, "ABSENTS SUR LA LISTE DES PRESENTS"));
    // Two absentees a line, 39 characters each.
    const auto absentHead = std::find(detail.begin(), detail.end(), "ABSENTS SUR LA LISTE DES PRESENTS");
    std::size_t absentEntries = 0;
    for (auto l = absentHead; l != detail.end(); ++l)
        if (l != absentHead) absentEntries += l->size() / 39;
    EXPECT_EQ(absentEntries, 695u);

    // The closing's lists: every co-owner who did not assent, and one flag per co-owner.
    const std::vector<std::string> absentees = cp437Lines(readWholeFile(dir / "CAPA.ACC"));
    EXPECT_EQ(absentees.size(), 10u + 695 + 1) << "the head, the 695 absentees and the one against";
    EXPECT_EQ(readWholeFile(dir / "CAPA.NDA").size(), 30u + data::MAX_COOWNERS);

    // Four documents printed, each with its PDF; every co-owner on the sheet
    // and on a label of his correspondent; one line a co-owner in the exports.
    EXPECT_EQ(readWholeFile(dir / "CAPA.DFT"), continuousPaper);
    const std::string printed = readWholeFile(dir / "LPT1.PRN");
    for (int k : {1, 350, data::MAX_COOWNERS}) {
        std::size_t seen = 0;
        for (std::size_t at = printed.find(capacity::coownerName(k)); at != std::string::npos;
             at = printed.find(capacity::coownerName(k), at + 1))
            ++seen;
        EXPECT_GE(seen, 2u) << "co-owner " << k << " on the sheet and in the vote detail";
        EXPECT_NE(printed.find(capacity::correspondent(k).substr(0, 36)), std::string::npos) << "his label";
    }
    EXPECT_NE(printed.find(cp437::fromUtf8("- Nombre total de batiments   80")), std::string::npos);
    // Each named after the co-ownership's file and its document, numbered in turn.
    const char* pdfs[] = {"CAPA-feuille-de-presence-0001.pdf", "CAPA-proces-verbal-0002.pdf",
                          "CAPA-details-des-votes-0003.pdf", "CAPA-etiquettes-0004.pdf"};
    for (const char* name : pdfs) {
        const std::string pdf = readWholeFile(dir / name);
        EXPECT_TRUE(pdf.starts_with("%PDF-") && pdf.ends_with("%%EOF\n")) << name;
    }
    int pdfCount = 0;
    for (const auto& e : fs::directory_iterator(dir)) pdfCount += e.path().extension() == ".pdf";
    EXPECT_EQ(pdfCount, 4);
    EXPECT_EQ(cp437Lines(readWholeFile(dir / "CAPA.PUB")).size(), 1u + data::MAX_COOWNERS);
    EXPECT_EQ(cp437Lines(readWholeFile(dir / "CAPA.CSV")).size(), 1u + data::MAX_COOWNERS);

    // The help text: the selector's 512 entries, the editor's 419 lines read.
    EXPECT_TRUE(testsupport::logFollowsExcerpt(run.textLog, "320 280 13  512+ Fichier(s)\n"
                                                            "152 128 15 ║     Texte trop long :                 ║\n"));
}

// --- the toolkit's own tables ------------------------------------------------------------

std::vector<std::uint8_t> screenCopy() {
    const std::uint8_t* fb = gfx::framebuffer();
    return {fb, fb + gfx::SCREEN_W * gfx::SCREEN_H};
}

class FullSaveStack : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        gfx::initGraph();
        ems::setAvailable(GetParam());
        ui::claimExpandedMemory();
        ASSERT_EQ(ui::emsInUse, GetParam());
        for (int y = 0; y < gfx::SCREEN_H; ++y)
            for (int x = 0; x < gfx::SCREEN_W; ++x) gfx::putPixel(x, y, (x / 3 + y / 7) % 16);
    }
};

TEST_P(FullSaveStack, NineDialogsOneOverTheOtherCloseBackToEachScreenBeneath) {
    scripted::Session in;
    std::vector<std::vector<std::uint8_t>> beneath;
    for (int level = 1; level <= ui::SAVE_DEPTH_MAX; ++level) {
        beneath.push_back(screenCopy());
        // Small boxes one over the other, together inside the page frame.
        ui::openDialog(150 - 8 * level, 80 - 4 * level, "Niveau", ui::Beneath::Saved);
        ASSERT_EQ(ui::saveDepth(), level);
    }
    for (int level = ui::SAVE_DEPTH_MAX; level >= 1; --level) {
        ui::closeDialog();
        EXPECT_EQ(screenCopy(), beneath[static_cast<std::size_t>(level - 1)]) << "level " << level;
    }
    EXPECT_EQ(ui::saveDepth(), 0);
}

TEST_P(FullSaveStack, TheDosErrorOverTheFileSelectorFitsThePageFrame) {
    scripted::Session in;
    const auto before = screenCopy();
    ui::openDialog(260, 310, "Selecteur de fichier", ui::Beneath::Saved);
    const auto selector = screenCopy();
    ui::openDialog(222, 120, "ERREUR !", ui::Beneath::Saved);
    ui::closeDialog();
    EXPECT_EQ(screenCopy(), selector);
    ui::closeDialog();
    EXPECT_EQ(screenCopy(), before);
}

INSTANTIATE_TEST_SUITE_P(WithAndWithoutExpandedMemory, FullSaveStack, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Ems" : "Heap"; });

using FullSaveStackDeathTest = FullSaveStack;

TEST_P(FullSaveStackDeathTest, ATenthLevelStopsWithADiagnosticInsteadOfWritingOverMemory) {
    ::testing::FLAGS_gtest_death_test_style = "threadsafe";
    EXPECT_DEATH(
        {
            for (int level = 0; level <= ui::SAVE_DEPTH_MAX; ++level) ui::saveRegion(0, 0, 39, 39);
        },
        "save stack deeper than 9 levels");
}

INSTANTIATE_TEST_SUITE_P(WithAndWithoutExpandedMemory, FullSaveStackDeathTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Ems" : "Heap"; });

TEST(WidgetTable, EachOfTheNinetyFiveSlotsKeepsItsOwnWidget) {
    for (int slot = 0; slot < ui::WIDGET_SLOTS; ++slot) {
        ui::WidgetSlot& w = ui::widget(slot);
        w = ui::WidgetSlot{};
        w.x = static_cast<std::int16_t>(slot);
        w.label = capacity::numbered("SLOT %d", slot);
    }
    for (int slot = 0; slot < ui::WIDGET_SLOTS; ++slot) {
        EXPECT_EQ(ui::widget(slot).x, slot);
        EXPECT_EQ(ui::widget(slot).label.str(), capacity::numbered("SLOT %d", slot));
    }
    ::testing::FLAGS_gtest_death_test_style = "threadsafe";
    EXPECT_DEATH(ui::widget(ui::WIDGET_SLOTS), "widget slot outside 0..94");
    EXPECT_DEATH(ui::widget(-1), "widget slot outside 0..94");
}

// The grid fills slots 0 to 90; the go-to-lot panel over it takes the last,
// its number field in slot 94.
TEST(WidgetTable, TheGoToLotPanelOverTheGridTakesTheLastSlot) {
    loadCapacityIntoStore();
    ui::initGraphics(3);
    std::string inLastSlot;
    {
        scripted::Session s;
        s.click(48, 120);
        s.until([] { return ui::widget(ui::WIDGET_SLOTS - 1).label.str() == cp437::fromUtf8("Voir le lot numéro "); })
            .then([&] { inLastSlot = ui::widget(ui::WIDGET_SLOTS - 1).label.str(); });
        s.type("01500").enter();
        // The panel's default button waits for the mouse to be let go before the grid goes on.
        s.idle().idle().idle();
        s.click(526, 414);
        maintenance::runQuotePartGrid();
        EXPECT_TRUE(s.allUsed());
    }
    EXPECT_EQ(inLastSlot, cp437::fromUtf8("Voir le lot numéro "));
    EXPECT_EQ(data::store.lotCount, data::MAX_LOTS);
    data::resetToNoCoownership();
}

// Typed in the grid, a quote-part that would take a total past 32 bits is
// refused, as the reading would refuse the file saved with it.
TEST_F(FullFileScreens, TheGridRefusesAQuotePartThatTakesATotalPastThirtyTwoBits) {
    static data::FicSideLines side;
    const std::string bytes = ficOfLots({{{2147483000, 0, 0, 0, 0, 0}, 1}, {{0, 0, 0, 0, 0, 0}, 2}});
    ASSERT_EQ(data::parseFic(bytes, data::store, side).outcome, ReadOutcome::Ok);
    gfx::setTextLogPath(logPath.c_str());
    {
        scripted::Session s;
        const int qpcOfLot2X = 140, qpcOfLot2Y = 158;
        s.click(qpcOfLot2X, qpcOfLot2Y).type("999999").enter();
        s.until([] {
             const int slot = ui::slots::GRID_TOTALS_BOX.first;
             return ui::defaultButton == slot && ui::widget(slot).label.view() == "VU";
         }).enter();
        s.idle().idle().idle();
        s.click(qpcOfLot2X, qpcOfLot2Y).type("600");
        s.click(526, 414);   // ends the edit, and is "Fin de saisie" too
        maintenance::runQuotePartGrid();
        EXPECT_TRUE(s.allUsed());
    }
    gfx::setTextLogPath(nullptr);
    const auto shown = testsupport::parseTextLog(readWholeFile(logPath));
    EXPECT_TRUE(testsupport::drawnAt(shown, "Totaux trop grands !", 320, 220, 11));
    EXPECT_TRUE(testsupport::drawnAt(shown, "2147483647 tantièmes", 320, 260, 11));
    EXPECT_EQ(data::store.lots[2].quoteParts[1], 600) << "the refused value left the cell as it was; 600 fits";
    EXPECT_TRUE(data::figuresFit(data::store));
    data::resetToNoCoownership();
}

}  // namespace
