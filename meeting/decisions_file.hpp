#pragma once
// The decisions of the meeting, "*.DEC" beside the ".FIC": CP437 text with
// CR LF, one block per deliberation with a vote,
//
//   D;point;article;verdict;second;title
//   V;row;name;code                    one line per row of the attendance list
//
// article as decided (24, 25, 26, U), verdict A adopted or R refused, second
// "25-1", "26-1" or "-", the title last (read to the end of its line); code
// P pour, C contre, A abstention, B blanc, D défaillant (absent and not
// represented, or a postal "pour" on an amended resolution), X not concerned
// by the vote.  After a second vote the codes are those of the vote that
// decided.  Pure: no global, no file, no screen.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "data/store.hpp"
#include "meeting/resolutions_file.hpp"
#include "platform/short_text.hpp"

namespace meeting {

inline constexpr std::string_view DECISIONS_EXT = ".DEC";
inline constexpr std::string_view DECISIONS_BACKUP_EXT = ".BDC";

enum class SecondVoteArticle : std::uint8_t { None, Art25_1, Art26_1 };
// "25-1", "26-1", "-".
std::string_view secondVoteCode(SecondVoteArticle s);

enum class VoterCode : std::uint8_t { For, Against, Abstention, Blank, Defaulting, NotConcerned };
// 'P', 'C', 'A', 'B', 'D', 'X'.
char voterCodeLetter(VoterCode c);

struct DecisionVoter {
    std::int16_t row = 0;   // 1-based, in the attendance list's order
    VoterCode code = VoterCode::NotConcerned;
};

struct Decision {
    std::uint8_t point = 1;   // 1..99
    Article article = Article::Art24;
    bool adopted = false;
    SecondVoteArticle second = SecondVoteArticle::None;
    ShortText<RESOLUTION_TITLE_MAX> title;
    std::vector<DecisionVoter> voters;   // in row order
};

struct DecisionsFile {
    std::vector<Decision> decisions;   // in the order they were taken
};

// Puts the decision in place of the block of its point, or adds it at the end.
void putDecision(DecisionsFile& file, const Decision& decision);
const Decision* decisionOfPoint(const DecisionsFile& file, int point);

enum class DecisionLineProblem : std::uint8_t {
    BadField,      // not D or V, a field missing or out of its range
    NotThisFile,   // a row not in the list, or a name not that row's co-owner's
    Orphan,        // a V line before any D line, or after a D line refused
    Repeated,      // a second block for a point, or a row twice in a block
};
struct RefusedDecisionLine {
    int line = 0;
    DecisionLineProblem problem = DecisionLineProblem::BadField;
};
struct DecisionsParse {
    DecisionsFile file;
    std::vector<RefusedDecisionLine> refused;
};

DecisionsParse parseDecisions(std::string_view bytes, const data::CoownershipStore& store);
std::string formatDecisions(const DecisionsFile& file, const data::CoownershipStore& store);

}  // namespace meeting
