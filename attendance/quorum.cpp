// The "Quorum" screen, shown when the attendance list is left with somebody
// present or represented.
#include "attendance/quorum.hpp"

#include "attendance/attendance_boxes.hpp"
#include "files/coownership_file.hpp"
#include "meeting/attendance_list.hpp"
#include "platform/cp437.hpp"
#include "platform/graphics.hpp"
#include "data/settings.hpp"
#include "ui/desktop.hpp"
#include "ui/screen.hpp"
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

constexpr int SUITE_SLOT = 0;
constexpr int FIRST_BOX_SLOT = 40;   // ten check boxes
constexpr int YES_BOX_X = 373, NO_BOX_X = 427;
constexpr int RULE_LINE_X = 150, RULE_LINE_Y = 386;   // left of "Suite", on its label's line

}  // namespace

bool majorityReachable(Majority majority, const QuorumFigures& q, data::RuleSet rules) {
    const std::int64_t n = q.attendees, m = q.coowners, v = q.votes, s = q.syndicateVotes;
    const bool currentLaw = rules == data::RuleSet::CurrentLaw;
    switch (majority) {
        case Majority::Simple: return currentLaw ? n >= 1 : n >= 2;
        case Majority::Absolute: return 2 * v > s;
        case Majority::ReducedDouble: return !currentLaw && 2 * n > m;
        case Majority::Double: return 3 * v >= 2 * s && 2 * n > m;
        case Majority::Unanimity: return n == m;
    }
    return false;
}

QuorumFigures currentQuorum() {
    meeting::countAttendance();
    QuorumFigures q;
    q.attendees = meeting::presentCount + meeting::representedCount;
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

std::string_view ruleSetLine() {
    return data::ruleSet == data::RuleSet::CurrentLaw ? "Loi en vigueur" : "Règles d'origine"_cp;
}

void showQuorum() {
    const QuorumFigures q = currentQuorum();
    ui::openDialog(366, 331, "Quorum", 0);
    {
        ui::PointerHidden hidden;
        gfx::setTextJustify(gfx::HJust::Left, gfx::VJust::Top);
        gfx::setColor(11);
        const auto statement = quorumStatement(q);
        for (int i = 0; i < 4; ++i) ui::drawText(statement[static_cast<std::size_t>(i)], 150, 140 + 20 * i);
        ui::drawText(ruleSetLine(), RULE_LINE_X, RULE_LINE_Y);

        gfx::setColor(12);
        ui::drawText("Possibilités de vote"_cp, 170, 240);
        ui::drawText("Oui    Non", 370, 240);
        for (const auto& row : MAJORITY_ROWS) ui::drawText(row.label, 170, row.labelY);
        ui::drawEtchedFrame(156, 225, 480, 362);
    }
    ui::defaultPending = 0xFF;
    ui::drawButton(320, 390, 65, "Suite", SUITE_SLOT, ui::ButtonStyle::Raised);
    gfx::setFillStyle(gfx::FillPattern::Solid, 8);
    for (std::size_t i = 0; i < MAJORITY_ROWS.size(); ++i) {
        bool reachable = majorityReachable(MAJORITIES[i], q, data::ruleSet);
        int slot = FIRST_BOX_SLOT + 2 * static_cast<int>(i);
        ui::drawOptionBox(YES_BOX_X, MAJORITY_ROWS[i].boxY, "", slot, reachable ? 2 : 1);
        ui::drawOptionBox(NO_BOX_X, MAJORITY_ROWS[i].boxY, "", slot + 1, reachable ? 1 : 2);
    }
    ui::waitForChoice(SUITE_SLOT, SUITE_SLOT);
    files::drawDesktop();
}

}  // namespace attendance
