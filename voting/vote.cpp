/*
 * Finds which choice counts for a voter in a given ballot and adds the choices up. choiceIn picks
 * the stored choice, defaultedIn tests it against the amendment, and the two sums share the voters
 * out: one counted by defaultedOf is skipped by totalsOf, so nobody's votes are counted twice.
 */
#include "voting/vote.hpp"

namespace voting {

namespace {
constexpr std::array<std::string_view, CHOICE_SLOTS> CHOICE_TEXTS = {"", "Pour", "Contre", "Blanc", "Abstention"};
}

VoteSettings voteSettings;
VoteTally voteTally;

std::string_view choiceText(VoteChoice choice) {
    const auto i = static_cast<std::size_t>(choice);
    return i < CHOICE_TEXTS.size() ? CHOICE_TEXTS[i] : std::string_view();
}

std::string_view currencyText(data::RuleSet rules) { return rules == data::RuleSet::CurrentLaw ? "EUR" : "Frs"; }

VoteChoice choiceIn(const VoteTally& tally, const Voter& voter, Ballot ballot) {
    // firstChoice is meaningful only once a second vote has followed; until then the first
    // ballot's choice is still in choice.
    if (ballot == Ballot::First && tally.secondVote != SecondVote::None) return voter.firstChoice;
    return voter.choice;
}

Ballot decidingBallot(const VoteTally& tally) {
    return tally.secondVote != SecondVote::None ? Ballot::Second : Ballot::First;
}

bool defaultedIn(const VoteTally& tally, const Voter& voter, Ballot ballot) {
    return tally.amendedResolution && voter.attendance == meeting::AttendanceState::ByPost &&
           choiceIn(tally, voter, ballot) == VoteChoice::For;
}

Defaulted defaultedOf(const VoteTally& tally, Ballot ballot) {
    Defaulted d;
    if (!tally.amendedResolution) return d;
    // Voters are numbered from 1, so slot 0 is passed over.
    for (int k = 1; k <= tally.voterCount; ++k) {
        const Voter& v = tally.voters[static_cast<std::size_t>(k)];
        if (!defaultedIn(tally, v, ballot)) continue;
        ++d.count;
        d.votes += v.votes;
    }
    return d;
}

ChoiceTotals totalsOf(const VoteTally& tally, Ballot ballot) {
    ChoiceTotals totals;
    for (int k = 1; k <= tally.voterCount; ++k) {
        const Voter& v = tally.voters[static_cast<std::size_t>(k)];
        if (defaultedIn(tally, v, ballot)) continue;
        const auto c = static_cast<std::size_t>(choiceIn(tally, v, ballot));
        // Two voters Against with 60 and 40 votes give a count of 2 and 100 votes in slot 2.
        ++totals.choiceCount[c];
        totals.choiceVotes[c] += v.votes;
    }
    return totals;
}

}  // namespace voting
