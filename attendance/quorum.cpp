// The "Quorum" screen, shown when the attendance list is left with somebody
// present or represented.
#include "attendance/quorum.hpp"

#include "data/settings.hpp"
#include "desk/coownership_file.hpp"
#include "meeting/attendance_list.hpp"
#include "platform/cp437.hpp"
#include "platform/graphics.hpp"
#include "platform/number_text.hpp"
#include "ui/colours.hpp"
#include "ui/dialog.hpp"
#include "ui/slots.hpp"
#include "ui/widgets.hpp"

namespace attendance {

namespace {

struct MajorityRowLayout { std::string_view label; int labelY; int boxY; };
constexpr std::array<MajorityRowLayout, 5> MAJORITY_ROWS = {{
    {"Majorité simple"_cp, 265, 262},
    {"Majorité absolue"_cp, 285, 282},
    {"Double Majorité réduite"_cp, 305, 302},
    {"Double majorité"_cp, 325, 322},
    {"Unanimité"_cp, 345, 342},
}};

using numtext::decimal;
using numtext::rightAligned;

constexpr int FIRST_BOX_SLOT = ui::slots::QUORUM_BOXES.first;   // ten check boxes
constexpr int YES_BOX_X = 373, NO_BOX_X = 427;
constexpr int RULE_LINE_X = 150, RULE_LINE_Y = 386;   // left of "Suite", on its label's line
constexpr int POSTAL_LINE_X = 150, POSTAL_LINE_Y = 212;
// Between the frame of the majorities and the button, in line with the statement.
constexpr int WITHOUT_HOLDER_X = 150, WITHOUT_HOLDER_Y = 367;
constexpr int SUITE = 0;
constexpr ui::DialogButton SUITE_BUTTON[] = {{"Suite", 320, 390, 65, SUITE}};

}  // namespace

bool assemblyCanReach(Majority majority, const QuorumFigures& q, data::RuleSet rules) {
    const std::int64_t n = q.attendees, m = q.coowners, v = q.votes, s = q.syndicateVotes;
    const bool currentLaw = rules == data::RuleSet::CurrentLaw;
    switch (majority) {
        case Majority::Simple: return currentLaw ? n >= 1 : n >= 2;
        // Today a third of the votes there (exactly a third is enough) holds
        // the second vote of article 25-1; the program's own rule wants more than half.
        case Majority::Absolute: return currentLaw ? 3 * v >= s : 2 * v > s;
        case Majority::ReducedDouble: return !currentLaw && 2 * n > m;
        // Today somebody there with a third of the votes holds the 26-1
        // second vote; the program's own rule wants two thirds (exactly is
        // enough) and more than half of the co-owners.
        case Majority::Double: return currentLaw ? 3 * v >= s && n >= 1 : 3 * v >= 2 * s && 2 * n > m;
        case Majority::Unanimity: return n == m;
    }
    return false;
}

QuorumFigures currentQuorum() {
    meeting::countAttendance();
    QuorumFigures q;
    q.attendees = meeting::attendeeCount();
    q.postalVoters = meeting::postalCount;
    if (data::ruleSet == data::RuleSet::CurrentLaw) q.withoutHolder = meeting::representedWithoutHolder();
    q.coowners = data::store.residentCount + data::store.nonResidentCount;
    q.votes = meeting::sumPresentOrRepresentedVotes();
    q.syndicateVotes = data::store.voteTotalAvailable;
    return q;
}

std::array<std::string, 4> quorumStatement(const QuorumFigures& q) {
    std::array<std::string, 4> lines;
    lines[0] = std::string("Sur l'ensemble de la copropriété."_cp);
    lines[1] = rightAligned(q.attendees, 3) + std::string(" copropriétaires présents ou représentés"_cp);
    lines[2] = "sur" + rightAligned(q.coowners, 4) + std::string(" représentant "_cp) + decimal(q.votes) + "/" +
               decimal(q.syndicateVotes) + std::string(" ème des"_cp);
    lines[3] = std::string("voix de la copropriété."_cp);
    return lines;
}

std::string postalVotersLine(const QuorumFigures& q) {
    if (q.postalVoters == 0) return {};
    return "dont " + rightAligned(q.postalVoters, 3) + " par correspondance";
}

std::string withoutHolderLine(const QuorumFigures& q) {
    if (q.withoutHolder == 0) return {};
    return "dont " + decimal(q.withoutHolder) + std::string(" représentés sans mandataire"_cp);
}

std::string_view ruleSetLine() {
    return data::ruleSet == data::RuleSet::CurrentLaw ? "Loi en vigueur" : "Règles d'origine"_cp;
}

void showQuorum() {
    const QuorumFigures q = currentQuorum();
    const auto statement = quorumStatement(q);
    constexpr int EMPHASIS = ui::colour::EMPHASIS;
    const std::string postal = postalVotersLine(q);
    const std::string withoutHolder = withoutHolderLine(q);
    std::array<ui::DialogText, 4 + 2 + 3 + MAJORITY_ROWS.size()> lines{};
    std::size_t n = 0;
    for (int i = 0; i < 4; ++i) lines[n++] = {statement[static_cast<std::size_t>(i)], 140 + 20 * i, ui::colour::TEXT, 150};
    if (!postal.empty()) lines[n++] = {postal, POSTAL_LINE_Y, ui::colour::TEXT, POSTAL_LINE_X};
    if (!withoutHolder.empty()) lines[n++] = {withoutHolder, WITHOUT_HOLDER_Y, EMPHASIS, WITHOUT_HOLDER_X};
    lines[n++] = {ruleSetLine(), RULE_LINE_Y, ui::colour::TEXT, RULE_LINE_X};
    lines[n++] = {"Possibilités de vote"_cp, 240, EMPHASIS, 170};
    lines[n++] = {"Oui    Non", 240, EMPHASIS, 370};
    for (const auto& row : MAJORITY_ROWS) lines[n++] = {row.label, row.labelY, EMPHASIS, 170};
    // Not saved beneath: the desktop is drawn again after "Suite".
    const ui::DialogLayout screen = {.width = 366, .height = 331, .title = "Quorum", .saveBeneath = false,
                                     .align = ui::TextAlign::Left, .texts = std::span(lines.data(), n), .buttons = SUITE_BUTTON,
                                     .defaultAnswer = SUITE, .firstSlot = ui::slots::QUORUM_SUITE.first};
    ui::drawDialog(screen);
    ui::drawEtchedFrame(156, 225, 480, 362);
    gfx::setFillStyle(gfx::FillPattern::Solid, ui::colour::FACE);
    for (std::size_t i = 0; i < MAJORITY_ROWS.size(); ++i) {
        const bool reachable = assemblyCanReach(MAJORITIES[i], q, data::ruleSet);
        const int slot = FIRST_BOX_SLOT + 2 * static_cast<int>(i);
        ui::drawOptionBox(YES_BOX_X, MAJORITY_ROWS[i].boxY, "", slot, reachable ? ui::CHOICE_ON : ui::CHOICE_OFF);
        ui::drawOptionBox(NO_BOX_X, MAJORITY_ROWS[i].boxY, "", slot + 1, reachable ? ui::CHOICE_OFF : ui::CHOICE_ON);
    }
    ui::waitDialog(screen);
    desk::drawDesktop();
}

}  // namespace attendance
