// The legal limit on proxies under both rule sets, as the verification and
// the draw apply it.
#include <gtest/gtest.h>

#include <vector>

#include "attendance/blank_proxy_draw.hpp"
#include "meeting/proxy_rules.hpp"
#include "attendance/proxy_verification.hpp"
#include "attendance_fixture.hpp"

using meeting::AttendanceState;
using data::RuleSet;

namespace {

// Only for failure messages; any value other than CurrentLaw reads as the program's rules.
const char* name(RuleSet r) { return r == RuleSet::CurrentLaw ? "current law" : "program's rules"; }

// Up to three mandates pass without a look at the votes; from the fourth on the share decides,
// with 5 % excluded under one rule set and 10 % included under the other.
TEST(AttendanceProxyLimit, MandatesAndVotesAgainstTheSyndicate) {
    struct Case { RuleSet rules; int mandates; std::int64_t votes, total; bool within; };
    // Most rows come in pairs one vote apart around the bound. With a total of 1005 the 10 % bound
    // is 100.5, so 100 passes and 101 fails: the comparison must not round the bound up. At two
    // billion votes, 5 % is exactly 100,000,000, which the program's rules already refuse.
    const Case cases[] = {
        // Three mandates are always allowed, whatever the votes.
        {RuleSet::ProgramRules, 3, 999, 1000, true},
        {RuleSet::CurrentLaw, 3, 999, 1000, true},
        // The program's rules: strictly below 5 %.
        {RuleSet::ProgramRules, 4, 49, 1000, true},
        {RuleSet::ProgramRules, 4, 50, 1000, false},
        {RuleSet::ProgramRules, 4, 51, 1000, false},
        {RuleSet::ProgramRules, 5, 49, 1000, true},
        // Current: up to 10 % included.
        {RuleSet::CurrentLaw, 4, 99, 1000, true},
        {RuleSet::CurrentLaw, 4, 100, 1000, true},
        {RuleSet::CurrentLaw, 4, 101, 1000, false},
        {RuleSet::CurrentLaw, 4, 100, 1005, true},
        {RuleSet::CurrentLaw, 4, 101, 1005, false},
        {RuleSet::CurrentLaw, 4, 50, 1000, true},   // over the old 5 %, fine today
        // Products beyond 32 bits.
        {RuleSet::ProgramRules, 4, 99'999'999, 2'000'000'000, true},
        {RuleSet::ProgramRules, 4, 100'000'000, 2'000'000'000, false},
        {RuleSet::CurrentLaw, 4, 200'000'000, 2'000'000'000, true},
        {RuleSet::CurrentLaw, 4, 200'000'001, 2'000'000'000, false},
        // A syndicate without votes leaves room for nobody beyond three.
        {RuleSet::ProgramRules, 4, 0, 0, false},
        {RuleSet::CurrentLaw, 4, 1, 0, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(meeting::mandatesWithinLimit(c.rules, c.mandates, c.votes, c.total), c.within)
            << name(c.rules) << " mandates " << c.mandates << " votes " << c.votes << "/" << c.total;
}

// Halves go up: 45 of 1000 is 4.5 and gives 5, 44 gives 4. A total of zero gives 0 instead of a
// division by zero. The rounded figure cannot stand in for the limit check, since 49 of 1000 also
// gives 5 and is still within the strict 5 %.
TEST(AttendanceProxyLimit, SharePercentRoundsToNearest) {
    struct Case { std::int64_t votes, total, percent; };
    const Case cases[] = {{50, 1000, 5}, {49, 1000, 5}, {44, 1000, 4}, {45, 1000, 5}, {5, 1000, 1},
                          {4, 1000, 0}, {1000, 1000, 100}, {7, 0, 0}, {1'500'000'000, 2'000'000'000, 75}};
    for (const Case& c : cases)
        EXPECT_EQ(meeting::sharePercent(c.votes, c.total), c.percent) << c.votes << "/" << c.total;
}

// The figure alone does not say whether the bound itself is allowed; that difference lies in
// mandatesWithinLimit.
TEST(AttendanceProxyLimit, ReminderQuotesTheShareOfTheRuleSet) {
    EXPECT_EQ(meeting::proxyVoteSharePercent(RuleSet::ProgramRules), 5);
    EXPECT_EQ(meeting::proxyVoteSharePercent(RuleSet::CurrentLaw), 10);
}

// One holder and the represented co-owners he marks, with the warning that
// each mark brings.
TEST(AttendanceProxyVerification, WarningsFollowTheMandates) {
    using attendance::HolderType;
    using attendance::LimitWarning;
    // A click on a row and the warning expected right after it; the steps of a case build on each
    // other.
    struct Step { int row; LimitWarning warning; };
    struct Case {
        const char* what;
        RuleSet rules;
        HolderType holder;
        // Picked so that the holder's own votes plus 10 per mandate land on or beside the bound.
        std::int32_t holderVotes;
        std::vector<Step> steps;   // rows 2.. are represented, 10 votes each
    };
    const auto N = LimitWarning::None, F = LimitWarning::Full, S = LimitWarning::Short;
    // A co-owner's own votes count with his mandates: 9 + 4 × 10 = 49 stays below 50, while 10 +
    // 40 = 50 brings Full. A fifth mandate makes 60 and brings Short; clicking row 6 again takes
    // it back to four mandates and Full. Under current law 60 + 40 = 100 is still allowed and 61 +
    // 40 = 101 is not. An external holder has no row of his own to mark, so his steps start at row
    // 2.
    const std::vector<Case> cases = {
        {"three mandates never warn", RuleSet::ProgramRules, HolderType::CoownerHolder, 500,
         {{1, N}, {2, N}, {3, N}, {4, N}}},
        {"49 of 1000 with four mandates", RuleSet::ProgramRules, HolderType::CoownerHolder, 9,
         {{1, N}, {2, N}, {3, N}, {4, N}, {5, N}}},
        {"50 of 1000: full, then short, full again after a removal", RuleSet::ProgramRules,
         HolderType::CoownerHolder, 10,
         {{1, N}, {2, N}, {3, N}, {4, N}, {5, F}, {6, S}, {6, F}, {6, S}}},
        // The same four mandates as above, 40 votes without the holder's own.
        {"an external holder counts the mandates only", RuleSet::ProgramRules, HolderType::ExternalHolder, 10,
         {{2, N}, {3, N}, {4, N}, {5, N}}},
        {"exactly 10 % is within today's rule", RuleSet::CurrentLaw, HolderType::CoownerHolder, 60,
         {{1, N}, {2, N}, {3, N}, {4, N}, {5, N}}},
        {"just over 10 %", RuleSet::CurrentLaw, HolderType::CoownerHolder, 61,
         {{1, N}, {2, N}, {3, N}, {4, N}, {5, F}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The total is given apart from the rows, which do not add up to it, so every share is
        // measured against 1000.
        attendancetest::openCoownership({{"A", c.holderVotes}, {"B", 10}, {"C", 10}, {"D", 10}, {"E", 10}, {"F", 10}},
                                        1000);
        data::ruleSet = c.rules;
        attendancetest::setRow(1, AttendanceState::Present);
        for (int r = 2; r <= 6; ++r) attendancetest::setRow(r, AttendanceState::Represented);
        // The marks are global and would carry over from the previous case, so they are cleared
        // before the holder type is chosen.
        attendance::clearVerificationMarks();
        attendance::chooseHolderType(c.holder);
        for (const Step& s : c.steps) {
            auto click = attendance::clickVerificationRow(s.row);
            // A refused click would leave the later steps with the wrong mandates, so the test
            // stops here instead of going on.
            ASSERT_NE(click, attendance::RowClick::MustBeRepresented) << "row " << s.row;
            ASSERT_NE(click, attendance::RowClick::MustBePresent) << "row " << s.row;
            // Naming the holder adds no mandate, so the limit is not asked for and None stands in.
            // It is asked after a removal too, which is how the warning can step back from Short
            // to Full.
            LimitWarning w = click == attendance::RowClick::HolderMarked ? N : attendance::checkProxyLimit();
            EXPECT_EQ(w, s.warning) << "after row " << s.row << ", mandates " << attendance::mandateCount()
                                    << ", votes " << attendance::verification.verifiedVotes;
        }
    }
}

TEST(AttendanceProxyVerification, WrongClicksOnlyExplain) {
    using attendance::RowClick;
    // C gets no state below and so stands for the absent co-owner.
    attendancetest::openCoownership({{"A", 10}, {"B", 20}, {"C", 30}}, 60);
    attendancetest::setRow(1, AttendanceState::Present);
    attendancetest::setRow(2, AttendanceState::Represented);
    attendance::clearVerificationMarks();
    attendance::chooseHolderType(attendance::HolderType::CoownerHolder);
    EXPECT_EQ(attendance::clickVerificationRow(2), RowClick::MustBePresent);   // represented as holder
    EXPECT_EQ(attendance::clickVerificationRow(3), RowClick::MustBePresent);   // absent as holder
    EXPECT_EQ(attendance::clickVerificationRow(4), RowClick::Nothing);         // no such row
    // None of the three refused clicks was counted.
    EXPECT_EQ(attendance::verification.verificationClicks, 0);
    EXPECT_EQ(attendance::clickVerificationRow(1), RowClick::HolderMarked);
    // Once a holder is marked, clicks are read as mandates, and his own row is present rather than
    // represented.
    EXPECT_EQ(attendance::clickVerificationRow(1), RowClick::MustBeRepresented);   // his own row
    EXPECT_EQ(attendance::clickVerificationRow(3), RowClick::MustBeRepresented);
    EXPECT_EQ(attendance::clickVerificationRow(2), RowClick::MandateMarked);
    // The holder's 10 plus B's 20; the mandate count leaves the holder out.
    EXPECT_EQ(attendance::verification.verifiedVotes, 30);
    EXPECT_EQ(attendance::mandateCount(), 1);
    // The second click on a marked row takes the mandate back, and the 10 votes left are the
    // holder's own.
    EXPECT_EQ(attendance::clickVerificationRow(2), RowClick::MandateRemoved);
    EXPECT_EQ(attendance::verification.verifiedVotes, 10);
    EXPECT_EQ(attendance::mandateCount(), 0);
}

// Rows 1..5 with their states; row 6 is the absent co-owner whose blank
// proxy is drawn.
TEST(AttendanceDrawCandidates, EligiblePresentRowsInRowOrder) {
    // Carried votes already include the holder's own once he has a proxy; with nothing carried,
    // own is what counts.
    struct Row { AttendanceState state; int proxies; std::int32_t carried; std::int32_t own; };
    struct Case {
        const char* what;
        RuleSet rules;
        std::int32_t total;
        std::int32_t absentVotes;
        std::vector<Row> rows;
        // Row numbers, not positions in the vector above, which starts at 0.
        std::vector<int> expected;
    };
    const auto P = AttendanceState::Present, R = AttendanceState::Represented, A = AttendanceState::Absent;
    // The check looks at the holder as he would be with the drawn proxy added. With three proxies,
    // 40 + 9 = 49 is below 50 and 40 + 10 = 50 is not. A total of 1010 gives 50.5, cut to 50, so
    // 40 + 10 fails there as well. Under current law 90 + 10 = 100 passes without adding the own
    // 20 again, and with nothing carried 95 + 5 = 100 passes while 96 + 5 does not. With two
    // proxies the new one is only the third, so votes do not matter.
    const std::vector<Case> cases = {
        {"only present rows", RuleSet::ProgramRules, 1000, 9, {{P, 0, 0, 5}, {R, 0, 0, 5}, {A, 0, 0, 5}, {P, 2, 30, 5}},
         {1, 4}},
        {"three proxies: below 5 % rounded down", RuleSet::ProgramRules, 1000, 9, {{P, 3, 40, 5}}, {1}},
        {"three proxies: reaching 5 %", RuleSet::ProgramRules, 1000, 10, {{P, 3, 40, 5}}, {}},
        {"two proxies whatever the votes", RuleSet::ProgramRules, 1000, 900, {{P, 2, 900, 5}}, {1}},
        {"255 proxies is no candidate", RuleSet::ProgramRules, 1'000'000, 1, {{P, 255, 1, 1}, {P, 254, 1, 1}}, {2}},
        {"5 % of 1010 rounds down to 50", RuleSet::ProgramRules, 1010, 10, {{P, 3, 39, 1}, {P, 3, 40, 1}}, {1}},
        {"today: up to 10 % with the new proxy", RuleSet::CurrentLaw, 1000, 10, {{P, 3, 90, 20}, {P, 3, 91, 20}},
         {1}},
        {"today: own votes count when nothing is carried", RuleSet::CurrentLaw, 1000, 5, {{P, 3, 0, 95}, {P, 3, 0, 96}},
         {1}},
        {"today: up to three mandates always", RuleSet::CurrentLaw, 1000, 900, {{P, 2, 50, 50}, {P, 0, 0, 500}},
         {1, 2}},
        {"today: 255 proxies is no candidate", RuleSet::CurrentLaw, 1'000'000, 1, {{P, 255, 1, 1}}, {}},
        {"nobody present", RuleSet::CurrentLaw, 1000, 1, {{A, 0, 0, 1}, {R, 0, 0, 1}}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        attendancetest::openCoownership({}, c.total);
        auto& s = data::store;
        for (const Row& r : c.rows) {
            // Rows count from 1: the counter goes up first and is then the index of the new row.
            ++s.coownerCount;
            s.coowners[s.coownerCount].name = std::string(1, static_cast<char>('A' + s.coownerCount - 1));
            s.coownerVotes[s.coownerCount] = r.own;
            attendancetest::setRow(s.coownerCount, r.state, r.proxies, r.carried);
        }
        // He gets no setRow call, and his votes are the ones passed to the draw below.
        ++s.coownerCount;   // the absent co-owner
        s.coowners[s.coownerCount].name = "Z";
        s.coownerVotes[s.coownerCount] = c.absentVotes;
        data::ruleSet = c.rules;
        int n = attendance::buildDrawCandidates(c.absentVotes);
        std::vector<int> got;
        // Candidates are filled from index 1, and only the first n entries belong to this call.
        for (int i = 1; i <= n; ++i) got.push_back(attendance::drawCandidates[static_cast<std::size_t>(i)]);
        EXPECT_EQ(got, c.expected);
    }
}

TEST(AttendanceDrawCandidates, AcceptedDrawsStartFromTheHoldersOwnVotes) {
    attendancetest::openCoownership({{"A", 20}, {"B", 7}, {"C", 5}, {"D", 3}}, 1000);
    attendancetest::setRow(1, AttendanceState::Present);
    // The absent row comes first, the holder second. The first proxy starts the sum with his own
    // votes, 20 + 7 = 27; the later ones add only theirs, 27 + 5 + 3 = 35.
    attendance::acceptDraw(2, 1);
    EXPECT_EQ(meeting::attendanceList[1].proxyCount, 1);
    EXPECT_EQ(meeting::attendanceList[1].carriedVotes, 27);
    EXPECT_EQ(meeting::attendanceList[2].attendanceState, AttendanceState::Represented);
    attendance::acceptDraw(3, 1);
    attendance::acceptDraw(4, 1);
    EXPECT_EQ(meeting::attendanceList[1].proxyCount, 3);
    EXPECT_EQ(meeting::attendanceList[1].carriedVotes, 35);
    // With three proxies he is now judged on what he carries: 35 + 14 < 50.
    EXPECT_TRUE(meeting::isDrawCandidate(RuleSet::ProgramRules, meeting::attendanceList[1], 20, 14, 1000));
    // 35 + 15 = 50 is no longer strictly below 5 %. The own 20 is passed in but not added, or the
    // 14 above would have failed too.
    EXPECT_FALSE(meeting::isDrawCandidate(RuleSet::ProgramRules, meeting::attendanceList[1], 20, 15, 1000));
}

// The votes typed include the holder's own, so with at least one proxy they must be above his 30.
// Otherwise both fields go to zero, as they do for zero proxies whatever the votes. The limit on
// proxies does not block an entry: 4 proxies with 500 of 1000 votes are stored.
TEST(AttendanceProxyEntry, VotesMustExceedTheHoldersOwn) {
    struct Case { int proxies; std::int32_t votes; int expectedProxies; std::int32_t expectedCarried; };
    const Case cases[] = {{2, 31, 2, 31}, {2, 30, 0, 0}, {2, 0, 0, 0}, {0, 99, 0, 0}, {4, 500, 4, 500}};
    for (const Case& c : cases) {
        attendancetest::openCoownership({{"A", 30}}, 1000);
        // The row starts with 1 proxy and 77 votes so that a rejected entry is seen to wipe the
        // old figures rather than keep them.
        attendancetest::setRow(1, AttendanceState::Present, 1, 77);
        attendance::applyProxyEntry(1, c.proxies, c.votes);
        EXPECT_EQ(meeting::attendanceList[1].proxyCount, c.expectedProxies) << c.proxies << " / " << c.votes;
        EXPECT_EQ(meeting::attendanceList[1].carriedVotes, c.expectedCarried) << c.proxies << " / " << c.votes;
    }
}

}  // namespace
