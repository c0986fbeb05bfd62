#pragma once
// "Résultat du vote", and the box that announces a second vote.
#include "voting/vote.hpp"

namespace voting {

// The result of a ballot of the vote in memory, with the button "Retour à
// l'éditeur"; a second vote is shown as an ordinary vote at its majority.
void showVoteResult(Ballot ballot);

// "Article 25-1" or "Article 26-1": the first vote falls short but calls
// for a second vote at once.
void announceSecondVote(SecondVote second);

}  // namespace voting
