// The attendance list's rows, toggles and running total, and the paging of
// the letter panel.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/letter_jump_panel.hpp"
#include "attendance_fixture.hpp"

using meeting::AttendanceState;

namespace {

// The form topForLetter asks for: a function that gives the name of a row. Names come through
// rowName, so they stop at coownerCount.
std::string_view fromList(int row) { return meeting::rowName(row); }

TEST(AttendanceList, TogglesFollowTheStateRules) {
    const auto A = AttendanceState::Absent, P = AttendanceState::Present, R = AttendanceState::Represented;
    enum class Toggle { Present, Represented };
    struct Case {
        const char* what;
        AttendanceState before;
        int proxies;
        std::int32_t carried;
        Toggle toggle;
        AttendanceState after;
        int proxiesAfter;
        std::int32_t carriedAfter;
    };
    // Under ProgramRules the present cell has two states, so a present row goes to absent and
    // never by post. Leaving present drops the proxies and the carried votes: 3 and 45 become 0
    // and 0.
    const Case cases[] = {
        {"absent becomes present", A, 0, 0, Toggle::Present, P, 0, 0},
        {"present holder leaves: no proxies, nothing carried", P, 3, 45, Toggle::Present, A, 0, 0},
        {"represented becomes present at once", R, 0, 0, Toggle::Present, P, 0, 0},
        {"present holder becomes represented", P, 2, 30, Toggle::Represented, R, 0, 0},
        {"represented back to absent", R, 0, 0, Toggle::Represented, A, 0, 0},
        {"absent becomes represented", A, 0, 0, Toggle::Represented, R, 0, 0},
    };
    for (const Case& c : cases) {
        attendancetest::openCoownership({{"DUPONT", 10}, {"MARTIN", 20}}, 30);
        attendancetest::setRow(2, c.before, c.proxies, c.carried);
        ASSERT_TRUE(c.toggle == Toggle::Present ? meeting::togglePresentRow(2) : meeting::toggleRepresentedRow(2))
            << c.what;
        const auto& row = meeting::attendanceList[2];
        EXPECT_EQ(row.attendanceState, c.after) << c.what;
        EXPECT_EQ(row.proxyCount, c.proxiesAfter) << c.what;
        EXPECT_EQ(row.carriedVotes, c.carriedAfter) << c.what;
    }
}

TEST(AttendanceList, RowsBeyondTheCoownersDoNotExist) {
    attendancetest::openCoownership({{"DUPONT", 10}, {"MARTIN", 20}, {"PETIT", 30}}, 60);
    // A name left behind in a slot no longer in use.
    data::store.coownerCount = 2;
    // PETIT and his 30 votes are still in slot 3; coownerCount, now 2, decides what exists, and a
    // toggle there returns false and changes nothing. Row 0 is refused too, as rows start at 1.
    EXPECT_EQ(meeting::rowName(3), "");
    EXPECT_EQ(meeting::rowVotes(3), 0);
    EXPECT_FALSE(meeting::togglePresentRow(3));
    EXPECT_FALSE(meeting::toggleRepresentedRow(3));
    EXPECT_FALSE(meeting::togglePresentRow(0));
    EXPECT_EQ(meeting::attendanceList[3].attendanceState, AttendanceState::Absent);
    // A stale state there is counted nowhere.
    attendancetest::setRow(3, AttendanceState::Present);
    meeting::countAttendance();
    EXPECT_EQ(meeting::presentCount, 0);
    EXPECT_EQ(meeting::sumPresentOrRepresentedVotes(), 0);
}

TEST(AttendanceList, RunningTotalCoversTheWholeList) {
    attendancetest::openCoownership({}, 0);
    auto& s = data::store;
    for (int i = 1; i <= 25; ++i) {
        std::string name = "C";
        name += std::to_string(100 + i);
        s.coowners[i].name = name;
        // Votes equal to the row number let the total tell which rows were added: 38 is 1, 12 and
        // 25.
        s.coownerVotes[i] = i;
    }
    // Set by hand, as the co-ownership was opened with no co-owners; without it the rows just
    // filled would not exist.
    s.coownerCount = 25;
    attendancetest::setRow(1, AttendanceState::Present);
    attendancetest::setRow(12, AttendanceState::Represented);
    // The 80 carried must stay out of the total: represented rows already bring their own votes,
    // and adding both would count them twice.
    attendancetest::setRow(25, AttendanceState::Present, 2, 80);
    attendancetest::setRow(13, AttendanceState::Absent);
    meeting::countAttendance();
    EXPECT_EQ(meeting::presentCount, 2);
    EXPECT_EQ(meeting::representedCount, 1);
    EXPECT_EQ(meeting::sumPresentOrRepresentedVotes(), 1 + 12 + 25);   // own votes, not carried ones
    EXPECT_EQ(meeting::presentOrRepresentedVotes, 38);
}

TEST(AttendanceList, TotalsBeyond32BitsStayInRange) {
    attendancetest::openCoownership({{"A", 2'000'000'000}, {"B", 2'000'000'000}, {"C", -5}}, 0);
    for (int r = 1; r <= 3; ++r) attendancetest::setRow(r, AttendanceState::Present);
    // The true sum is 3,999,999,995, held to the largest 32-bit value. The limit applies to the
    // finished sum: held after B and then lowered by C's -5, it would come to 2,147,483,642.
    EXPECT_EQ(meeting::sumPresentOrRepresentedVotes(), 2'147'483'647);
    attendancetest::setRow(2, AttendanceState::Absent);
    EXPECT_EQ(meeting::sumPresentOrRepresentedVotes(), 1'999'999'995);
}

TEST(AttendanceList, ClearingEmptiesEveryRow) {
    attendancetest::openCoownership({{"A", 1}}, 1);
    attendancetest::setRow(1, AttendanceState::Present, 4, 99);
    // Row 700 is far past the one co-owner, to show that clearing covers the rows not in use as
    // well.
    attendancetest::setRow(700, AttendanceState::Represented, 0, 5);
    meeting::clearAttendance();
    for (int r : {1, 700}) {
        EXPECT_EQ(meeting::attendanceList[static_cast<std::size_t>(r)].attendanceState, AttendanceState::Absent);
        EXPECT_EQ(meeting::attendanceList[static_cast<std::size_t>(r)].proxyCount, 0);
        EXPECT_EQ(meeting::attendanceList[static_cast<std::size_t>(r)].carriedVotes, 0);
    }
}

TEST(AttendancePaging, PagesOfTenWithinTheList) {
    struct Step { bool forward; int top; };
    struct Case { int rows; std::vector<Step> steps; };
    // A page forward adds 10 but stops where the last ten rows show, at rows - 9: with 25 rows, 1
    // goes to 11, then to 16 and not 21. A page back takes 10 off and stops at 1, so 16 goes to 6
    // and then 1. With ten rows or fewer the top stays at 1.
    const std::vector<Case> cases = {
        {25, {{true, 11}, {true, 16}, {true, 16}, {false, 6}, {false, 1}, {false, 1}}},
        {9, {{true, 1}, {false, 1}}},
        {10, {{true, 1}}},
        {11, {{true, 2}, {false, 1}}},
        {0, {{true, 1}, {false, 1}}},
    };
    for (const Case& c : cases) {
        int top = 1;
        for (const Step& s : c.steps) {
            top = s.forward ? ui::pageForward(top, c.rows) : ui::pageBackward(top);
            EXPECT_EQ(top, s.top) << c.rows << " rows, " << (s.forward ? "Vers Z" : "Vers A");
        }
    }
}

TEST(AttendancePaging, LetterJumpsCompareBytes) {
    struct Case { std::vector<std::string> names; char letter; int top; };
    const std::string lowerCase = "dupuis", accented = "\x90MILE";   // É in CP437
    // The top is the first row whose name is not below the letter, but never past rows - 9: 15
    // names stop at 6, so C, first found in row 8, gives 6, and B gives its own row 5. In the long
    // lists the FF byte is split from the letter after it, or A to F would be read as more
    // hexadecimal digits.
    const std::vector<Case> cases = {
        {{"ALBERT", "BRUN", "CARON"}, 'B', 1},   // fewer than ten rows: always the first
        {{"A1", "A2", "A3", "A4", "B1", "B2", "B3", "C1", "C2", "C3", "C4", "D1", "D2", "D3", "E1"}, 'C', 6},
        {{"A1", "A2", "A3", "A4", "B1", "B2", "B3", "C1", "C2", "C3", "C4", "D1", "D2", "D3", "E1"}, 'B', 5},
        {{"A1", "A2", "A3", "A4", "B1", "B2", "B3", "C1", "C2", "C3", "C4", "D1", "D2", "D3", "E1"}, 'A', 1},
        // A letter beyond every name shows the last page.
        {{"A1", "A2", "A3", "A4", "B1", "B2", "B3", "C1", "C2", "C3", "C4", "D1", "D2", "D3", "E1"}, 'Z', 6},
        // A letter with no name of its own stops at the next name above it.
        {{"A1", "A2", "A3", "C1", "C2", "D1", "D2", "D3", "D4", "E1", "E2", "F1", "G1", "H1", "I1"}, 'B', 4},
        // Lower case and accented names sort after every capital.
        {{"A1", "A2", "A3", "A4", "A5", "A6", "A7", "A8", "Y1", "Y2", "Y3", "Y4", "Y5", "Y6", "Y7", "Y8", "Y9",
          "YA", "YB", "YC", lowerCase, accented, "\xFF", "\xFF" "A", "\xFF" "B", "\xFF" "C", "\xFF" "D",
          "\xFF" "E", "\xFF" "F", "\xFF" "G"},
         'Z', 21},
        {{"A1", "A2", "A3", "A4", "A5", "A6", "A7", "A8", "Y1", "Y2", "Y3", "Y4", "Y5", "Y6", "Y7", "Y8", "Y9",
          "YA", "YB", "YC", lowerCase, accented, "\xFF", "\xFF" "A", "\xFF" "B", "\xFF" "C", "\xFF" "D",
          "\xFF" "E", "\xFF" "F", "\xFF" "G"},
         'Y', 9},
    };
    for (const Case& c : cases) {
        attendancetest::openCoownership({}, 0);
        for (const std::string& n : c.names) {
            ++data::store.coownerCount;
            // The count is raised first, as slots start at 1 and a row past the count has no name.
            data::store.coowners[data::store.coownerCount].name = n;
        }
        EXPECT_EQ(ui::topForLetter(c.letter, data::store.coownerCount, fromList), c.top)
            << "letter " << c.letter << " over " << c.names.size() << " names";
    }
}

TEST(AttendancePaging, PanelGeometry) {
    using ui::PanelHitKind;
    struct Case { int top, x, y; PanelHitKind kind; char letter; };
    // The letters lie in two columns, x 552 to 567 and 569 to 584, in rows 14 apart and 13 high,
    // the first 29 below the top. Y is letter 24 counting A as 0, so it is in the first column of
    // row 12: 130 + 29 + 14 * 12 = 327. The page buttons are 24 high, at the top and 215 below it.
    const Case cases[] = {
        {130, 552, 130, PanelHitKind::PreviousPage, 0},
        {130, 584, 153, PanelHitKind::PreviousPage, 0},
        {130, 552, 159, PanelHitKind::Letter, 'A'},
        {130, 567, 171, PanelHitKind::Letter, 'A'},
        {130, 568, 165, PanelHitKind::None, 0},          // between the columns
        {130, 569, 159, PanelHitKind::Letter, 'B'},
        {130, 560, 173, PanelHitKind::Letter, 'C'},
        {130, 560, 172, PanelHitKind::None, 0},          // between two rows
        {130, 560, 159 + 14 * 12, PanelHitKind::Letter, 'Y'},
        {130, 584, 171 + 14 * 12, PanelHitKind::Letter, 'Z'},
        {130, 560, 345, PanelHitKind::NextPage, 0},
        {130, 560, 368, PanelHitKind::NextPage, 0},
        {130, 560, 369, PanelHitKind::None, 0},
        {130, 551, 140, PanelHitKind::None, 0},
        {110, 575, 139, PanelHitKind::Letter, 'B'},      // the panel one screen draws higher
    };
    for (const Case& c : cases) {
        auto hit = ui::letterJumpPanelAt(c.top, c.x, c.y);
        EXPECT_EQ(hit.kind, c.kind) << "(" << c.x << ", " << c.y << ") T " << c.top;
        if (c.kind == PanelHitKind::Letter) {
            EXPECT_EQ(hit.letter, c.letter) << "(" << c.x << ", " << c.y << ")";
        }
    }
}

}  // namespace
