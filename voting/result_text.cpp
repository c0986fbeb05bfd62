/*
 * Turns a computed vote tally into CP437 lines for the screen, the deliberation and the detail
 * file. voteResultLines gives one ballot's lines with their screen heights; voteResultText drops
 * the heights, joins a second vote and adds the lists of the deciding ballot; formatVoteDetail
 * follows that with the voters' choices and the absentees. The functions keep no state and read
 * the tally they are given, so the voters' choices must be settled before they are called.
 */
#include "voting/result_text.hpp"

#include <array>

#include "platform/cp437.hpp"
#include "platform/number_text.hpp"
#include "voting/majority.hpp"

namespace voting {

namespace {

using numtext::decimal;
using numtext::rightAligned;

constexpr std::string_view OF_AVAILABLE = " ème des voix disponibles"_cp;
constexpr std::size_t LIST_LINE_FULL = 60;   // a list line is written once longer than this: two entries

// The screen line of each step of the text.
enum StepY : int {
    // The steps have fixed heights, so a line left out leaves a gap on the screen instead of
    // moving the lines below it.
    KIND_Y = 100, POINT_Y = 120, BUILDINGS_Y = 140, CONCERNED_Y = 160, REDUCTION_Y = 180, ARTICLE_22_Y = 200,
    PRESENT_Y = 220, REPRESENTED_Y = 240, ABSENT_Y = 260, MAJORITY_Y = 280, FOR_Y = 300, AGAINST_Y = 320,
    ABSTENTION_Y = 340, BLANK_Y = 360, VERDICT_Y = 370,
    // With the line of the postal voters the four lines of those present,
    // represented, voting by post and absent share the room of three, every
    // 16 pixels from the line of article 22 to the majority's.
    PRESENT_WITH_POSTAL_Y = 216, REPRESENTED_WITH_POSTAL_Y = 232, POSTAL_Y = 248, ABSENT_WITH_POSTAL_Y = 264,
};

// An index outside 1..MAX_COOWNERS gives an empty name, which is why callers pass voter and list
// entries here without testing them first.
std::string_view coownerName(const data::CoownershipStore& store, int c) {
    if (c < 1 || c > data::MAX_COOWNERS) return {};
    return store.coowners[static_cast<std::size_t>(c)].name.view();
}

// How a voter of the detail took part.
std::string_view attendanceWord(meeting::AttendanceState state) {
    switch (state) {
    case meeting::AttendanceState::Represented: return "Représenté"_cp;
    case meeting::AttendanceState::ByPost: return "Correspondance";
    case meeting::AttendanceState::Present:
    // computeVoteTally does not put an absent co-owner among the voters, so Absent shares the
    // fallback word here without showing up in practice.
    case meeting::AttendanceState::Absent: break;
    }
    return "Présent"_cp;
}

// Today's law: " par " and the holder recorded for a represented voter.
std::string holderText(const VoteContext& vote, const Voter& v) {
    // v.row is the voter's 1-based position in the attendance list, not his co-owner number, and
    // it is checked before it indexes the rows. An empty result adds nothing to the detail line.
    if (vote.rules != data::RuleSet::CurrentLaw || v.attendance != meeting::AttendanceState::Represented ||
        v.row < 1 || v.row > data::MAX_COOWNERS)
        return {};
    const meeting::AttendanceRow& row = vote.rows[static_cast<std::size_t>(v.row)];
    if (!meeting::holderRecorded(row)) return {};
    return " par " + row.holderName.str();
}

// "n Copropriétaire a voté pour soit " or its plural.
struct ChoiceLineWords {
    VoteChoice choice;
    int y;
    std::string_view one, many;
};
// The array order is the text order, while the heights place abstention (340) above blank (360) on
// the screen. Reordering the entries changes the written text but not the picture.
constexpr std::array<ChoiceLineWords, 4> CHOICE_LINES = {{
    {VoteChoice::For, FOR_Y, " Copropriétaire a voté pour soit "_cp, " Copropriétaires ont voté pour soit "_cp},
    {VoteChoice::Against, AGAINST_Y, " Copropriétaire a voté contre soit "_cp,
     " Copropriétaires ont voté contre soit "_cp},
    {VoteChoice::Blank, BLANK_Y, " Copropriétaire a voté blanc soit "_cp, " Copropriétaires ont voté blanc soit "_cp},
    {VoteChoice::Abstention, ABSTENTION_Y, " Copropriétaire s'est abstenu soit "_cp,
     " Copropriétaires se sont abstenus soit "_cp},
}};

// Both the threshold and the head count come from majorityRequirement; only the two double
// majorities print need.coowners. The reduced one is set over the voters' votes, the other rules
// with figures over the available votes. A rule of None gives an empty string.
std::string majorityLine(MajorityRule rule, const MajorityFigures& f, const BallotFigures& b, data::RuleSet rules) {
    const Requirement need = majorityRequirement(rule, f, b, rules);
    switch (rule) {
    case MajorityRule::SimpleMajority:
        if (rules == data::RuleSet::CurrentLaw)
            return std::string("La majorité des voix exprimées demandant au minimum "_cp) + decimal(need.votes) + "/" +
                   decimal(f.availableVotes) + std::string(OF_AVAILABLE);
        return std::string("La majorité simple demandant au minimum "_cp) + decimal(need.votes) + "/" +
               decimal(f.availableVotes) + std::string(OF_AVAILABLE);
    case MajorityRule::AbsoluteMajority:
        return std::string("La majorité absolue demandant au minimum "_cp) + decimal(need.votes) + "/" +
               decimal(f.availableVotes) + std::string(OF_AVAILABLE);
    case MajorityRule::ReducedDoubleMajority:
        return std::string("La double majorité réduite demandant au minimum "_cp) + decimal(need.votes) + "/" +
               decimal(f.voterVotes) + std::string(" ème et "_cp) + decimal(need.coowners) +
               std::string(" copropriétaires pour"_cp);
    case MajorityRule::DoubleMajority:
        return std::string("La double majorité demandant au minimum "_cp) + decimal(need.votes) + "/" +
               decimal(f.availableVotes) + std::string(" ème et "_cp) + decimal(need.coowners) +
               std::string(" copropriétaires pour"_cp);
    case MajorityRule::Unanimity:
        return std::string("L'unanimité des voix demandant que tous les copropriétaires soient pour."_cp);
    case MajorityRule::None:
        break;
    }
    return {};
}

// Entries gathered two a line: a line is written as soon as it is longer
// than 60 characters, the last one when it is not empty.
struct TwoPerLine {
    // Entries go into the caller's vector by reference. The caller must call flush after the last
    // add, or an odd last entry stays in the buffer and is lost.
    std::vector<std::string>& out;
    std::string buffer;
    void add(const std::string& entry) {
        buffer += entry;
        // A list entry padded to its columns is 30 + 2 + 5 + 2 = 39 characters: one leaves the
        // buffer at 39, below the limit, and the second brings it to 78 and writes the line.
        // Changing an entry's width can change how many share a line.
        if (buffer.size() > LIST_LINE_FULL) flush();
    }
    void flush() {
        if (!buffer.empty()) out.push_back(buffer);
        buffer.clear();
    }
};

// One entry of a list: the name in 30, "R " for a represented voter, his votes in 5.
std::string listEntry(const VoteContext& vote, const Voter& v) {
    return numtext::leftAligned(coownerName(vote.store, v.coowner), 30) +
           (v.attendance == meeting::AttendanceState::Represented ? "R " : "  ") + rightAligned(v.votes, 5) + "  ";
}

// The heading is written before the voters are looked at, even if none passes the test, so callers
// check beforehand that the list has someone in it. The spacer above it is two spaces, not an
// empty string, because formatVoteDetail drops empty lines.
template <typename Listed>
void appendList(std::vector<std::string>& out, const VoteContext& vote, std::string_view heading, Listed listed) {
    out.emplace_back("  ");
    out.emplace_back(heading);
    TwoPerLine lines{out, {}};
    for (int k = 1; k <= vote.tally.voterCount; ++k) {
        const Voter& v = vote.tally.voters[static_cast<std::size_t>(k)];
        if (listed(v)) lines.add(listEntry(vote, v));
    }
    lines.flush();
}

// Picks the voters by their choice in the given ballot, so the same tally can be listed for the
// first vote or the second.
void appendList(std::vector<std::string>& out, const VoteContext& vote, Ballot ballot, VoteChoice choice,
                std::string_view heading) {
    appendList(out, vote, heading, [&](const Voter& v) { return choiceIn(vote.tally, v, ballot) == choice; });
}

}  // namespace

// Each name is preceded by a space, which also separates the list from the colon of its caption:
// with A and C chosen out of A, B and C the result is " A C". With none chosen it is empty.
std::string selectedBuildingsText(const data::CoownershipStore& store) {
    std::string text;
    for (int i = 1; i <= store.buildingCount && i <= data::MAX_BUILDINGS; ++i) {
        const data::Building& building = store.buildings[static_cast<std::size_t>(i)];
        if (building.selected == 0) continue;
        text += ' ';
        text += building.name.view();
    }
    return text;
}

// Works out the ballot's own majority, figures and totals first, then adds lines whose conditions
// hold. With VotesOnward the block on the vote's kind, buildings and attendance is skipped, since
// a second vote shares it with the first.
std::vector<ResultLine> voteResultLines(const VoteContext& vote, Ballot ballot, ResultLines which) {
    const VoteTally& t = vote.tally;
    const VoteSettings& s = vote.settings;
    const MajorityRule rule = ballotMajority(s, t, ballot);
    const MajorityFigures f = figuresOf(t, ballot);
    const ChoiceTotals totals = totalsOf(t, ballot);
    // The défaillants of an amended resolution stand with the absent co-owners.
    const Defaulted defaulted = defaultedOf(t, ballot);
    // The défaillants move from the postal figures to the absent ones, so the sum of the two
    // groups is unchanged. With 5 postal voters, 2 of them défaillants, and 3 absent co-owners,
    // the lines show 3 by post and 5 absent.
    const std::int64_t postalCount = std::int64_t{t.postalVoterCount} - defaulted.count;
    const std::int64_t postalVotes = t.postalVoterVotes - defaulted.votes;
    const std::int64_t absentCount = std::int64_t{t.absentConcernedCount} + defaulted.count;
    const std::int64_t absentVotes = t.absentConcernedVotes + defaulted.votes;
    const BallotFigures b = ballotFigures(totals);
    const std::int64_t vd = t.availableVotes();
    // The denominator follows the majority: the voters' votes for the reduced double majority, as
    // in majorityLine, and the available votes for the others.
    const std::string over = "/" + decimal(rule == MajorityRule::ReducedDoubleMajority ? t.voterVotes : vd) +
                             std::string(OF_AVAILABLE);

    std::vector<ResultLine> lines;
    lines.reserve(15);
    if (which == ResultLines::All) {
        if (s.standardVote) {
            lines.push_back({std::string("Vote Standard établi d'après les quotes parts de copropriété"_cp), KIND_Y});
        } else {
            // A selected key outside 2..KEY_COUNT is named as key 2, so a stray setting does not
            // index keyNames.
            const int key = s.selectedKey >= 2 && s.selectedKey <= data::KEY_COUNT ? s.selectedKey : 2;
            lines.push_back({std::string("Vote à la dépense réelle établi d'après les quotes part de charges "_cp) +
                                 vote.store.keyNames[static_cast<std::size_t>(key)].str(),
                             KIND_Y});
        }
        lines.push_back({std::string("Concernant le point n° "_cp) + decimal(s.agendaPoint) +
                             std::string(" de l'ordre du jour et réclamant "_cp) + std::string(majorityName(rule, vote.rules)),
                         POINT_Y});
        lines.push_back({std::string("Batiment(s) concerné(s) :"_cp) + selectedBuildingsText(vote.store), BUILDINGS_Y});
        lines.push_back({decimal(std::int64_t{t.voterCount} + t.absentConcernedCount) +
                             std::string(" copropriétaire(s) concerné(s) correspondant à "_cp) + decimal(vd) +
                             " voix disponibles",
                         CONCERNED_Y});
        // A reducedCoowner of 0 means nobody was reduced. The reduced votes are shown over the
        // available votes and the former ones over the unreduced key total, because the reduction
        // changes the total as well as the holder's share.
        if (t.reducedCoowner != 0) {
            lines.push_back({std::string("après réduction des voix de "_cp) +
                                 std::string(coownerName(vote.store, t.reducedCoowner)) + std::string(" à "_cp) +
                                 decimal(t.reducedVotes) + "/" + decimal(vd) + std::string(" ème au lieu de "_cp) +
                                 decimal(t.votesBeforeReduction) + "/" + decimal(t.keyTotalUnreduced),
                             REDUCTION_Y});
            lines.push_back({"suivant les dispositions de l'article 22", ARTICLE_22_Y});
        }
        // Tests the count left after the défaillants are taken out. If they were the only postal
        // voters, there is no postal line and the usual spacing is kept.
        const bool postal = postalCount != 0;
        // Present voters are what remains of the voters. The full postal count is subtracted here,
        // not postalCount, or the défaillants would be counted as present as well as absent: 10
        // voters with 2 represented and 3 postal leave 5. This line is written even for zero.
        lines.push_back({decimal(std::int64_t{t.voterCount} - t.representedVoterCount - t.postalVoterCount) +
                             std::string(" copropriétaire(s) présent(s) totalisant "_cp) +
                             decimal(t.voterVotes - t.representedVoterVotes - t.postalVoterVotes) + over,
                         postal ? PRESENT_WITH_POSTAL_Y : PRESENT_Y});
        if (t.representedVoterCount != 0)
            lines.push_back({decimal(t.representedVoterCount) +
                                 std::string(" copropriétaire(s) représenté(s) totalisant "_cp) +
                                 decimal(t.representedVoterVotes) + over,
                             postal ? REPRESENTED_WITH_POSTAL_Y : REPRESENTED_Y});
        if (postal)
            lines.push_back({decimal(postalCount) +
                                 std::string(" copropriétaire(s) ayant voté par correspondance totalisant "_cp) +
                                 decimal(postalVotes) + over,
                             POSTAL_Y});
        if (absentCount != 0)
            lines.push_back({decimal(absentCount) + std::string(" copropriétaire(s) absent(s) totalisant "_cp) +
                                 decimal(absentVotes) + over,
                             postal ? ABSENT_WITH_POSTAL_Y : ABSENT_Y});
    }
    for (const ChoiceLineWords& words : CHOICE_LINES) {
        const std::int32_t n = totals.countOf(words.choice);
        if (n == 0) continue;
        lines.push_back({decimal(n) + std::string(n == 1 ? words.one : words.many) +
                             decimal(totals.votesOf(words.choice)) + over,
                         words.y});
    }
    // Under MajorityRule::None this text is empty but the entry is still added, so the verdict
    // stays the last line in either case.
    lines.push_back({majorityLine(rule, f, b, vote.rules), MAJORITY_Y});
    lines.push_back({std::string(resolutionAccepted(rule, f, b, vote.rules) ? "La résolution est ACCEPTEE"_cp
                                                                             : "La résolution est REFUSEE"_cp),
                     VERDICT_Y, true});
    return lines;
}

// The counts are tested first because appendList writes its heading unconditionally. Votes for and
// blank votes are not listed.
std::vector<std::string> voteListLines(const VoteContext& vote, Ballot ballot) {
    std::vector<std::string> out;
    const ChoiceTotals totals = totalsOf(vote.tally, ballot);
    if (totals.countOf(VoteChoice::Against) != 0)
        appendList(out, vote, ballot, VoteChoice::Against, "Ont voté CONTRE"_cp);
    if (totals.countOf(VoteChoice::Abstention) != 0)
        appendList(out, vote, ballot, VoteChoice::Abstention, "Se sont ABSTENUS");
    return out;
}

std::vector<std::string> postalListLines(const VoteContext& vote, Ballot ballot) {
    std::vector<std::string> out;
    if (vote.rules != data::RuleSet::CurrentLaw || vote.tally.postalVoterCount == 0) return out;
    const Defaulted defaulted = defaultedOf(vote.tally, ballot);
    auto byPost = [](const Voter& v) { return v.attendance == meeting::AttendanceState::ByPost; };
    // The défaillants are part of the postal voters, so a smaller count means that at least one
    // postal vote still stands. With 3 postal voters and 1 défaillant both lists appear, with 2
    // names and 1.
    if (defaulted.count < vote.tally.postalVoterCount)
        appendList(out, vote, "Ont voté PAR CORRESPONDANCE"_cp,
                   [&](const Voter& v) { return byPost(v) && !defaultedIn(vote.tally, v, ballot); });
    if (defaulted.count != 0)
        appendList(out, vote, "Sont DEFAILLANTS (vote par correspondance sur une résolution amendée)"_cp,
                   [&](const Voter& v) { return defaultedIn(vote.tally, v, ballot); });
    return out;
}

// Two numberings meet here: the rows are indexed by list position, the défaillants by co-owner
// number. They are marked in one pass over the tally, then the list is walked in its own order.
// Without a tally only the absent rows count, and the heading is written even when nobody follows
// it.
std::vector<std::string> absentListLines(const data::CoownershipStore& store, const AttendanceRows& rows,
                                         const VoteTally* tally, Ballot ballot) {
    std::array<bool, data::MAX_COOWNERS + 1> defaulted{};
    if (tally != nullptr)
        for (int k = 1; k <= tally->voterCount; ++k) {
            const Voter& v = tally->voters[static_cast<std::size_t>(k)];
            if (defaultedIn(*tally, v, ballot) && v.coowner >= 1 && v.coowner <= data::MAX_COOWNERS)
                defaulted[static_cast<std::size_t>(v.coowner)] = true;
        }
    std::vector<std::string> out;
    out.emplace_back("ABSENTS SUR LA LISTE DES PRESENTS");
    TwoPerLine lines{out, {}};
    const int coowners = store.coownerCount < data::MAX_COOWNERS ? store.coownerCount : data::MAX_COOWNERS;
    for (int p = 1; p <= coowners; ++p) {
        const int c = store.coownerOrder[static_cast<std::size_t>(p)];
        // coownerOrder links the numberings: if position 3 holds co-owner 7, the test reads
        // rows[3] and defaulted[7].
        const bool listed = rows[static_cast<std::size_t>(p)].attendanceState == meeting::AttendanceState::Absent ||
                            (c >= 1 && c <= data::MAX_COOWNERS && defaulted[static_cast<std::size_t>(c)]);
        if (!listed) continue;
        // The name alone takes 39 columns, the width of an entry in the voters' lists, so these
        // lines also fill at two names.
        lines.add(numtext::leftAligned(coownerName(store, c), 39));
    }
    lines.flush();
    return out;
}

std::vector<std::string> voteResultText(const VoteContext& vote) {
    std::vector<std::string> out;
    for (ResultLine& l : voteResultLines(vote, Ballot::First, ResultLines::All)) out.push_back(std::move(l.text));
    if (vote.tally.secondVote != SecondVote::None) {
        out.emplace_back(secondVoteHeading(vote.tally.secondVote));
        for (ResultLine& l : voteResultLines(vote, Ballot::Second, ResultLines::VotesOnward))
            out.push_back(std::move(l.text));
    }
    // The lists appear once, for the deciding ballot, even when the lines of two votes stand above
    // them.
    for (std::string& l : voteListLines(vote, decidingBallot(vote.tally))) out.push_back(std::move(l));
    for (std::string& l : postalListLines(vote, decidingBallot(vote.tally))) out.push_back(std::move(l));
    return out;
}

std::string formatVoteDetail(const VoteContext& vote) {
    std::string bytes;
    auto line = [&bytes](std::string_view text) {
        // Empty text writes nothing, not even a line end, so an absent majority line leaves no
        // hole. The blank separators below are therefore passed as a single space.
        if (text.empty()) return;
        bytes += text;
        bytes += "\r\n";
    };
    for (const std::string& l : voteResultText(vote)) line(l);
    line(" ");
    line("DETAIL DU VOTE ");
    const Ballot deciding = decidingBallot(vote.tally);
    for (int k = 1; k <= vote.tally.voterCount; ++k) {
        const Voter& v = vote.tally.voters[static_cast<std::size_t>(k)];
        const VoteChoice choice = choiceIn(vote.tally, v, deciding);
        // Voters without a choice are left out. The défaillants are too, because absentListLines
        // is given the same tally and ballot below and names them with the absent co-owners.
        if (choice == VoteChoice::None || defaultedIn(vote.tally, v, deciding)) continue;
        line(numtext::leftAligned(coownerName(vote.store, v.coowner), 40) + numtext::leftAligned(choiceText(choice), 14) + rightAligned(v.votes, 6) +
             "   " + std::string(attendanceWord(v.attendance)) + holderText(vote, v));
    }
    line(" ");
    for (const std::string& l : absentListLines(vote.store, vote.rows, &vote.tally, deciding)) line(l);
    return bytes;
}

}  // namespace voting
