#pragma once
// Recording the votes: the question of the kind of vote, the alphabetical
// roll-call and the show of hands.  Both entries fill Voter.choice of every
// voter of voteTally and return only once every voter has a choice.
#include <cstdint>

#include "voting/vote.hpp"

namespace voting {

enum class VoteType : std::uint8_t { ShowOfHands, Alphabetical };

// "Type de vote"; the deliberation's vote counts as done from here on.
VoteType askVoteType();

// The first ballot starts with no choice; a second ballot starts from the
// choices of the first, which each voter may change.  Under today's law a
// postal voter whose form answers the ballot has its choice, which nobody
// changes: the roll-call shows it and goes on, the show of hands has it
// ticked (resolution_and_forms.hpp).
void runAlphabeticalVote(Ballot ballot);
void runShowOfHandsVote(Ballot ballot);
void runVoteEntry(VoteType type, Ballot ballot);

// --- the show-of-hands screen, for its parts ------------------------------------
struct ShowOfHandsState {
    VoteChoice currentQuestion = VoteChoice::None;   // For, Against or Abstention once one is selected
    std::uint8_t askedQuestions = 0;                 // one bit per question selected at least once
    std::int16_t listTop = 1;                        // the voter on the first line
    Ballot ballot = Ballot::First;                   // the ballot being entered
};
extern ShowOfHandsState showOfHands;

inline constexpr int SHOW_OF_HANDS_PANEL_TOP = 110;

void drawShowOfHandsScreen();
// The ten lines (names, cells, votes) and the total.
void drawShowOfHandsPage();

}  // namespace voting
