#pragma once
// The file summary, the votes of each co-owner, and the rules the opening of
// a meeting shares with them.
#include <cstdint>
#include <string_view>

#include "data/store.hpp"

namespace maintenance {

// Summary buttons (their slots are the answers).
inline constexpr int ANSWER_BACK_TO_MENU = 30;
inline constexpr int ANSWER_SHOW_VOTES = 31;

// After computeTotalsAndVotes: every lot has a co-owner, every co-owner an
// address, and residents and non-residents make up all the co-owners.
bool isFileComplete();

// The votes the vote screen shows for a co-owner whose lots sum to
// column1Sum: the majority holder's are reduced to the others' total, as the
// opening will do, and only when the reduction applies.
std::int64_t votesShownFor(int coowner, std::int64_t column1Sum);

// The summary's figure for "Total des voix".
std::int32_t voteTotalShown();

// Draws the summary with freshly computed figures, without waiting.
void drawFileInformation();
// The summary: returns ANSWER_BACK_TO_MENU or ANSWER_SHOW_VOTES.
int showFileInformation();
void runVoteCountScreen();

// The "Erreur !" box with two lines.
void showError(std::string_view line1, std::string_view line2);

}  // namespace maintenance
