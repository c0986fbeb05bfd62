// The vote's screens driven in process the way a person uses them, on LES
// ROSES (see voting_fixture.hpp) and on small co-ownerships built for one
// case: the settings, the majority, the roll-call and the show of hands, the
// result, the second vote of today's law, and the files that come out.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "desk/coownership_file.hpp"
#include "meeting/assent.hpp"
#include "meeting/vote_state.hpp"
#include "platform/cp437.hpp"
#include "platform/dos_files.hpp"
#include "platform/graphics.hpp"
#include "shell/menu_table.hpp"
#include "tests/data_test_dirs.hpp"
#include "tests/support/run_script.hpp"
#include "tests/support/script_case.hpp"
#include "tests/support/png_compare.hpp"
#include "tests/support/scripted_input.hpp"
#include "tests/support/text_log.hpp"
#include "ui/screen.hpp"
#include "ui/widgets.hpp"
#include "voting/majority_screen.hpp"
#include "voting/result_screen.hpp"
#include "voting/result_text.hpp"
#include "voting/tally.hpp"
#include "voting/vote.hpp"
#include "voting/vote_entry.hpp"
#include "voting/vote_round.hpp"
#include "voting/vote_settings_screen.hpp"
#include "voting_fixture.hpp"

namespace {

namespace fs = std::filesystem;
using namespace votingtest;
using meeting::DeliberationVoteState;
using scripted::Session;
using voting::VoteChoice;

// --- where the screens put things ------------------------------------------------
struct Point { int x, y; };
// Paramétrage du vote
constexpr Point KEY_2{200, 216};
constexpr Point buildingLine(int i) { return {400, 168 + 20 * i}; }
constexpr Point UP{460, 140}, ALL{460, 200}, DOWN{460, 250};
constexpr Point EXPENSE{400, 308}, POINT{200, 357};
constexpr Point SUITE{227, 404}, TO_EDITOR{411, 404};
// Paramétrage du vote (suite)
constexpr Point majorityRow(int r) { return {171, 258 + 20 * r}; }
// Rows of the majority screen counted from 0. The same number gives the widgets of the row: 10 + r
// for the choice, 20 + 2r for its Oui box and 21 + 2r for its Non box. Row 2 is the reduced double
// majority.
constexpr int SIMPLE = 0, ABSOLUTE = 1, UNANIMITY = 4;
constexpr Point VOTE{195, 385}, BACK_TO_SETTINGS{380, 385};
// Type de vote
constexpr Point SHOW_OF_HANDS{320, 245}, ALPHABETICAL{320, 280};
// Vote par ordre alphabétique and its confirmation
constexpr Point FOR_RADIO{95, 335}, AGAINST_RADIO{213, 335}, ABSTAIN_RADIO{454, 335};
constexpr Point VALIDATE{320, 380}, CONFIRM_NO{265, 285};
// Vote à main levée
constexpr Point ASK_FOR{125, 375}, ASK_AGAINST{125, 395}, ASK_ABSTAIN{125, 415};
// Column and line both count from 0, and the line is relative to the top of the grid as scrolled.
// cell(C, 1), for instance, is the point (403, 168): the second voter shown, in the column of
// those against.
constexpr Point cell(int column, int line) { return {376 + 27 * column, 148 + 20 * line}; }
constexpr int P = 0, C = 1, A = 2;
constexpr Point RESULT{513, 410};
// Résultat du vote
constexpr Point BACK_TO_EDITOR{320, 420};

// Returns the session so that a condition or a check can be chained on the click, as in click(s,
// UP).then(top).
Session& click(Session& s, Point p) { return s.click(p.x, p.y); }

// Holds the next steps until a screen is up, known by the button in its first
// slot (a person waits for a screen before clicking on it).
Session& on(Session& s, std::string_view screenButton) {
    // Widget labels are held in code page 437 while these sources are UTF-8, so the label is
    // converted before comparing. The lambda keeps its own converted copy, because the condition
    // is tested later, when the screen is running.
    return s.until([label = cp437::fromUtf8(screenButton)] { return ui::widget(0).label.view() == label; });
}
// The same for a box, by its first button.
Session& onBox(Session& s, std::string_view boxButton) {
    // A save depth of 1 means that one box lies over the screen, and slot 30 holds its first
    // button. Both are tested, so that the next step waits for the box to be open and for it to be
    // the expected one.
    return s.until([label = cp437::fromUtf8(boxButton)] {
        return ui::saveDepth() == 1 && ui::widget(30).label.view() == label;
    });
}

// Each test works on its own directory and its own text log. A test first queues its steps on a
// Session, then calls the screen function that plays them, and finally looks at the state, the log
// and the files. Checks that need a screen still open go into the script with then().
class VotingScreens : public ::testing::Test {
protected:
    fs::path dir;
    std::string logPath;

    void SetUp() override {
        dir = testdirs::ownDir("vote");
        // An ASSERT in SetUp makes Google Test skip the test body, so no screen runs on a
        // co-ownership that failed to open.
        ASSERT_TRUE(openRoses(dir));
        shell::installMenuTable();
        ui::initGraphics(3);
        ui::applyPalette();
        desk::drawDesktop();
        logPath = (dir / "text.log").string();
        // The log is opened after the desktop is drawn, so the texts of that drawing are not in it
        // and cannot satisfy a check.
        gfx::setTextLogPath(logPath.c_str());
    }
    void TearDown() override { testdirs::removeIfPassed(dir); }

    // The log is parsed afresh at each call, so this can be used inside a step while a screen is
    // open. It keeps growing through the test: finding a text shows that it was drawn at some
    // time, not that it is still on the screen.
    std::vector<testsupport::Drawn> shown() const {
        return testsupport::parseTextLog(testsupport::readWholeFile(logPath));   // flushed at each text
    }
    bool showedAt(const std::string& text, int x, int y, int colour) const {
        return testsupport::drawnAt(shown(), text, x, y, colour);
    }
    bool showed(const std::string& text) const { return testsupport::wasDrawn(shown(), text); }
    std::string file(const std::string& name) const { return testsupport::readWholeFile(dir / name); }
    std::string path(const std::string& name) const { return (dir / name).string(); }
};

// A point typed into its field and Enter, which takes "Suite paramétrage".
void typePointAndGo(Session& s, const char* point) {
    // The click opens the point field, and it also closes another field being typed, which
    // liftVoteSettings relies on for the expense.
    click(s, POINT);
    s.type(point).enter();
}

// Every building, point 3, the absolute majority, by show of hands: ARNAUD,
// CLEMENT and FABRE for, BERTIN against, GARNIER abstaining at the third question.
void standardVoteByShowOfHands(Session& s) {
    click(s, ALL);
    typePointAndGo(s, "3");
    // The steps that change screen wait for the first button of the next one. Without this the
    // click meant for the majority row could reach the settings screen, where the same coordinates
    // mean something else.
    click(on(s, "Vote"), majorityRow(ABSOLUTE));
    click(s, VOTE);
    click(onBox(s, "A main levée"), SHOW_OF_HANDS);
    click(on(s, "Résultat du vote"), ASK_FOR);
    click(s, cell(P, 0));
    click(s, cell(P, 2));
    click(s, cell(P, 3));
    click(s, ASK_AGAINST);
    click(s, cell(C, 1));
    // No cell is clicked after this question, because asking it gives the abstention to everyone
    // still without a choice. GARNIER alone is left here.
    click(s, ASK_ABSTAIN);
    click(s, RESULT);
    click(on(s, "Retour à l'éditeur"), BACK_TO_EDITOR);
}

// ASCENSEUR on building B with 10000 Frs, point 4, the absolute majority, by roll-call.
void liftVoteSettings(Session& s) {
    // The second key is what turns this into a vote on the ASCENSEUR charges, with an expense to
    // share, instead of the standard vote.
    click(s, KEY_2);
    click(s, buildingLine(1));
    click(s, EXPENSE);
    s.type("10000");
    typePointAndGo(s, "4");   // the click on the point field ends the expense
    click(on(s, "Vote"), majorityRow(ABSOLUTE));
    click(s, VOTE);
    // Leaves the script on the roll-call with the first voter, FABRE, up and no choice made. The
    // callers go on from there.
    click(onBox(s, "A main levée"), ALPHABETICAL);
    on(s, "Valider");
}

// The box is recognised by its first button, Non, but Enter gives the other answer: the vote is
// confirmed and the roll-call passes to the next voter.
void confirmWithEnter(Session& s) { onBox(s, "Non").enter(); }

TEST_F(VotingScreens, SettingsTakeKeyBuildingsExpenseAndPoint) {
    voting::prepareVoteSettings();
    Session s;
    click(s, KEY_2);
    click(s, buildingLine(0));                     // A
    // A refusal leaves the screen as it was, so the script simply goes on with the next field. Had
    // the click been accepted, the run would have ended with steps left over.
    click(s, SUITE);                               // no point yet: refused without a word
    click(s, EXPENSE);
    s.type("2500");
    typePointAndGo(s, "12");
    // Nobody on A pays for the lift.
    onBox(s, "OK").then([&] {
        // These checks run while the box is open. The excerpt holds the three lines of the message
        // together, so their order is checked as well as their text.
        EXPECT_TRUE(testsupport::logFollowsExcerpt(testsupport::readWholeFile(logPath),
                                                   "320 220 11 Aucun copropriétaire présent\n"
                                                   "320 240 11 ou représenté n'est concerné\n"
                                                   "320 260 11 par ce vote !\n"));
    }).enter();
    // Building lines are independent choices: this click adds B and leaves A chosen. B has owners
    // who pay for the lift, so the same point and expense are now accepted.
    click(s, buildingLine(1));                     // B as well
    click(s, SUITE);
    EXPECT_EQ(voting::runVoteSettings(), voting::SettingsExit::Continue);
    // Shows that the whole script was played. A screen that closed too early would leave steps in
    // the queue and be caught here, even if the values below happened to be right.
    EXPECT_TRUE(s.allUsed());
    EXPECT_EQ(voting::voteSettings.selectedKey, 2);
    EXPECT_FALSE(voting::voteSettings.standardVote);
    EXPECT_EQ(voting::voteSettings.expenseAmount, 2500);
    EXPECT_EQ(voting::voteSettings.agendaPoint, 12);
    // Buildings are numbered from 1 in the store, so the first line of the list is buildings[1].
    EXPECT_EQ(data::store.buildings[1].selected, 1);
    EXPECT_EQ(data::store.buildings[2].selected, 1);
    EXPECT_TRUE(showedAt("Paramétrage du vote", 320, 77, 7));
    EXPECT_TRUE(showedAt(" Sélection", 170, 130, 11));
    EXPECT_TRUE(showedAt("n°       de l'ordre du jour.", 162, 354, 11));
    EXPECT_TRUE(showedAt("COPROPRIETE", 216, 196, 5));
    EXPECT_TRUE(showedAt("ASCENSEUR", 216, 222, 5));
    EXPECT_TRUE(showedAt("2/2", 400, 260, 5));
    EXPECT_TRUE(showedAt("▲", 458, 147, 15));
    EXPECT_TRUE(showedAt("ou représenté n'est concerné", 320, 240, 11));
}

TEST_F(VotingScreens, SettingsGoBackToTheTextOnRequest) {
    voting::prepareVoteSettings();
    Session s;
    click(s, TO_EDITOR);
    EXPECT_EQ(voting::runVoteSettings(), voting::SettingsExit::BackToEditor);
    EXPECT_TRUE(s.allUsed());
    // A depth other than 0 would mean that a box or a saved background was left behind when the
    // screen closed.
    EXPECT_EQ(ui::saveDepth(), 0);
}

// Six buildings on four lines leave three possible tops, 1 to 3. The test follows listTop through
// the clicks and reads the choice of the buildings as a string of digits.
TEST_F(VotingScreens, BuildingListScrollsAndTheAllColumnTogglesEveryBuilding) {
    build({{"ALBERT", PRESENT}},
          {{"B1", 1, 0, 1}, {"B2", 1, 0, 1}, {"B3", 1, 0, 1}, {"B4", 1, 0, 1}, {"B5", 1, 0, 1}, {"B6", 1, 0, 1}});
    voting::prepareVoteSettings();
    auto chosen = [] {
        std::string out;
        // One digit for each building in store order, so "000001" means that only the sixth is
        // chosen.
        for (int b = 1; b <= data::store.buildingCount; ++b) out += data::store.buildings[b].selected ? '1' : '0';
        return out;
    };
    std::vector<int> tops;
    // Records the top as it is when the step is played; a value read after the run would only give
    // the last one.
    auto top = [&] { tops.push_back(voting::voteSettingsScreen.listTop); };
    Session s;
    click(s, UP).then(top);                       // already on top
    // From top 1 the four clicks give 2, 3, 3, 3: the last top is 6 - 4 + 1 = 3, which keeps the
    // four lines full.
    for (int i = 0; i < 4; ++i) click(s, DOWN).then(top);   // 2, 3, and no further
    click(s, buildingLine(3)).then([&] { EXPECT_EQ(chosen(), "000001"); });   // B6
    // Starting from B6 alone, the first click completes the choice instead of inverting it, which
    // would have given "111110". The second click then finds everything chosen and clears it.
    click(s, ALL).then([&] { EXPECT_EQ(chosen(), "111111") << "building 1 was not chosen"; });
    click(s, ALL).then([&] { EXPECT_EQ(chosen(), "000000"); });
    click(s, UP).then(top);
    click(s, TO_EDITOR);
    EXPECT_EQ(voting::runVoteSettings(), voting::SettingsExit::BackToEditor);
    // In order: UP refused at the top, the four DOWN clicks, then one UP back from 3 to 2.
    EXPECT_EQ(tops, (std::vector<int>{1, 2, 3, 3, 3, 2}));

    // Three buildings: down does nothing, and a box without a building answers nothing.
    build({{"ALBERT", PRESENT}}, {{"B1", 1, 0, 1}, {"B2", 1, 0, 1}, {"B3", 1, 0, 1}});
    voting::prepareVoteSettings();
    Session t;
    click(t, DOWN).then(top);
    click(t, buildingLine(3)).then([&] { EXPECT_EQ(chosen(), "000"); });
    click(t, TO_EDITOR);
    voting::runVoteSettings();
    // The first half left the list on top 2. With three buildings for four lines the only valid
    // top is 1, before and after DOWN.
    EXPECT_EQ(tops.back(), 1);
}

TEST_F(VotingScreens, MajorityScreenOffersOnlyWhatCanBeReached) {
    // An empty list of buildings stands for the whole co-ownership here: the screen speaks of 5
    // owners out of 6 and of 750/1000.
    chooseBuildings({});
    voting::voteSettings.agendaPoint = 3;
    // The majority screen works from the tally, so the buildings and the point have to be set
    // before this call, and the call made before the screen runs.
    voting::tallyVote();
    Session s;
    click(s, majorityRow(UNANIMITY));   // DUVAL is absent: out of reach
    // If the unanimity click had been taken, this one would end the run there, and allUsed() would
    // report the remaining clicks.
    click(s, VOTE);                     // nothing chosen: stays
    click(s, majorityRow(SIMPLE));
    // The rows exclude one another: choosing this one releases the simple majority chosen just
    // before. The widget states below show it, 2 for the row chosen and 1 for the others.
    click(s, majorityRow(ABSOLUTE));
    click(s, VOTE);
    EXPECT_EQ(voting::runMajoritySelection(), voting::MajorityExit::Vote);
    EXPECT_TRUE(s.allUsed());
    EXPECT_EQ(voting::voteSettings.majorityRule, voting::MajorityRule::AbsoluteMajority);
    EXPECT_EQ(ui::widget(10 + ABSOLUTE).state, 2);
    EXPECT_EQ(ui::widget(10 + SIMPLE).state, 1);
    EXPECT_EQ(ui::widget(10 + UNANIMITY).state, 1);
    // Oui crossed for the four within reach, Non for unanimity.
    for (int r = 0; r < 5; ++r) {
        SCOPED_TRACE(r);
        // Oui and Non of a row are neighbouring widgets, 20 and 21 for row 0 up to 28 and 29 for
        // row 4. Just one of the two is crossed, with state 2.
        EXPECT_EQ(ui::widget(20 + 2 * r).state, r == UNANIMITY ? 1 : 2);
        EXPECT_EQ(ui::widget(21 + 2 * r).state, r == UNANIMITY ? 2 : 1);
    }
    EXPECT_TRUE(showedAt("D'après le paramétrage que vous avez choisi !", 140, 135, 11));
    EXPECT_TRUE(showedAt("5 copropriétaires présents ou représentés", 140, 155, 11));
    EXPECT_TRUE(showedAt("sur 6 représentant 750/1000 ème des", 140, 175, 11));
    EXPECT_TRUE(showedAt("Oui    Non", 390, 236, 12));
    EXPECT_TRUE(showedAt("Double majorité réduite", 186, 304, 13));

    Session t;
    click(t, majorityRow(ABSOLUTE));
    click(t, BACK_TO_SETTINGS);
    // Going back to the settings leaves with a different exit value but keeps the absolute
    // majority in the settings.
    EXPECT_EQ(voting::runMajoritySelection(), voting::MajorityExit::BackToSettings);
    EXPECT_EQ(voting::voteSettings.majorityRule, voting::MajorityRule::AbsoluteMajority);
}

// Same buildings and same point as in the previous test, where row 2 was within reach. Only the
// rule set differs, so it is the law that closes the row here, not the votes present.
TEST_F(VotingScreens, ReducedDoubleMajorityIsNotOfferedUnderTodaysLaw) {
    data::ruleSet = data::RuleSet::CurrentLaw;
    chooseBuildings({});
    voting::voteSettings.agendaPoint = 3;
    voting::tallyVote();
    Session s;
    click(s, majorityRow(2));
    // Row 2 was refused, so nothing is chosen and this click must not leave the screen. The simple
    // majority is then taken to end the run.
    click(s, VOTE);
    click(s, majorityRow(SIMPLE));
    click(s, VOTE);
    EXPECT_EQ(voting::runMajoritySelection(), voting::MajorityExit::Vote);
    EXPECT_EQ(voting::voteSettings.majorityRule, voting::MajorityRule::SimpleMajority);
    // Widgets 24 and 25 are the Oui and Non of row 2: Non is the one crossed.
    EXPECT_EQ(ui::widget(20 + 2 * 2).state, 1);
    EXPECT_EQ(ui::widget(21 + 2 * 2).state, 2);
}

// The whole round is played in one call, from the settings to the result. Of the 750 votes
// present, 530 are for, 100 against and 120 abstain; the absolute majority of 1000 needs 501, so
// the resolution passes.
TEST_F(VotingScreens, RoundByShowOfHandsWritesItsDetailFile) {
    Session s;
    standardVoteByShowOfHands(s);
    voting::runVoteRound();
    EXPECT_TRUE(s.allUsed());
    EXPECT_EQ(meeting::deliberationVoteState, DeliberationVoteState::VoteDone);
    EXPECT_TRUE(voting::voteRecorded());
    // BERTIN against and DUVAL absent lose their assent.
    EXPECT_EQ(std::vector<int>(meeting::assentFlag.begin() + 1, meeting::assentFlag.begin() + 7),
              (std::vector<int>{1, 0, 1, 0, 1, 1}));
    EXPECT_TRUE(showedAt("La résolution est ACCEPTEE", 320, 370, 12));
    EXPECT_TRUE(showedAt("3 Copropriétaires ont voté pour soit 530/1000 ème des voix disponibles", 6, 300, 11));
    EXPECT_TRUE(showedAt("ARNAUD PIERRE                 (M)", 67, 154, 5));
    EXPECT_TRUE(showedAt("BERTIN MARIE                  (R)", 67, 174, 5));
    EXPECT_TRUE(showedAt("CLEMENT JEAN", 67, 194, 5));

    ASSERT_EQ(voting::writeVoteDetailFile(path("ROSES_03.SCR"), path("ROSES_03.BBK")), voting::DetailWrite::Written);
    const std::vector<std::string> lines = testsupport::crlfLines(file("ROSES_03.SCR"));
    // The file is the 18 lines of the result followed by 10 lines of detail, which lists the
    // voters one by one and then the absent.
    ASSERT_EQ(lines.size(), 28u);
    EXPECT_EQ(cp437::toUtf8(lines[0]), "Vote Standard établi d'après les quotes parts de copropriété");
    EXPECT_EQ(cp437::toUtf8(lines[14]), "BERTIN MARIE                  R   100  ");
    EXPECT_EQ(cp437::toUtf8(lines[24]), "GARNIER PAUL                            Abstention       120   Présent");
    EXPECT_EQ(lines[27], "DUVAL ANNE                             ");
    // No ROSES_03.SCR existed before, so there was nothing to keep as a backup.
    EXPECT_FALSE(fs::exists(dir / "ROSES_03.BBK"));
    // What F5 imports is the same text without the detail.
    const std::vector<std::string> paragraphs = voting::voteResultParagraphs();
    EXPECT_EQ(paragraphs, std::vector<std::string>(lines.begin(), lines.begin() + 18));
}

// The opening lines of the detail file for the lift vote. FABRE holds 600 of the 1000 votes;
// article 22 brings him down to the 400 of the others together (300 for DUVAL, 100 for GARNIER),
// so the total becomes 800. The absolute majority is then 800 / 2 + 1 = 401, and his 400 votes
// miss it by one. The second-vote test replaces entry 1, so the order of the lines matters.
const std::vector<std::string> LIFT_VOTE_START = {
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
};

// The file is in code page 437. Its lines are converted to compare with the UTF-8 literals of this
// source, and so that a failure prints readable accents.
std::vector<std::string> utf8Lines(const std::string& bytes) {
    std::vector<std::string> out;
    for (const std::string& l : testsupport::crlfLines(bytes)) out.push_back(cp437::toUtf8(l));
    return out;
}

TEST_F(VotingScreens, RoundByRollCallShowsEachVoterAndHisShare) {
    Session s;
    liftVoteSettings(s);
    // FABRE, reduced by article 22: his votes over the reduced total, his share on his own 600.
    s.until([&] { return showed("FABRE LUC"); }).then([&] {
        EXPECT_TRUE(showedAt("Vote concernant le point numéro 4 de l'ordre du jour", 320, 230, 11));
        EXPECT_TRUE(showedAt("FABRE LUC", 90, 130, 11));
        EXPECT_TRUE(showedAt("LES ROSES Bat: B", 90, 150, 11));
        EXPECT_TRUE(showedAt("5 RUE DES FLEURS", 90, 170, 11));
        EXPECT_TRUE(showedAt("44000 NANTES", 90, 190, 11));
        EXPECT_TRUE(showedAt("Votre nombre de voix est de 400/800", 320, 250, 11));
        EXPECT_TRUE(showedAt("Votre participation sera de   6000 Frs   ", 320, 270, 11));
        EXPECT_FALSE(showed("Attention ce copropriétaire est représenté"));
    });
    click(s, VALIDATE);                  // no choice yet: no question
    click(s, FOR_RADIO);
    click(s, VALIDATE);
    click(onBox(s, "Non"), CONFIRM_NO);  // still his turn
    // Answering Non keeps the choice already made, so the vote is validated again without another
    // click on the radio button.
    click(s, VALIDATE);
    confirmWithEnter(s);
    // GARNIER comes straight after FABRE: DUVAL, absent, is not called. His share is 10000 x 100 /
    // 1000 = 1000.
    s.until([&] { return showed("GARNIER PAUL"); }).then([&] {
        EXPECT_TRUE(showedAt("2 QUAI DE LA FOSSE", 90, 150, 11));
        EXPECT_TRUE(showedAt("44000 NANTES", 90, 170, 11));
        EXPECT_TRUE(showedAt("Votre participation sera de   1000 Frs   ", 320, 270, 11));
    });
    click(s, AGAINST_RADIO);
    click(s, VALIDATE);
    confirmWithEnter(s);
    click(on(s, "Retour à l'éditeur"), BACK_TO_EDITOR);
    voting::runVoteRound();
    EXPECT_TRUE(s.allUsed());
    EXPECT_TRUE(showedAt("La résolution est REFUSEE", 320, 370, 12));
    EXPECT_TRUE(showedAt("après réduction des voix de FABRE LUC à 400/800 ème au lieu de 600/1000", 6, 180, 11));
    EXPECT_EQ(meeting::assentFlag[6], 0) << "GARNIER voted against";
    EXPECT_EQ(meeting::assentFlag[5], 1);

    ASSERT_EQ(voting::writeVoteDetailFile(path("ROSES_04.SCR"), path("ROSES_04.BBK")), voting::DetailWrite::Written);
    std::vector<std::string> expected = LIFT_VOTE_START;
    // After the common lines come those who voted against, the detail of each vote and the absent.
    // Lines holding one or two spaces are separators and are compared exactly.
    for (const char* l : {"  ", "Ont voté CONTRE", "GARNIER PAUL                      100  ", " ", "DETAIL DU VOTE ",
                          "FABRE LUC                               Pour             400   Présent",
                          "GARNIER PAUL                            Contre           100   Présent", " ",
                          "ABSENTS SUR LA LISTE DES PRESENTS", "DUVAL ANNE                             "})
        expected.push_back(l);
    EXPECT_EQ(utf8Lines(file("ROSES_04.SCR")), expected);
}

// Same votes as in the roll-call test, 400 for and 100 against, but under today's law the refusal
// opens a second vote. A third of 800 is a little under 267, so 400 is enough to be offered one.
TEST_F(VotingScreens, SecondVoteOfArticleTwentyFiveOneUnderTodaysLaw) {
    data::ruleSet = data::RuleSet::CurrentLaw;
    Session s;
    liftVoteSettings(s);
    click(s, FOR_RADIO);
    click(s, VALIDATE);
    confirmWithEnter(s);
    click(s, AGAINST_RADIO);
    click(s, VALIDATE);
    confirmWithEnter(s);
    // 400 of 800 falls short of article 25 but holds a third of the votes.
    onBox(s, "Suite").then([&] {
        EXPECT_TRUE(showedAt("Article 25-1", 320, 182, 7));
        EXPECT_TRUE(showedAt("La résolution a recueilli au", 320, 215, 11));
        EXPECT_TRUE(showedAt("moins le tiers des voix :", 320, 235, 11));
        EXPECT_TRUE(showedAt("second vote immédiat à la", 320, 255, 11));
        EXPECT_TRUE(showedAt("majorité de l'article 24", 320, 275, 11));
    }).enter();
    // The same roll-call again, each voter's first choice filled in.
    s.until([] { return ui::saveDepth() == 0 && ui::widget(0).label.view() == "Valider" && ui::widget(10).state == 2; });
    click(s, VALIDATE);
    confirmWithEnter(s);
    // Against already set tells that it is now GARNIER's turn. Without this wait the abstention
    // could land on FABRE.
    s.until([] { return ui::saveDepth() == 0 && ui::widget(11).state == 2; });
    click(s, ABSTAIN_RADIO);             // GARNIER changes his mind
    click(s, VALIDATE);
    confirmWithEnter(s);
    click(on(s, "Retour à l'éditeur"), BACK_TO_EDITOR);
    voting::runVoteRound();
    EXPECT_TRUE(s.allUsed());
    const auto log = shown();
    // The log keeps everything drawn, so counting the box title, picked out by its colour, tells
    // how many times the question was put during both votes.
    const auto typeQuestions =
        std::count_if(log.begin(), log.end(), [](const auto& d) { return d.text == "Type de vote" && d.colour == 7; });
    EXPECT_EQ(typeQuestions, 1)
        << "the second vote is taken the same way without asking";
    // The majority of the votes cast leaves out the abstentions. Nobody is against in the second
    // vote, so a single vote would be enough and the 400 carry it.
    EXPECT_TRUE(showedAt("La majorité des voix exprimées demandant au minimum 1/800 ème des voix disponibles", 6, 280,
                         11));
    EXPECT_TRUE(showedAt("La résolution est ACCEPTEE", 320, 370, 12));
    EXPECT_EQ(meeting::assentFlag[6], 1) << "GARNIER abstained in the vote that decided";
    EXPECT_EQ(meeting::assentFlag[4], 0) << "DUVAL is absent";

    ASSERT_EQ(voting::writeVoteDetailFile(path("ROSES_04.SCR"), path("ROSES_04.BBK")), voting::DetailWrite::Written);
    std::vector<std::string> expected = LIFT_VOTE_START;
    // Today's law names the majority by its article. The rest of the opening stays the same,
    // including the refusal of the first vote, since the file tells both votes one after the
    // other.
    expected[1] = "Concernant le point n° 4 de l'ordre du jour et réclamant la majorité de l'article 25";
    for (const char* l : {"Second vote en application de l'article 25-1 à la majorité de l'article 24",
                          "1 Copropriétaire a voté pour soit 400/800 ème des voix disponibles",
                          "1 Copropriétaire s'est abstenu soit 100/800 ème des voix disponibles",
                          "La majorité des voix exprimées demandant au minimum 1/800 ème des voix disponibles",
                          "La résolution est ACCEPTEE", "  ", "Se sont ABSTENUS", "GARNIER PAUL                      100  ",
                          " ", "DETAIL DU VOTE ", "FABRE LUC                               Pour             400   Présent",
                          "GARNIER PAUL                            Abstention       100   Présent", " ",
                          "ABSENTS SUR LA LISTE DES PRESENTS", "DUVAL ANNE                             "})
        expected.push_back(l);
    EXPECT_EQ(utf8Lines(file("ROSES_04.SCR")), expected);
}

// The box is called directly, without a round before it: the script only needs it to open, show
// its text and close on Enter.
TEST_F(VotingScreens, ArticleTwentySixOneBox) {
    Session s;
    onBox(s, "Suite").then([&] {
        EXPECT_TRUE(showedAt("Article 26-1", 320, 182, 7));
        EXPECT_TRUE(showedAt("la moitié des présents et le", 320, 215, 11));
        EXPECT_TRUE(showedAt("tiers des voix :", 320, 235, 11));
        EXPECT_TRUE(showedAt("second vote immédiat à la", 320, 255, 11));
        EXPECT_TRUE(showedAt("majorité de l'article 25", 320, 275, 11));
    }).enter();
    voting::announceSecondVote(voting::SecondVote::Article26_1);
    EXPECT_TRUE(s.allUsed());
    EXPECT_EQ(ui::saveDepth(), 0);
}

TEST_F(VotingScreens, AReplacedVoteGivesBackTheAssentItTook) {
    Session s;
    click(s, ALL);
    typePointAndGo(s, "2");
    click(on(s, "Vote"), majorityRow(SIMPLE));
    click(s, VOTE);
    click(onBox(s, "A main levée"), SHOW_OF_HANDS);
    // Nobody votes for, but the question must still be put: the result is refused until all three
    // have been asked.
    click(on(s, "Résultat du vote"), ASK_FOR);
    click(s, ASK_AGAINST);
    click(s, cell(C, 1));                // BERTIN
    click(s, ASK_ABSTAIN);
    click(s, RESULT);
    click(on(s, "Retour à l'éditeur"), BACK_TO_EDITOR);
    voting::runVoteRound();
    // These two are asserted first because the second half means nothing unless a finished vote
    // has really taken BERTIN's assent.
    ASSERT_EQ(meeting::assentFlag[2], 0);
    ASSERT_EQ(meeting::deliberationVoteState, DeliberationVoteState::VoteDone);

    // The user agreed in the editor to replace it, then went back to the text without voting.
    Session t;
    click(t, TO_EDITOR);
    // Starting a round undoes the recorded vote even when the user leaves at the first screen. The
    // assents come back and the state returns to NoVote.
    voting::runVoteRound();
    EXPECT_TRUE(t.allUsed());
    EXPECT_EQ(meeting::assentFlag[2], 1);
    EXPECT_EQ(meeting::assentFlag[4], 1) << "DUVAL's absence was marked by the settings of the vote replaced";
    EXPECT_EQ(meeting::deliberationVoteState, DeliberationVoteState::NoVote);
    EXPECT_FALSE(voting::voteRecorded());
    EXPECT_TRUE(voting::voteResultParagraphs().empty());
    // With no vote recorded the writer reports NoVote and does not create the file.
    EXPECT_EQ(voting::writeVoteDetailFile(path("ROSES_02.SCR"), path("ROSES_02.BBK")), voting::DetailWrite::NoVote);
    EXPECT_FALSE(fs::exists(dir / "ROSES_02.SCR"));
}

TEST_F(VotingScreens, NoFurtherVoteOnceTheResultIsInTheText) {
    meeting::deliberationVoteState = DeliberationVoteState::VoteImported;
    // The script stays empty on purpose: the round is expected to return without asking for
    // anything and to leave the state alone.
    Session s;
    voting::runVoteRound();
    EXPECT_EQ(meeting::deliberationVoteState, DeliberationVoteState::VoteImported);
}

TEST_F(VotingScreens, DetailFileKeepsItsBackupAndSurvivesAFullDisk) {
    Session s;
    standardVoteByShowOfHands(s);
    voting::runVoteRound();
    // Both files exist beforehand, to show the rotation: the previous detail becomes the backup
    // and the older backup is dropped.
    testsupport::writeWholeFile(dir / "ROSES_03.SCR", "previous detail\r\n");
    testsupport::writeWholeFile(dir / "ROSES_03.BBK", "older detail\r\n");
    ASSERT_EQ(voting::writeVoteDetailFile(path("ROSES_03.SCR"), path("ROSES_03.BBK")), voting::DetailWrite::Written);
    EXPECT_EQ(file("ROSES_03.BBK"), "previous detail\r\n");
    // Kept to compare with the file after the failed write, which must leave these bytes as they
    // are.
    const std::string written = file("ROSES_03.SCR");

    dosfs::injectWriteFailureAfter(100);
    Session t;
    // The error is announced in a box that waits for an answer, so the script has to close it with
    // Enter or the write would not return.
    t.until([] { return ui::saveDepth() == 1; }).then([&] { EXPECT_TRUE(showedAt("Attention Erreur DOS", 320, 230, 11)); }).enter();
    EXPECT_EQ(voting::writeVoteDetailFile(path("ROSES_03.SCR"), path("ROSES_03.BBK")), voting::DetailWrite::Failed);
    EXPECT_TRUE(t.allUsed());
    // The failure comes part way through the text, yet the detail and its backup are both
    // unchanged and the temporary .$$$ file is gone. A writer that renamed the old file before the
    // new one was complete would break this.
    EXPECT_EQ(file("ROSES_03.SCR"), written);
    EXPECT_EQ(file("ROSES_03.BBK"), "previous detail\r\n");
    EXPECT_FALSE(fs::exists(dir / "ROSES_03.SCR.$$$"));
}

// A show of hands on eight voters built for it.
class ShowOfHands : public VotingScreens {
protected:
    // The base SetUp comes first since it prepares the graphics and the log; build() then replaces
    // LES ROSES. The voters hold 10, 20, up to 80 votes, so a total tells who is in it. The tally
    // is made here, which lets the tests call the show of hands without going through the
    // settings.
    void SetUp() override {
        VotingScreens::SetUp();
        build({{"ALBERT", PRESENT, 1}, {"BRUNO", REPRESENTED}, {"CESAR", PRESENT}, {"DENIS", PRESENT},
               {"EMILE", PRESENT}, {"FELIX", PRESENT}, {"GASTON", PRESENT}, {"HENRI", PRESENT}},
              {{"A", 10, 0, 1}, {"A", 20, 0, 2}, {"A", 30, 0, 3}, {"A", 40, 0, 4}, {"A", 50, 0, 5}, {"A", 60, 0, 6},
               {"A", 70, 0, 7}, {"A", 80, 0, 8}});
        chooseBuildings({});
        voting::voteSettings.agendaPoint = 1;
        voting::tallyVote();
    }
    // One letter for each voter, from voter 1 on, with '-' for no choice. The letter is picked by
    // the numeric value of VoteChoice, so the string must follow the order of that enum.
    static std::string choices() {
        std::string out;
        for (int k = 1; k <= voting::voteTally.voterCount; ++k)
            out += "-PCBA"[static_cast<int>(voting::voteTally.voters[k].choice)];
        return out;
    }
};

TEST_F(ShowOfHands, TheThirdQuestionGivesItsChoiceToEveryoneLeft) {
    Session s;
    click(s, cell(P, 0));                        // no question yet: nothing
    click(s, ASK_FOR);
    click(s, cell(C, 0));                        // not the column asked: nothing
    for (int line : {0, 2, 4}) click(s, cell(P, line));
    click(s, ASK_AGAINST);
    click(s, cell(C, 0));                        // ALBERT is for: his choice stays
    for (int line : {1, 3}) click(s, cell(C, line));
    click(s, cell(C, 9));                        // a line without a voter
    click(s, RESULT);                            // not every question asked yet
    // ALBERT, CESAR and EMILE are for, BRUNO and DENIS against; the question gives the abstention
    // to the last three only. Choices already made are not touched.
    click(s, ASK_ABSTAIN).until([] { return choices() == "PCPCPAAA"; });
    // A click on a choice already set takes it away, so HENRI is left with none. Clicking the same
    // cell again, further down, gives it back.
    click(s, cell(A, 7)).until([] { return choices() == "PCPCPAA-"; });
    click(s, RESULT);                            // HENRI has no choice: refused
    click(s, cell(A, 7));
    click(s, RESULT);
    voting::runShowOfHandsVote(voting::Ballot::First);
    EXPECT_TRUE(s.allUsed());
    EXPECT_EQ(choices(), "PCPCPAAA");
    EXPECT_TRUE(showedAt("ALBERT                        (M)", 67, 154, 5));
    EXPECT_TRUE(showedAt("BRUNO                         (R)", 67, 174, 5));
    EXPECT_TRUE(showedAt("Abstention", 450, 356, 11));
    EXPECT_TRUE(showedAt("   210", 495, 364, 5)) << "60 + 70 + 80 abstaining";
    EXPECT_TRUE(showedAt("Quels sont ceux qui s'abstiennent ?", 140, 421, 13));
}

TEST_F(ShowOfHands, OnlyTheQuestionAskedShowsItsVotes) {
    Session s;
    click(s, ASK_FOR);
    click(s, cell(P, 1)).until([&] { return showedAt("    20", 495, 174, 5); });
    // The label of the total follows the question being asked, so it changes to Contre although no
    // one has voted against.
    click(s, ASK_AGAINST).until([&] { return showedAt("Contre", 450, 356, 11); });
    click(s, ASK_ABSTAIN);
    click(s, RESULT);
    voting::runShowOfHandsVote(voting::Ballot::First);
    EXPECT_EQ(choices(), "APAAAAAA");
    EXPECT_TRUE(showedAt("Pour", 450, 356, 11));
    EXPECT_TRUE(showedAt("    20", 495, 364, 5)) << "the total of those for";
}

TEST_F(ShowOfHands, LettersAndPagesOverTheVoters) {
    build({{"ADAM"}, {"BRUN"}, {"CARO"}, {"DUPUIS"}, {"ETIENNE"}, {"FAURE"}, {"GILLES"}, {"HUGO"}, {"IBERT"},
           {"JOLY"}, {"KLEIN"}, {"LEROY"}, {"MOREAU"}},
          {{"A", 1, 0, 1}, {"A", 1, 0, 2}, {"A", 1, 0, 3}, {"A", 1, 0, 4}, {"A", 1, 0, 5}, {"A", 1, 0, 6},
           {"A", 1, 0, 7}, {"A", 1, 0, 8}, {"A", 1, 0, 9}, {"A", 1, 0, 10}, {"A", 1, 0, 11}, {"A", 1, 0, 12},
           {"A", 1, 0, 13}});
    // The owners above are given by name only, so their attendance is set here. It has to come
    // before tallyVote(), which also replaces the tally of eight voters made by SetUp.
    for (int p = 1; p <= 13; ++p) meeting::attendanceList[static_cast<std::size_t>(p)].attendanceState = PRESENT;
    chooseBuildings({});
    voting::tallyVote();
    // Returns a condition holding its own copy of the row, since it is tested after this call has
    // returned.
    auto topIs = [](int row) { return [row] { return voting::showOfHands.listTop == row; }; };
    Session s;
    // Ten lines are visible, so with 13 voters the last page starts at 13 - 10 + 1 = 4.
    s.click(575, 110 + 215 + 10).until(topIs(4));   // Vers Z
    s.click(558, 110 + 10).until(topIs(1));         // Vers A
    s.click(558, 110 + 29 + 14 * 2 + 5).until(topIs(4));   // E is row 5, on the last page
    click(s, ASK_FOR);
    // The page starts at voter 4, so the first line of the grid is voters[4], DUPUIS. A click that
    // ignored the scrolling would have marked ADAM.
    click(s, cell(P, 0)).until([] { return voting::voteTally.voters[4].choice == VoteChoice::For; });
    click(s, ASK_AGAINST);
    click(s, ASK_ABSTAIN);
    click(s, RESULT);
    voting::runShowOfHandsVote(voting::Ballot::First);
    EXPECT_TRUE(s.allUsed());
}

// The name has eight characters, as DOS allows: six from the co-ownership, cut or filled with
// underscores and without trailing spaces, then the point on at least two digits. Point 123 after
// TILLEULS gives TILLEU123, cut to TILLEU12.
TEST(VotingFileName, ProposedNameOfADeliberation) {
    struct Case { const char* name; int point; const char* expected; };
    const Case cases[] = {
        {"ROSES", 5, "ROSES_05"},   {"SANSNOM", 12, "SANSNO12"}, {"AB", 3, "AB____03"},
        {"AB      ", 3, "AB____03"}, {"TILLEULS", 123, "TILLEU12"}, {"ROSES", 0, "ROSES_00"},
        {"", 7, "______07"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(voting::deliberationFileName(c.name, c.point), c.expected);
    }
}

}  // namespace

namespace {

// Built from the source directory known at compile time, so the pictures are found whatever
// directory the tests are run from.
const fs::path EXPECTED = fs::path(TALMEDOR_SOURCE_DIR) / "tests" / "voting_data" / "expected";

// The screens of a vote as a person sees them at each step, compared with
// reference pictures.
TEST_F(VotingScreens, PicturesOfEachScreen) {
    // Today's law is needed to reach the article 25-1 box, one of the screens pictured.
    data::ruleSet = data::RuleSet::CurrentLaw;
    // Makes a step that compares the screen at the moment it is played. It keeps only the pointer
    // to the name, so it must be given a string literal, which lives until then.
    auto picture = [](const char* name) {
        return [name] {
            EXPECT_TRUE(testsupport::matchesGolden(testsupport::currentScreen(), EXPECTED / (std::string(name) + ".png")));
        };
    };
    Session s;
    click(s, KEY_2);
    click(s, buildingLine(1));
    click(s, EXPENSE);
    s.type("10000");
    click(s, POINT);
    // The picture is taken before Enter, while the settings screen is still up with the point
    // typed.
    s.type("4").then(picture("settings"));
    s.enter();
    on(s, "Vote").then(picture("majority"));
    click(s, majorityRow(ABSOLUTE));
    click(s, VOTE);
    onBox(s, "A main levée").then(picture("vote-type"));
    click(s, ALPHABETICAL);
    on(s, "Valider");
    click(s, FOR_RADIO).then(picture("roll-call"));
    click(s, VALIDATE);
    // The picture has to come before Enter, which closes the box.
    onBox(s, "Non").then(picture("roll-call-confirm")).enter();
    click(on(s, "Valider"), AGAINST_RADIO);
    click(s, VALIDATE);
    confirmWithEnter(s);
    onBox(s, "Suite").then(picture("article-25-1")).enter();
    on(s, "Valider");
    click(s, VALIDATE);
    confirmWithEnter(s);
    // FABRE's vote was for, so Against already set means that GARNIER's page has come up. Both
    // voters keep their first choice this time.
    s.until([] { return ui::saveDepth() == 0 && ui::widget(11).state == 2; });
    click(s, VALIDATE);
    confirmWithEnter(s);
    on(s, "Retour à l'éditeur").then(picture("result"));
    click(s, BACK_TO_EDITOR);
    voting::runVoteRound();
    EXPECT_TRUE(s.allUsed());
}

TEST_F(ShowOfHands, PictureOfTheGrid) {
    Session s;
    click(s, ASK_FOR);
    for (int line : {0, 2, 4}) click(s, cell(P, line));
    click(s, ASK_AGAINST);
    // Waits for BRUNO's choice to be recorded before taking the picture.
    click(s, cell(C, 1)).until([] { return voting::voteTally.voters[2].choice == VoteChoice::Against; }).then([] {
        EXPECT_TRUE(testsupport::matchesGolden(testsupport::currentScreen(), EXPECTED / "show-of-hands.png"));
    });
    // These last steps serve to end the run: the third question fills in everyone left, without
    // which the result would be refused and the screen would stay open.
    click(s, ASK_ABSTAIN);
    click(s, RESULT);
    voting::runShowOfHandsVote(voting::Ballot::First);
}

}  // namespace
