// Postal votes in a vote under today's law: the postal voter counted as a
// voter, and on an amended resolution his form for as a défaillant's; his
// form's choice in article 24 and in the third that calls for article 25-1;
// the result line of the postal votes, the detail and the absent list; his
// assent.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "meeting/assent.hpp"
#include "platform/cp437.hpp"
#include "support/run_script.hpp"
#include "meeting/postal_forms_file.hpp"
#include "meeting/resolutions_file.hpp"
#include "voting/majority.hpp"
#include "voting/resolution_and_forms.hpp"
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

// These short names let the case tables below be read as columns. A postal form's choice is one of
// the same values a voter in the room can give, so the forms need no separate type here.
constexpr AttendanceState BY_POST = AttendanceState::ByPost;
constexpr VoteChoice FOR = VoteChoice::For, AGAINST = VoteChoice::Against, ABSTAIN = VoteChoice::Abstention;

// ALBERT present 100, BRUNO represented 200, CESAR by post 300, DENIS absent
// 150, EMILE by post 250: 1000 votes in building A.
void fiveCoowners() {
    // The order of the names matters: each row of the second list ends with the number of the
    // co-owner it belongs to, counted from 1, and the tests use those numbers directly. CESAR is
    // 3, DENIS 4 and EMILE 5, as in the assent flags.
    build({{"ALBERT", PRESENT}, {"BRUNO", REPRESENTED}, {"CESAR", BY_POST}, {"DENIS", ABSENT}, {"EMILE", BY_POST}},
          {{"A", 100, 0, 1}, {"A", 200, 0, 2}, {"A", 300, 0, 3}, {"A", 150, 0, 4}, {"A", 250, 0, 5}});
    // An empty list leaves every building in the vote, so the total is 100 + 200 + 300 + 150 + 250
    // = 1000.
    chooseBuildings({});
    // The rule set and the settings are shared by the whole program, so they are set again here. A
    // test that wants an amended resolution, another majority or another rule set must change them
    // after this call.
    data::ruleSet = RuleSet::CurrentLaw;
    voting::voteSettings.agendaPoint = 3;
    voting::voteSettings.majorityRule = MajorityRule::SimpleMajority;
}

// The vote in memory tallied, each voter given his choice by name.
void voteAs(const std::map<std::string, VoteChoice>& choices) {
    // The tally comes first because it fills the list of voters; the choices are then written into
    // that list. Whatever depends on a choice, such as a form for on an amended resolution, must
    // therefore be worked out after this function and not by the tally itself.
    voting::tallyVote();
    // Voters are numbered from 1 and their numbers are not those of the co-owners: DENIS is
    // absent, so EMILE is voter 4 but co-owner 5. The name is reached through the voter's co-owner
    // number for that reason.
    for (int k = 1; k <= voting::voteTally.voterCount; ++k) {
        auto& v = voting::voteTally.voters[static_cast<std::size_t>(k)];
        // The lookup throws when a voter has no entry, so the map must name everyone present,
        // represented or voting by post. The absent may be left out, and a superfluous name is
        // ignored.
        v.choice = choices.at(data::store.coowners[static_cast<std::size_t>(v.coowner)].name.str());
    }
}

// Gathers the shared state for the functions that write text. It is called anew for each use, so
// that a change of settings, choices or rule set made between two checks is taken into account.
voting::VoteContext current() {
    return {data::store, meeting::attendanceList, voting::voteSettings, voting::voteTally, data::ruleSet};
}

class VotingPostal : public ::testing::Test {};

// Only the tally is run here and no choice is given, so the amendment cannot yet make anybody a
// défaillant. Both rounds must give the same figures: 100 + 200 + 300 + 250 = 850 votes for the
// voters, of which 300 + 250 = 550 by post.
TEST_F(VotingPostal, APostalVoterIsAVoterAmendedOrNot) {
    for (const bool amended : {false, true}) {
        SCOPED_TRACE(amended ? "amended" : "not amended");
        fiveCoowners();
        voting::voteSettings.amendedResolution = amended;
        voting::tallyVote();
        const VoteTally& t = voting::voteTally;
        EXPECT_EQ(t.voterCount, 4);
        EXPECT_EQ(t.representedVoterCount, 1);
        EXPECT_EQ(t.postalVoterCount, 2);
        EXPECT_EQ(t.absentConcernedCount, 1);
        EXPECT_EQ(t.voterVotes, 850);
        EXPECT_EQ(t.postalVoterVotes, 550);
        EXPECT_EQ(t.absentConcernedVotes, 150);
        // The votes available are those of the voters and of the absent together, 850 + 150.
        EXPECT_EQ(t.availableVotes(), 1000);
        EXPECT_EQ(t.amendedResolution, amended);
        // Only the absent lose their assent before the forms are entered.
        EXPECT_EQ(meeting::assentFlag[3], 1) << "CESAR";
        // Assent flags are indexed by co-owner, hence 5 for EMILE, while the voters checked below
        // are indexed by rank among the voters. CESAR happens to be 3 in both.
        EXPECT_EQ(meeting::assentFlag[5], 1) << "EMILE";
        EXPECT_EQ(meeting::assentFlag[4], 0) << "DENIS";
        EXPECT_EQ(meeting::assentFlag[1], 1) << "ALBERT";
        // The voter keeps his own kind of attendance, so the texts can tell him from someone
        // present, and he is not taken for a holder of proxies.
        EXPECT_EQ(t.voters[3].attendance, BY_POST);
        EXPECT_FALSE(t.voters[3].holdsProxies);
    }
}

// Article 24, ALBERT (100) for, BRUNO (200) abstaining, EMILE's form (250)
// against, DENIS (150) absent; CESAR's form (300) as the case says.  On an
// amended resolution a form for makes a défaillant: absent for the vote,
// named with the absent, notified; a form against or abstaining counts.
TEST_F(VotingPostal, OnAnAmendedResolutionOnlyTheFormsForAreDefaillants) {
    struct Case {
        const char* what;
        bool amended;
        VoteChoice cesar, emile;
        bool accepted;
        std::int64_t voters, absent, voterVotes;
        const char* absentees;   // of the detail, in list order
    };
    // When CESAR's form for is set aside, the voters fall from 4 to 3 and their votes from 850 to
    // 850 - 300 = 550, while the absent rise from 1 to 2. The resolution then has 100 for and 250
    // against and is refused, where unamended it had 400 for. With both forms for set aside,
    // ALBERT's 100 meets no vote against and is enough.
    const Case cases[] = {
        {"not amended: CESAR's form for counts", false, FOR, AGAINST, true, 4, 1, 850, "DENIS"},
        {"amended: CESAR's form for is a défaillant's", true, FOR, AGAINST, false, 3, 2, 550, "CESAR DENIS"},
        {"amended: CESAR's form against counts", true, AGAINST, AGAINST, false, 4, 1, 850, "DENIS"},
        {"amended: CESAR's abstention counts", true, ABSTAIN, AGAINST, false, 4, 1, 850, "DENIS"},
        {"amended: both forms for, ALBERT alone for", true, FOR, FOR, true, 2, 3, 300, "CESAR DENIS EMILE"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fiveCoowners();
        voting::voteSettings.amendedResolution = c.amended;
        voteAs({{"ALBERT", FOR}, {"BRUNO", ABSTAIN}, {"CESAR", c.cesar}, {"EMILE", c.emile}});
        const VoteTally& t = voting::voteTally;
        // The figures are taken from the tally after the choices are in, for it is the choice that
        // moves a postal voter to the absent. The ballot is named because a second vote may give
        // other choices.
        const voting::MajorityFigures f = voting::figuresOf(t, Ballot::First);
        const voting::BallotFigures b = voting::ballotFigures(voting::totalsOf(t, Ballot::First));
        EXPECT_EQ(f.voters, c.voters);
        EXPECT_EQ(f.absent, c.absent);
        EXPECT_EQ(f.voterVotes, c.voterVotes);
        // A défaillant's votes pass from the voters to the absent, so the votes available do not
        // change: 550 + 450 is still 1000.
        EXPECT_EQ(f.availableVotes, 1000);
        EXPECT_EQ(voting::resolutionAccepted(MajorityRule::SimpleMajority, f, b, RuleSet::CurrentLaw), c.accepted);
        std::string absentees;
        // The tally is handed over so that the défaillants are listed with the absent; without it
        // the list could rest on attendance alone. An entry fills 39 columns and a line holds up
        // to two, so each line is cut every 39 characters and the padding removed. The heading is
        // skipped by its first word.
        for (const std::string& l : voting::absentListLines(data::store, meeting::attendanceList, &t, Ballot::First))
            if (l.rfind("ABSENTS", 0) != 0)
                for (std::size_t i = 0; i < l.size(); i += 39) {
                    std::string name = l.substr(i, 39);
                    name.erase(name.find_last_not_of(' ') + 1);
                    absentees += (absentees.empty() ? "" : " ") + name;
                }
        EXPECT_EQ(absentees, c.absentees);
        // This step needs the choices, so it follows the vote. The tally had already taken the
        // assent of DENIS, and left CESAR's at 1 until his form was known.
        voting::clearAssentOfDefaulted();
        // Both conditions are needed: a form for on an unamended resolution is an ordinary vote,
        // and on an amended one a form against or abstaining still counts.
        const bool cesarDefaulted = c.amended && c.cesar == FOR;
        EXPECT_EQ(meeting::assentFlag[3], cesarDefaulted ? 0 : 1) << "CESAR";
        EXPECT_EQ(meeting::assentFlag[1], 1) << "ALBERT";
        // His form against makes him an opponent, as anybody's.
        const std::vector<std::string> lists = voting::voteListLines(current(), Ballot::First);
        // The search covers the opponents and the abstainers in one go, so CESAR must be found for
        // either choice. With a form for he must be in neither list, whether his vote counted or
        // he became a défaillant.
        const bool cesarOpposes = std::any_of(lists.begin(), lists.end(), [](const std::string& l) {
            return l.find("CESAR") != std::string::npos;
        });
        EXPECT_EQ(cesarOpposes, c.cesar != FOR) << "CESAR in the lists of opponents and abstainers";
    }
}

// CESAR's 600 votes exceed the 250 + 150 = 400 of the others together, so they are reduced to 400.
// The total of the key follows, 400 + 250 + 150 = 800, and later figures are measured against 800
// and no longer against 1000.
TEST_F(VotingPostal, ArticleTwentyTwoReducesAPostalVoterAmendedOrNot) {
    // CESAR by post holds 600 of 1000.
    build({{"ALBERT", PRESENT}, {"CESAR", BY_POST}, {"DENIS", PRESENT}},
          {{"A", 250, 0, 1}, {"A", 600, 0, 2}, {"A", 150, 0, 3}});
    chooseBuildings({});
    data::ruleSet = RuleSet::CurrentLaw;
    voting::voteSettings.agendaPoint = 1;
    for (const bool amended : {false, true}) {
        SCOPED_TRACE(amended ? "amended" : "not amended");
        voting::voteSettings.amendedResolution = amended;
        // The tally is returned as a value of its own here, apart from the shared one, so the
        // choice set below belongs to this round alone.
        VoteTally t = voting::computeVoteTally(data::store, meeting::attendanceList, voting::voteSettings,
                                               RuleSet::CurrentLaw);
        EXPECT_EQ(t.reducedCoowner, 2);
        EXPECT_EQ(t.reducedVotes, 400);
        EXPECT_EQ(t.postalVoterVotes, 400);
        // The total must shrink with the votes: 1000 less the 200 taken from CESAR.
        EXPECT_EQ(t.keyTotalSelected, 800);
        // His form for an amended resolution takes his reduced votes to the absent.
        t.voters[2].choice = FOR;
        const voting::MajorityFigures f = voting::figuresOf(t, Ballot::First);
        // The reduced votes are the ones moved, not the original 600. Amended, the voters keep 800
        // - 400 = 400, those of ALBERT and DENIS; the 800 available stay as they are.
        EXPECT_EQ(f.voterVotes, amended ? 400 : 800);
        EXPECT_EQ(f.availableVotes, 800);
    }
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
    // The minimum is one vote more than the votes against, and abstentions do not enter into it.
    // With both forms against it is 200 + 300 + 250 + 1 = 751. Amended, with CESAR against and
    // EMILE's form for set aside, it is 200 + 300 + 1 = 501, and ALBERT's 100 falls short.
    const Case cases[] = {
        {"both forms for", false, FOR, FOR, true, 201},
        {"CESAR for, EMILE against: 400 for 450", false, FOR, AGAINST, false, 451},
        {"CESAR for, EMILE abstains: 400 for 200", false, FOR, ABSTAIN, true, 201},
        {"both abstain: 100 for 200", false, ABSTAIN, ABSTAIN, false, 201},
        {"both against", false, AGAINST, AGAINST, false, 751},
        {"amended: the forms for are not counted", true, FOR, FOR, false, 201},
        {"amended: EMILE's form for is not, CESAR's against is", true, AGAINST, FOR, false, 501},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fiveCoowners();
        voting::voteSettings.amendedResolution = c.amended;
        voteAs({{"ALBERT", FOR}, {"BRUNO", AGAINST}, {"CESAR", c.cesar}, {"EMILE", c.emile}});
        const voting::MajorityFigures f = voting::figuresOf(voting::voteTally);
        const voting::BallotFigures b = voting::ballotFigures(voting::totalsOf(voting::voteTally, Ballot::First));
        // This asks whether the voters could carry the resolution at all, whatever they chose, so
        // it holds in every case, even with both forms set aside and only 300 votes left.
        EXPECT_TRUE(voting::votersCanReach(MajorityRule::SimpleMajority, f, RuleSet::CurrentLaw));
        EXPECT_EQ(voting::resolutionAccepted(MajorityRule::SimpleMajority, f, b, RuleSet::CurrentLaw), c.accepted);
        // The minimum is checked beside the verdict because a refusal alone would not show whether
        // a form was counted: with both forms for on an amended resolution it is still 201, but
        // only 100 votes are for.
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
    // A third is measured on all 1000 votes, the absent included, so 350 reaches it and 100 does
    // not. No second vote can mean two things: the resolution passed at once, as with 100 + 300 +
    // 250 = 650 against the 501 needed, or it stayed below the third.
    const Case cases[] = {
        {"CESAR's form for: 400, a third", false, FOR, AGAINST, SecondVote::Article25_1},
        {"EMILE's form for: 350, a third", false, AGAINST, FOR, SecondVote::Article25_1},
        {"both for: 650, accepted at once", false, FOR, FOR, SecondVote::None},
        {"both abstain: 100 alone", false, ABSTAIN, ABSTAIN, SecondVote::None},
        {"amended: the forms for are défaillants'", true, FOR, FOR, SecondVote::None},
        {"amended: CESAR's form for is not counted", true, FOR, AGAINST, SecondVote::None},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fiveCoowners();
        // The setting is changed before the vote is tallied, because the shared preparation has
        // just put the simple majority back.
        voting::voteSettings.majorityRule = MajorityRule::AbsoluteMajority;
        voting::voteSettings.amendedResolution = c.amended;
        voteAs({{"ALBERT", FOR}, {"BRUNO", ABSTAIN}, {"CESAR", c.cesar}, {"EMILE", c.emile}});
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
    // The first four lines are the headings, so the attendance lines start at index 4. The size is
    // checked as a stopping condition because the loop reads up to index 7.
    ASSERT_GE(result.size(), 8u);
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(cp437::toUtf8(result[4 + i].text), lines[i].text);
        // With postal votes four attendance lines share the space of three, so they stand 16 apart
        // instead of 20.
        EXPECT_EQ(result[4 + i].y, lines[i].y) << lines[i].text;
    }

    // One form, and no line of the represented: the words "copropriétaire(s)" as its neighbours'.
    build({{"ALBERT", PRESENT}, {"BRUNO", PRESENT}, {"CESAR", BY_POST}},
          {{"A", 100, 0, 1}, {"A", 100, 0, 2}, {"A", 150, 0, 3}});
    chooseBuildings({});
    data::ruleSet = RuleSet::CurrentLaw;
    voting::voteSettings.agendaPoint = 3;
    voting::voteSettings.majorityRule = MajorityRule::SimpleMajority;
    // CESAR's 150 stay below the 200 of the others, so no reduction applies; its extra lines would
    // shift the indexes read below.
    voteAs({{"ALBERT", FOR}, {"BRUNO", FOR}, {"CESAR", FOR}});
    const auto single = voting::voteResultLines(current(), Ballot::First, voting::ResultLines::All);
    EXPECT_EQ(cp437::toUtf8(single[4].text), "2 copropriétaire(s) présent(s) totalisant 200/350 ème des voix disponibles");
    EXPECT_EQ(cp437::toUtf8(single[5].text),
              "1 copropriétaire(s) ayant voté par correspondance totalisant 150/350 ème des voix disponibles");
    // Index and height part here. The missing line of the represented closes up in the list, so
    // the postal line is the second, but its height remains 248 and the place at 232 stays empty.
    EXPECT_EQ(single[5].y, 248);
}

TEST_F(VotingPostal, WithoutAFormTheResultKeepsItsPlaces) {
    // Both forms for an amended resolution: no postal vote is left.
    fiveCoowners();
    voting::voteSettings.amendedResolution = true;
    voteAs({{"ALBERT", FOR}, {"BRUNO", AGAINST}, {"CESAR", FOR}, {"EMILE", FOR}});
    const auto result = voting::voteResultLines(current(), Ballot::First, voting::ResultLines::All);
    // The words searched for are plain ASCII, the same bytes in CP437 and UTF-8, so the text needs
    // no conversion.
    for (const auto& l : result) EXPECT_EQ(l.text.find("par correspondance"), std::string::npos) << l.text;
    // Once both forms are set aside the lines return to steps of 20: 220, 240, 260. The spacing
    // follows the postal votes still counted, not the forms received. The absent hold 150 + 300 +
    // 250 = 700.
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
    // The vector is captured by reference, so the same check serves again after the detail is
    // emptied and filled from the amended vote. A line must match whole, its trailing blanks
    // included.
    auto has = [&detail](const std::string& line) {
        return std::find(detail.begin(), detail.end(), line) != detail.end();
    };
    auto fitted = [](std::string text, std::size_t width) {
        text.resize(width, ' ');
        return text;
    };
    // A line is a name in 40 columns, a choice in 14, the votes right-aligned in 6, three blanks
    // and the attendance. Padding counts bytes, so it is used on unaccented words only; the
    // accented attendance comes last, where it shifts nothing.
    auto detailLine = [&](const char* name, const char* choice, const char* votes, const char* word) {
        return fitted(name, 40) + fitted(choice, 14) + votes + "   " + word;
    };
    EXPECT_TRUE(has(detailLine("CESAR", "Pour", "   300", "Correspondance")));
    EXPECT_TRUE(has(detailLine("EMILE", "Abstention", "   250", "Correspondance")));
    EXPECT_TRUE(has(detailLine("BRUNO", "Contre", "   200", "Représenté")));
    EXPECT_TRUE(has(detailLine("ALBERT", "Pour", "   100", "Présent")));
    // The lists of opponents and abstainers mark the represented only.
    EXPECT_TRUE(has(fitted("EMILE", 30) + "    250  "));
    // The mark stands just after the 30 columns of the name. A postal voter leaves it blank, as
    // the line for EMILE above shows.
    EXPECT_TRUE(has(fitted("BRUNO", 30) + "R   200  "));

    EXPECT_EQ(detail.back(), "DENIS" + std::string(34, ' '));

    // Amended: CESAR's form for leaves the detail's voters for its absentees.
    voting::voteSettings.amendedResolution = true;
    // The vote is tallied again and all choices given again, so nothing of the unamended round
    // remains.
    voteAs({{"ALBERT", FOR}, {"BRUNO", AGAINST}, {"CESAR", FOR}, {"EMILE", ABSTAIN}});
    detail.clear();
    for (const std::string& l : testsupport::crlfLines(voting::formatVoteDetail(current())))
        detail.push_back(cp437::toUtf8(l));
    EXPECT_FALSE(has(detailLine("CESAR", "Pour", "   300", "Correspondance")));
    EXPECT_TRUE(has(detailLine("EMILE", "Abstention", "   250", "Correspondance")));
    const std::string cesarDenis = std::string("CESAR").append(34, ' ') + std::string("DENIS").append(34, ' ');
    ASSERT_GE(detail.size(), 2u);
    EXPECT_EQ(detail[detail.size() - 2], "ABSENTS SUR LA LISTE DES PRESENTS");
    // Two entries of 39 columns share the line, in the order of the co-owners: CESAR, 3, comes
    // before DENIS, 4, although DENIS alone was absent from the start.
    EXPECT_EQ(detail.back(), cesarDenis);
}

// Today's law records who holds a represented voter's proxy; the detail names him.
TEST_F(VotingPostal, TheDetailNamesTheHolderOfARepresentedVoter) {
    // The context is built inside the lambda, so each call sees the holder and the rule set as
    // they then are. Lines are compared as CP437 bytes, in which 0x82 is é; the letter or blank
    // that follows each escape is no hexadecimal digit and so ends it.
    auto detailHas = [](const std::string& line) {
        const std::vector<std::string> lines = testsupport::crlfLines(voting::formatVoteDetail(current()));
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    };
    const std::string bruno = std::string("BRUNO").append(35, ' ') + std::string("Contre").append(8, ' ') + "   200   ";
    fiveCoowners();
    // The holder is recorded after the co-owners are built, since building them sets up the
    // attendance again. Here co-owner 2 is held by co-owner 1, whose name comes from the list.
    meeting::recordHolder(2, 1);
    voteAs({{"ALBERT", FOR}, {"BRUNO", AGAINST}, {"CESAR", FOR}, {"EMILE", ABSTAIN}});
    EXPECT_TRUE(detailHas(bruno + "Repr\x82sent\x82 par ALBERT"));
    // Number 0 stands for a holder who is no co-owner, so his name is given. No new tally is made:
    // the detail reads the holder when it is written.
    meeting::recordHolder(2, 0, "DUPUIS ANDRE");
    EXPECT_TRUE(detailHas(bruno + "Repr\x82sent\x82 par DUPUIS ANDRE"));
    // Without a holder recorded, or under the program's own rules, the word alone.
    data::ruleSet = RuleSet::ProgramRules;
    // The holder is still recorded at this point, so it is the rule set alone that leaves him out.
    // The next check restores the law and clears the holder, which tests the other condition by
    // itself.
    EXPECT_TRUE(detailHas(bruno + "Repr\x82sent\x82"));
    data::ruleSet = RuleSet::CurrentLaw;
    meeting::clearHolder(meeting::attendanceList[2]);
    EXPECT_TRUE(detailHas(bruno + "Repr\x82sent\x82"));
}

TEST_F(VotingPostal, TheAmendmentHoldsForTheWholeDeliberation) {
    fiveCoowners();
    voting::voteSettings.amendedResolution = true;
    voting::voteSettings.agendaPoint = 7;
    // Coming back from the text to the vote starts the settings afresh, but
    // the resolution stays amended.
    voting::prepareVoteSettings();
    // The point was set to 7 beforehand so that 0 proves the settings were really reset, and that
    // the amendment survived the reset itself.
    EXPECT_EQ(voting::voteSettings.agendaPoint, 0);
    EXPECT_TRUE(voting::voteSettings.amendedResolution);
}

}  // namespace

namespace {

// The forms received give the postal voters their choices: CESAR's and
// EMILE's rows (3 and 5) answer point 2 (article 24) and point 4 (article
// 25, with its second line); ALBERT (row 1), present, has a form too, which
// is set aside; DENIS (row 4), absent, is no voter.
TEST_F(VotingPostal, TheFormsGiveThePostalVotersTheirLineOfTheirResolution) {
    fiveCoowners();
    voting::tallyVote();
    const meeting::ResolutionsFile resolutions =
        meeting::parseResolutions("R;2;24;1;*;DEUX\r\nR;4;25;1;*;QUATRE\r\nR;6;U;1;*;SIX\r\n").file;
    // A form's last field has one character for each line: point 2, point 4, the second line of
    // point 4, then point 6. CESAR's PC-A thus reads for on point 2, against on point 4 and a
    // blank second line, which counts as an abstention.
    const meeting::PostalFormsFile forms =
        meeting::parsePostalForms("F;1;ALBERT;01/03/2027;PPPP\r\nF;3;CESAR;01/03/2027;PC-A\r\n"
                                  "F;5;EMILE;01/03/2027;-ACC\r\nF;4;DENIS;01/03/2027;PPPP\r\n",
                                  data::store, meeting::formLineCount(resolutions))
            .file;
    // All four forms are kept when read, even those of ALBERT and DENIS. They are set aside only
    // when choices are drawn up, because that depends on the attendance in the tally.
    ASSERT_EQ(forms.forms.size(), 4u);
    // Gives the rank among the voters, which is what the choices are indexed by, and 0 for
    // somebody who is no voter.
    auto voterOf = [](std::string_view name) {
        for (int k = 1; k <= voting::voteTally.voterCount; ++k)
            if (data::store.coowners[static_cast<std::size_t>(voting::voteTally.voters[static_cast<std::size_t>(k)].coowner)]
                    .name.view() == name)
                return k;
        return 0;
    };
    struct Case {
        const char* what;
        int point;
        const char* name;
        VoteChoice first, second;
    };
    const Case cases[] = {
        {"a present co-owner's form is set aside", 2, "ALBERT", VoteChoice::None, VoteChoice::None},
        {"a represented co-owner has none", 2, "BRUNO", VoteChoice::None, VoteChoice::None},
        {"CESAR on point 2", 2, "CESAR", FOR, VoteChoice::None},
        {"EMILE's blank line on point 2 is an abstention", 2, "EMILE", ABSTAIN, VoteChoice::None},
        {"CESAR on point 4 and its second line, blank", 4, "CESAR", AGAINST, ABSTAIN},
        {"EMILE on point 4 and its second line", 4, "EMILE", ABSTAIN, AGAINST},
        {"EMILE on point 6, the form's last line", 6, "EMILE", AGAINST, VoteChoice::None},
        {"a point that is no resolution: entered by hand", 3, "CESAR", VoteChoice::None, VoteChoice::None},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const int k = voterOf(c.name);
        ASSERT_NE(k, 0);
        // None means that the forms say nothing for this voter, and differs from an abstention,
        // which a blank line of a postal voter gives.
        const voting::FormChoices choices = voting::formChoicesFor(resolutions, forms, voting::voteTally, c.point);
        EXPECT_EQ(choices.of(k, Ballot::First), c.first);
        EXPECT_EQ(choices.of(k, Ballot::Second), c.second);
    }
}

// A resolution's key and buildings go to the settings; its article gives the
// majority the screen starts on.
TEST_F(VotingPostal, AResolutionGivesItsKeyBuildingsAndMajority) {
    build({{"ALBERT", PRESENT}, {"BRUNO", PRESENT}, {"CESAR", PRESENT}},
          {{"A", 100, 10, 1}, {"B", 200, 20, 2}, {"C", 300, 30, 3}});
    data::rebuildBuildingTable();
    const meeting::ResolutionsFile resolutions =
        meeting::parseResolutions("R;1;26;2;A C;TROIS\r\nR;2;24;1;*;TOUS\r\n").file;
    voting::VoteSettings settings;
    // The resolution fills two places: key and kind of vote go into the local settings, but the
    // choice of buildings is marked in the shared store. Resolutions are counted from 0 here and
    // buildings from 1.
    voting::takeResolutionSettings(resolutions.resolutions[0], settings, data::store);
    EXPECT_EQ(settings.selectedKey, 2);
    EXPECT_FALSE(settings.standardVote);
    std::string chosen;
    for (int b = 1; b <= data::store.buildingCount; ++b)
        if (data::store.buildings[static_cast<std::size_t>(b)].selected) chosen += data::store.buildings[static_cast<std::size_t>(b)].name.str();
    EXPECT_EQ(chosen, "AC");
    voting::takeResolutionSettings(resolutions.resolutions[1], settings, data::store);
    EXPECT_EQ(settings.selectedKey, 1);
    EXPECT_TRUE(settings.standardVote);
    // The star must select B again, which the first resolution had left out; marks from an earlier
    // resolution must not remain.
    for (int b = 1; b <= data::store.buildingCount; ++b) EXPECT_EQ(data::store.buildings[static_cast<std::size_t>(b)].selected, 1);
    EXPECT_EQ(voting::majorityOfArticle(meeting::Article::Art24), MajorityRule::SimpleMajority);
    EXPECT_EQ(voting::majorityOfArticle(meeting::Article::Art25), MajorityRule::AbsoluteMajority);
    EXPECT_EQ(voting::majorityOfArticle(meeting::Article::Art26), MajorityRule::DoubleMajority);
    EXPECT_EQ(voting::majorityOfArticle(meeting::Article::Unanimity), MajorityRule::Unanimity);
}


// Today's law: the minutes name the voters by post after the opponents and
// the abstainers, and on an amended resolution those its amendment made
// défaillants; every entry as the other lists write it.
TEST_F(VotingPostal, TheResultTextNamesThePostalVotersAndTheDefaillants) {
    const std::string cesar = "CESAR" + std::string(25, ' ') + "    300  ";
    const std::string emile = "EMILE" + std::string(25, ' ') + "    250  ";
    const std::string byPost = "Ont voté PAR CORRESPONDANCE";
    const std::string defaulted = "Sont DEFAILLANTS (vote par correspondance sur une résolution amendée)";
    struct Case {
        const char* what;
        bool amended;
        VoteChoice cesar, emile;
        std::vector<std::string> lists;   // the end of the text, after the against list
    };
    // BRUNO votes against in each case, so the list of opponents is present whatever the forms
    // say. A list with nobody in it loses its blank line and heading too, as with both forms for,
    // where no vote by post remains. EMILE against is named here as well as among the opponents.
    const Case cases[] = {
        {"not amended: both named by post", false, FOR, AGAINST, {"  ", byPost, cesar + emile}},
        {"amended: CESAR's form for makes him a défaillant", true, FOR, AGAINST,
         {"  ", byPost, emile, "  ", defaulted, cesar}},
        {"amended: both forms for", true, FOR, FOR, {"  ", defaulted, cesar + emile}},
        {"amended: no form for, no défaillant", true, ABSTAIN, AGAINST, {"  ", byPost, cesar + emile}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fiveCoowners();
        voting::voteSettings.amendedResolution = c.amended;
        voteAs({{"ALBERT", FOR}, {"BRUNO", AGAINST}, {"CESAR", c.cesar}, {"EMILE", c.emile}});
        const std::vector<std::string> text = voting::voteResultText(current());
        std::vector<std::string> lists;
        for (const std::string& l : voting::postalListLines(current(), Ballot::First)) lists.push_back(cp437::toUtf8(l));
        EXPECT_EQ(lists, c.lists);
        // The size is checked first because the loop below starts at the difference of two
        // unsigned sizes.
        ASSERT_GE(text.size(), lists.size());
        // They close the text, after the lists of opponents and abstainers.
        EXPECT_NE(std::find(text.begin(), text.end(), std::string("Ont voté CONTRE"_cp)), text.end());
        std::vector<std::string> end;
        for (std::size_t i = text.size() - lists.size(); i < text.size(); ++i) end.push_back(cp437::toUtf8(text[i]));
        EXPECT_EQ(end, c.lists);
    }
    // Under the program's own rules the text is as it always was.
    fiveCoowners();
    // The rule set is changed after the co-owners are set up, which had put today's law back.
    data::ruleSet = RuleSet::ProgramRules;
    voteAs({{"ALBERT", FOR}, {"BRUNO", AGAINST}, {"CESAR", FOR}, {"EMILE", AGAINST}});
    EXPECT_TRUE(voting::postalListLines(current(), Ballot::First).empty());
}

}  // namespace
