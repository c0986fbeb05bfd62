#pragma once
// Where the vote of the deliberation being written stands.  The deliberation
// gives it to the editor's session, whose import sets VoteImported; the vote
// entry sets VoteDone.
#include <cstdint>

namespace meeting {

enum class DeliberationVoteState : std::uint8_t {
    NoVote = 0,        // no vote for this deliberation, or the previous one is being replaced
    VoteDone = 1,      // a vote has been started; its result is not yet in the text
    VoteImported = 2,  // the result is in the text (F5); no further vote
};
extern DeliberationVoteState deliberationVoteState;

}  // namespace meeting
