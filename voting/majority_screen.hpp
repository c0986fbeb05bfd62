#pragma once
// The screen "Paramétrage du vote (suite)": who can vote, which majorities
// are within reach, and the majority the resolution requires.
#include <cstdint>

namespace voting {

enum class MajorityExit : std::uint8_t { Vote, BackToSettings };

// Starts from no choice; only a reachable majority can be chosen, and
// "Vote" answers only once one is.  The choice is voteSettings.majorityRule.
MajorityExit runMajoritySelection();

}  // namespace voting
