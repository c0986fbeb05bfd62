// Fichier / Reset run in process on a meeting under way: a co-ownership read
// from disk through the load screen (with its side lines and a first line of
// another program), its file identity, the attendance with proxies and
// carried votes, the agenda written.  "Oui" empties all of that and brings the
// menus back to their start; the settings and the file names the user chose
// stay, and nothing is written to disk.  "Non", by Enter or a click, changes
// nothing.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "data/fic_file.hpp"
#include "data/settings.hpp"
#include "data/store.hpp"
#include "desk/coownership_file.hpp"
#include "meeting/attendance_list.hpp"
#include "meeting/phase.hpp"
#include "platform/graphics.hpp"
#include "shell/handlers.hpp"
#include "shell/menu_table.hpp"
#include "tests/support/run_script.hpp"
#include "tests/support/scripted_input.hpp"
#include "ui/file_selector.hpp"
#include "ui/menu.hpp"
#include "ui/widgets.hpp"

namespace {

namespace fs = std::filesystem;
using meeting::AttendanceState;

const fs::path FIXTURE = fs::path(TALMEDOR_SOURCE_DIR) / "tests" / "maintenance_data" / "flow_side_lines.FIC";
// Written by another program: a first line that is not ours, which the
// writer puts back as it was read, until Reset.
const std::string OTHER_FIRST_LINE = "AUTRE LOGICIEL 2.1";

using enum ui::MenuItemState;
struct MenuItem { int menu, item; ui::MenuItemState startState, meetingState; };
// Création, Mise à jour, Analyse, Ouverture, Liste des présents, Ordre du
// jour, Délibération, Fermeture: at start, and once the agenda is written.
constexpr MenuItem MEETING_ITEMS[] = {
    {2, 1, Enabled, Disabled}, {2, 2, Enabled, Disabled}, {2, 3, Disabled, Disabled}, {3, 1, Enabled, Disabled},
    {3, 2, Disabled, Enabled}, {3, 3, Disabled, Enabled}, {3, 4, Disabled, Enabled}, {3, 5, Disabled, Enabled},
};

// What a meeting under way holds, taken before and after the question.
struct ProgramState {
    std::string name, address, postalCode, city, keyName2;
    int lots = 0, coowners = 0, addresses = 0, correspondents = 0, buildings = 0;
    std::string lot1Building, coowner1Name, address1, correspondent1;
    std::int32_t lot1Qpc = 0;
    std::int16_t lot1Owner = 0;
    bool meetingOpened = false;
    std::string fullName, displayPath, basePath, hostPath;
    std::int32_t fileSize = 0;
    std::uint32_t fileTime = 0;
    std::string sideIdentifier, sideSecondLine;
    AttendanceState row1 = AttendanceState::Absent, row2 = AttendanceState::Absent;
    int row1Proxies = 0;
    std::int32_t row1Carried = 0;
    meeting::Phase phase = meeting::Phase::NoFile;
    std::string workDirectory, currentFileName, setupString;
    int linesPerPage = 0, paperMode = 0;
    data::RuleSet ruleSet = data::RuleSet::ProgramRules;

    bool operator==(const ProgramState&) const = default;
};

ProgramState current() {
    const data::CoownershipStore& s = data::store;
    ProgramState p;
    p.name = s.coownershipName.str();
    p.address = s.coownershipAddress.str();
    p.postalCode = s.coownershipPostalCode.str();
    p.city = s.coownershipCity.str();
    p.keyName2 = s.keyNames[2].str();
    p.lots = s.lotCount;
    p.coowners = s.coownerCount;
    p.addresses = s.addressCount;
    p.correspondents = s.correspondentCount;
    p.buildings = s.buildingCount;
    p.lot1Building = s.lots[1].building.str();
    p.lot1Qpc = s.lots[1].quoteParts[data::QPC_KEY];
    p.lot1Owner = s.lots[1].owner;
    p.coowner1Name = s.coowners[1].name.str();
    p.address1 = s.addresses[1].line.str();
    p.correspondent1 = s.correspondents[1].name.str();
    p.meetingOpened = s.meetingOpened;
    p.fullName = s.currentFileFullName.str();
    p.displayPath = s.currentFileDisplayPath.str();
    p.basePath = s.currentBasePath.str();
    p.hostPath = s.currentFileHostPath;
    p.fileSize = s.currentFileSize;
    p.fileTime = s.currentFileTime;
    const data::SideLines side = data::sideLinesFor("DUPONT");
    p.sideIdentifier = side.identifier;
    p.sideSecondLine = side.secondLine;
    p.row1 = meeting::attendanceList[1].attendanceState;
    p.row2 = meeting::attendanceList[2].attendanceState;
    p.row1Proxies = meeting::attendanceList[1].proxyCount;
    p.row1Carried = meeting::attendanceList[1].carriedVotes;
    p.phase = meeting::phase();
    p.workDirectory = ui::workDirectory.str();
    p.currentFileName = ui::currentFileName.str();
    p.setupString = data::printerSettings.setupString.str();
    p.linesPerPage = data::printerSettings.linesPerPage;
    p.paperMode = data::printerSettings.paperMode;
    p.ruleSet = data::ruleSet;
    return p;
}

// The first line the writer gives the store now.
std::string firstLineWritten(const fs::path& dir) {
    EXPECT_TRUE(data::writeFic((dir / "PROBE.FIC").string(), (dir / "PROBE.BAK").string()));
    const auto lines = testsupport::crlfLines(testsupport::readWholeFile(dir / "PROBE.FIC"));
    fs::remove(dir / "PROBE.FIC");
    return lines.empty() ? "" : lines.front();
}

class Reset : public ::testing::Test {
protected:
    fs::path dir;
    std::string fileBytes;

    void SetUp() override {
        gfx::initGraph();
        shell::installMenuTable();
        dir = testsupport::freshDir("reset");
        fileBytes = testsupport::readWholeFile(FIXTURE);
        fileBytes.replace(0, fileBytes.find("\r\n"), OTHER_FIRST_LINE);
        testsupport::writeWholeFile(dir / "SIDE.FIC", fileBytes);

        // Mise à jour's load screen: the file named in the selector.
        ui::workDirectory = dir.string() + "/";
        {
            scripted::Session in;
            in.click(382, 209).type("SIDE.FIC").enter();
            desk::loadCoownershipFile();
        }
        ASSERT_TRUE(desk::lastLoadSucceeded());
        // The meeting: opened, DUPONT present with two proxies, the next
        // co-owner represented, the agenda written.
        data::store.meetingOpened = true;
        meeting::attendanceList[1] = {AttendanceState::Present, 2, 1234, 0, {}};
        meeting::attendanceList[2].attendanceState = AttendanceState::Represented;
        meeting::advancePhase(meeting::Phase::AgendaWritten);
        shell::applyMenuPhase();
        data::printerSettings.setupString = "\x1b@";
        data::printerSettings.linesPerPage = 72;
        data::printerSettings.paperMode = 1;
        data::ruleSet = data::RuleSet::CurrentLaw;
        while (ui::saveDepth() > 0) ui::restoreRegion();
    }

    void answer(bool oui, bool byClick) {
        scripted::Session in;
        if (oui) in.click(395, 285);
        else if (byClick) in.click(245, 285);
        else in.enter();
        shell::resetProgram();
        shell::applyMenuPhase();
        EXPECT_TRUE(in.allUsed());
        EXPECT_EQ(ui::saveDepth(), 0) << "the question is not saved: the desktop is redrawn";
    }
};

TEST_F(Reset, NonByEnterOrByAClickChangesNothing) {
    for (const bool byClick : {false, true}) {
        SCOPED_TRACE(byClick ? "a click on Non" : "Enter");
        const ProgramState before = current();
        answer(false, byClick);
        EXPECT_TRUE(current() == before);
        EXPECT_EQ(firstLineWritten(dir), OTHER_FIRST_LINE) << "the side lines stay";
        for (const MenuItem& m : MEETING_ITEMS)
            EXPECT_EQ(ui::menuState(m.menu, m.item), m.meetingState) << m.menu << "," << m.item;
    }
}

TEST_F(Reset, OuiEmptiesTheCoownershipItsFileAndTheMeeting) {
    // There is something to empty.
    const ProgramState before = current();
    ASSERT_EQ(before.name, "ANCIENNE");
    ASSERT_GT(before.lots, 0);
    ASSERT_GT(before.coowners, 0);
    ASSERT_FALSE(before.lot1Building.empty());
    ASSERT_NE(before.lot1Owner, 0);
    ASSERT_EQ(before.fullName, "SIDE.FIC");
    ASSERT_FALSE(before.basePath.empty());
    ASSERT_FALSE(before.hostPath.empty());
    ASSERT_GT(before.fileSize, 0);
    ASSERT_EQ(before.sideIdentifier, "ID-0042");
    ASSERT_EQ(before.sideSecondLine, "ESCALIER 2");
    ASSERT_EQ(firstLineWritten(dir), OTHER_FIRST_LINE);
    ASSERT_EQ(before.currentFileName, "SIDE");

    answer(true, true);
    const ProgramState after = current();

    // The co-ownership.
    EXPECT_EQ(after.name, "");
    EXPECT_EQ(after.address, "");
    EXPECT_EQ(after.postalCode, "");
    EXPECT_EQ(after.city, "");
    EXPECT_EQ(after.lots, 0);
    EXPECT_EQ(after.coowners, 0);
    EXPECT_EQ(after.addresses, 0);
    EXPECT_EQ(after.correspondents, 0);
    EXPECT_EQ(after.buildings, 0);
    EXPECT_EQ(after.lot1Building, "");
    EXPECT_EQ(after.lot1Qpc, 0);
    EXPECT_EQ(after.lot1Owner, 0);
    EXPECT_EQ(after.coowner1Name, "");
    EXPECT_EQ(after.address1, "");
    EXPECT_EQ(after.correspondent1, "");
    EXPECT_EQ(after.keyName2, "Libre");
    EXPECT_FALSE(after.meetingOpened);
    // The file it came from: the next minutes must not go to the old file.
    EXPECT_EQ(after.fullName, "SANSNOM.FIC");
    EXPECT_EQ(after.displayPath, "");
    EXPECT_EQ(after.basePath, "");
    EXPECT_EQ(after.hostPath, "");
    EXPECT_EQ(after.fileSize, 0);
    EXPECT_EQ(after.fileTime, 0u);
    // Its side lines, and the first line of the other program.
    EXPECT_EQ(after.sideIdentifier, "");
    EXPECT_EQ(after.sideSecondLine, "");
    EXPECT_EQ(firstLineWritten(dir), "TALMEDOR 3.00");
    // The attendance, with the proxies and the carried votes.
    EXPECT_EQ(after.row1, AttendanceState::Absent);
    EXPECT_EQ(after.row2, AttendanceState::Absent);
    EXPECT_EQ(after.row1Proxies, 0);
    EXPECT_EQ(after.row1Carried, 0);
    // The road of the meeting starts again.
    EXPECT_EQ(after.phase, meeting::Phase::NoFile);
    for (const MenuItem& m : MEETING_ITEMS)
        EXPECT_EQ(ui::menuState(m.menu, m.item), m.startState) << m.menu << "," << m.item;

    // Kept: the settings and the names the user chose.
    EXPECT_EQ(after.workDirectory, before.workDirectory);
    EXPECT_EQ(after.currentFileName, before.currentFileName);
    EXPECT_EQ(after.setupString, "\x1b@");
    EXPECT_EQ(after.linesPerPage, 72);
    EXPECT_EQ(after.paperMode, 1);
    EXPECT_EQ(after.ruleSet, data::RuleSet::CurrentLaw);
    // Nothing written to disk.
    EXPECT_EQ(testsupport::readWholeFile(dir / "SIDE.FIC"), fileBytes);
    EXPECT_FALSE(fs::exists(dir / "SIDE.BAK"));
}

}  // namespace
