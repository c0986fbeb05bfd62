// "Type de vote": by show of hands or by alphabetical roll-call.
#include "meeting/vote_state.hpp"
#include "platform/cp437.hpp"
#include "ui/dialog.hpp"
#include "ui/slots.hpp"
#include "voting/vote_entry.hpp"

namespace voting {

namespace {

// Lets the user pick how the vote is taken, then runs the matching entry: the box's answer becomes
// a VoteType, and runVoteEntry branches on that type to pass the ballot on.
constexpr int BOX_SLOT = ui::slots::VOTE_BOXES.first;
constexpr int SHOW_OF_HANDS = 0, ALPHABETICAL = 1;
constexpr ui::DialogButton BUTTONS[] = {{"A main levée"_cp, 320, 245, 220, SHOW_OF_HANDS},
                                        {"Par ordre alphabétique"_cp, 320, 280, 220, ALPHABETICAL}};
constexpr ui::DialogLayout VOTE_TYPE = {.width = 260, .height = 130, .title = "Type de vote", .texts = {},
                                        .buttons = BUTTONS,
                                        .firstSlot = BOX_SLOT, .radios = {}, .fields = {}};

}  // namespace

VoteType askVoteType() {
    const int answer = ui::runDialog(VOTE_TYPE);
    // Set once the box closes, whatever the answer and before this function returns the type.
    meeting::deliberationVoteState = meeting::DeliberationVoteState::VoteDone;
    // Only 1 gives the roll-call; 0 or another value falls back to show of hands.
    return answer == ALPHABETICAL ? VoteType::Alphabetical : VoteType::ShowOfHands;
}

void runVoteEntry(VoteType type, Ballot ballot) {
    if (type == VoteType::Alphabetical) runAlphabeticalVote(ballot);
    else runShowOfHandsVote(ballot);
}

}  // namespace voting
