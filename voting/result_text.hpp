#pragma once
// The result of a vote as lines of CP437 text: the same lines go to the
// result screen, into the deliberation's text (F5) and into the vote detail
// file.  Pure: everything comes in through the context.
#include <string>
#include <string_view>
#include <vector>

#include "data/settings.hpp"
#include "data/store.hpp"
#include "voting/vote.hpp"

namespace voting {

struct VoteContext {
    const data::CoownershipStore& store;
    const AttendanceRows& rows;
    const VoteSettings& settings;
    const VoteTally& tally;
    data::RuleSet rules;
};

// Which lines of the result a ballot gives: all of them (a to o), or only
// those of its votes, majority and verdict (j to o), as a second vote does.
enum class ResultLines : std::uint8_t { All, VotesOnward };

struct ResultLine {
    std::string text;
    int y = 0;               // on the result screen: the baseline, or the top of the verdict
    bool verdict = false;    // the last line, centred in colour 12 on the screen
};

// The lines of one ballot, in text order (for, against, blank, abstention,
// then the majority and the verdict), those whose condition fails left out.
std::vector<ResultLine> voteResultLines(const VoteContext& vote, Ballot ballot, ResultLines which);

// " " and the name of every chosen building, in table order.
std::string selectedBuildingsText(const data::CoownershipStore& store);

// The opponents and the abstainers of a ballot, two entries a line.
std::vector<std::string> voteListLines(const VoteContext& vote, Ballot ballot);

// Today's law: the voters of a ballot who voted by post, and those of them
// the amendment of the resolution made défaillants; nothing without postal
// voters, nothing under the program's own rules.
std::vector<std::string> postalListLines(const VoteContext& vote, Ballot ballot);

// The absent co-owners of the list, concerned by the vote or not, and with
// a tally the défaillants of its ballot, in the order of the list.
std::vector<std::string> absentListLines(const data::CoownershipStore& store, const AttendanceRows& rows,
                                         const VoteTally* tally = nullptr, Ballot ballot = Ballot::First);

// What the result brings into the deliberation's text: the first vote's
// lines a to o; after a second vote the line naming its article and the
// second vote's lines j to o; then the lists of the deciding vote (under
// today's law its postal voters and défaillants too).
std::vector<std::string> voteResultText(const VoteContext& vote);

// The vote detail file: the result text, every voter's choice in the
// deciding vote (under today's law a represented voter's with " par " and
// the holder of his proxy, when recorded), then the absent co-owners (its
// défaillants among them); CR LF line ends.
std::string formatVoteDetail(const VoteContext& vote);

}  // namespace voting
