// The quorum figures and the majorities they leave within reach.
#include <gtest/gtest.h>

#include <string>

#include "attendance/quorum.hpp"
#include "attendance_fixture.hpp"
#include "platform/cp437.hpp"

using attendance::Majority;
using attendance::QuorumFigures;

namespace {

// One table per rule set. Under the program's rules simple wants two co-owners, absolute more than
// half the votes, reduced double more than half the co-owners, double that same head count plus
// two thirds of the votes, and unanimity everybody.
TEST(AttendanceQuorum, MajoritiesWithinReach) {
    struct Case {
        const char* what;
        // In the order of the initialiser: attendees, co-owners, votes of the attendees, votes of
        // the whole syndicate.
        QuorumFigures q;   // N, M, V, S
        bool simple, absolute, reducedDouble, doubleMajority, unanimity;
    };
    // The rows sit on either side of each bound. Two thirds is included: 667 × 3 = 2001 reaches
    // 1000 × 2 = 2000, while 666 × 3 = 1998 does not. Half is excluded, so 5 of 10 co-owners and
    // 500 of 1000 votes both fail. With no votes at all 0 is not more than 0, which rules out
    // absolute, yet two thirds of nothing is reached.
    const Case cases[] = {
        {"one co-owner is not enough for a simple majority", {1, 10, 100, 1000}, false, false, false, false, false},
        {"two are", {2, 10, 100, 1000}, true, false, false, false, false},
        {"5 of 10 is not more than half", {5, 10, 600, 1000}, true, true, false, false, false},
        {"6 of 10 is", {6, 10, 600, 1000}, true, true, true, false, false},
        {"half the votes is not absolute", {6, 10, 500, 1000}, true, false, true, false, false},
        {"501 of 1000 is", {6, 10, 501, 1000}, true, true, true, false, false},
        {"667 of 1000 reaches two thirds", {6, 10, 667, 1000}, true, true, true, true, false},
        {"666 of 1000 does not", {6, 10, 666, 1000}, true, true, true, false, false},
        {"two thirds exactly", {6, 10, 2000, 3000}, true, true, true, true, false},
        {"two thirds of the votes without the co-owners", {5, 10, 667, 1000}, true, true, false, false, false},
        {"everybody", {10, 10, 1000, 1000}, true, true, true, true, true},
        {"a single co-owner, present", {1, 1, 50, 50}, false, true, true, true, true},
        {"figures beyond 32 bits", {3, 4, 2'000'000'000, 2'000'000'000}, true, true, true, true, false},
        {"1.4 of 2 billion votes", {3, 4, 1'400'000'000, 2'100'000'000}, true, true, true, true, false},
        {"a syndicate without votes", {3, 4, 0, 0}, true, false, true, true, false},
    };
    for (const Case& c : cases) {
        // The five checks serve every row, so a failure message needs the row's text to tell which
        // figures were wrong.
        SCOPED_TRACE(c.what);
        const auto rules = data::RuleSet::ProgramRules;
        EXPECT_EQ(attendance::assemblyCanReach(Majority::Simple, c.q, rules), c.simple);
        EXPECT_EQ(attendance::assemblyCanReach(Majority::Absolute, c.q, rules), c.absolute);
        EXPECT_EQ(attendance::assemblyCanReach(Majority::ReducedDouble, c.q, rules), c.reducedDouble);
        EXPECT_EQ(attendance::assemblyCanReach(Majority::Double, c.q, rules), c.doubleMajority);
        EXPECT_EQ(attendance::assemblyCanReach(Majority::Unanimity, c.q, rules), c.unanimity);
    }
}

// Today's article 24 needs one co-owner there, the articles 25 and 26 what
// their second votes need; the reduced double majority is never offered.
TEST(AttendanceQuorum, MajoritiesWithinReachUnderTodaysLaw) {
    struct Case {
        const char* what;
        QuorumFigures q;
        bool simple, absolute, reducedDouble, doubleMajority, unanimity;
    };
    // A third is included here: 333 × 3 = 999 passes and 332 × 3 = 996 fails. Absolute and double
    // share that bound without any head count, so 2 co-owners of 10 are enough for both.
    const Case cases[] = {
        {"nobody there", {0, 10, 0, 1000}, false, false, false, false, false},
        {"one co-owner is enough for article 24", {1, 10, 100, 1000}, true, false, false, false, false},
        // Articles 25 and 26 as far as their second votes go: a third of the votes, somebody there.
        {"6 of 10 gives no reduced double majority", {6, 10, 600, 1000}, true, true, false, true, false},
        {"two thirds and more than half the co-owners", {6, 10, 667, 1000}, true, true, false, true, false},
        {"334 of 999", {2, 10, 334, 999}, true, true, false, true, false},
        {"333 of 999, a third exactly", {2, 10, 333, 999}, true, true, false, true, false},
        {"332 of 999, one below a third", {2, 10, 332, 999}, true, false, false, false, false},
        {"one co-owner with a third", {1, 10, 400, 1200}, true, true, false, true, false},
        {"a single co-owner, present", {1, 1, 50, 50}, true, true, false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto rules = data::RuleSet::CurrentLaw;
        EXPECT_EQ(attendance::assemblyCanReach(Majority::Simple, c.q, rules), c.simple);
        EXPECT_EQ(attendance::assemblyCanReach(Majority::Absolute, c.q, rules), c.absolute);
        // Expected false in every row, even for the single co-owner who holds all the votes.
        EXPECT_EQ(attendance::assemblyCanReach(Majority::ReducedDouble, c.q, rules), c.reducedDouble);
        EXPECT_EQ(attendance::assemblyCanReach(Majority::Double, c.q, rules), c.doubleMajority);
        EXPECT_EQ(attendance::assemblyCanReach(Majority::Unanimity, c.q, rules), c.unanimity);
    }
}

// Present and represented rows both count as attendees, here rows 1 and 4.
TEST(AttendanceQuorum, FiguresComeFromTheListAndTheStore) {
    attendancetest::openCoownership({{"A", 100}, {"B", 200}, {"C", 300}, {"D", 400}}, 1000);
    data::store.residentCount = 3;
    data::store.nonResidentCount = 1;
    // The carried 400 must not enter the sum: each attendee brings his own votes, 100 + 400 = 500.
    // Adding what row 1 carries would count D twice.
    attendancetest::setRow(1, meeting::AttendanceState::Present, 1, 400);
    attendancetest::setRow(4, meeting::AttendanceState::Represented);
    const QuorumFigures q = attendance::currentQuorum();
    EXPECT_EQ(q.attendees, 2);
    EXPECT_EQ(q.coowners, 4);
    EXPECT_EQ(q.votes, 500);
    EXPECT_EQ(q.syndicateVotes, 1000);
}

TEST(AttendanceQuorum, StatementLines) {
    const auto lines = attendance::quorumStatement({7, 12, 420, 1000});
    // Code page 437 bytes: \x82 is é and \x8A is è. A hex escape swallows every hex digit after
    // it, so a text with a letter from a to f right behind one has to be split into two literals.
    EXPECT_EQ(lines[0], std::string("Sur l'ensemble de la copropri\x82t\x82."));
    EXPECT_EQ(lines[1], std::string("  7 copropri\x82taires pr\x82sents ou repr\x82sent\x82s"));
    EXPECT_EQ(lines[2], std::string("sur  12 repr\x82sentant 420/1000 \x8Ame des"));
    EXPECT_EQ(lines[3], std::string("voix de la copropri\x82t\x82."));
    // Numbers too wide for their column are printed whole and push the text to the right. The
    // second line loses its blank after "sur" because that blank is only padding in a column of
    // four.
    const auto wide = attendance::quorumStatement({1234, 12345, 5, 6});
    EXPECT_EQ(wide[1].substr(0, 5), "1234 ");
    EXPECT_EQ(wide[2].substr(0, 9), "sur12345 ");
}

TEST(AttendanceQuorum, RuleSetLineNamesTheRulesInForce) {
    data::ruleSet = data::RuleSet::ProgramRules;
    EXPECT_EQ(attendance::ruleSetLine(), std::string_view("R\x8Agles d'origine"));
    data::ruleSet = data::RuleSet::CurrentLaw;
    EXPECT_EQ(attendance::ruleSetLine(), std::string_view("Loi en vigueur"));
    // The rule set is global and outlives the test, so the program's rules are put back for
    // whatever runs next in the same process.
    data::ruleSet = data::RuleSet::ProgramRules;
}

}  // namespace
