#pragma once
// Today's law: the decision a deliberation's vote gives, as "<name>.DEC"
// keeps it for the letters that notify it.  Each row of the list has its
// code in the deciding ballot: what he chose; a défaillant (absent and not
// represented, or a postal Pour on an amended resolution) D; a co-owner the
// vote does not concern X.
#include <string>
#include <string_view>

#include "meeting/decisions_file.hpp"
#include "texts/text_buffer.hpp"
#include "voting/result_text.hpp"

namespace voting {

// The article a majority decides at, as the file writes it.
meeting::Article articleOfMajority(MajorityRule rule);

// The decision of a vote: its agenda point, the article and verdict of its
// deciding ballot, the second vote that decided, and every row's code.
meeting::Decision decisionOfVote(const VoteContext& vote, std::string_view title);

// The title of the decision: the resolution's when the point is one, else
// the first paragraph of the deliberation's text, its blanks around it
// dropped, cut to the title's room.
std::string decisionTitle(const meeting::Resolution* resolution, const texts::EditorText& text);

enum class DecisionWrite : std::uint8_t { Written, NotRecorded, Failed };
// Under today's law, once the vote detail of the deliberation is written:
// its decision in place of its point's block of "<name>.DEC" (the file
// replaced kept as ".BDC").  Nothing under the program's own rules, nor
// for a deliberation without a vote.  A failure was shown in a box.
DecisionWrite recordDecision();

}  // namespace voting
