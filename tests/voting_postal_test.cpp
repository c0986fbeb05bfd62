// Postal votes in a vote under today's law: the postal voter counted as a
// voter, or as an absent co-owner on an amended resolution; his form's
// choice in article 24 and in the third that calls for article 25-1; the
// result line of the postal votes, the detail and the absent list; his assent.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "meeting/assent.hpp"
#include "platform/cp437.hpp"
#include "support/run_script.hpp"
#include "voting/majority.hpp"
#include "voting/result_text.hpp"
#include "voting/tally.hpp"
#include "voting/vote_settings_screen.hpp"
#include "voting_fixture.hpp"

namespace {

using namespace votingtest;
using data::RuleSet;
using voting::Ballot;
using voting::MajorityRule;
using voting::SecondVote;
using voting::VoteChoice;
using voting::VoteTally;

constexpr AttendanceState BY_POST = AttendanceState::ByPost;
constexpr VoteChoice FOR = VoteChoice::For, AGAINST = VoteChoice::Against, ABSTAIN = VoteChoice::Abstention;

// ALBERT present 100, BRUNO represented 200, CESAR by post 300, DENIS absent
// 150, EMILE by post 250: 1000 votes in building A.
void fiveCoowners() {
    build({{"ALBERT", PRESENT}, {"BRUNO", REPRESENTED}, {"CESAR", BY_POST}, {"DENIS", ABSENT}, {"EMILE", BY_POST}},
          {{"A", 100, 0, 1}, {"A", 200, 0, 2}, {"A", 300, 0, 3}, {"A", 150, 0, 4}, {"A", 250, 0, 5}});
    chooseBuildings({});
    data::ruleSet = RuleSet::CurrentLaw;
    voting::voteSettings.agendaPoint = 3;
    voting::voteSettings.majorityRule = MajorityRule::SimpleMajority;
}

// The vote in memory tallied, each voter given his choice by name.
void voteAs(const std::map<std::string, VoteChoice>& choices) {
    voting::tallyVote();
    for (int k = 1; k <= voting::voteTally.voterCount; ++k) {
        auto& v = voting::voteTally.voters[static_cast<std::size_t>(k)];
        v.choice = choices.at(data::store.coowners[static_cast<std::size_t>(v.coowner)].name.str());
    }
}

voting::VoteContext current() {
    return {data::store, meeting::attendanceList, voting::voteSettings, voting::voteTally, data::ruleSet};
}

class VotingPostal : public ::testing::Test {};

TEST_F(VotingPostal, APostalVoterVotesUnlessTheResolutionWasAmended) {
    struct Case {
        const char* what;
        bool amended;
        std::int32_t voters, represented, postal, absent;
        std::int64_t voterVotes, postalVotes, absentVotes;
    };
    const Case cases[] = {
        {"not amended: two forms among the voters", false, 4, 1, 2, 1, 850, 550, 150},
        {"amended: the forms count as absent", true, 2, 1, 0, 3, 300, 0, 700},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fiveCoowners();
        voting::voteSettings.amendedResolution = c.amended;
        voting::tallyVote();
        const VoteTally& t = voting::voteTally;
        EXPECT_EQ(t.voterCount, c.voters);
        EXPECT_EQ(t.representedVoterCount, c.represented);
        EXPECT_EQ(t.postalVoterCount, c.postal);
        EXPECT_EQ(t.absentConcernedCount, c.absent);
        EXPECT_EQ(t.voterVotes, c.voterVotes);
        EXPECT_EQ(t.postalVoterVotes, c.postalVotes);
        EXPECT_EQ(t.absentConcernedVotes, c.absentVotes);
        EXPECT_EQ(t.availableVotes(), 1000);
        // Those absent from this vote lose their assent, the forms of an amended resolution with them.
        EXPECT_EQ(meeting::assentFlag[3], c.amended ? 0 : 1) << "CESAR";
        EXPECT_EQ(meeting::assentFlag[5], c.amended ? 0 : 1) << "EMILE";
        EXPECT_EQ(meeting::assentFlag[4], 0) << "DENIS";
        EXPECT_EQ(meeting::assentFlag[1], 1) << "ALBERT";
        if (!c.amended) {
            EXPECT_EQ(t.voters[3].attendance, BY_POST);
            EXPECT_FALSE(t.voters[3].holdsProxies);
        }
    }
}

TEST_F(VotingPostal, ArticleTwentyTwoReducesAPostalVoterOnlyWhileHeVotes) {
    // CESAR by post holds 600 of 1000.
    build({{"ALBERT", PRESENT}, {"CESAR", BY_POST}, {"DENIS", PRESENT}},
          {{"A", 250, 0, 1}, {"A", 600, 0, 2}, {"A", 150, 0, 3}});
    chooseBuildings({});
    data::ruleSet = RuleSet::CurrentLaw;
    voting::voteSettings.agendaPoint = 1;
    VoteTally t = voting::computeVoteTally(data::store, meeting::attendanceList, voting::voteSettings);
    EXPECT_EQ(t.reducedCoowner, 2);
    EXPECT_EQ(t.reducedVotes, 400);
    EXPECT_EQ(t.postalVoterVotes, 400);
    EXPECT_EQ(t.keyTotalSelected, 800);
    voting::voteSettings.amendedResolution = true;
    t = voting::computeVoteTally(data::store, meeting::attendanceList, voting::voteSettings);
    EXPECT_EQ(t.reducedCoowner, 0) << "an absent co-owner is never reduced";
    EXPECT_EQ(t.absentConcernedVotes, 600);
    EXPECT_EQ(t.voterCount, 2);
}

TEST_F(VotingPostal, ArticleTwentyFourWithTheFormsChoices) {
    // ALBERT for (100), BRUNO against (200), DENIS absent (150); the forms of CESAR (300) and EMILE (250).
    struct Case {
        const char* what;
        bool amended;
        VoteChoice cesar, emile;
        bool accepted;
        std::int64_t minimum;
    };
    const Case cases[] = {
        {"both forms for", false, FOR, FOR, true, 201},
        {"CESAR for, EMILE against: 400 for 450", false, FOR, AGAINST, false, 451},
        {"CESAR for, EMILE abstains: 400 for 200", false, FOR, ABSTAIN, true, 201},
        {"both abstain: 100 for 200", false, ABSTAIN, ABSTAIN, false, 201},
        {"both against", false, AGAINST, AGAINST, false, 751},
        {"amended: the forms for are not counted", true, FOR, FOR, false, 201},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fiveCoowners();
        voting::voteSettings.amendedResolution = c.amended;
        std::map<std::string, VoteChoice> choices = {{"ALBERT", FOR}, {"BRUNO", AGAINST}};
        if (!c.amended) choices.insert({{"CESAR", c.cesar}, {"EMILE", c.emile}});
        voteAs(choices);
        const voting::MajorityFigures f = voting::figuresOf(voting::voteTally);
        const voting::BallotFigures b = voting::ballotFigures(voting::totalsOf(voting::voteTally, Ballot::First));
        EXPECT_TRUE(voting::votersCanReach(MajorityRule::SimpleMajority, f, RuleSet::CurrentLaw));
        EXPECT_EQ(voting::resolutionAccepted(MajorityRule::SimpleMajority, f, b, RuleSet::CurrentLaw), c.accepted);
        EXPECT_EQ(voting::majorityRequirement(MajorityRule::SimpleMajority, f, b, RuleSet::CurrentLaw).votes,
                  c.minimum);
    }
}

TEST_F(VotingPostal, TheFormsCountInTheThirdThatCallsForArticle25_1) {
    // Article 25 on 1000: ALBERT (100) for, BRUNO (200) abstains; the forms
    // of CESAR (300) and EMILE (250) decide whether a third is reached.
    struct Case {
        const char* what;
        bool amended;
        VoteChoice cesar, emile;
        SecondVote second;
    };
    const Case cases[] = {
        {"CESAR's form for: 400, a third", false, FOR, AGAINST, SecondVote::Article25_1},
        {"EMILE's form for: 350, a third", false, AGAINST, FOR, SecondVote::Article25_1},
        {"both for: 650, accepted at once", false, FOR, FOR, SecondVote::None},
        {"both abstain: 100 alone", false, ABSTAIN, ABSTAIN, SecondVote::None},
        {"amended: the forms are not there", true, FOR, FOR, SecondVote::None},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fiveCoowners();
        voting::voteSettings.majorityRule = MajorityRule::AbsoluteMajority;
        voting::voteSettings.amendedResolution = c.amended;
        std::map<std::string, VoteChoice> choices = {{"ALBERT", FOR}, {"BRUNO", ABSTAIN}};
        if (!c.amended) choices.insert({{"CESAR", c.cesar}, {"EMILE", c.emile}});
        voteAs(choices);
        const voting::MajorityFigures f = voting::figuresOf(voting::voteTally);
        const voting::BallotFigures b = voting::ballotFigures(voting::totalsOf(voting::voteTally, Ballot::First));
        EXPECT_EQ(voting::secondVoteAfter(MajorityRule::AbsoluteMajority, f, b, RuleSet::CurrentLaw), c.second);
    }
}

TEST_F(VotingPostal, TheResultNamesThePostalVotesAfterTheRepresented) {
    fiveCoowners();
    voteAs({{"ALBERT", FOR}, {"BRUNO", AGAINST}, {"CESAR", FOR}, {"EMILE", ABSTAIN}});
    struct Expected { int y; const char* text; };
    const Expected lines[] = {
        {216, "1 copropriétaire(s) présent(s) totalisant 100/1000 ème des voix disponibles"},
        {232, "1 copropriétaire(s) représenté(s) totalisant 200/1000 ème des voix disponibles"},
        {248, "2 copropriétaire(s) ayant voté par correspondance totalisant 550/1000 ème des voix disponibles"},
        {264, "1 copropriétaire(s) absent(s) totalisant 150/1000 ème des voix disponibles"},
    };
    const auto result = voting::voteResultLines(current(), Ballot::First, voting::ResultLines::All);
    ASSERT_GE(result.size(), 8u);
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(cp437::toUtf8(result[4 + i].text), lines[i].text);
        EXPECT_EQ(result[4 + i].y, lines[i].y) << lines[i].text;
    }

    // One form, and no line of the represented: the words "copropriétaire(s)" as its neighbours'.
    build({{"ALBERT", PRESENT}, {"BRUNO", PRESENT}, {"CESAR", BY_POST}},
          {{"A", 100, 0, 1}, {"A", 100, 0, 2}, {"A", 150, 0, 3}});
    chooseBuildings({});
    data::ruleSet = RuleSet::CurrentLaw;
    voting::voteSettings.agendaPoint = 3;
    voting::voteSettings.majorityRule = MajorityRule::SimpleMajority;
    voteAs({{"ALBERT", FOR}, {"BRUNO", FOR}, {"CESAR", FOR}});
    const auto single = voting::voteResultLines(current(), Ballot::First, voting::ResultLines::All);
    EXPECT_EQ(cp437::toUtf8(single[4].text), "2 copropriétaire(s) présent(s) totalisant 200/350 ème des voix disponibles");
    EXPECT_EQ(cp437::toUtf8(single[5].text),
              "1 copropriétaire(s) ayant voté par correspondance totalisant 150/350 ème des voix disponibles");
    EXPECT_EQ(single[5].y, 248);
}

TEST_F(VotingPostal, WithoutAFormTheResultKeepsItsPlaces) {
    fiveCoowners();
    voting::voteSettings.amendedResolution = true;
    voteAs({{"ALBERT", FOR}, {"BRUNO", AGAINST}});
    const auto result = voting::voteResultLines(current(), Ballot::First, voting::ResultLines::All);
    for (const auto& l : result) EXPECT_EQ(l.text.find("par correspondance"), std::string::npos) << l.text;
    EXPECT_EQ(result[4].y, 220);
    EXPECT_EQ(result[5].y, 240);
    EXPECT_EQ(cp437::toUtf8(result[6].text), "3 copropriétaire(s) absent(s) totalisant 700/1000 ème des voix disponibles");
    EXPECT_EQ(result[6].y, 260);
}

TEST_F(VotingPostal, TheDetailWritesCorrespondanceAndTheAbsentListFollowsTheAmendment) {
    fiveCoowners();
    voteAs({{"ALBERT", FOR}, {"BRUNO", AGAINST}, {"CESAR", FOR}, {"EMILE", ABSTAIN}});
    std::vector<std::string> detail;
    for (const std::string& l : testsupport::crlfLines(voting::formatVoteDetail(current())))
        detail.push_back(cp437::toUtf8(l));
    auto has = [&detail](const std::string& line) {
        return std::find(detail.begin(), detail.end(), line) != detail.end();
    };
    auto fitted = [](std::string text, std::size_t width) {
        text.resize(width, ' ');
        return text;
    };
    auto detailLine = [&](const char* name, const char* choice, const char* votes, const char* word) {
        return fitted(name, 40) + fitted(choice, 14) + votes + "   " + word;
    };
    EXPECT_TRUE(has(detailLine("CESAR", "Pour", "   300", "Correspondance")));
    EXPECT_TRUE(has(detailLine("EMILE", "Abstention", "   250", "Correspondance")));
    EXPECT_TRUE(has(detailLine("BRUNO", "Contre", "   200", "Représenté")));
    EXPECT_TRUE(has(detailLine("ALBERT", "Pour", "   100", "Présent")));
    // The lists of opponents and abstainers mark the represented only.
    EXPECT_TRUE(has(fitted("EMILE", 30) + "    250  "));
    EXPECT_TRUE(has(fitted("BRUNO", 30) + "R   200  "));

    auto names = [](bool amended) {
        std::vector<std::string> out;
        for (const std::string& l : voting::absentListLines(data::store, meeting::attendanceList, amended))
            out.push_back(cp437::toUtf8(l));
        return out;
    };
    const std::string cesarDenis = std::string("CESAR").append(34, ' ') + std::string("DENIS").append(34, ' ');
    EXPECT_EQ(names(false), (std::vector<std::string>{"ABSENTS SUR LA LISTE DES PRESENTS", "DENIS" + std::string(34, ' ')}));
    EXPECT_EQ(names(true), (std::vector<std::string>{"ABSENTS SUR LA LISTE DES PRESENTS", cesarDenis,
                                                     "EMILE" + std::string(34, ' ')}));
}

TEST_F(VotingPostal, TheAmendmentHoldsForTheWholeDeliberation) {
    fiveCoowners();
    voting::voteSettings.amendedResolution = true;
    voting::voteSettings.agendaPoint = 7;
    // Coming back from the text to the vote starts the settings afresh, but
    // the resolution stays amended.
    voting::prepareVoteSettings();
    EXPECT_EQ(voting::voteSettings.agendaPoint, 0);
    EXPECT_TRUE(voting::voteSettings.amendedResolution);
}

}  // namespace
