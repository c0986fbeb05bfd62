// The decisions file "*.DEC": bytes to decisions and back.
#include "meeting/decisions_file.hpp"

#include <algorithm>
#include <array>

#include "meeting/postal_forms_file.hpp"
#include "meeting/record_fields.hpp"
#include "platform/line_reader.hpp"

namespace meeting {

namespace {

using namespace records;

// Converts decisions to lines and back, a D line opening a decision and the V lines after it
// adding its voters. The parser goes through the whole text, keeping what it can and listing each
// refused line with its number and problem. A pointer to the current decision links the two kinds
// of line; it is cleared whenever the owner of the next V lines would be in doubt. The code
// letters and article texts are mapped once in each direction, and both mappings must agree.
constexpr std::size_t RECORD_CHARS_MAX = 512;

bool secondOf(std::string_view s, SecondVoteArticle& out) {
    if (s == "-") out = SecondVoteArticle::None;
    else if (s == "25-1") out = SecondVoteArticle::Art25_1;
    else if (s == "26-1") out = SecondVoteArticle::Art26_1;
    else return false;
    return true;
}

bool codeOf(std::string_view s, VoterCode& out) {
    // An empty field or one of several letters is refused, which also makes s[0] valid.
    if (s.size() != 1) return false;
    switch (s[0]) {
        case 'P': out = VoterCode::For; return true;
        case 'C': out = VoterCode::Against; return true;
        case 'A': out = VoterCode::Abstention; return true;
        case 'B': out = VoterCode::Blank; return true;
        case 'D': out = VoterCode::Defaulting; return true;
        case 'X': out = VoterCode::NotConcerned; return true;
        default: return false;
    }
}

void appendText(std::string& out, std::string_view text) {
    for (char c : text) out.push_back(writtenChar(c));
}

}  // namespace

std::string_view secondVoteCode(SecondVoteArticle s) {
    switch (s) {
        case SecondVoteArticle::Art25_1: return "25-1";
        case SecondVoteArticle::Art26_1: return "26-1";
        case SecondVoteArticle::None: return "-";
    }
    // Reached only by a value outside the enumeration; "-" is read back as None.
    return "-";
}

char voterCodeLetter(VoterCode c) {
    switch (c) {
        case VoterCode::For: return 'P';
        case VoterCode::Against: return 'C';
        case VoterCode::Abstention: return 'A';
        case VoterCode::Blank: return 'B';
        case VoterCode::Defaulting: return 'D';
        case VoterCode::NotConcerned: return 'X';
    }
    return 'X';
}

// Keeps one decision per point: a decision already there is replaced whole, voters and title
// included, and keeps its place; a new point goes to the end.
void putDecision(DecisionsFile& file, const Decision& decision) {
    for (Decision& d : file.decisions) {
        if (d.point == decision.point) {
            d = decision;
            return;
        }
    }
    file.decisions.push_back(decision);
}

// The pointer leads into the vector, so it may no longer be valid once a decision is added.
const Decision* decisionOfPoint(const DecisionsFile& file, int point) {
    for (const Decision& d : file.decisions)
        if (d.point == point) return &d;
    return nullptr;
}

DecisionsParse parseDecisions(std::string_view bytes, const data::CoownershipStore& store) {
    DecisionsParse out;
    textlines::LineReader in(bytes);
    int number = 0;
    // The block the V lines go to; none before the first D or after a refused one.
    Decision* block = nullptr;
    auto refuse = [&](DecisionLineProblem p) { out.refused.push_back({number, p}); };
    while (!in.atEnd()) {
        ++number;
        // One character beyond the limit is asked for, so that a line of exactly 512 passes and a
        // longer one can be told apart.
        const std::string_view raw = in.readLine(RECORD_CHARS_MAX + 1);
        const std::string_view line = trimmed(raw);
        if (raw.size() > RECORD_CHARS_MAX) {
            refuse(DecisionLineProblem::BadField);
            // The V lines after an overlong D line must not join the decision before it. An
            // overlong V line costs only its own vote and leaves the block open.
            if (line.starts_with("D")) block = nullptr;
            continue;
        }
        // Blank lines are skipped but already counted, so the numbers in refused stay those of the
        // file.
        if (line.empty()) continue;
        if (line[0] == 'D' && line.size() > 1 && (line[1] == SEPARATOR || line[1] == ' ')) {
            // Cleared before the checks, so each refusal below leaves no block. After a repeated
            // point, the V lines are refused as Orphan instead of being added to the first
            // decision.
            block = nullptr;
            std::array<std::string_view, 6> v;
            Decision d;
            int point = 0;
            SecondVoteArticle second = SecondVoteArticle::None;
            if (!splitFields(line, v) || trimmed(v[0]) != "D" || !smallNumber(v[1], 1, RESOLUTION_POINT_MAX, point) ||
                !articleOfCode(v[2], d.article) || (v[3] != "A" && v[3] != "R") || !secondOf(v[4], second) ||
                v[5].size() > static_cast<std::size_t>(RESOLUTION_TITLE_MAX)) {
                refuse(DecisionLineProblem::BadField);
                continue;
            }
            if (decisionOfPoint(out.file, point) != nullptr) {
                refuse(DecisionLineProblem::Repeated);
                continue;
            }
            d.point = static_cast<std::uint8_t>(point);
            d.adopted = v[3] == "A";
            d.second = second;
            // A separator inside the title becomes a comma.
            for (char c : v[5]) d.title.push_back(c == SEPARATOR ? ',' : c);
            out.file.decisions.push_back(d);
            // Taken after push_back, which may move the vector's elements. The next D line clears
            // the pointer before it adds another decision.
            block = &out.file.decisions.back();
        } else if (line[0] == 'V' && line.size() > 1 && (line[1] == SEPARATOR || line[1] == ' ')) {
            std::array<std::string_view, 4> v;
            int row = 0;
            VoterCode code = VoterCode::NotConcerned;
            // V;row;name;code: the code is the last field, so the name is what lies between.
            const std::size_t last = line.rfind(SEPARATOR);
            // In V;12;A;B;P the last separator isolates the code P, and only V;12;A;B is split
            // into the three head fields.
            bool ok = last != std::string_view::npos && codeOf(trimmed(line.substr(last + 1)), code);
            if (ok) {
                std::array<std::string_view, 3> head;
                ok = splitFields(line.substr(0, last), head) && trimmed(head[0]) == "V" &&
                     smallNumber(head[1], 1, data::MAX_COOWNERS, row);
                v[2] = head[2];
            }
            if (!ok) {
                refuse(DecisionLineProblem::BadField);
                continue;
            }
            if (block == nullptr) {
                refuse(DecisionLineProblem::Orphan);
                continue;
            }
            // The row must exist in the store and still carry the name on the line; a number alone
            // could point to another co-owner after the list has changed.
            if (row > store.coownerCount || !sameWrittenName(nameOfListRow(store, row), v[2])) {
                refuse(DecisionLineProblem::NotThisFile);
                continue;
            }
            // Only this decision's voters are searched, since the same row may vote on other
            // points. The first vote read is kept.
            if (std::any_of(block->voters.begin(), block->voters.end(),
                            [row](const DecisionVoter& x) { return x.row == row; })) {
                refuse(DecisionLineProblem::Repeated);
                continue;
            }
            block->voters.push_back({static_cast<std::int16_t>(row), code});
        } else {
            refuse(DecisionLineProblem::BadField);
            // A V line after this one belongs to no block the file can be sure of.
            block = nullptr;
        }
    }
    return out;
}

std::string formatDecisions(const DecisionsFile& file, const data::CoownershipStore& store) {
    std::string out;
    for (const Decision& d : file.decisions) {
        out += "D;";
        out += std::to_string(d.point);
        out.push_back(SEPARATOR);
        out += articleCode(d.article);
        out.push_back(SEPARATOR);
        out.push_back(d.adopted ? 'A' : 'R');
        out.push_back(SEPARATOR);
        out += secondVoteCode(d.second);
        out.push_back(SEPARATOR);
        appendText(out, d.title.view());
        out += "\r\n";
        for (const DecisionVoter& v : d.voters) {
            out += "V;";
            out += std::to_string(v.row);
            out.push_back(SEPARATOR);
            // DecisionVoter holds only the row, so the name comes from the store at the time of
            // writing; it is what the parser compares when the line is read back.
            appendText(out, nameOfListRow(store, v.row));
            out.push_back(SEPARATOR);
            out.push_back(voterCodeLetter(v.code));
            out += "\r\n";
        }
    }
    return out;
}

}  // namespace meeting
