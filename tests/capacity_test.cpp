// The store's capacities reached, and one past each: a file at 1500 lots,
// 700 co-owners, addresses and correspondents and 80 buildings with every
// field at its full length reads, sums and writes back whole; one more of any
// kind is refused with the box that names the limit, as are totals that no
// longer fit 32 bits; the analysis keeps every value of such a file to its
// room; and the toolkit's own tables (the save stack, the widget slots) are
// filled to their last place.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "capacity_fixture.hpp"
#include "data/fic_codec.hpp"
#include "data/fic_file.hpp"
#include "data/store.hpp"
#include "files/coownership_file.hpp"
#include "maintenance/analysis.hpp"
#include "maintenance/maintenance.hpp"
#include "meeting/attendance_list.hpp"
#include "meeting/phase.hpp"
#include "platform/cp437.hpp"
#include "platform/dos_files.hpp"
#include "platform/ems.hpp"
#include "platform/graphics.hpp"
#include "tests/data_test_dirs.hpp"
#include "tests/support/run_script.hpp"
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
    for (const char* name : {"ALPHA", "BETA", "GAMMA"}) data::addCoowner(s, name, "", data::addAddress(s, name, "X", 1), 0);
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
        {"the largest total there is", ficOfLots({{{INT32_MAX_, 0, 0, 0, 0, 0}, 1}, {{0, 0, 0, 0, 0, 0}, 2}}), ReadOutcome::Ok},
        {"the smallest", ficOfLots({{{INT32_MIN_, 0, 0, 0, 0, 0}, 1}, {{0, 0, 0, 0, 0, 0}, 1}}), ReadOutcome::Ok},
        // Below a negative total's half, a co-owner of nothing but 0 is a majority
        // holder, and twice the total does not fit.
        {"the smallest with a second co-owner", ficOfLots({{{INT32_MIN_, 0, 0, 0, 0, 0}, 1}, {{0, 0, 0, 0, 0, 0}, 2}}),
         ReadOutcome::TotalsTooLarge},
        {"one more than the largest", ficOfLots({{{INT32_MAX_, 0, 0, 0, 0, 0}, 1}, {{1, 0, 0, 0, 0, 0}, 2}}),
         ReadOutcome::TotalsTooLarge},
        {"one less than the smallest", ficOfLots({{{INT32_MIN_, 0, 0, 0, 0, 0}, 1}, {{-1, 0, 0, 0, 0, 0}, 2}}),
         ReadOutcome::TotalsTooLarge},
        {"a charge key", ficOfLots({{{1, 0, 0, 0, 0, HALF}, 1}, {{1, 0, 0, 0, 0, HALF}, 2}}), ReadOutcome::TotalsTooLarge},
        // The total fits, but two of the lots together (a building, a co-owner, a vote) do not.
        {"some lots, though not all", ficOfLots({{{HALF, 0, 0, 0, 0, 0}, 1}, {{HALF, 0, 0, 0, 0, 0}, 1},
                                                 {{-10, 0, 0, 0, 0, 0}, 2}}),
         ReadOutcome::TotalsTooLarge},
        {"unowned lots too", ficOfLots({{{HALF, 0, 0, 0, 0, 0}, 0}, {{HALF, 0, 0, 0, 0, 0}, 0}}), ReadOutcome::TotalsTooLarge},
        // The majority holder's 2 000 000 000 against the others' -1 500 000 000: twice
        // the others' votes, the total after the article 22 reduction, is out of range.
        {"the article 22 total", ficOfLots({{{2000000000, 0, 0, 0, 0, 0}, 1}, {{-750000000, 0, 0, 0, 0, 0}, 2},
                                            {{-750000000, 0, 0, 0, 0, 0}, 3}}),
         ReadOutcome::TotalsTooLarge},
        {"the same holder against less", ficOfLots({{{2000000000, 0, 0, 0, 0, 0}, 1}, {{-500000000, 0, 0, 0, 0, 0}, 2}}),
         ReadOutcome::Ok},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        OwnStore own;
        EXPECT_EQ(own.read(c.bytes).outcome, c.outcome);
    }
}

// The load screen on a file of the working directory, the box it shows answered.
class LoadScreen : public ::testing::Test {
protected:
    fs::path dir;
    ShortText<79> savedDirectory;
    ShortText<9> savedName;
    std::string logPath;

    void SetUp() override {
        dosfs::ioResult();
        dir = testdirs::ownDir("capacity");
        savedDirectory = ui::workDirectory;
        savedName = ui::currentFileName;
        ui::workDirectory = dir.string() + "/";
        data::resetToNoCoownership();
        data::forgetSideLines();
        logPath = (dir / "text.log").string();
        ui::initGraphics(3);
        ui::applyPalette();
    }
    void TearDown() override {
        gfx::setTextLogPath(nullptr);
        dosfs::ioResult();
        ui::workDirectory = savedDirectory;
        ui::currentFileName = savedName;
        data::resetToNoCoownership();
        data::forgetSideLines();
        testdirs::removeIfPassed(dir);
    }
    std::vector<testsupport::Drawn> load(const std::string& name) {
        fs::remove(logPath);
        gfx::setTextLogPath(logPath.c_str());
        {
            scripted::Session s;
            s.click(380, 208).type(name).enter();
            s.until([] { return ui::defaultButton == ui::slots::NOTICE.first && ui::widget(0).label.view() == "VU"; })
                .enter();
            files::loadCoownershipFile();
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
        EXPECT_TRUE(testsupport::wasDrawn(shown, "Attention !"));
        EXPECT_TRUE(testsupport::drawnAt(shown, c.first, 320, 220, 11));
        EXPECT_TRUE(testsupport::drawnAt(shown, "Limite atteinte :", 320, 240, 11));
        EXPECT_TRUE(testsupport::drawnAt(shown, c.limit, 320, 260, 11));
        EXPECT_FALSE(files::lastLoadSucceeded());
        EXPECT_EQ(data::store.lotCount, 0) << "nothing of the file stays to be opened or saved";
        EXPECT_TRUE(data::store.coownershipName.empty());
        EXPECT_EQ(readWholeFile(dir / "TROP.FIC"), c.bytes);
        EXPECT_EQ(readWholeFile(dir / "TROP.TMP"), "older side file\r\n");
        EXPECT_EQ(dosfs::ioResult(), 0);
    }
}

}  // namespace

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

class FullLengthAnalysis : public LoadScreen {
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

TEST_F(FullLengthAnalysis, TheSummaryKeepsEveryValueToItsRoom) {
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

TEST_F(FullLengthAnalysis, EveryLotAndCoownerUnlinkedStillFitsTheFrame) {
    fill();
    for (int i = 1; i <= data::store.lotCount; ++i) data::store.lots[static_cast<std::size_t>(i)].owner = 0;
    for (int k = 1; k <= data::store.coownerCount; ++k) data::store.coowners[static_cast<std::size_t>(k)].address = 0;
    const auto shown = drawSummary();
    expectNothingOverlaps(shown);
    EXPECT_TRUE(testsupport::wasDrawn(shown, "lot(s) non attribué(s) 2200"));
    EXPECT_TRUE(testsupport::drawnAt(shown, "Incomplet", 515, 335, 11));
    // A count of one or two digits stays where it always was.
    loadCapacityIntoStore();
    data::store.lots[7].owner = 0;
    EXPECT_TRUE(testsupport::drawnAt(drawSummary(), "lot(s) non attribué(s) 1", 420, 355, 11));
    data::resetToNoCoownership();
}

TEST_F(FullLengthAnalysis, TheVoteScreenKeepsEachNameToItsBoxAndEachLineToThePanel) {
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

TEST_F(FullLengthAnalysis, EightyOneBuildingsAreShownAndNoMeetingOpensOnThem) {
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
