// The decision of a deliberation's vote, and its record in "<name>.DEC".
#include "voting/decision.hpp"

#include "data/settings.hpp"
#include "desk/mail_files.hpp"
#include "voting/majority.hpp"
#include "voting/resolution_and_forms.hpp"
#include "voting/vote_round.hpp"

namespace voting {

namespace {

meeting::VoterCode codeOfChoice(VoteChoice choice) {
    switch (choice) {
    case VoteChoice::For: return meeting::VoterCode::For;
    case VoteChoice::Against: return meeting::VoterCode::Against;
    case VoteChoice::Blank: return meeting::VoterCode::Blank;
    // An entry always ends with a choice for every voter; a voter left
    // without one did not vote against.
    case VoteChoice::Abstention:
    case VoteChoice::None: break;
    }
    return meeting::VoterCode::Abstention;
}

meeting::SecondVoteArticle secondOf(SecondVote second) {
    switch (second) {
    case SecondVote::Article25_1: return meeting::SecondVoteArticle::Art25_1;
    case SecondVote::Article26_1: return meeting::SecondVoteArticle::Art26_1;
    case SecondVote::None: break;
    }
    return meeting::SecondVoteArticle::None;
}

}  // namespace

// MajorityRule::None gives article 24, the same as a simple majority.
meeting::Article articleOfMajority(MajorityRule rule) {
    switch (rule) {
    case MajorityRule::AbsoluteMajority: return meeting::Article::Art25;
    // The reduced double majority is not offered under today's law; it is
    // a double majority still.
    case MajorityRule::DoubleMajority:
    case MajorityRule::ReducedDoubleMajority: return meeting::Article::Art26;
    case MajorityRule::Unanimity: return meeting::Article::Unanimity;
    case MajorityRule::SimpleMajority:
    case MajorityRule::None: break;
    }
    return meeting::Article::Art24;
}

// The article, the verdict and the voters' codes are all taken from the one deciding ballot, so
// they cannot mix the figures of two ballots.
meeting::Decision decisionOfVote(const VoteContext& vote, std::string_view title) {
    const VoteTally& t = vote.tally;
    const Ballot deciding = decidingBallot(t);
    const MajorityRule rule = ballotMajority(vote.settings, t, deciding);
    meeting::Decision d;
    const int point = vote.settings.agendaPoint;
    // The range is checked on the int, before it is narrowed to eight bits; a point outside it,
    // such as 0, is recorded as 1.
    d.point = static_cast<std::uint8_t>(point >= 1 && point <= meeting::RESOLUTION_POINT_MAX ? point : 1);
    d.article = articleOfMajority(rule);
    d.adopted = resolutionAccepted(rule, figuresOf(t, deciding), ballotFigures(totalsOf(t, deciding)), vote.rules);
    d.second = secondOf(t.secondVote);
    d.title = title;

    const int rows = vote.store.coownerCount < data::MAX_COOWNERS ? vote.store.coownerCount : data::MAX_COOWNERS;
    // Voters are indexed by their row because the record follows the rows of the list, not the
    // order of the tally. A null entry marks a row without a voter; if two voters had the same
    // row, the later one would be kept.
    std::array<const Voter*, data::MAX_COOWNERS + 1> voterOfRow{};
    for (int k = 1; k <= t.voterCount && k <= data::MAX_COOWNERS; ++k) {
        const Voter& v = t.voters[static_cast<std::size_t>(k)];
        // A row outside 1..rows is left out, which also keeps the write inside the array.
        if (v.row >= 1 && v.row <= rows) voterOfRow[static_cast<std::size_t>(v.row)] = &v;
    }
    d.voters.reserve(static_cast<std::size_t>(rows));
    for (int p = 1; p <= rows; ++p) {
        // Default is tested before the choice, so a défaillant never appears with the vote he
        // cast. With three rows, a voter For on row 2 and row 3 flagged absent, the codes are
        // NotConcerned, For, Defaulting.
        meeting::VoterCode code = meeting::VoterCode::NotConcerned;
        if (const Voter* v = voterOfRow[static_cast<std::size_t>(p)]; v != nullptr)
            code = defaultedIn(t, *v, deciding) ? meeting::VoterCode::Defaulting
                                                : codeOfChoice(choiceIn(t, *v, deciding));
        else if (t.absentConcernedRow[static_cast<std::size_t>(p)])
            code = meeting::VoterCode::Defaulting;
        d.voters.push_back({static_cast<std::int16_t>(p), code});
    }
    return d;
}

std::string decisionTitle(const meeting::Resolution* resolution, const texts::EditorText& text) {
    if (resolution != nullptr) return resolution->title.str();
    std::string paragraph;
    bool started = false;
    for (int line = 1; line <= texts::EDITOR_LINE_COUNT; ++line) {
        // Blank lines are skipped only until the paragraph has begun.
        if (!started && texts::isBlankLine(text, line)) continue;
        started = true;
        const std::string_view chars = texts::lineText(text, line);
        const std::size_t mark = chars.find(texts::LINE_END_MARK);
        // Without a mark, find gives npos and substr takes the whole line; lines are joined with
        // nothing added between them.
        paragraph += chars.substr(0, mark);
        if (mark != std::string_view::npos || !text.continues[static_cast<std::size_t>(line)]) break;
    }
    const std::size_t b = paragraph.find_first_not_of(' ');
    if (b == std::string::npos) return {};
    paragraph.erase(0, b);
    // Leading blanks go before the cut so that they use none of the title's room; trailing ones go
    // after it, since the cut may fall just behind a space. The first character is not a blank by
    // now, so the last search finds something to keep.
    paragraph.resize(std::min<std::size_t>(paragraph.size(), meeting::RESOLUTION_TITLE_MAX));
    paragraph.erase(paragraph.find_last_not_of(' ') + 1);
    return paragraph;
}

// Reads the existing decisions, replaces this point's one in memory, then writes the whole file
// back.
DecisionWrite recordDecision() {
    if (data::ruleSet != data::RuleSet::CurrentLaw || !voteRecorded()) return DecisionWrite::NotRecorded;
    meeting::DecisionsFile file;
    // A failed read stops here, before the write, so a file that could not be read is not replaced
    // by one holding this decision alone.
    if (desk::readDecisionsFile(file) == desk::MailFileRead::Failed) return DecisionWrite::Failed;
    const VoteContext vote{data::store, meeting::attendanceList, voteSettings, voteTally, data::ruleSet};
    meeting::putDecision(file, decisionOfVote(vote, decisionTitle(resolutionOfPoint(voteSettings.agendaPoint),
                                                                  texts::editorText)));
    return desk::writeDecisionsFile(file, true) ? DecisionWrite::Written : DecisionWrite::Failed;
}

}  // namespace voting
