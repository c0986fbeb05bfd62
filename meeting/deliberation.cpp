/*
 * Defines the program-wide vote state, which starts at NoVote.
 */
#include "meeting/deliberation.hpp"

namespace meeting {
DeliberationVoteState deliberationVoteState = DeliberationVoteState::NoVote;
}
