// The tally of a vote: who votes with how many votes, who is absent, the
// article 22 reduction of this vote, and the shares of the expense.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "meeting/assent.hpp"
#include "voting/tally.hpp"
#include "voting_fixture.hpp"

namespace {

using namespace votingtest;
using voting::computeVoteTally;
using voting::SettingsCheck;
using voting::VoteSettings;
using voting::VoteTally;

// Works on the shared store and attendance list, so build() has to fill them first. The agenda
// point plays no part in the sums; only the settings check asks for it. A different key makes the
// tally read another quote-part column of the same lots.
VoteTally tallyOn(int key = data::QPC_KEY) {
    VoteSettings s;
    s.selectedKey = key;
    s.agendaPoint = 1;
    return computeVoteTally(data::store, meeting::attendanceList, s);
}

TEST(VotingTally, VotersInListOrderWithTheirStatesAndTotals) {
    // In a lot row come the building, the quote-part in the default key, the one in key 2, and the
    // owner as his place in the co-owner list, counted from 1. ALBERT's two lots add up to 100 +
    // 50 = 150 votes.
    build({{"ALBERT", PRESENT, 2}, {"BRUNO", REPRESENTED}, {"CESAR", ABSENT}, {"DENIS", PRESENT}},
          {{"A", 100, 0, 1}, {"A", 50, 0, 1}, {"A", 200, 0, 2}, {"B", 300, 0, 3}, {"B", 350, 0, 4}});
    chooseBuildings({});
    const VoteTally t = tallyOn();
    EXPECT_EQ(t.keyTotalUnreduced, 1000);
    EXPECT_EQ(t.keyTotalSelected, 1000);
    ASSERT_EQ(t.voterCount, 3);
    EXPECT_EQ(t.voters[1].coowner, 1);
    EXPECT_EQ(t.voters[1].votes, 150);
    EXPECT_TRUE(t.voters[1].holdsProxies);
    EXPECT_EQ(t.voters[2].coowner, 2);
    EXPECT_EQ(t.voters[2].attendance, REPRESENTED);
    EXPECT_FALSE(t.voters[2].holdsProxies);
    // Voters are numbered from 1 without gaps: CESAR is absent, so DENIS, co-owner 4, is voter 3.
    EXPECT_EQ(t.voters[3].coowner, 4);
    // 150 + 200 + 350. BRUNO votes through his proxy, so his 200 count here and again in the
    // represented subtotal below.
    EXPECT_EQ(t.voterVotes, 700);
    EXPECT_EQ(t.representedVoterCount, 1);
    EXPECT_EQ(t.representedVoterVotes, 200);
    EXPECT_EQ(t.absentConcernedCount, 1);
    EXPECT_EQ(t.absentConcernedVotes, 300);
    // 700 of the voters plus 300 of the absent. Nobody holds more than 500, so this equals the
    // unreduced total.
    EXPECT_EQ(t.availableVotes(), 1000);
    EXPECT_EQ(t.reducedCoowner, 0);
}

TEST(VotingTally, OnlyTheChosenBuildingsAndKeyCount) {
    build({{"ALBERT", PRESENT}, {"BRUNO", PRESENT}, {"CESAR", ABSENT}, {"DENIS", PRESENT}},
          {{"A", 100, 10, 1}, {"B", 200, 0, 2}, {"B", 300, 30, 3}, {"", 400, 40, 4}});
    chooseBuildings({"B"});
    VoteTally t = tallyOn();
    // 200 + 300 from the two lots of B.
    EXPECT_EQ(t.keyTotalUnreduced, 500) << "lots of A and without building left out";
    EXPECT_EQ(t.voterCount, 1);
    EXPECT_EQ(t.voters[1].coowner, 2);
    EXPECT_EQ(t.absentConcernedCount, 1);

    // The choice of B still holds; only the column changes, and the lots of B now weigh 0 and 30.
    t = tallyOn(2);
    EXPECT_EQ(t.keyTotalUnreduced, 30);
    EXPECT_EQ(t.voterCount, 0) << "BRUNO's lot is 0 in the key: he is not concerned";
    EXPECT_EQ(t.absentConcernedCount, 1);
    EXPECT_EQ(t.absentConcernedVotes, 30);
}

TEST(VotingTally, EveryBuildingChosenOrNoneInTheFileTakesEveryLot) {
    build({{"ALBERT", PRESENT}, {"BRUNO", PRESENT}},
          {{"A", 100, 0, 1}, {"", 400, 0, 2}});
    // Naming every building lifts the filter altogether, so BRUNO's lot without a building counts
    // too: 100 + 400. In the test above, B was one building of two and such a lot was dropped.
    chooseBuildings({"A"});
    // The unreduced total is the one to compare here: BRUNO's 400 of 500 is a majority, which the
    // reduction cuts to 100.
    EXPECT_EQ(tallyOn().keyTotalUnreduced, 500) << "A is every building of the file";
    EXPECT_EQ(tallyOn().voterCount, 2);

    build({{"ALBERT", PRESENT}, {"BRUNO", PRESENT}}, {{"", 100, 0, 1}, {"", 400, 0, 2}});
    ASSERT_EQ(data::store.buildingCount, 0);
    EXPECT_EQ(tallyOn().keyTotalUnreduced, 500);
    VoteSettings s;
    s.agendaPoint = 4;
    EXPECT_EQ(voting::checkVoteSettings(data::store, s, tallyOn()), SettingsCheck::Complete)
        << "no building to choose in such a file";
}

TEST(VotingTally, ANonConcernedPresentCoownerIsNeitherVoterNorAbsent) {
    build({{"ALBERT", PRESENT}, {"BRUNO", PRESENT}, {"CESAR", ABSENT}},
          {{"A", 0, 0, 1}, {"A", 600, 0, 2}, {"A", 0, 0, 3}, {"A", 400, 0, 0}});
    // ALBERT and CESAR own lots, but of 0 votes, which puts one outside the voters and the other
    // outside the absent. The last lot has owner 0, so its 400 votes go to neither group.
    chooseBuildings({});
    const VoteTally t = tallyOn();
    EXPECT_EQ(t.voterCount, 1);
    EXPECT_EQ(t.voters[1].coowner, 2);
    EXPECT_EQ(t.absentConcernedCount, 0);
    EXPECT_EQ(t.absentConcernedVotes, 0);
}

TEST(VotingTally, ArticleTwentyTwoReductionOfThisVote) {
    // Votes are cut to the sum of everybody else's, and the total shrinks with them: 600 against
    // 400 becomes 400, and 400 + 400 gives 800. The holder needs strictly more than half.
    // holderAfter is compared only in the cases where somebody is reduced.
    struct Case {
        const char* what;
        AttendanceState holder;
        std::int32_t holderVotes, othersVotes;
        std::int16_t reduced;
        std::int64_t holderAfter, total;
    };
    const Case cases[] = {
        {"600 of 1000 present: 400 of 800", PRESENT, 600, 400, 1, 400, 800},
        {"represented alike", REPRESENTED, 600, 400, 1, 400, 800},
        {"half plus one", PRESENT, 501, 499, 1, 499, 998},
        {"exactly half is no majority", PRESENT, 500, 500, 0, 500, 1000},
        {"an absent holder is never reduced", ABSENT, 600, 400, 0, 600, 1000},
        {"a reduction to nothing is none", PRESENT, 1000, 0, 0, 1000, 1000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        build({{"ALBERT", c.holder}, {"BRUNO", PRESENT}}, {{"A", c.holderVotes, 0, 1}, {"A", c.othersVotes, 0, 2}});
        chooseBuildings({});
        const VoteTally t = tallyOn();
        EXPECT_EQ(t.reducedCoowner, c.reduced);
        EXPECT_EQ(t.keyTotalSelected, c.total);
        // The votes of each case add up to 1000, and this total keeps the figure from before the
        // reduction.
        EXPECT_EQ(t.keyTotalUnreduced, 1000);
        if (c.reduced != 0) {
            EXPECT_EQ(t.votesBeforeReduction, c.holderVotes);
            EXPECT_EQ(t.reducedVotes, c.holderAfter);
            EXPECT_EQ(t.voters[1].votes, c.holderAfter);
            EXPECT_EQ(t.availableVotes(), c.total) << "T = VD in an opened meeting";
        }
        // An absent ALBERT has no entry among the voters, so BRUNO moves up from voter 2 to voter
        // 1.
        const int others = c.holder == ABSENT ? 1 : 2;
        // With 0 votes BRUNO is not concerned and has no entry to look at.
        if (c.othersVotes != 0) {
            EXPECT_EQ(t.voters[others].votes, c.othersVotes) << "the others keep theirs";
        }
    }
}

// Today's article 22 reduces the first co-owner concerned holding more than
// half, whatever his attendance; an absent one's reduced votes are the
// absent co-owners'.
TEST(VotingTally, TodaysArticleTwentyTwoReducesTheHolderPresentOrNot) {
    // In the last case BRUNO's 700 become 100 + 200 = 300 and the total 600. He is absent, so his
    // 300 go to absentVotes, while ALBERT and CESAR make up the 300 of voterVotes. A holder voting
    // by post counts among the voters instead, as in the third case: 400 + 400 = 800.
    struct Case {
        const char* what;
        AttendanceState albert, bruno;
        std::int32_t albertVotes, brunoVotes, cesarVotes;   // CESAR is present
        std::int16_t reduced;
        std::int64_t reducedVotes, total, voterVotes, absentVotes;
    };
    const Case cases[] = {
        {"600 of 1000 absent: 400 of 800", ABSENT, ABSENT, 600, 0, 400, 1, 400, 800, 400, 400},
        {"600 of 1000 present alike", PRESENT, ABSENT, 600, 0, 400, 1, 400, 800, 800, 0},
        {"600 of 1000 by post alike", AttendanceState::ByPost, ABSENT, 600, 0, 400, 1, 400, 800, 800, 0},
        {"exactly half absent is no majority", ABSENT, ABSENT, 500, 0, 500, 0, 0, 1000, 500, 500},
        {"the first in the list, absent, after one present", PRESENT, ABSENT, 100, 700, 200, 2, 300, 600, 300, 300},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        build({{"ALBERT", c.albert}, {"BRUNO", c.bruno}, {"CESAR", PRESENT}},
              {{"A", c.albertVotes, 0, 1}, {"A", c.brunoVotes, 0, 2}, {"A", c.cesarVotes, 0, 3}});
        chooseBuildings({});
        // Default settings are enough for a tally: they select the first quote-part column, and no
        // agenda point is needed.
        const VoteTally t = voting::computeVoteTally(data::store, meeting::attendanceList, voting::VoteSettings{},
                                                     data::RuleSet::CurrentLaw);
        EXPECT_EQ(t.reducedCoowner, c.reduced);
        if (c.reduced != 0) {
            EXPECT_EQ(t.reducedVotes, c.reducedVotes);
        }
        EXPECT_EQ(t.keyTotalSelected, c.total);
        EXPECT_EQ(t.keyTotalUnreduced, 1000);
        EXPECT_EQ(t.voterVotes, c.voterVotes);
        EXPECT_EQ(t.absentConcernedVotes, c.absentVotes);
        EXPECT_EQ(t.availableVotes(), c.total) << "T = VD in an opened meeting";
        // The program's own rules leave an absent holder as he is.
        const VoteTally own = voting::computeVoteTally(data::store, meeting::attendanceList, voting::VoteSettings{},
                                                       data::RuleSet::ProgramRules);
        // Holds for the first case alone, where the two rule sets part: ALBERT, absent with 600 of
        // 1000, is reduced under the current law and left whole under the program's rules.
        if (c.albert == ABSENT && c.reduced == 1) {
            EXPECT_EQ(own.reducedCoowner, 0);
        }
    }
}

TEST(VotingTally, TheReductionOfAVoteFollowsItsKeyNotTheMeetings) {
    // 300 of 1000 quote-parts, but 600 of the 1000 of the charge key.
    build({{"ALBERT", PRESENT}, {"BRUNO", PRESENT}, {"CESAR", PRESENT}},
          {{"A", 300, 600, 1}, {"A", 300, 200, 2}, {"A", 400, 200, 3}});
    chooseBuildings({});
    EXPECT_EQ(tallyOn().reducedCoowner, 0);
    const VoteTally t = tallyOn(2);
    EXPECT_EQ(t.reducedCoowner, 1);
    // The other two hold 200 + 200 in this key, so ALBERT falls from 600 to 400 and the total from
    // 1000 to 800.
    EXPECT_EQ(t.reducedVotes, 400);
    EXPECT_EQ(t.keyTotalSelected, 800);
}

TEST(VotingTally, NegativeQuotePartsReduceNobodyWhoHasNone) {
    // BRUNO's -200 makes a total of 300, of which ALBERT's 100 is no majority
    // and BRUNO's negative votes can never be.
    build({{"ALBERT", PRESENT}, {"BRUNO", PRESENT}, {"CESAR", ABSENT}},
          {{"A", 100, 0, 1}, {"A", -200, 0, 2}, {"A", 400, 0, 3}});
    chooseBuildings({});
    VoteTally t = tallyOn();
    EXPECT_EQ(t.keyTotalUnreduced, 300);
    // CESAR's 400 do exceed half of 300, but he is absent, and these rules reduce only a holder
    // who votes.
    EXPECT_EQ(t.reducedCoowner, 0);
    EXPECT_EQ(t.voterVotes, -100);

    // A total that is not positive is refused by the settings.
    build({{"ALBERT", PRESENT}, {"BRUNO", PRESENT}}, {{"A", 100, 0, 1}, {"A", -100, 0, 2}});
    chooseBuildings({});
    t = tallyOn();
    VoteSettings s;
    s.agendaPoint = 1;
    // Both co-owners are present and have votes, yet 100 - 100 leaves a total of 0. The agenda
    // point is set so that the answer cannot be Incomplete.
    EXPECT_EQ(voting::checkVoteSettings(data::store, s, t), SettingsCheck::NobodyConcerned);
}

TEST(VotingTally, SumsBeyondThirtyTwoBits) {
    constexpr std::int32_t BIG = std::numeric_limits<std::int32_t>::max();
    build({{"ALBERT", PRESENT}, {"BRUNO", PRESENT}},
          {{"A", BIG, BIG, 1}, {"A", BIG, BIG, 1}, {"A", BIG, BIG, 2}, {"A", BIG, BIG, 2}});
    chooseBuildings({});
    const VoteTally t = tallyOn(2);
    // The LL suffix matters: 4 * BIG in 32-bit arithmetic would itself overflow. The two co-owners
    // hold equal halves, so no reduction disturbs the figures below.
    EXPECT_EQ(t.keyTotalUnreduced, 4LL * BIG);
    EXPECT_EQ(t.voters[1].votes, 2LL * BIG);
    EXPECT_EQ(t.voterVotes, 4LL * BIG);
}

TEST(VotingTally, ShareOfAnExpenseOnVotesBeyondSixtyFourBitProducts) {
    // 100 lots of 2^31 - 1 each: 99 999 999 francs times those votes passes 2^63.
    constexpr std::int32_t BIG = std::numeric_limits<std::int32_t>::max();
    build({{"ALBERT", PRESENT}, {"BRUNO", PRESENT}}, {});
    auto& s = data::store;
    // The lots go straight into the store, numbered from 1: the first hundred to ALBERT, the next
    // to BRUNO. lotCount therefore has to be set by hand afterwards.
    for (int i = 1; i <= 200; ++i) {
        s.lots[static_cast<std::size_t>(i)].quoteParts[1] = BIG;
        s.lots[static_cast<std::size_t>(i)].owner = static_cast<std::int16_t>(i <= 100 ? 1 : 2);
    }
    s.lotCount = 200;
    VoteSettings settings;
    settings.expenseAmount = 99999999;
    const VoteTally t = computeVoteTally(data::store, meeting::attendanceList, settings);
    // Exactly half of 99999999 is 49999999.5, and the half franc is dropped.
    EXPECT_EQ(voting::expenseShare(settings, t, t.voters[1]), 49999999);
}

TEST(VotingTally, SettingsCheck) {
    build({{"ALBERT", PRESENT}, {"BRUNO", ABSENT}}, {{"A", 100, 0, 1}, {"B", 100, 0, 2}});
    struct Case {
        const char* what;
        // The list does not own its strings. It stays valid in the loop because brace-initialising
        // an aggregate extends the life of the backing array to that of cases; a constructor added
        // to Case would lose that.
        std::initializer_list<std::string_view> buildings;
        std::int16_t point;
        SettingsCheck expected;
    };
    // "-" names neither A nor B, so nothing is chosen, whereas an empty list takes every lot. In
    // the last case the total is 100, but its only owner is absent: a vote without voters counts
    // as concerning nobody.
    const Case cases[] = {
        {"no building chosen", {"-"}, 1, SettingsCheck::Incomplete},
        {"no agenda point", {"A"}, 0, SettingsCheck::Incomplete},
        {"a building and a point", {"A"}, 1, SettingsCheck::Complete},
        {"only the absent co-owner's building", {"B"}, 1, SettingsCheck::NobodyConcerned},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        chooseBuildings(c.buildings);
        VoteSettings s;
        s.agendaPoint = c.point;
        EXPECT_EQ(voting::checkVoteSettings(data::store, s, computeVoteTally(data::store, meeting::attendanceList, s)),
                  c.expected);
    }
}

TEST(VotingTally, SharesOfTheExpense) {
    struct Case {
        const char* what;
        std::int32_t expense;
        std::int32_t holderVotes, othersVotes;
        std::int64_t holderShare, otherShare;
    };
    // A share is expense times votes over the unreduced total, with the votes from before any
    // reduction: 10000 * 600 / 1000 = 6000, where the reduced 400 of 800 would give 5000. Each
    // share is truncated on its own, so they need not add up to the expense: 6.67 and 3.33 give 6
    // and 3, one franc short of 10.
    const Case cases[] = {
        {"the reduced co-owner pays on his votes before the reduction", 10000, 600, 400, 6000, 4000},
        {"no expense", 0, 600, 400, 0, 0},
        {"truncated toward zero", 10, 667, 333, 6, 3},
        {"a share below one franc is none", 1, 600, 400, 0, 0},
        {"eight digits of francs on large quote-parts", 99999999, 2000000000, 1000000000, 66666666, 33333333},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        build({{"ALBERT", PRESENT}, {"BRUNO", PRESENT}}, {{"A", c.holderVotes, 0, 1}, {"A", c.othersVotes, 0, 2}});
        chooseBuildings({});
        VoteSettings s;
        s.expenseAmount = c.expense;
        const VoteTally t = computeVoteTally(data::store, meeting::attendanceList, s);
        EXPECT_EQ(voting::expenseShare(s, t, t.voters[1]), c.holderShare);
        EXPECT_EQ(voting::expenseShare(s, t, t.voters[2]), c.otherShare);
    }
    // A negative share (a negative quote-part) is truncated toward zero too; a total of 0 shares nothing.
    build({{"ALBERT", PRESENT}, {"BRUNO", PRESENT}}, {{"A", -7, 0, 1}, {"A", 10, 0, 2}});
    chooseBuildings({});
    VoteSettings s;
    s.expenseAmount = 10;
    VoteTally t = computeVoteTally(data::store, meeting::attendanceList, s);
    // 10 * -7 / 3 is -23.33; rounding down would give -24.
    EXPECT_EQ(voting::expenseShare(s, t, t.voters[1]), -23);
    // Set by hand on the finished tally, to reach the division with a total of 0.
    t.keyTotalUnreduced = 0;
    EXPECT_EQ(voting::expenseShare(s, t, t.voters[2]), 0);
}

TEST(VotingTally, ConfirmedSettingsTakeTheAssentOfEveryAbsentCoowner) {
    build({{"ALBERT", PRESENT}, {"BRUNO", ABSENT}, {"CESAR", ABSENT}, {"DENIS", REPRESENTED}},
          {{"A", 100, 0, 1}, {"A", 100, 0, 2}, {"B", 100, 0, 3}, {"A", 100, 0, 4}});
    chooseBuildings({"A"});
    voting::voteSettings.agendaPoint = 1;
    // Takes no arguments: it works from the shared voteSettings, leaves its result in voteTally
    // and also writes the assent flags, which are indexed by co-owner number and not by voter
    // number.
    voting::tallyVote();
    EXPECT_EQ(meeting::assentFlag[1], 1);
    EXPECT_EQ(meeting::assentFlag[2], 0);
    // CESAR's only lot is in B, outside the chosen building, and his flag is cleared all the same.
    // DENIS, represented, keeps his.
    EXPECT_EQ(meeting::assentFlag[3], 0) << "concerned by the vote or not";
    EXPECT_EQ(meeting::assentFlag[4], 1);
    EXPECT_EQ(voting::voteTally.voterCount, 2);
}

}  // namespace
