// Fichier / Reset run in process: what the answer "Oui" empties and what it
// keeps, and that Enter (the default "Non") changes nothing.
#include <gtest/gtest.h>

#include "meeting/attendance_list.hpp"
#include "meeting/phase.hpp"
#include "data/store.hpp"
#include "platform/graphics.hpp"
#include "shell/handlers.hpp"
#include "shell/menu_table.hpp"
#include "tests/support/scripted_input.hpp"
#include "ui/file_selector.hpp"
#include "ui/menu.hpp"
#include "ui/widgets.hpp"

namespace {

struct MeetingItem { int menu, item, startState, meetingState; };
// Création, Mise à jour, Analyse, Ouverture, Liste des présents, Ordre du
// jour, Délibération, Fermeture: at start, and once a meeting is under way.
constexpr MeetingItem MEETING_ITEMS[] = {
    {2, 1, 1, 0}, {2, 2, 1, 0}, {2, 3, 0, 0}, {3, 1, 1, 0},
    {3, 2, 0, 1}, {3, 3, 0, 1}, {3, 4, 0, 1}, {3, 5, 0, 1},
};

void putAMeetingUnderWay() {
    meeting::advancePhase(meeting::Phase::AgendaWritten);
    shell::applyMenuPhase();
    data::CoownershipStore& s = data::store;
    s.coownershipName = "LES TILLEULS";
    s.coownershipAddress = "3 RUE HAUTE";
    s.coownershipPostalCode = "69001";
    s.coownershipCity = "LYON";
    s.lotCount = 12;
    s.coownerCount = 3;
    s.coowners[1].name = "DUPONT";
    s.meetingOpened = true;
    s.currentBasePath = "C:\\AG\\TILLEULS";
    meeting::attendanceList[1].attendanceState = meeting::AttendanceState::Present;
    meeting::attendanceList[1].proxyCount = 2;
    meeting::attendanceList[1].carriedVotes = 1234;
    ui::workDirectory = "C:\\AG\\";
    ui::currentFileName = "TILLEULS";
}

TEST(Reset, OuiEmptiesTheProgramAndNonKeepsEverything) {
    struct Case { const char* what; bool oui; };
    for (const Case c : {Case{"Enter answers Non", false}, Case{"Oui", true}}) {
        SCOPED_TRACE(c.what);
        gfx::initGraph();
        shell::installMenuTable();
        putAMeetingUnderWay();
        while (ui::saveDepth() > 0) ui::restoreRegion();
        scripted::Session in;
        if (c.oui) in.click(395, 285);
        else in.enter();
        shell::resetProgram();
        shell::applyMenuPhase();

        for (const MeetingItem& m : MEETING_ITEMS)
            EXPECT_EQ(ui::menuState(m.menu, m.item), c.oui ? m.startState : m.meetingState) << m.menu << "," << m.item;
        const data::CoownershipStore& s = data::store;
        EXPECT_EQ(s.coownershipName.empty(), c.oui);
        EXPECT_EQ(s.coownershipCity.empty(), c.oui);
        EXPECT_EQ(s.lotCount == 0, c.oui);
        EXPECT_EQ(s.coownerCount == 0, c.oui);
        EXPECT_EQ(s.meetingOpened, !c.oui);
        EXPECT_EQ(s.currentBasePath.empty(), c.oui) << "the next minutes must not go to the old file";
        EXPECT_EQ(meeting::attendanceList[1].carriedVotes == 0, c.oui);
        EXPECT_EQ(meeting::attendanceList[1].attendanceState == meeting::AttendanceState::Absent, c.oui);
        // The file names the user chose stay, whatever the answer.
        EXPECT_EQ(ui::workDirectory.view(), "C:\\AG\\");
        EXPECT_EQ(ui::currentFileName.view(), "TILLEULS");
        EXPECT_EQ(ui::saveDepth(), 0) << "the question is not saved: the desktop is redrawn";
    }
    data::clearStoreRecords();
    meeting::clearAttendance();
    shell::installMenuTable();
}

}  // namespace
