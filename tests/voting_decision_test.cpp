// Today's law: the decision of a vote as "<name>.DEC" keeps it (each row's
// code in the deciding ballot, the article and the verdict), its title, and
// its record when a deliberation is saved.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include "desk/mail_files.hpp"
#include "meeting/decisions_file.hpp"
#include "meeting/vote_state.hpp"
#include "platform/cp437.hpp"
#include "platform/dos_files.hpp"
#include "platform/graphics.hpp"
#include "tests/data_test_dirs.hpp"
#include "tests/support/run_script.hpp"
#include "tests/support/scripted_input.hpp"
#include "texts/text_buffer.hpp"
#include "ui/file_selector.hpp"
#include "voting/decision.hpp"
#include "voting/deliberation_save.hpp"
#include "voting/majority.hpp"
#include "voting/tally.hpp"
#include "voting_fixture.hpp"

namespace {

namespace fs = std::filesystem;
using namespace votingtest;
using voting::Ballot;
using voting::MajorityRule;
using voting::VoteChoice;

constexpr AttendanceState BY_POST = AttendanceState::ByPost;
constexpr VoteChoice FOR = VoteChoice::For, AGAINST = VoteChoice::Against, ABSTAIN = VoteChoice::Abstention,
                     BLANK = VoteChoice::Blank;

// Seven co-owners, the vote on building A (900 votes): ALBERT present 100,
// BRUNO represented 200, CESAR by post 300, DENIS absent 150, EMILE absent
// and FELIX present with lots of building B only, GASTON by post 150.
void sevenCoowners() {
    build({{"ALBERT", PRESENT}, {"BRUNO", REPRESENTED}, {"CESAR", BY_POST}, {"DENIS", ABSENT}, {"EMILE", ABSENT},
           {"FELIX", PRESENT}, {"GASTON", BY_POST}},
          {{"A", 100, 0, 1}, {"A", 200, 0, 2}, {"A", 300, 0, 3}, {"A", 150, 0, 4}, {"B", 100, 0, 5}, {"B", 100, 0, 6},
           {"A", 150, 0, 7}});
    chooseBuildings({"A"});
    data::ruleSet = data::RuleSet::CurrentLaw;
    voting::voteSettings.agendaPoint = 4;
}

using Choices = std::map<std::string, VoteChoice>;
void enter(const Choices& choices) {
    for (int k = 1; k <= voting::voteTally.voterCount; ++k) {
        auto& v = voting::voteTally.voters[static_cast<std::size_t>(k)];
        v.choice = choices.at(data::store.coowners[static_cast<std::size_t>(v.coowner)].name.str());
    }
}

voting::VoteContext current() {
    return {data::store, meeting::attendanceList, voting::voteSettings, voting::voteTally, data::ruleSet};
}

std::string codes(const meeting::Decision& d) {
    std::string out;
    for (const meeting::DecisionVoter& v : d.voters) out.push_back(meeting::voterCodeLetter(v.code));
    return out;
}

// Rows ALBERT BRUNO CESAR DENIS EMILE FELIX GASTON: an absent co-owner the
// vote concerns is a défaillant (D), one it does not concern, absent or
// present, is not concerned (X).
TEST(VotingDecision, EveryRowHasItsCodeInTheBallotThatDecided) {
    struct Case {
        const char* what;
        MajorityRule rule;
        bool amended;
        Choices first;
        Choices second;   // empty: no second vote
        const char* codes;
        meeting::Article article;
        bool adopted;
        meeting::SecondVoteArticle secondVote;
    };
    const Case cases[] = {
        {"article 24: 400 for, 200 against", MajorityRule::SimpleMajority, false,
         {{"ALBERT", FOR}, {"BRUNO", AGAINST}, {"CESAR", FOR}, {"GASTON", BLANK}}, {}, "PCPDXXB",
         meeting::Article::Art24, true, meeting::SecondVoteArticle::None},
        {"amended: CESAR's form for is a défaillant's; 100 for, 350 against", MajorityRule::SimpleMajority, true,
         {{"ALBERT", FOR}, {"BRUNO", AGAINST}, {"CESAR", FOR}, {"GASTON", AGAINST}}, {}, "PCDDXXC",
         meeting::Article::Art24, false, meeting::SecondVoteArticle::None},
        {"article 25 refused with 400 of 900 for, then adopted at article 24 (25-1): the second vote's codes",
         MajorityRule::AbsoluteMajority, false,
         {{"ALBERT", FOR}, {"BRUNO", AGAINST}, {"CESAR", FOR}, {"GASTON", ABSTAIN}},
         {{"ALBERT", FOR}, {"BRUNO", ABSTAIN}, {"CESAR", FOR}, {"GASTON", AGAINST}}, "PAPDXXC",
         meeting::Article::Art24, true, meeting::SecondVoteArticle::Art25_1},
        {"unanimity refused", MajorityRule::Unanimity, false,
         {{"ALBERT", FOR}, {"BRUNO", FOR}, {"CESAR", FOR}, {"GASTON", ABSTAIN}}, {}, "PPPDXXA",
         meeting::Article::Unanimity, false, meeting::SecondVoteArticle::None},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        sevenCoowners();
        voting::voteSettings.majorityRule = c.rule;
        voting::voteSettings.amendedResolution = c.amended;
        voting::tallyVote();
        enter(c.first);
        if (!c.second.empty()) {
            // As the vote does it: the first ballot's choices kept, the second entered.
            const voting::SecondVote second = voting::secondVoteAfter(
                c.rule, voting::figuresOf(voting::voteTally, Ballot::First),
                voting::ballotFigures(voting::totalsOf(voting::voteTally, Ballot::First)), data::ruleSet);
            ASSERT_EQ(second, voting::SecondVote::Article25_1);
            for (int k = 1; k <= voting::voteTally.voterCount; ++k)
                voting::voteTally.voters[static_cast<std::size_t>(k)].firstChoice =
                    voting::voteTally.voters[static_cast<std::size_t>(k)].choice;
            voting::voteTally.secondVote = second;
            enter(c.second);
        }
        const meeting::Decision d = voting::decisionOfVote(current(), "UN TITRE");
        EXPECT_EQ(d.point, 4);
        EXPECT_EQ(codes(d), c.codes);
        EXPECT_EQ(d.article, c.article);
        EXPECT_EQ(d.adopted, c.adopted);
        EXPECT_EQ(d.second, c.secondVote);
        EXPECT_EQ(d.title, "UN TITRE");
        for (std::size_t i = 0; i < d.voters.size(); ++i) EXPECT_EQ(d.voters[i].row, static_cast<int>(i) + 1);
    }
}

TEST(VotingDecision, EachMajorityIsDecidedAtItsArticle) {
    EXPECT_EQ(voting::articleOfMajority(MajorityRule::SimpleMajority), meeting::Article::Art24);
    EXPECT_EQ(voting::articleOfMajority(MajorityRule::AbsoluteMajority), meeting::Article::Art25);
    EXPECT_EQ(voting::articleOfMajority(MajorityRule::DoubleMajority), meeting::Article::Art26);
    EXPECT_EQ(voting::articleOfMajority(MajorityRule::Unanimity), meeting::Article::Unanimity);
    // A 26-1 second vote decides at article 25.
    EXPECT_EQ(voting::articleOfMajority(voting::secondVoteMajority(voting::SecondVote::Article26_1)),
              meeting::Article::Art25);
}

TEST(VotingDecision, TheTitleIsTheResolutionsElseTheFirstParagraphOfTheText) {
    texts::EditorText text;
    texts::clearText(text);
    const std::string mark(1, texts::LINE_END_MARK);
    meeting::Resolution resolution;
    resolution.title = "DESIGNATION DU SYNDIC";
    EXPECT_EQ(voting::decisionTitle(nullptr, text), "") << "a blank text";
    texts::setLine(text, 3, "   Ravalement des facades" + mark, false);
    texts::setLine(text, 4, "Second paragraphe" + mark, false);
    EXPECT_EQ(voting::decisionTitle(&resolution, text), "DESIGNATION DU SYNDIC");
    EXPECT_EQ(voting::decisionTitle(nullptr, text), "Ravalement des facades") << "blank lines and blanks skipped";
    // A paragraph spread over two lines is cut to the title's room.
    texts::setLine(text, 3, std::string(60, 'a') + " " + std::string(19, 'b'), true);
    texts::setLine(text, 4, "suite" + mark, false);
    EXPECT_EQ(voting::decisionTitle(nullptr, text), std::string(60, 'a') + " " + std::string(15, 'b'));
    // A line typed without a mark and not continued ends the paragraph.
    texts::setLine(text, 3, "Travaux", false);
    EXPECT_EQ(voting::decisionTitle(nullptr, text), "Travaux");
}

// The record of a deliberation saved: its block in ROSES.DEC beside the
// co-ownership's file, replaced when the same point is saved again.
class DecisionRecord : public ::testing::Test {
protected:
    fs::path dir;
    void SetUp() override {
        dir = testdirs::ownDir("decision");
        ASSERT_TRUE(openRoses(dir));
        data::store.currentBasePath = (dir / "ROSES").string();
        ui::workDirectory = dir.string() + "/";
        ui::currentFileName = "ROSES";
        data::ruleSet = data::RuleSet::CurrentLaw;
        texts::clearEditorText();
        texts::setLine(texts::editorText, 1, std::string("Peinture") + texts::LINE_END_MARK, false);
    }
    void TearDown() override { testdirs::removeIfPassed(dir); }

    void vote(int point, VoteChoice choice) {
        chooseBuildings({});
        voting::voteSettings.agendaPoint = static_cast<std::int16_t>(point);
        voting::voteSettings.majorityRule = MajorityRule::SimpleMajority;
        voting::tallyVote();
        for (int k = 1; k <= voting::voteTally.voterCount; ++k)
            voting::voteTally.voters[static_cast<std::size_t>(k)].choice = choice;
        meeting::deliberationVoteState = meeting::DeliberationVoteState::VoteImported;
    }

    void save() {
        voting::saveDeliberation({[] { return true; }, [] { return false; }, [] { return true; }, [] {}});
    }
    std::string decisions() { return testsupport::readWholeFile(dir / "ROSES.DEC"); }
};

TEST_F(DecisionRecord, ASavedDeliberationPutsItsBlockInPlaceOfItsPoints) {
    // DUVAL (row 4) is absent: a défaillant.
    vote(5, FOR);
    save();
    const std::string first = "D;5;24;A;-;Peinture\r\nV;1;ARNAUD PIERRE;P\r\nV;2;BERTIN MARIE;P\r\n"
                              "V;3;CLEMENT JEAN;P\r\nV;4;DUVAL ANNE;D\r\nV;5;FABRE LUC;P\r\nV;6;GARNIER PAUL;P\r\n";
    EXPECT_EQ(decisions(), first);
    vote(6, AGAINST);
    save();
    const std::string sixth = "D;6;24;R;-;Peinture\r\nV;1;ARNAUD PIERRE;C\r\nV;2;BERTIN MARIE;C\r\n"
                              "V;3;CLEMENT JEAN;C\r\nV;4;DUVAL ANNE;D\r\nV;5;FABRE LUC;C\r\nV;6;GARNIER PAUL;C\r\n";
    EXPECT_EQ(decisions(), first + sixth);
    EXPECT_EQ(testsupport::readWholeFile(dir / "ROSES.BDC"), first) << "the file replaced is the backup";
    // Point 5 again: its block replaced where it stands.
    vote(5, ABSTAIN);
    save();
    EXPECT_EQ(decisions(), "D;5;24;R;-;Peinture\r\nV;1;ARNAUD PIERRE;A\r\nV;2;BERTIN MARIE;A\r\n"
                           "V;3;CLEMENT JEAN;A\r\nV;4;DUVAL ANNE;D\r\nV;5;FABRE LUC;A\r\nV;6;GARNIER PAUL;A\r\n" +
                               sixth);
}

TEST_F(DecisionRecord, NoDecisionWithoutAVoteNorUnderTheProgramsOwnRules) {
    save();
    EXPECT_FALSE(fs::exists(dir / "ROSES.DEC")) << "a text without a vote";
    vote(5, FOR);
    data::ruleSet = data::RuleSet::ProgramRules;
    save();
    EXPECT_TRUE(fs::exists(dir / "ROSES_05.SCR"));
    EXPECT_FALSE(fs::exists(dir / "ROSES.DEC")) << "the program's own rules";
}

// A damaged line is refused with a box and the rest of the file kept; a
// file that cannot be read is shown and the deliberation is saved all the same.
TEST_F(DecisionRecord, ADamagedFileKeepsItsGoodBlocksAndAnUnreadableOneHoldsNothingUp) {
    gfx::initGraph();
    const std::string kept = "D;2;25;A;-;BUDGET\r\nV;1;ARNAUD PIERRE;P\r\n";
    testsupport::writeWholeFile(dir / "ROSES.DEC", kept + "V;1;SOMEBODY ELSE;P\r\n");
    vote(5, FOR);
    {
        scripted::Session s;
        s.untilDepth(1).enter();   // the lines refused
        save();
        EXPECT_TRUE(s.allUsed()) << "the refused line was named in a box";
    }
    EXPECT_EQ(decisions().substr(0, kept.size() + 11), kept + "D;5;24;A;-;");

    fs::remove(dir / "ROSES.DEC");
    fs::create_directory(dir / "ROSES.DEC");
    bool appended = false;
    {
        scripted::Session s;
        s.untilDepth(1).enter();   // the DOS error box
        voting::saveDeliberation({[] { return true; }, [] { return false; }, [] { return true; },
                                  [&] { appended = true; }});
        EXPECT_TRUE(s.allUsed()) << "the error was shown";
    }
    EXPECT_TRUE(appended) << "the minutes are not held up";
    EXPECT_TRUE(fs::is_directory(dir / "ROSES.DEC"));
    EXPECT_FALSE(dosfs::errorPending());
}

// A file too large to be read whole is refused, never read cut and written
// back without its end.
TEST_F(DecisionRecord, AFileTooLargeToBeReadWholeIsLeftAsItIs) {
    gfx::initGraph();
    std::string huge = "D;2;25;A;-;BUDGET\r\n";
    while (huge.size() <= (8u << 20)) huge += "V;1;ARNAUD PIERRE;P\r\n";
    testsupport::writeWholeFile(dir / "ROSES.DEC", huge);
    vote(5, FOR);
    {
        scripted::Session s;
        s.untilDepth(1).enter();   // the DOS error box
        EXPECT_EQ(voting::recordDecision(), voting::DecisionWrite::Failed);
        EXPECT_TRUE(s.allUsed()) << "the error was shown";
    }
    EXPECT_EQ(decisions(), huge);
    EXPECT_FALSE(fs::exists(dir / "ROSES.BDC"));
    EXPECT_FALSE(dosfs::errorPending());
}

}  // namespace
