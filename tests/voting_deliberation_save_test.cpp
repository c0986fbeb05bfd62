// The end of a deliberation: the name proposed for its text, the vote detail
// beside the text, the minutes, and a save that did not happen asked again.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "meeting/vote_state.hpp"
#include "platform/dos_files.hpp"
#include "platform/graphics.hpp"
#include "tests/data_test_dirs.hpp"
#include "tests/support/run_script.hpp"
#include "tests/support/scripted_input.hpp"
#include "ui/file_selector.hpp"
#include "voting/deliberation_save.hpp"
#include "voting/tally.hpp"
#include "voting/vote.hpp"
#include "voting_fixture.hpp"

namespace {

namespace fs = std::filesystem;
using namespace votingtest;

class DeliberationSave : public ::testing::Test {
protected:
    fs::path dir;
    std::vector<std::string> events;
    std::vector<bool> saveAnswers, saveResults, discardAnswers;
    std::vector<std::string> proposedNames;
    std::vector<std::string> chosenNames;   // what the user picks in each selector; ROSES_05 when none left

    void SetUp() override {
        dir = testdirs::ownDir("delib");
        ASSERT_TRUE(openRoses(dir));
        ui::workDirectory = dir.string() + "/";
        ui::currentFileName = "ROSES   ";   // as the selector leaves a short name, with its fill
    }
    void TearDown() override { testdirs::removeIfPassed(dir); }

    // Leaves a complete vote on point 5 in the globals, which is where the 05 of ROSES_05 comes
    // from. The choices can only be entered after tallyVote, since the loop runs over the voters
    // it has counted.
    void recordVote() {
        chooseBuildings({});
        voting::voteSettings.agendaPoint = 5;
        voting::voteSettings.majorityRule = voting::MajorityRule::SimpleMajority;
        voting::tallyVote();
        // Voters are numbered from 1 up to and including voterCount.
        for (int k = 1; k <= voting::voteTally.voterCount; ++k)
            voting::voteTally.voters[static_cast<std::size_t>(k)].choice = voting::VoteChoice::For;
        meeting::deliberationVoteState = meeting::DeliberationVoteState::VoteImported;
    }

    // Takes the oldest answer. An empty queue throws, so a save that keeps asking ends as a failed
    // test instead of looping for ever.
    static bool next(std::vector<bool>& answers) {
        if (answers.empty()) throw std::runtime_error("asked once more than expected");
        // The type must stay bool: front() of a vector<bool> gives a proxy into the vector, which
        // the erase below would leave pointing at the wrong answer.
        const bool a = answers.front();
        answers.erase(answers.begin());
        return a;
    }

    voting::DeliberationSaveSteps steps() {
        return {
            [this] { events.push_back("ask"); return next(saveAnswers); },
            [this] { events.push_back("discard?"); return next(discardAnswers); },
            [this] {
                // Noted before the answer is taken, so a save that fails still leaves its proposal
                // to compare.
                proposedNames.push_back(ui::currentFileName.str());
                const bool saved = next(saveResults);
                events.push_back(saved ? "saved" : "not saved");
                std::string chosen = "ROSES_05";
                // A queued name is used up even when the save then fails, so chosenNames needs one
                // entry per call of the selector, not per success.
                if (!chosenNames.empty()) {
                    chosen = chosenNames.front();
                    chosenNames.erase(chosenNames.begin());
                }
                // A failed save leaves the name as it was proposed, like a selector that was left
                // without a choice.
                if (saved) ui::currentFileName = chosen;
                return saved;
            },
            [this] { events.push_back("minutes"); },
        };
    }
};

TEST_F(DeliberationSave, TheTextItsDetailAndTheMinutes) {
    recordVote();
    saveAnswers = {true};
    saveResults = {true};
    voting::saveDeliberation(steps());
    EXPECT_EQ(events, (std::vector<std::string>{"ask", "saved", "minutes"}));
    EXPECT_EQ(proposedNames, (std::vector<std::string>{"ROSES_05"})) << "no fill blank in the name";
    EXPECT_TRUE(fs::exists(dir / "ROSES_05.SCR"));
    EXPECT_EQ(ui::currentFileName.view(), "ROSES   ") << "the name from before the save";

    // Saved again under the same name: the first detail becomes the backup.
    const std::string first = testsupport::readWholeFile(dir / "ROSES_05.SCR");
    // One changed choice makes the second detail differ from the first; otherwise the comparisons
    // below could not tell the backup from the new file.
    voting::voteTally.voters[1].choice = voting::VoteChoice::Against;
    saveAnswers = {true};
    saveResults = {true};
    voting::saveDeliberation(steps());
    EXPECT_EQ(testsupport::readWholeFile(dir / "ROSES_05.BBK"), first);
    EXPECT_NE(testsupport::readWholeFile(dir / "ROSES_05.SCR"), first);
}

// Refusing the destruction leads straight back to the selector without a new first question, hence
// "not saved" directly after "discard?".
TEST_F(DeliberationSave, ASaveThatDidNotHappenIsAskedAgain) {
    recordVote();
    saveAnswers = {true, false, true};
    discardAnswers = {false};
    saveResults = {false, false, true};
    voting::saveDeliberation(steps());
    EXPECT_EQ(events, (std::vector<std::string>{"ask", "not saved", "ask", "discard?", "not saved", "ask", "saved",
                                                "minutes"}));
    EXPECT_EQ(proposedNames, (std::vector<std::string>{"ROSES_05", "ROSES_05", "ROSES_05"}));
    EXPECT_TRUE(fs::exists(dir / "ROSES_05.SCR"));
}

// The text is on disk but its vote detail is not: the deliberation is not
// saved yet, so nothing goes to the minutes and the question comes back;
// saved elsewhere, the text, its detail and the minutes are all there once.
TEST_F(DeliberationSave, ADetailThatCannotBeWrittenIsNoSave) {
    gfx::initGraph();
    dosfs::ioResult();
    // A directory holding the detail's name keeps a file from being created there, which makes the
    // write fail while the text itself counts as saved.
    fs::create_directory(dir / "ROSES_05.SCR");
    recordVote();
    saveAnswers = {true, true};
    saveResults = {true, true};
    chosenNames = {"ROSES_05", "ROSES_5B"};
    {
        scripted::Session s;
        s.untilDepth(1).enter();   // the DOS error box
        voting::saveDeliberation(steps());
        EXPECT_TRUE(s.allUsed()) << "the error was shown";
    }
    // A single "minutes" after two "saved" shows that the first round was not taken as finished.
    EXPECT_EQ(events, (std::vector<std::string>{"ask", "saved", "ask", "saved", "minutes"}));
    EXPECT_TRUE(fs::is_directory(dir / "ROSES_05.SCR")) << "left as it was";
    EXPECT_TRUE(fs::exists(dir / "ROSES_5B.SCR"));
    EXPECT_FALSE(dosfs::errorPending());
}

// Here the selector is never reached, and saveResults stays empty so that reaching it would throw.
TEST_F(DeliberationSave, OnlyAnAgreedDestructionSavesNothing) {
    recordVote();
    saveAnswers = {false};
    discardAnswers = {true};
    voting::saveDeliberation(steps());
    EXPECT_EQ(events, (std::vector<std::string>{"ask", "discard?"}));
    EXPECT_FALSE(fs::exists(dir / "ROSES_05.SCR"));
    EXPECT_EQ(ui::currentFileName.view(), "ROSES   ");
}

// Without recordVote the state stays at the NoVote set by openRoses, and the proposal ends in 00.
TEST_F(DeliberationSave, ATextWithoutAVoteHasNoDetail) {
    saveAnswers = {true};
    saveResults = {true};
    voting::saveDeliberation(steps());
    EXPECT_EQ(events, (std::vector<std::string>{"ask", "saved", "minutes"}));
    EXPECT_EQ(proposedNames, (std::vector<std::string>{"ROSES_00"}));
    // The whole directory is searched because the text is proposed as ROSES_00 but chosen as
    // ROSES_05, and a stray detail could bear either name.
    for (const auto& entry : fs::directory_iterator(dir)) EXPECT_NE(entry.path().extension(), ".SCR");
}

}  // namespace
