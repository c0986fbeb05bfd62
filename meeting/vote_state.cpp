/*
 * Holds the one program-wide vote state, which starts at NoVote.
 */
#include "meeting/vote_state.hpp"

namespace meeting {
DeliberationVoteState deliberationVoteState = DeliberationVoteState::NoVote;
}
