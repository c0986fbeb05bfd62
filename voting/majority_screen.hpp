#pragma once
// The screen "Paramétrage du vote (suite)": who can vote, which majorities
// are within reach, and the majority the resolution requires.
#include <cstdint>

namespace voting {

enum class MajorityExit : std::uint8_t { Vote, BackToSettings };

// Starts from no choice (under today's law from the majority of the
// resolution's article, when reachable); only a reachable majority can be chosen, and
// "Vote" answers only once one is.  The choice is voteSettings.majorityRule.
MajorityExit runMajoritySelection();

}  // namespace voting
