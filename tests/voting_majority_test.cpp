// The majorities: which are within reach, what each asks for, the verdict,
// and the second votes of today's law, on boundary figures.
#include <gtest/gtest.h>

#include "platform/cp437.hpp"
#include "voting/majority.hpp"
#include "voting/tally.hpp"
#include "voting_fixture.hpp"

namespace {

using data::RuleSet;
using voting::BallotFigures;
using voting::MajorityFigures;
using voting::MajorityRule;
using voting::SecondVote;

// Checks the majority rules on figures placed at their limits, under the program's own rules and
// under today's law. The first tables hand ready-made figures to the functions of
// voting/majority.hpp. The later ones build a small co-ownership in the shared data::store, choose
// its buildings, compute a tally and derive the figures from it, so that the reduction of a large
// holder is covered too. That order matters, because each step reads what the one before has left.
constexpr RuleSet PROGRAM = RuleSet::ProgramRules;
constexpr RuleSet TODAY = RuleSet::CurrentLaw;
constexpr MajorityRule SIMPLE = MajorityRule::SimpleMajority;
constexpr MajorityRule ABSOLUTE = MajorityRule::AbsoluteMajority;
constexpr MajorityRule REDUCED_DOUBLE = MajorityRule::ReducedDoubleMajority;
constexpr MajorityRule DOUBLE = MajorityRule::DoubleMajority;
constexpr MajorityRule UNANIMITY = MajorityRule::Unanimity;

// NP, NA, VP, VD, T
constexpr MajorityFigures figures(std::int64_t np, std::int64_t na, std::int64_t vp, std::int64_t vd) {
    // The total T is set equal to VD, so no row of the tables below tells the two apart.
    return {np, na, vp, vd, vd};
}

// One row gives the figures of the meeting and of the ballot, then everything expected from them:
// the verdict, the least votes and co-owners needed, and the second vote that a refusal opens.
struct VerdictCase {
    const char* what;
    MajorityRule rule;
    RuleSet rules;
    MajorityFigures f;
    BallotFigures b;   // nF, F, votes against
    bool accepted;
    // A zero means that no minimum is given: the co-owners count only in the two double
    // majorities, and unanimity shows zero for both.
    std::int64_t minimumVotes, minimumCoowners;
    SecondVote second;
};

// The expected minimums follow from whole-number arithmetic. More than half is the half rounded
// down plus one: 51 for 100 and also for 101. Two thirds is rounded up: 67 for 100, but 66 for 99,
// where it falls exactly. Article 24 asks for one vote more than those against, so 10 against need
// 11, and a ballot of abstentions still needs 1. The double majority counts absentees among the
// co-owners: 5 voters and 3 absent make 8, so 5 must be for.
TEST(VotingMajority, VerdictsOnTheirBoundaries) {
    const VerdictCase cases[] = {
        // The program's simple majority: more than half of the voters' votes, blank and abstention against.
        {"simple, VP 100: 51 for", SIMPLE, PROGRAM, figures(5, 0, 100, 100), {3, 51, 0}, true, 51, 0, SecondVote::None},
        {"simple, VP 100: exactly half", SIMPLE, PROGRAM, figures(5, 0, 100, 100), {3, 50, 0}, false, 51, 0,
         SecondVote::None},
        {"simple, VP 101: 51 is more than half", SIMPLE, PROGRAM, figures(5, 0, 101, 101), {3, 51, 50}, true, 51, 0,
         SecondVote::None},
        {"simple: abstentions weigh against", SIMPLE, PROGRAM, figures(5, 0, 100, 100), {2, 40, 10}, false, 51, 0,
         SecondVote::None},
        // Today's article 24: the votes cast only.
        {"article 24: abstentions are out", SIMPLE, TODAY, figures(5, 0, 100, 100), {2, 40, 10}, true, 11, 0,
         SecondVote::None},
        {"article 24: one more for than against", SIMPLE, TODAY, figures(5, 0, 100, 100), {2, 40, 39}, true, 40, 0,
         SecondVote::None},
        {"article 24: a tie fails", SIMPLE, TODAY, figures(5, 0, 100, 100), {2, 40, 40}, false, 41, 0,
         SecondVote::None},
        {"article 24: one voter for", SIMPLE, TODAY, figures(1, 3, 10, 100), {1, 10, 0}, true, 1, 0, SecondVote::None},
        {"article 24: everybody abstains", SIMPLE, TODAY, figures(3, 0, 100, 100), {0, 0, 0}, false, 1, 0,
         SecondVote::None},
        // Absolute: more than half of the available votes.
        {"absolute, VD 1000: 501", ABSOLUTE, PROGRAM, figures(5, 2, 800, 1000), {3, 501, 0}, true, 501, 0,
         SecondVote::None},
        {"absolute, VD 1000: exactly half", ABSOLUTE, PROGRAM, figures(5, 2, 800, 1000), {3, 500, 0}, false, 501, 0,
         SecondVote::None},
        {"absolute, VD 1001: 501", ABSOLUTE, PROGRAM, figures(5, 2, 800, 1001), {3, 501, 0}, true, 501, 0,
         SecondVote::None},
        {"absolute refused with half: no second vote under the program's rules", ABSOLUTE, PROGRAM,
         figures(5, 2, 800, 1000), {3, 500, 0}, false, 501, 0, SecondVote::None},
        {"article 25 refused with half: 25-1", ABSOLUTE, TODAY, figures(5, 2, 800, 1000), {3, 500, 0}, false, 501, 0,
         SecondVote::Article25_1},
        {"article 25 refused with exactly a third: 25-1", ABSOLUTE, TODAY, figures(5, 2, 800, 999), {2, 333, 0},
         false, 500, 0, SecondVote::Article25_1},
        {"article 25 refused below a third: nothing more", ABSOLUTE, TODAY, figures(5, 2, 800, 1000), {2, 333, 0},
         false, 501, 0, SecondVote::None},
        {"article 25 accepted: no second vote", ABSOLUTE, TODAY, figures(5, 2, 800, 1000), {4, 600, 0}, true, 501, 0,
         SecondVote::None},
        // Reduced double: two thirds of VP and more than half of the voters.
        {"reduced double, VP 100, NP 6: 67 from 4", REDUCED_DOUBLE, PROGRAM, figures(6, 2, 100, 150), {4, 67, 0},
         true, 67, 4, SecondVote::None},
        {"reduced double: 66 from 4", REDUCED_DOUBLE, PROGRAM, figures(6, 2, 100, 150), {4, 66, 0}, false, 67, 4,
         SecondVote::None},
        {"reduced double: 67 from 3", REDUCED_DOUBLE, PROGRAM, figures(6, 2, 100, 150), {3, 67, 0}, false, 67, 4,
         SecondVote::None},
        {"reduced double: exactly two thirds", REDUCED_DOUBLE, PROGRAM, figures(6, 2, 99, 150), {4, 66, 0}, true, 66,
         4, SecondVote::None},
        // Double: two thirds of VD and more than half of the co-owners concerned.
        {"double, VD 900, NP 5, NA 3: 600 from 5", DOUBLE, PROGRAM, figures(5, 3, 700, 900), {5, 600, 0}, true, 600,
         5, SecondVote::None},
        {"double: 600 from 4", DOUBLE, PROGRAM, figures(5, 3, 700, 900), {4, 600, 0}, false, 600, 5,
         SecondVote::None},
        {"double: 599 from 5", DOUBLE, PROGRAM, figures(5, 3, 700, 900), {5, 599, 0}, false, 600, 5,
         SecondVote::None},
        {"article 26 refused with half the voters and a third: 26-1", DOUBLE, TODAY, figures(5, 3, 700, 900),
         {3, 300, 0}, false, 600, 5, SecondVote::Article26_1},
        {"article 26 refused with fewer than half the voters", DOUBLE, TODAY, figures(5, 3, 700, 900), {2, 300, 0},
         false, 600, 5, SecondVote::None},
        {"article 26 refused below a third", DOUBLE, TODAY, figures(5, 3, 700, 900), {3, 299, 0}, false, 600, 5,
         SecondVote::None},
        {"article 26 refused: no second vote under the program's rules", DOUBLE, PROGRAM, figures(5, 3, 700, 900),
         {3, 300, 0}, false, 600, 5, SecondVote::None},
        // Unanimity: every voter for.
        {"unanimity: everybody for", UNANIMITY, PROGRAM, figures(3, 0, 100, 100), {3, 100, 0}, true, 0, 0,
         SecondVote::None},
        {"unanimity: one abstention", UNANIMITY, PROGRAM, figures(3, 0, 100, 100), {2, 90, 0}, false, 0, 0,
         SecondVote::None},
        {"unanimity of nobody is no verdict", UNANIMITY, PROGRAM, figures(0, 0, 0, 0), {0, 0, 0}, false, 0, 0,
         SecondVote::None},
        {"no voter, no verdict", SIMPLE, TODAY, figures(0, 2, 0, 100), {0, 1, 0}, false, 1, 0, SecondVote::None},
    };
    // The verdict and the requirement are checked separately on the same figures, so a change to
    // one that leaves the other behind shows up. Meeting the minimum is not always enough: in the
    // last row 1 vote reaches the minimum of 1, yet without a voter there is no verdict.
    for (const VerdictCase& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(voting::resolutionAccepted(c.rule, c.f, c.b, c.rules), c.accepted);
        const voting::Requirement need = voting::majorityRequirement(c.rule, c.f, c.b, c.rules);
        EXPECT_EQ(need.votes, c.minimumVotes);
        EXPECT_EQ(need.coowners, c.minimumCoowners);
        // A second vote needs a refusal, today's law and a third of VD. 333 of 999 is enough since
        // 3 x 333 = 999, while 333 of 1000 is not. Article 26 also wants at least half of the
        // voters: of 5, 3 are enough and 2 are not.
        EXPECT_EQ(voting::secondVoteAfter(c.rule, c.f, c.b, c.rules), c.second);
    }
}

// The two steps differ: article 25 falls back to the simple majority, article 26 only to the
// absolute one, not all the way down.
TEST(VotingMajority, SecondVotesDecideAtTheNextMajorityDown) {
    EXPECT_EQ(voting::secondVoteMajority(SecondVote::Article25_1), SIMPLE);
    EXPECT_EQ(voting::secondVoteMajority(SecondVote::Article26_1), ABSOLUTE);
}

// Reach is about what the voters could obtain if they all voted for, so a row holds no ballot
// figures.
struct ReachCase {
    const char* what;
    MajorityFigures f;
    // simple, absolute, reduced double, double, unanimity
    bool program[5];
    // Both arrays follow the order of the rules array in the test below; reordering one without
    // the others would compare the wrong majorities.
    bool today[5];
};

// Under the program's rules the rows show the simple majority from three voters on, the absolute
// one above half of VD, the reduced double with more voters than absentees, and the double with
// two thirds of VD and more voters than absentees. With 3 voters and 3 absent, 900 of 1000 votes
// are plenty, but 3 of 6 is not more than half, so both doubles are out. Today one voter is enough
// for the simple majority, and the reduced double is out in every row. Unanimity needs nobody
// absent under either set.
TEST(VotingMajority, MajoritiesWithinReach) {
    const ReachCase cases[] = {
        {"one voter, nobody absent", figures(1, 0, 100, 100), {false, true, true, true, true},
         {true, true, false, true, true}},
        {"two voters, nobody absent", figures(2, 0, 100, 100), {false, true, true, true, true},
         {true, true, false, true, true}},
        {"three voters", figures(3, 1, 100, 150), {true, true, true, true, false}, {true, true, false, true, false}},
        // Today the articles 25 and 26 are within reach as long as their
        // second votes are: a third of the votes, one voter at least.
        {"as many voters as absent", figures(3, 3, 900, 1000), {true, true, false, false, false},
         {true, true, false, true, false}},
        {"VP 600 of VD 900 is two thirds", figures(4, 3, 600, 900), {true, true, true, true, false},
         {true, true, false, true, false}},
        {"VP 599 of VD 900 is not", figures(4, 3, 599, 900), {true, true, true, false, false},
         {true, true, false, true, false}},
        {"exactly half the votes is no absolute majority", figures(4, 3, 450, 900), {true, false, true, false, false},
         {true, true, false, true, false}},
        {"334 of 999: a third and more", figures(2, 5, 334, 999), {false, false, false, false, false},
         {true, true, false, true, false}},
        {"333 of 999: a third exactly", figures(2, 5, 333, 999), {false, false, false, false, false},
         {true, true, false, true, false}},
        {"332 of 999: one below a third", figures(2, 5, 332, 999), {false, false, false, false, false},
         {true, false, false, false, false}},
        {"one voter holding a third", figures(1, 6, 400, 1200), {false, false, false, false, false},
         {true, true, false, true, false}},
        {"no voter", figures(0, 6, 0, 1200), {false, false, false, false, false},
         {false, false, false, false, false}},
    };
    const MajorityRule rules[] = {SIMPLE, ABSOLUTE, REDUCED_DOUBLE, DOUBLE, UNANIMITY};
    for (const ReachCase& c : cases) {
        SCOPED_TRACE(c.what);
        for (int r = 0; r < 5; ++r) {
            // The program's label only names the rule in a failure message; it serves for both
            // expectations that follow.
            SCOPED_TRACE(std::string(voting::majorityLabel(rules[r], PROGRAM)));
            EXPECT_EQ(voting::votersCanReach(rules[r], c.f, PROGRAM), c.program[r]);
            EXPECT_EQ(voting::votersCanReach(rules[r], c.f, TODAY), c.today[r]);
        }
    }
}

// The holder reduced by article 22 votes with his reduced votes, over the
// reduced total; absent, he keeps his votes and weighs as an absentee.
TEST(VotingMajority, VerdictsOnTheTallyOfAReducedHolder) {
    using namespace votingtest;
    // The holder is ALBERT, row 1 of the list. holderFor gives his choice, and the other voters
    // take the opposite one.
    struct Case {
        const char* what;
        AttendanceState holder;
        bool holderFor;
        bool absoluteReachable, accepted;
    };
    // ALBERT's 600 exceed the 400 of the two others together, so when present he is brought down
    // to 400 and the total to 800. Either side then holds 400, exactly half, which is reachable
    // but not enough. When he is absent the total stays 1000, and the 400 present could not pass
    // half even if united.
    const Case cases[] = {
        {"holder present, for: 400 of 800 is half", PRESENT, true, true, false},
        {"holder present, against: 100 of 800", PRESENT, false, true, false},
        {"holder absent: 400 of 1000 cannot reach half", ABSENT, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Every round builds the store anew and resets the vote, so no choice or tally is carried
        // over from the row before.
        build({{"ALBERT", c.holder}, {"BRUNO", PRESENT}, {"CESAR", PRESENT}},
              {{"A", 600, 0, 1}, {"A", 300, 0, 2}, {"A", 100, 0, 3}});
        // Has to come after build, which makes the building table that this call walks through;
        // the empty list selects every building.
        chooseBuildings({});
        voting::VoteTally t = voting::computeVoteTally(data::store, meeting::attendanceList, voting::VoteSettings{});
        // Taken before any choice is entered: these figures depend on who votes, not on how.
        const MajorityFigures f = voting::figuresOf(t);
        EXPECT_EQ(voting::votersCanReach(ABSOLUTE, f, PROGRAM), c.absoluteReachable);
        for (int k = 1; k <= t.voterCount; ++k) {
            auto& v = t.voters[static_cast<std::size_t>(k)];
            // Reads as "for" when the voter is the holder and holderFor is set, or when he is
            // neither. With the holder against, BRUNO and CESAR are therefore for, with 300 + 100
            // = 400 votes. With the holder absent no voter has number 1, and both others are for.
            v.choice = (v.coowner == 1) == c.holderFor ? voting::VoteChoice::For : voting::VoteChoice::Against;
        }
        const BallotFigures b = voting::ballotFigures(voting::totalsOf(t, voting::Ballot::First));
        EXPECT_EQ(voting::resolutionAccepted(ABSOLUTE, f, b, PROGRAM), c.accepted);
    }
}

// Today the articles 25 and 26 are within reach on a third of the votes,
// on its boundary with and without the reduction of an absent holder:
// ALBERT absent, BRUNO present, CESAR absent.
TEST(VotingMajority, TodaysArticlesWithinReachOnAThirdAroundTheReduction) {
    using namespace votingtest;
    // The three quote-parts add up to 1000 in each row, so an availableVotes below 1000 can only
    // come from the reduction.
    struct Case {
        const char* what;
        std::int32_t albert, bruno, cesar;
        std::int64_t voterVotes, availableVotes;
        bool today, program;   // the absolute majority; the double follows it today
    };
    // ALBERT's 700 exceed the 300 of the others and fall to 300, which gives 600 available: 3 x
    // 200 reaches 600, 3 x 199 = 597 does not. With 400 against 600 nothing is reduced, and the
    // third is sought in 1000: 3 x 334 = 1002 reaches it, 3 x 333 = 999 falls one short.
    const Case cases[] = {
        {"ALBERT's 700 reduced to 300: 200 of 600 is a third", 700, 200, 100, 200, 600, true, false},
        {"199 of 600 is not", 700, 199, 101, 199, 600, false, false},
        {"no reduction: 334 of 1000", 400, 334, 266, 334, 1000, true, false},
        {"no reduction: 333 of 1000", 400, 333, 267, 333, 1000, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        build({{"ALBERT", ABSENT}, {"BRUNO", PRESENT}, {"CESAR", ABSENT}},
              {{"A", c.albert, 0, 1}, {"A", c.bruno, 0, 2}, {"A", c.cesar, 0, 3}});
        chooseBuildings({});
        // The rule set is passed to the tally as well as to the reach test, since today an absent
        // holder is reduced too and the available votes change with it.
        const voting::VoteTally t = voting::computeVoteTally(data::store, meeting::attendanceList,
                                                             voting::VoteSettings{}, TODAY);
        const MajorityFigures f = voting::figuresOf(t);
        // Checking the figures first tells a wrong reduction from a wrong threshold when the reach
        // below fails.
        EXPECT_EQ(f.voterVotes, c.voterVotes);
        EXPECT_EQ(f.availableVotes, c.availableVotes);
        EXPECT_EQ(voting::votersCanReach(ABSOLUTE, f, TODAY), c.today);
        EXPECT_EQ(voting::votersCanReach(DOUBLE, f, TODAY), c.today);
        // The same store is tallied again under the program's rules, where the absent ALBERT keeps
        // his 700. BRUNO alone is then far from half of 1000, so no row is within reach.
        const voting::VoteTally own = voting::computeVoteTally(data::store, meeting::attendanceList,
                                                               voting::VoteSettings{}, PROGRAM);
        EXPECT_EQ(voting::votersCanReach(ABSOLUTE, voting::figuresOf(own), PROGRAM), c.program);
    }
}

// The reduced double and unanimity keep their plain wording today, as no article is attached to
// them.
TEST(VotingMajority, TodaysLabelsAndNamesCarryTheirArticle) {
    struct Case { MajorityRule rule; const char* label; const char* name; };
    const Case cases[] = {
        {SIMPLE, "Majorité simple (art. 24)", "la majorité de l'article 24"},
        {ABSOLUTE, "Majorité absolue (art. 25)", "la majorité de l'article 25"},
        {REDUCED_DOUBLE, "Double majorité réduite", "la double majorité réduite"},
        {DOUBLE, "Double majorité (art. 26)", "la majorité de l'article 26"},
        {UNANIMITY, "Unanimité des voix", "l'unanimité des voix"},
    };
    // The width is measured on the CP437 text, where an accented letter is one byte and so one
    // cell of 8; in UTF-8 it would count twice. "Majorité absolue (art. 25)" has 26 characters and
    // ends at 178 + 208 = 386, exactly the limit, so a label one letter longer fails.
    for (const Case& c : cases) {
        // The expected texts are UTF-8 while the program's are CP437, so they are converted before
        // the comparison.
        EXPECT_EQ(cp437::toUtf8(voting::majorityLabel(c.rule, TODAY)), c.label);
        EXPECT_EQ(cp437::toUtf8(voting::majorityName(c.rule, TODAY)), c.name);
        // The label stays clear of the "Oui" column: today its radio's text starts at 178, the box at 393.
        EXPECT_LE(178 + 8 * static_cast<int>(voting::majorityLabel(c.rule, TODAY).size()), 386) << c.label;
    }
    // Under the program's rules the same calls must leave the articles out.
    EXPECT_EQ(cp437::toUtf8(voting::majorityLabel(ABSOLUTE, PROGRAM)), "Majorité absolue");
    EXPECT_EQ(cp437::toUtf8(voting::majorityName(DOUBLE, PROGRAM)), "la double majorité");
}

}  // namespace
