// "Paramétrage du vote (suite)": the figures of the tally, a row per
// majority with its reachability crossed under "Oui" or "Non", and the radio
// buttons that choose it.
#include "voting/majority_screen.hpp"

#include <array>
#include <string>

#include "data/settings.hpp"
#include "desk/coownership_file.hpp"
#include "platform/cp437.hpp"
#include "platform/graphics.hpp"
#include "platform/number_text.hpp"
#include "ui/screen.hpp"
#include "ui/widgets.hpp"
#include "voting/majority.hpp"
#include "voting/vote.hpp"

namespace voting {

namespace {

constexpr int VOTE_SLOT = 0, SETTINGS_SLOT = 1;
constexpr int FIRST_RADIO_SLOT = 10;   // five radio buttons
constexpr int FIRST_BOX_SLOT = 20;     // ten check boxes
constexpr int YES_BOX_X = 393, NO_BOX_X = 447;
// Today's labels name their article: the radio buttons stand one character
// further left, so that the longest label ends clear of the "Oui" column.
constexpr int RADIO_X_PROGRAM = 166, RADIO_X_CURRENT_LAW = 158;
int radioX() { return data::ruleSet == data::RuleSet::CurrentLaw ? RADIO_X_CURRENT_LAW : RADIO_X_PROGRAM; }
constexpr int RADIO_SIZE = 14;         // the square a radio button answers in
constexpr int RADIO_ON = 2, RADIO_OFF = 1;

constexpr int rowBoxY(int r) { return 252 + 20 * r; }
constexpr int rowRadioY(int r) { return 253 + 20 * r; }
constexpr MajorityRule ruleOfRow(int r) { return static_cast<MajorityRule>(r + 1); }

using numtext::decimal;

void drawFigures(const VoteTally& t) {
    ui::PointerHidden hidden;
    gfx::setTextJustify(gfx::HJust::Left, gfx::VJust::Top);
    gfx::setColor(11);
    ui::drawText("D'après le paramétrage que vous avez choisi !"_cp, 140, 135);
    ui::drawText(decimal(t.voterCount) + std::string(" copropriétaires présents ou représentés"_cp), 140, 155);
    ui::drawText("sur " + decimal(std::int64_t{t.voterCount} + t.absentConcernedCount) +
                     std::string(" représentant "_cp) + decimal(t.voterVotes) + "/" + decimal(t.keyTotalSelected) +
                     std::string(" ème des"_cp),
                 140, 175);
    ui::drawText("voix disponibles.", 140, 195);
    gfx::setColor(12);
    ui::drawText("Possibilités de vote"_cp, 340, 220);
    ui::drawText("Oui    Non", 390, 236);
    ui::drawText("Sélection majorité"_cp, 166, 220);
}

void drawRows(const MajorityFigures& f) {
    gfx::setFillStyle(gfx::FillPattern::Solid, 8);
    for (int r = 0; r < MAJORITY_COUNT; ++r) {
        const bool reachable = votersCanReach(ruleOfRow(r), f, data::ruleSet);
        const int slot = FIRST_BOX_SLOT + 2 * r;
        ui::drawOptionBox(YES_BOX_X, rowBoxY(r), "", slot, reachable ? RADIO_ON : RADIO_OFF);
        ui::drawOptionBox(NO_BOX_X, rowBoxY(r), "", slot + 1, reachable ? RADIO_OFF : RADIO_ON);
    }
    gfx::setTextJustify(gfx::HJust::Left, gfx::VJust::Bottom);
    for (int r = 0; r < MAJORITY_COUNT; ++r)
        ui::drawRadioButton(radioX(), rowRadioY(r), majorityLabel(ruleOfRow(r), data::ruleSet), FIRST_RADIO_SLOT + r, RADIO_OFF);
}

// The row whose radio button lies under (x, y), or -1.
int radioRowAt(int x, int y) {
    for (int r = 0; r < MAJORITY_COUNT; ++r)
        if (x >= radioX() && x <= radioX() + RADIO_SIZE && y >= rowRadioY(r) && y <= rowRadioY(r) + RADIO_SIZE) return r;
    return -1;
}

void switchOn(int chosen) {
    ui::waitMouseRelease();
    for (int r = 0; r < MAJORITY_COUNT; ++r)
        ui::drawRadioButton(radioX(), rowRadioY(r), "", FIRST_RADIO_SLOT + r, r == chosen ? RADIO_ON : RADIO_OFF);
}

}  // namespace

MajorityExit runMajoritySelection() {
    using ui::MouseState;
    voteSettings.majorityRule = MajorityRule::None;
    const MajorityFigures f = figuresOf(voteTally);
    ui::openDialog(380, 331, "Paramétrage du vote (suite)"_cp, ui::Beneath::Redrawn);
    drawFigures(voteTally);
    ui::drawButton(380, 385, 190, "Retour au paramétrage"_cp, SETTINGS_SLOT, ui::ButtonStyle::Raised);
    ui::drawDefaultButton(195, 385, 61, "Vote", VOTE_SLOT);
    drawRows(f);
    for (;;) {
        ui::pollMouse();
        if (MouseState.buttons == 1) {
            const int r = radioRowAt(MouseState.x, MouseState.y);
            // A majority out of reach cannot be chosen: its button does nothing.
            if (r >= 0 && votersCanReach(ruleOfRow(r), f, data::ruleSet)) {
                switchOn(r);
                voteSettings.majorityRule = ruleOfRow(r);
            }
        }
        const int choice = ui::hitButtons(VOTE_SLOT, SETTINGS_SLOT);
        if (choice == SETTINGS_SLOT) {
            desk::drawDesktop();
            return MajorityExit::BackToSettings;
        }
        if (choice == VOTE_SLOT && voteSettings.majorityRule != MajorityRule::None) break;
        ui::setDefaultButton(VOTE_SLOT);
    }
    desk::drawDesktop();
    return MajorityExit::Vote;
}

}  // namespace voting
