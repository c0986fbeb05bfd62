#pragma once
// The screen "Paramétrage du vote": the key, the buildings, the expense to
// share out and the agenda point of the vote.
#include <cstdint>

namespace voting {

// What the settings start from each time the user comes from the text: the
// building table rebuilt from the lots, no building chosen, the
// co-ownership quote-part, no expense, no agenda point.  Under today's law
// the meeting's resolutions and forms are read then: an agenda point typed
// that is a resolution brings its key, buildings and majority.
void prepareVoteSettings();

enum class SettingsExit : std::uint8_t { Continue, BackToEditor };

// Runs the screen on voteSettings and the buildings' selection, which it
// keeps as the user leaves them.  Under today's law it also shows whether the
// resolution was amended during the meeting, which prepareVoteSettings
// leaves as it was: it holds for the whole deliberation.  Continue only once the settings are
// complete and somebody present or represented is concerned by the vote.
SettingsExit runVoteSettings();

struct VoteSettingsScreenState {
    std::int16_t listTop = 1;   // the building on the first line of the list
};
extern VoteSettingsScreenState voteSettingsScreen;

}  // namespace voting
