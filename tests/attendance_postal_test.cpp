// Postal votes on the attendance side: the P cell's round through the
// postal vote under today's law, what a postal voter counts for, the ".LIS"
// state 3 under each rule set, and the postal voters put back among the
// absent.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "attendance/quorum.hpp"
#include "attendance_fixture.hpp"
#include "meeting/attendance_list_file.hpp"
#include "meeting/proxy_rules.hpp"

using meeting::AttendanceState;
using data::RuleSet;

namespace {

constexpr AttendanceState A = AttendanceState::Absent, P = AttendanceState::Present,
                          R = AttendanceState::Represented, C = AttendanceState::ByPost;

TEST(AttendancePostal, TogglesOfARowUnderEachRuleSet) {
    enum class Toggle { Present, Represented };
    struct Case {
        const char* what;
        RuleSet rules;
        AttendanceState before;
        int proxies;
        std::int32_t carried;
        Toggle toggle;
        AttendanceState after;
    };
    // The present cell takes three steps under CurrentLaw, absent, present, by post, and two under
    // ProgramRules. From represented it goes straight to present, and the represented cell takes a
    // postal voter over without passing by absent.
    const Case cases[] = {
        {"today: absent becomes present", RuleSet::CurrentLaw, A, 0, 0, Toggle::Present, P},
        {"today: present votes by post, his proxies dropped", RuleSet::CurrentLaw, P, 3, 45, Toggle::Present, C},
        {"today: a postal voter becomes absent", RuleSet::CurrentLaw, C, 0, 0, Toggle::Present, A},
        {"today: represented becomes present at once", RuleSet::CurrentLaw, R, 0, 0, Toggle::Present, P},
        {"today: a postal voter becomes represented", RuleSet::CurrentLaw, C, 0, 0, Toggle::Represented, R},
        {"today: represented back to absent", RuleSet::CurrentLaw, R, 0, 0, Toggle::Represented, A},
        {"program: present becomes absent, never by post", RuleSet::ProgramRules, P, 2, 30, Toggle::Present, A},
        {"program: absent becomes present", RuleSet::ProgramRules, A, 0, 0, Toggle::Present, P},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        attendancetest::openCoownership({{"DUPONT", 10}, {"MARTIN", 20}}, 30);
        // After the opening, which sets ProgramRules; the toggles, called here without a rule set,
        // follow this global.
        data::ruleSet = c.rules;
        attendancetest::setRow(2, c.before, c.proxies, c.carried);
        ASSERT_TRUE(c.toggle == Toggle::Present ? meeting::togglePresentRow(2) : meeting::toggleRepresentedRow(2));
        const auto& row = meeting::attendanceList[2];
        EXPECT_EQ(row.attendanceState, c.after);
        // A present row may hold proxies; in the other states both figures must be 0, so the 3 and
        // 45 set above can't outlive the present state.
        if (c.after != P) {
            EXPECT_EQ(row.proxyCount, 0);
            EXPECT_EQ(row.carriedVotes, 0);
        }
    }
}

TEST(AttendancePostal, TheCellGoesRoundPresentPostalAbsent) {
    attendancetest::openCoownership({{"DUPONT", 10}}, 10);
    const AttendanceState round[] = {P, C, A, P, C};
    for (const AttendanceState expected : round) {
        // The rule set given to the call wins over the global one, which opening left at
        // ProgramRules; under that one the second step would be absent and not by post.
        ASSERT_TRUE(meeting::togglePresentRow(1, RuleSet::CurrentLaw));
        EXPECT_EQ(meeting::attendanceList[1].attendanceState, expected);
    }
}

TEST(AttendancePostal, APostalVoterCountsAsThereButHoldsNoProxy) {
    attendancetest::openCoownership({{"A", 100}, {"B", 200}, {"C", 300}, {"D", 400}}, 1000);
    data::store.residentCount = 4;
    // A carries 250 votes with one proxy, but the total adds own votes alone: 100 + 200 + 300 +
    // 400 = 1000.
    attendancetest::setRow(1, P, 1, 250);
    attendancetest::setRow(2, R);
    attendancetest::setRow(3, C);
    attendancetest::setRow(4, C);
    meeting::countAttendance();
    EXPECT_EQ(meeting::presentCount, 1);
    EXPECT_EQ(meeting::representedCount, 1);
    EXPECT_EQ(meeting::postalCount, 2);
    // One present, one represented and two by post; the counts come from countAttendance, so it
    // has to run after the rows are set.
    EXPECT_EQ(meeting::attendeeCount(), 4);
    EXPECT_EQ(meeting::sumPresentOrRepresentedVotes(), 1000);

    const attendance::QuorumFigures q = attendance::currentQuorum();
    EXPECT_EQ(q.attendees, 4);
    EXPECT_EQ(q.postalVoters, 2);
    EXPECT_EQ(q.votes, 1000);
    // Four of four co-owners with 1000 of 1000 votes: unanimity is within reach though two vote by
    // post.
    EXPECT_TRUE(attendance::assemblyCanReach(attendance::Majority::Unanimity, q, RuleSet::CurrentLaw));
    // The number is set to the right in three places, hence the blanks before the 2.
    EXPECT_EQ(attendance::postalVotersLine(q), "dont   2 par correspondance");

    for (const RuleSet rules : {RuleSet::ProgramRules, RuleSet::CurrentLaw})
        EXPECT_FALSE(meeting::isDrawCandidate(rules, meeting::attendanceList[3], 300, 1, 1000))
            << "a postal voter never receives a blank proxy";
}

TEST(AttendancePostal, OnePostalVoterAloneMakesAQuorumForArticle24) {
    attendancetest::openCoownership({{"A", 100}, {"B", 200}, {"C", 300}}, 600);
    data::store.residentCount = 3;
    // No countAttendance follows this: currentQuorum counts the list itself, or the one attendee
    // would be missing.
    attendancetest::setRow(2, C);
    const attendance::QuorumFigures q = attendance::currentQuorum();
    EXPECT_EQ(q.attendees, 1);
    EXPECT_EQ(q.votes, 200);
    EXPECT_TRUE(attendance::assemblyCanReach(attendance::Majority::Simple, q, RuleSet::CurrentLaw));
    // A third of the votes: enough for the second vote of article 25-1, not for a 25 of his own.
    EXPECT_TRUE(attendance::assemblyCanReach(attendance::Majority::Absolute, q, RuleSet::CurrentLaw));
    // 200 is exactly a third of 600 but short of a majority, 301, so the same figures pass under
    // CurrentLaw and fail under ProgramRules.
    EXPECT_FALSE(attendance::assemblyCanReach(attendance::Majority::Absolute, q, RuleSet::ProgramRules));
    EXPECT_EQ(attendance::postalVotersLine(q), "dont   1 par correspondance");
    // The fifth figure is the number of postal voters: 0 gives no line, and 123 below fills the
    // three places with no blank added.
    EXPECT_EQ(attendance::postalVotersLine({3, 3, 600, 600, 0}), "") << "no line without a postal voter";
    EXPECT_EQ(attendance::postalVotersLine({700, 700, 1, 1, 123}), "dont 123 par correspondance");
}

TEST(AttendancePostal, PostalVotersPutBackAmongTheAbsentLoseNothingElse) {
    attendancetest::openCoownership({{"A", 100}, {"B", 200}, {"C", 300}, {"D", 400}}, 1000);
    attendancetest::setRow(1, P, 2, 300);
    attendancetest::setRow(2, C);
    attendancetest::setRow(3, R);
    attendancetest::setRow(4, C);
    // Returns how many rows it changed, 2 for B and D, so the second call, finding none left,
    // gives 0.
    EXPECT_EQ(meeting::clearPostalVotes(), 2);
    EXPECT_EQ(meeting::attendanceList[2].attendanceState, A);
    EXPECT_EQ(meeting::attendanceList[4].attendanceState, A);
    EXPECT_EQ(meeting::attendanceList[1].attendanceState, P);
    EXPECT_EQ(meeting::attendanceList[1].proxyCount, 2);
    EXPECT_EQ(meeting::attendanceList[1].carriedVotes, 300);
    EXPECT_EQ(meeting::attendanceList[3].attendanceState, R);
    EXPECT_EQ(meeting::clearPostalVotes(), 0);
}

// --- the ".LIS" -------------------------------------------------------------------

// DUPONT present, MARTIN by post, PETIT absent.
constexpr std::string_view POSTAL_LIST =
    "LES TESTS\r\nDUPONT\r\n10\r\n1\r\n0\r\nMARTIN\r\n20\r\n3\r\n0\r\nPETIT\r\n30\r\n0\r\n0\r\n";

// The global store is copied, so the test reads against co-owners of its own. The name is set
// because it is the header line that formatAttendanceList writes and the bytes are compared with.
std::unique_ptr<data::CoownershipStore> threeCoowners() {
    attendancetest::openCoownership({{"DUPONT", 10}, {"MARTIN", 20}, {"PETIT", 30}}, 60);
    data::store.coownershipName = "LES TESTS";
    return std::make_unique<data::CoownershipStore>(data::store);
}

TEST(AttendancePostal, StateThreeReadsOnlyUnderTodaysLaw) {
    const auto coowners = threeCoowners();
    // A record is four lines: name, votes, state and number of proxies. Looking for the 20 with
    // the state after it therefore changes MARTIN's state and not another 3 in the list.
    auto replaced = [](std::string_view from, std::string_view to) {
        std::string s(POSTAL_LIST);
        s.replace(s.find(from), from.size(), to);
        return s;
    };
    struct Case {
        const char* what;
        std::string bytes;
        RuleSet rules;
        bool concordant;
        int recordsRead;
    };
    // State 3 under ProgramRules, and 4 under CurrentLaw, fail at MARTIN, the second record, which
    // is counted, hence 2. State 2, represented, is accepted under ProgramRules, so that list
    // reads to its third record.
    const Case cases[] = {
        {"today's law", std::string(POSTAL_LIST), RuleSet::CurrentLaw, true, 3},
        {"the program's own rules", std::string(POSTAL_LIST), RuleSet::ProgramRules, false, 2},
        {"no such state today either", replaced("20\r\n3", "20\r\n4"), RuleSet::CurrentLaw, false, 2},
        {"without a postal vote, as before", replaced("20\r\n3", "20\r\n2"), RuleSet::ProgramRules, true, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto staged = std::make_unique<meeting::AttendanceRows>();
        const meeting::ListParse read = meeting::parseAttendanceList(c.bytes, *coowners, *staged, c.rules);
        EXPECT_EQ(read.concordant, c.concordant);
        EXPECT_EQ(read.recordsRead, c.recordsRead);
    }
}

TEST(AttendancePostal, APostalListWritesTheBytesItWasReadFrom) {
    const auto coowners = threeCoowners();
    auto staged = std::make_unique<meeting::AttendanceRows>();
    // ASSERT, as the checks after it look at rows that a failed reading may not have filled.
    ASSERT_TRUE(meeting::parseAttendanceList(POSTAL_LIST, *coowners, *staged, RuleSet::CurrentLaw).concordant);
    EXPECT_EQ((*staged)[2].attendanceState, C);
    EXPECT_EQ(meeting::formatAttendanceList(*coowners, *staged), POSTAL_LIST);

    // Proxies on a postal voter's record are not his to hold.
    std::string withProxies(POSTAL_LIST);
    withProxies.replace(withProxies.find("20\r\n3\r\n0"), 9, "20\r\n3\r\n2");
    // The 2 doesn't make the list fail: the record is accepted and its proxies are read as 0,
    // keeping the rule that a row by post holds none.
    ASSERT_TRUE(meeting::parseAttendanceList(withProxies, *coowners, *staged, RuleSet::CurrentLaw).concordant);
    EXPECT_EQ((*staged)[2].proxyCount, 0);
}

}  // namespace
