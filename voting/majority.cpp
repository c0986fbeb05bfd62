#include "voting/majority.hpp"

#include <array>

#include "platform/cp437.hpp"

namespace voting {

namespace {

struct MajorityTexts {
    std::string_view label;   // on the majority screen
    std::string_view name;    // in the result text, at most 26 characters
};
constexpr std::array<MajorityTexts, MAJORITY_COUNT + 1> TEXTS = {{
    {"", ""},
    {"Majorité simple"_cp, "la majorité simple"_cp},
    {"Majorité absolue"_cp, "la majorité absolue"_cp},
    {"Double majorité réduite"_cp, "la double majorité réduite"_cp},
    {"Double majorité"_cp, "la double majorité"_cp},
    {"Unanimité des voix"_cp, "l'unanimité des voix"_cp},
}};
// Today's law names each majority by its article.  A label ends before the
// "Oui" column: 26 characters from the radio button's text at most.  The
// reduced double majority has no article; it is never reached.
constexpr std::array<MajorityTexts, MAJORITY_COUNT + 1> TEXTS_CURRENT_LAW = {{
    {"", ""},
    {"Majorité simple (art. 24)"_cp, "la majorité de l'article 24"_cp},
    {"Majorité absolue (art. 25)"_cp, "la majorité de l'article 25"_cp},
    {"Double majorité réduite"_cp, "la double majorité réduite"_cp},
    {"Double majorité (art. 26)"_cp, "la majorité de l'article 26"_cp},
    {"Unanimité des voix"_cp, "l'unanimité des voix"_cp},
}};

const MajorityTexts& textsOf(MajorityRule rule, data::RuleSet rules) {
    const auto& table = rules == data::RuleSet::CurrentLaw ? TEXTS_CURRENT_LAW : TEXTS;
    const auto i = static_cast<std::size_t>(rule);
    return table[i < table.size() ? i : 0];
}

// Division rounding up, for any sign.
std::int64_t divideRoundingUp(std::int64_t a, std::int64_t b) {
    const std::int64_t q = a / b;
    return (a % b != 0 && (a < 0) == (b < 0)) ? q + 1 : q;
}

bool currentLaw(data::RuleSet rules) { return rules == data::RuleSet::CurrentLaw; }

}  // namespace

MajorityFigures figuresOf(const VoteTally& tally, Ballot ballot) {
    const Defaulted d = defaultedOf(tally, ballot);
    return {std::int64_t{tally.voterCount} - d.count, std::int64_t{tally.absentConcernedCount} + d.count,
            tally.voterVotes - d.votes, tally.availableVotes(), tally.keyTotalSelected};
}

BallotFigures ballotFigures(const ChoiceTotals& totals) {
    return {totals.countOf(VoteChoice::For), totals.votesOf(VoteChoice::For), totals.votesOf(VoteChoice::Against)};
}

bool votersCanReach(MajorityRule rule, const MajorityFigures& f, data::RuleSet rules) {
    switch (rule) {
    case MajorityRule::SimpleMajority:
        // Today's article 24 is reachable with one voter; the program's own
        // rule wants at least three.
        return currentLaw(rules) ? f.voters >= 1 : f.voters > 2;
    case MajorityRule::AbsoluteMajority:
        // Today the article 25 vote is also the way to its 25-1 second vote,
        // which a third of the votes present reaches: a third exactly is
        // enough.  The program's own rule: more than half, exactly half is not.
        if (currentLaw(rules)) return 3 * f.voterVotes >= f.availableVotes;
        return 2 * f.voterVotes > f.availableVotes;
    case MajorityRule::ReducedDoubleMajority:
        // More than half of the co-owners concerned are there; today's law has no such majority.
        return !currentLaw(rules) && f.voters > f.absent;
    case MajorityRule::DoubleMajority:
        // Today's 26-1 second vote needs half of the voters holding a third of
        // every vote: one voter and a third exactly are enough to hold it.
        if (currentLaw(rules)) return 3 * f.voterVotes >= f.availableVotes && f.voters >= 1;
        return 3 * f.voterVotes >= 2 * f.availableVotes && f.voters > f.absent;   // two thirds exactly is enough
    case MajorityRule::Unanimity:
        return f.absent == 0 && f.voters >= 1;
    case MajorityRule::None:
        break;
    }
    return false;
}

Requirement majorityRequirement(MajorityRule rule, const MajorityFigures& f, const BallotFigures& b,
                                data::RuleSet rules) {
    switch (rule) {
    case MajorityRule::SimpleMajority:
        if (currentLaw(rules)) return {b.againstVotes + 1, 0};
        return {(f.voterVotes + 2) / 2, 0};
    case MajorityRule::AbsoluteMajority:
        return {(f.keyTotal + 2) / 2, 0};
    case MajorityRule::ReducedDoubleMajority:
        return {divideRoundingUp(2 * f.voterVotes, 3), (f.voters + 2) / 2};
    case MajorityRule::DoubleMajority:
        return {divideRoundingUp(2 * f.keyTotal, 3), (f.voters + f.absent + 2) / 2};
    case MajorityRule::Unanimity:
    case MajorityRule::None:
        break;
    }
    return {};
}

bool resolutionAccepted(MajorityRule rule, const MajorityFigures& f, const BallotFigures& b, data::RuleSet rules) {
    if (f.voters < 1) return false;
    switch (rule) {
    case MajorityRule::SimpleMajority:
        // Today: more for than against, a tie fails.  Program: more than half of the voters' votes.
        if (currentLaw(rules)) return b.forVotes > b.againstVotes;
        return b.forVotes >= (f.voterVotes + 2) / 2;
    case MajorityRule::AbsoluteMajority:
        return b.forVotes >= (f.availableVotes + 2) / 2;   // more than half of the available votes
    case MajorityRule::ReducedDoubleMajority:
        return b.forCount >= (f.voters + 2) / 2 && 3 * b.forVotes >= 2 * f.voterVotes;
    case MajorityRule::DoubleMajority:
        return b.forCount >= (f.voters + f.absent + 2) / 2 && 3 * b.forVotes >= 2 * f.availableVotes;
    case MajorityRule::Unanimity:
        return b.forCount == f.voters;
    case MajorityRule::None:
        break;
    }
    return false;
}

SecondVote secondVoteAfter(MajorityRule rule, const MajorityFigures& f, const BallotFigures& b,
                           data::RuleSet rules) {
    if (!currentLaw(rules) || resolutionAccepted(rule, f, b, rules)) return SecondVote::None;
    // A third of the available votes exactly is enough, as is half of the voters.
    if (rule == MajorityRule::AbsoluteMajority && 3 * b.forVotes >= f.availableVotes) return SecondVote::Article25_1;
    if (rule == MajorityRule::DoubleMajority && 2 * b.forCount >= f.voters && 3 * b.forVotes >= f.availableVotes)
        return SecondVote::Article26_1;
    return SecondVote::None;
}

MajorityRule secondVoteMajority(SecondVote second) {
    switch (second) {
    case SecondVote::Article25_1: return MajorityRule::SimpleMajority;
    case SecondVote::Article26_1: return MajorityRule::AbsoluteMajority;
    case SecondVote::None: break;
    }
    return MajorityRule::None;
}

MajorityRule ballotMajority(const VoteSettings& settings, const VoteTally& tally, Ballot ballot) {
    if (ballot == Ballot::Second && tally.secondVote != SecondVote::None) return secondVoteMajority(tally.secondVote);
    return settings.majorityRule;
}

std::string_view majorityLabel(MajorityRule rule, data::RuleSet rules) { return textsOf(rule, rules).label; }
std::string_view majorityName(MajorityRule rule, data::RuleSet rules) { return textsOf(rule, rules).name; }

std::string_view secondVoteHeading(SecondVote second) {
    switch (second) {
    case SecondVote::Article25_1: return "Second vote en application de l'article 25-1 à la majorité de l'article 24"_cp;
    case SecondVote::Article26_1: return "Second vote en application de l'article 26-1 à la majorité de l'article 25"_cp;
    case SecondVote::None: break;
    }
    return {};
}

}  // namespace voting
