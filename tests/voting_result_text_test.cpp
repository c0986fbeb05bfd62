// The result of a vote as text: lines a to o with their conditions, the
// lists of opponents and abstainers, the detail and the absentees, and the
// vote detail file, byte for byte.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "platform/cp437.hpp"
#include "support/run_script.hpp"
#include "voting/majority.hpp"
#include "voting/result_text.hpp"
#include "voting/tally.hpp"
#include "voting_fixture.hpp"

namespace {

using namespace votingtest;
using voting::Ballot;
using voting::MajorityRule;
using voting::VoteChoice;

// A blank vote and an abstention are separate choices: each has its own line in the result, and
// only the abstainers are listed by name.
constexpr VoteChoice FOR = VoteChoice::For, AGAINST = VoteChoice::Against, BLANK = VoteChoice::Blank,
                     ABSTAIN = VoteChoice::Abstention;

// The vote in memory tallied on the settings, each voter given his choice by name.
void voteAs(const std::map<std::string, VoteChoice>& choices) {
    // Tallying must come before the choices, since it makes the list of voters they are written
    // into.
    voting::tallyVote();
    for (int k = 1; k <= voting::voteTally.voterCount; ++k) {
        auto& v = voting::voteTally.voters[static_cast<std::size_t>(k)];
        // Each voter must have an entry or the lookup throws; an absent co-owner needs none. The
        // name is found through the voter's co-owner number because absences make the two
        // numberings differ.
        v.choice = choices.at(data::store.coowners[static_cast<std::size_t>(v.coowner)].name.str());
    }
}

voting::VoteContext current() {
    // Called again for each text, so that choices and rule sets changed in the course of a test
    // are seen.
    return {data::store, meeting::attendanceList, voting::voteSettings, voting::voteTally, data::ruleSet};
}

// The program writes CP437 while the expected texts here are UTF-8, so lines are converted before
// they are compared. Columns are already laid out by then, one byte a character.
std::vector<std::string> utf8(const std::vector<std::string>& lines) {
    std::vector<std::string> out;
    for (const std::string& l : lines) out.push_back(cp437::toUtf8(l));
    return out;
}

std::vector<std::string> screenTexts(Ballot ballot) {
    std::vector<std::string> out;
    // Takes the words and drops the positions, which have a test of their own. The ballot matters
    // after a second vote, when the screen shows one ballot at a time.
    for (const auto& l : voting::voteResultLines(current(), ballot, voting::ResultLines::All))
        out.push_back(cp437::toUtf8(l.text));
    return out;
}

bool has(const std::vector<std::string>& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// CP437 bytes with CR LF ends, shown as UTF-8 lines.
std::vector<std::string> fileLines(const std::string& bytes) {
    // The end is checked apart because cutting the bytes into lines would no longer show whether
    // the last one was closed. The text must hold at least those two bytes.
    EXPECT_EQ(bytes.substr(bytes.size() - 2), "\r\n");
    return utf8(testsupport::crlfLines(bytes));
}

// Each test opens the sample co-ownership in a new directory and removes it afterwards. The two
// helpers set up the votes most tests start from: one on the whole property, one on a single
// building with a reduced voter.
class VotingResultText : public ::testing::Test {
protected:
    std::filesystem::path dir;
    void SetUp() override {
        dir = testsupport::freshDir("voting-text");
        // A failure here keeps the test body from running on an unopened file, while the clean-up
        // is still done.
        ASSERT_TRUE(openRoses(dir));
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    // Q.P.C., buildings A and B, point 3, absolute majority.
    void standardVote() {
        chooseBuildings({});
        voting::voteSettings.agendaPoint = 3;
        voting::voteSettings.majorityRule = MajorityRule::AbsoluteMajority;
        // The choices give 150 + 200 + 180 = 530 for, 100 against and 120 abstaining. That passes
        // the 501 needed of 1000, though 250 votes are absent.
        voteAs({{"ARNAUD PIERRE", FOR}, {"BERTIN MARIE", AGAINST}, {"CLEMENT JEAN", FOR}, {"FABRE LUC", FOR},
                {"GARNIER PAUL", ABSTAIN}});
    }
    // ASCENSEUR on building B, where FABRE's 600 of 1000 are reduced to 400 of 800.
    void liftVote(VoteChoice garnier) {
        chooseBuildings({"B"});
        // The second key is the one for the lift, and its shares replace the general ones: the
        // same co-owner who had 180 of 1000 has 600 here. The others hold 100 and 300, so he is
        // brought down to their 400 and the total to 800.
        voting::voteSettings.selectedKey = 2;
        voting::voteSettings.expenseAmount = 10000;
        voting::voteSettings.agendaPoint = 4;
        voting::voteSettings.majorityRule = MajorityRule::AbsoluteMajority;
        // Only two voters are named, because the third co-owner of building B is absent. The
        // parameter lets a test choose the second voter's side; the first alone gives 400 for.
        voteAs({{"FABRE LUC", FOR}, {"GARNIER PAUL", garnier}});
    }
};

// Blanks count in this text. Two stand on the line before each list of voters, but one before the
// detail and before the absent, and the title of the detail ends with a blank. Entries keep their
// trailing padding, so an editor that trims line ends would break the comparison.
const std::string STANDARD_VOTE_DETAIL =
    "Vote Standard établi d'après les quotes parts de copropriété\r\n"
    "Concernant le point n° 3 de l'ordre du jour et réclamant la majorité absolue\r\n"
    "Batiment(s) concerné(s) : A B\r\n"
    "6 copropriétaire(s) concerné(s) correspondant à 1000 voix disponibles\r\n"
    "4 copropriétaire(s) présent(s) totalisant 650/1000 ème des voix disponibles\r\n"
    "1 copropriétaire(s) représenté(s) totalisant 100/1000 ème des voix disponibles\r\n"
    "1 copropriétaire(s) absent(s) totalisant 250/1000 ème des voix disponibles\r\n"
    "3 Copropriétaires ont voté pour soit 530/1000 ème des voix disponibles\r\n"
    "1 Copropriétaire a voté contre soit 100/1000 ème des voix disponibles\r\n"
    "1 Copropriétaire s'est abstenu soit 120/1000 ème des voix disponibles\r\n"
    "La majorité absolue demandant au minimum 501/1000 ème des voix disponibles\r\n"
    "La résolution est ACCEPTEE\r\n"
    "  \r\n"
    "Ont voté CONTRE\r\n"
    "BERTIN MARIE                  R   100  \r\n"
    "  \r\n"
    "Se sont ABSTENUS\r\n"
    "GARNIER PAUL                      120  \r\n"
    " \r\n"
    "DETAIL DU VOTE \r\n"
    "ARNAUD PIERRE                           Pour             150   Présent\r\n"
    "BERTIN MARIE                            Contre           100   Représenté\r\n"
    "CLEMENT JEAN                            Pour             200   Présent\r\n"
    "FABRE LUC                               Pour             180   Présent\r\n"
    "GARNIER PAUL                            Abstention       120   Présent\r\n"
    " \r\n"
    "ABSENTS SUR LA LISTE DES PRESENTS\r\n"
    "DUVAL ANNE                             \r\n";

TEST_F(VotingResultText, StandardVoteDetailFile) {
    standardVote();
    EXPECT_EQ(fileLines(voting::formatVoteDetail(current())), testsupport::crlfLines(STANDARD_VOTE_DETAIL));
}

TEST_F(VotingResultText, ScreenLinesStandInTheirPlaces) {
    standardVote();
    // The lines come in the order of the written text, not from top to bottom. The majority line
    // is last but one in the list yet stands at 280, above the votes at 300 to 340.
    const auto lines = voting::voteResultLines(current(), Ballot::First, voting::ResultLines::All);
    std::vector<int> ys;
    for (const auto& l : lines) ys.push_back(l.y);
    // The blank line, had there been one, would stand at 360, below the abstention.
    EXPECT_EQ(ys, (std::vector<int>{100, 120, 140, 160, 220, 240, 260, 300, 320, 340, 280, 370}));
    // The flag marks the line of the decision, which a caller can thus find without reading its
    // words.
    EXPECT_TRUE(lines.back().verdict);
}

TEST_F(VotingResultText, RealExpenseVoteWithTheArticleTwentyTwoReduction) {
    // The voter for has 400 of 800, exactly half, and the minimum is 800 / 2 + 1 = 401, so one
    // vote is missing. Nobody is represented, votes blank or abstains, and those lines are left
    // out rather than written with a zero.
    liftVote(AGAINST);
    EXPECT_EQ(utf8(voting::voteResultText(current())),
              (std::vector<std::string>{
                  "Vote à la dépense réelle établi d'après les quotes part de charges ASCENSEUR",
                  "Concernant le point n° 4 de l'ordre du jour et réclamant la majorité absolue",
                  "Batiment(s) concerné(s) : B",
                  "3 copropriétaire(s) concerné(s) correspondant à 800 voix disponibles",
                  "après réduction des voix de FABRE LUC à 400/800 ème au lieu de 600/1000",
                  "suivant les dispositions de l'article 22",
                  "2 copropriétaire(s) présent(s) totalisant 500/800 ème des voix disponibles",
                  "1 copropriétaire(s) absent(s) totalisant 300/800 ème des voix disponibles",
                  "1 Copropriétaire a voté pour soit 400/800 ème des voix disponibles",
                  "1 Copropriétaire a voté contre soit 100/800 ème des voix disponibles",
                  "La majorité absolue demandant au minimum 401/800 ème des voix disponibles",
                  "La résolution est REFUSEE",
                  "  ",
                  "Ont voté CONTRE",
                  "GARNIER PAUL                      100  ",
              }));
}

TEST_F(VotingResultText, SecondVoteOfArticleTwentyFiveOne) {
    // The rule set is changed before the vote is tallied, so that tally and text follow the same
    // rules.
    data::ruleSet = data::RuleSet::CurrentLaw;
    liftVote(AGAINST);
    // The first ballot falls short with a third of the votes; GARNIER abstains in the second.
    auto& t = voting::voteTally;
    t.secondVote = voting::SecondVote::Article25_1;
    for (int k = 1; k <= t.voterCount; ++k) {
        auto& v = t.voters[static_cast<std::size_t>(k)];
        // The first ballot is saved before any second choice is written. The later change would
        // otherwise reach the first result too, and its 100 votes against would be lost.
        v.firstChoice = v.choice;
    }
    // Voter 2 is the one who voted against at first. With him abstaining nobody is against, so the
    // minimum for the second vote is 0 + 1 = 1 and the 400 for carry it.
    t.voters[2].choice = ABSTAIN;

    const std::vector<std::string> text = utf8(voting::voteResultText(current()));
    // Twelve lines belong to the first ballot, with the two on the reduction, and eight to the
    // second. The first ballot's list of opponents is not among them: lists are written for the
    // deciding ballot only.
    ASSERT_EQ(text.size(), 20u);
    EXPECT_EQ(text[11], "La résolution est REFUSEE");
    EXPECT_EQ(std::vector<std::string>(text.begin() + 12, text.end()),
              (std::vector<std::string>{
                  "Second vote en application de l'article 25-1 à la majorité de l'article 24",
                  "1 Copropriétaire a voté pour soit 400/800 ème des voix disponibles",
                  "1 Copropriétaire s'est abstenu soit 100/800 ème des voix disponibles",
                  "La majorité des voix exprimées demandant au minimum 1/800 ème des voix disponibles",
                  "La résolution est ACCEPTEE",
                  "  ",
                  "Se sont ABSTENUS",
                  "GARNIER PAUL                      100  ",
              }));
    // The screen shows the second vote as an ordinary vote at article 24, named as such.
    const std::vector<std::string> screen = screenTexts(Ballot::Second);
    // The two texts differ on purpose: the screen of the second ballot names the majority now
    // applied, while the written result opens with the one first asked for.
    EXPECT_EQ(screen[1], "Concernant le point n° 4 de l'ordre du jour et réclamant la majorité de l'article 24");
    EXPECT_EQ(text[1], "Concernant le point n° 4 de l'ordre du jour et réclamant la majorité de l'article 25");
    EXPECT_EQ(screen.back(), "La résolution est ACCEPTEE");
    // The detail holds each voter's last choice.
    const std::vector<std::string> detail = fileLines(voting::formatVoteDetail(current()));
    // One line per voter, so the earlier vote against must be gone and not stand beside the
    // abstention.
    EXPECT_TRUE(has(detail, "GARNIER PAUL                            Abstention       100   Présent"));
    EXPECT_FALSE(has(detail, "GARNIER PAUL                            Contre           100   Présent"));
}

TEST_F(VotingResultText, SecondVoteOfArticleTwentySixOne) {
    data::ruleSet = data::RuleSet::CurrentLaw;
    chooseBuildings({});
    voting::voteSettings.agendaPoint = 6;
    voting::voteSettings.majorityRule = MajorityRule::DoubleMajority;
    // 530 of 1000 from three of five voters: short of two thirds, but half the voters and a third of the votes.
    voteAs({{"ARNAUD PIERRE", FOR}, {"BERTIN MARIE", AGAINST}, {"CLEMENT JEAN", FOR}, {"FABRE LUC", FOR},
            {"GARNIER PAUL", AGAINST}});
    auto& t = voting::voteTally;
    // The condition is verified before the second vote is entered by hand below, so the text
    // tested is one that this vote can really lead to.
    ASSERT_EQ(voting::secondVoteAfter(MajorityRule::DoubleMajority, voting::figuresOf(t),
                                      voting::ballotFigures(voting::totalsOf(t, Ballot::First)), data::ruleSet),
              voting::SecondVote::Article26_1);
    t.secondVote = voting::SecondVote::Article26_1;
    for (int k = 1; k <= t.voterCount; ++k) {
        auto& v = t.voters[static_cast<std::size_t>(k)];
        // No choice is changed afterwards, so both ballots hold the same votes and only the
        // majority differs.
        v.firstChoice = v.choice;
    }
    const std::vector<std::string> text = utf8(voting::voteResultText(current()));
    // Two thirds of 1000 is rounded up to 667, and the 4 is more than half of the six co-owners
    // concerned, the absent one included. The vote has 530 and 3, so it fails on both counts.
    EXPECT_EQ(text[9], "La double majorité demandant au minimum 667/1000 ème et 4 copropriétaires pour");
    EXPECT_EQ(text[10], "La résolution est REFUSEE");
    // The same 530 votes that were refused pass here, because article 25 asks for 1000 / 2 + 1 =
    // 501.
    EXPECT_EQ(std::vector<std::string>(text.begin() + 11, text.begin() + 16),
              (std::vector<std::string>{
                  "Second vote en application de l'article 26-1 à la majorité de l'article 25",
                  "3 Copropriétaires ont voté pour soit 530/1000 ème des voix disponibles",
                  "2 Copropriétaires ont voté contre soit 220/1000 ème des voix disponibles",
                  "La majorité absolue demandant au minimum 501/1000 ème des voix disponibles",
                  "La résolution est ACCEPTEE",
              }));
}

// For, against, blank, abstention, each in the singular and the plural; the
// blank voters only in their line and the detail.
TEST(VotingResultTextForms, SingularPluralAndTheBlankVoters) {
    // Votes rise by 10 from one co-owner to the next, so a sum shows who was counted. The three
    // blank voters give 40 + 70 + 80 = 190, and the total is 360.
    build({{"ALBERT", PRESENT}, {"BRUNO", PRESENT}, {"CESAR", PRESENT}, {"DENIS", PRESENT}, {"EMILE", PRESENT},
           {"FELIX", PRESENT}, {"GASTON", PRESENT}, {"HENRI", PRESENT}},
          {{"A", 10, 0, 1}, {"A", 20, 0, 2}, {"A", 30, 0, 3}, {"A", 40, 0, 4}, {"A", 50, 0, 5}, {"A", 60, 0, 6},
           {"A", 70, 0, 7}, {"A", 80, 0, 8}});
    chooseBuildings({});
    voting::voteSettings.agendaPoint = 7;
    voting::voteSettings.majorityRule = MajorityRule::SimpleMajority;
    voteAs({{"ALBERT", FOR}, {"BRUNO", AGAINST}, {"CESAR", AGAINST}, {"DENIS", BLANK}, {"EMILE", ABSTAIN},
            {"FELIX", ABSTAIN}, {"GASTON", BLANK}, {"HENRI", BLANK}});
    const std::vector<std::string> text = utf8(voting::voteResultText(current()));
    const std::vector<std::string> expected = {
        "1 Copropriétaire a voté pour soit 10/360 ème des voix disponibles",
        "2 Copropriétaires ont voté contre soit 50/360 ème des voix disponibles",
        "3 Copropriétaires ont voté blanc soit 190/360 ème des voix disponibles",
        "2 Copropriétaires se sont abstenus soit 110/360 ème des voix disponibles",
        "La majorité simple demandant au minimum 181/360 ème des voix disponibles",
        "La résolution est REFUSEE",
        "  ",
        "Ont voté CONTRE",
        "BRUNO                              20  CESAR                              30  ",
        "  ",
        "Se sont ABSTENUS",
        "EMILE                              50  FELIX                              60  ",
    };
    ASSERT_GE(text.size(), expected.size());
    // Only the end of the text is compared, counted back from the last line, so the headings do
    // not matter. The minimum of 181 is half of all 360 voters' votes plus one: blank votes and
    // abstentions weigh on it under these rules.
    EXPECT_EQ(std::vector<std::string>(text.end() - static_cast<long>(expected.size()), text.end()), expected);

    // The second vote swaps singular and plural for the lines for, against and abstaining. The
    // votes for are 30 + 40 + 70 + 80 = 220, above 181.
    voteAs({{"ALBERT", BLANK}, {"BRUNO", BLANK}, {"CESAR", FOR}, {"DENIS", FOR}, {"EMILE", ABSTAIN},
            {"FELIX", AGAINST}, {"GASTON", FOR}, {"HENRI", FOR}});
    const std::vector<std::string> screen = screenTexts(Ballot::First);
    EXPECT_TRUE(has(screen, "4 Copropriétaires ont voté pour soit 220/360 ème des voix disponibles"));
    EXPECT_TRUE(has(screen, "1 Copropriétaire a voté contre soit 60/360 ème des voix disponibles"));
    EXPECT_TRUE(has(screen, "2 Copropriétaires ont voté blanc soit 30/360 ème des voix disponibles"));
    EXPECT_TRUE(has(screen, "1 Copropriétaire s'est abstenu soit 50/360 ème des voix disponibles"));
    EXPECT_EQ(screen.back(), "La résolution est ACCEPTEE");
}

// Without EMILE, CESAR's 200000 would exceed the 10 + 20 + 123456 = 123486 of the others and be
// reduced, and the wide number this test needs would be gone.
TEST(VotingResultTextForms, ListsHoldTwoEntriesALineAndMarkTheRepresented) {
    // EMILE, absent, keeps anybody from holding half of the votes.
    build({{"ALBERT", PRESENT}, {"BRUNO", REPRESENTED}, {"CESAR", PRESENT},
           {"DE LA TOUR D AUVERGNE-LAURAGUAIS JEAN", PRESENT}, {"EMILE", ABSENT}},
          {{"A", 10, 0, 1}, {"A", 20, 0, 2}, {"A", 200000, 0, 3}, {"A", 123456, 0, 4}, {"A", 500000, 0, 5}});
    chooseBuildings({});
    voting::voteSettings.agendaPoint = 1;
    voting::voteSettings.majorityRule = MajorityRule::SimpleMajority;
    voteAs({{"ALBERT", AGAINST}, {"BRUNO", AGAINST}, {"CESAR", AGAINST}, {"DE LA TOUR D AUVERGNE-LAURAGUAIS JEAN", FOR}});
    // Votes wider than their column push the rest of the entry on.
    EXPECT_EQ(utf8(voting::voteListLines(current(), Ballot::First)),
              (std::vector<std::string>{
                  "  ",
                  "Ont voté CONTRE",
                  "ALBERT                             10  BRUNO                         R    20  ",
                  "CESAR                           200000  ",
              }));
    // A long name is cut to its columns.
    const std::vector<std::string> detail = fileLines(voting::formatVoteDetail(current()));
    EXPECT_TRUE(has(detail, "DE LA TOUR D AUVERGNE-LAURAGUAIS JEAN   Pour          123456   Présent"));
    EXPECT_TRUE(has(detail, "BRUNO                                   Contre            20   Représenté"));
}

TEST(VotingResultTextForms, EveryAbsentCoownerIsListedTwoALine) {
    build({{"ALBERT", ABSENT}, {"BRUNO", PRESENT}, {"CESAR", ABSENT}, {"DENIS", ABSENT}},
          {{"A", 10, 0, 1}, {"A", 20, 0, 2}, {"B", 30, 0, 3}, {"A", 40, 0, 4}});
    // No vote is tallied and no building chosen, so the list rests on attendance alone: CESAR is
    // named although he is in another building than the rest.
    EXPECT_EQ(utf8(voting::absentListLines(data::store, meeting::attendanceList)),
              (std::vector<std::string>{
                  "ABSENTS SUR LA LISTE DES PRESENTS",
                  "ALBERT                                 CESAR                                  ",
                  "DENIS                                  ",
              }));
    build({{"ALBERT", PRESENT}}, {{"A", 10, 0, 1}});
    // With nobody absent the heading is still written, unlike the lists of opponents and
    // abstainers, which vanish when empty.
    EXPECT_EQ(utf8(voting::absentListLines(data::store, meeting::attendanceList)),
              (std::vector<std::string>{"ABSENTS SUR LA LISTE DES PRESENTS"}));
}

TEST(VotingResultTextForms, MajorityLines) {
    build({{"ALBERT", PRESENT}, {"BRUNO", PRESENT}, {"CESAR", PRESENT}, {"DENIS", PRESENT}, {"EMILE", PRESENT},
           {"FELIX", PRESENT}, {"GASTON", ABSENT}},
          {{"A", 10, 0, 1}, {"A", 10, 0, 2}, {"A", 20, 0, 3}, {"A", 20, 0, 4}, {"A", 20, 0, 5}, {"A", 20, 0, 6},
           {"A", 50, 0, 7}});
    chooseBuildings({});
    voting::voteSettings.agendaPoint = 2;
    struct Case {
        MajorityRule rule;
        data::RuleSet rules;
        const char* line;
    };
    // The voters hold 100 votes and the absent 50. The simple majority is 100 / 2 + 1 = 51 under
    // the program's rules, but 20 against + 1 = 21 under today's law. The absolute one is 150 / 2
    // + 1 = 76. Two thirds gives 67 of the voters' 100 but exactly 100 of all 150, where nothing
    // is added.
    const Case cases[] = {
        {MajorityRule::SimpleMajority, data::RuleSet::ProgramRules,
         "La majorité simple demandant au minimum 51/150 ème des voix disponibles"},
        {MajorityRule::SimpleMajority, data::RuleSet::CurrentLaw,
         "La majorité des voix exprimées demandant au minimum 21/150 ème des voix disponibles"},
        {MajorityRule::AbsoluteMajority, data::RuleSet::ProgramRules,
         "La majorité absolue demandant au minimum 76/150 ème des voix disponibles"},
        {MajorityRule::ReducedDoubleMajority, data::RuleSet::ProgramRules,
         "La double majorité réduite demandant au minimum 67/100 ème et 4 copropriétaires pour"},
        {MajorityRule::DoubleMajority, data::RuleSet::ProgramRules,
         "La double majorité demandant au minimum 100/150 ème et 4 copropriétaires pour"},
        {MajorityRule::Unanimity, data::RuleSet::ProgramRules,
         "L'unanimité des voix demandant que tous les copropriétaires soient pour."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        // Rules and majority are both set before each vote, since the cases mix the two rule sets
        // and share the same state.
        data::ruleSet = c.rules;
        voting::voteSettings.majorityRule = c.rule;
        voteAs({{"ALBERT", FOR}, {"BRUNO", FOR}, {"CESAR", AGAINST}, {"DENIS", FOR}, {"EMILE", ABSTAIN},
                {"FELIX", FOR}});
        const std::vector<std::string> screen = screenTexts(Ballot::First);
        ASSERT_GE(screen.size(), 2u);
        // The verdict closes the list, so the majority line is always the one before it, however
        // many vote lines come earlier.
        EXPECT_EQ(screen[screen.size() - 2], c.line);
        if (c.rule == MajorityRule::ReducedDoubleMajority) {
            // Its vote lines are written over the voters' votes.
            EXPECT_TRUE(has(screen, "4 Copropriétaires ont voté pour soit 60/100 ème des voix disponibles"));
        }
    }
}

}  // namespace
