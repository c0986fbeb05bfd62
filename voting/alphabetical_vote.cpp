// "Vote par ordre alphabétique": one voter after the other, each confirming
// his choice, with his address, his votes and his share of the expense.
#include <string>

#include "data/settings.hpp"
#include "desk/coownership_file.hpp"
#include "platform/cp437.hpp"
#include "platform/graphics.hpp"
#include "platform/number_text.hpp"
#include "ui/dialog.hpp"
#include "ui/slots.hpp"
#include "ui/screen.hpp"
#include "ui/widgets.hpp"
#include "voting/tally.hpp"
#include "voting/vote_entry.hpp"

namespace voting {

namespace {

constexpr int VALIDATE_SLOT = 0;
// Radio i of RADIOS owns slot 10 + i, so slots 10 to 13 follow the order of that table, and
// radioClicked subtracts 10 to get back to an index.
constexpr int FIRST_RADIO_SLOT = 10;   // Pour, Contre, Blanc, Abstention
constexpr int BOX_SLOT = ui::slots::VOTE_BOXES.first;
constexpr int RADIO_ON = 2, RADIO_OFF = 1;
constexpr int FACE_COLOUR = 8, TEXT_COLOUR = 11, WARNING_COLOUR = 12;
constexpr int REPRESENTED_Y = 210, VOTES_Y = 250, SHARE_Y = 270;

struct ChoiceRadio { VoteChoice choice; int x; };
constexpr ChoiceRadio RADIOS[] = {
    {VoteChoice::For, 90}, {VoteChoice::Against, 208}, {VoteChoice::Blank, 326}, {VoteChoice::Abstention, 449}};
constexpr int RADIO_Y = 330;
// Must stay the position of Blank in RADIOS: drawRadios and radioClicked both step over this entry
// by index, not by its choice.
constexpr int BLANK_RADIO = 2;   // of RADIOS
// A postal voter's form knows no blank vote: his Blanc radio is taken off the
// frame, the button and its label.
constexpr int BLANK_AREA_X1 = 326, BLANK_AREA_Y1 = 329, BLANK_AREA_X2 = 390, BLANK_AREA_Y2 = 343;

bool blankOffered(const Voter& voter) { return voter.attendance != meeting::AttendanceState::ByPost; }

constexpr ui::DialogText CONFIRM_LINES[] = {{"Confirmez vous votre", 240}, {"choix?", 258}};
constexpr int NO = 0, YES = 1;
constexpr ui::DialogButton CONFIRM_BUTTONS[] = {{"Non", 265, 285, 50, NO}, {"Oui", 375, 285, 50, YES}};
constexpr ui::DialogLayout CONFIRM = {.width = 225, .height = 120, .title = "Attention", .texts = CONFIRM_LINES,
                                      .buttons = CONFIRM_BUTTONS, .defaultAnswer = YES, .firstSlot = BOX_SLOT,
                                      .radios = {}, .fields = {}};

using numtext::decimal;

// VoteChoice::None matches no entry of RADIOS, so a voter who has not chosen yet sees every radio
// off.
void drawRadios(VoteChoice chosen, bool withBlank) {
    gfx::setTextJustify(gfx::HJust::Left, gfx::VJust::Bottom);
    for (int i = 0; i < 4; ++i) {
        const ChoiceRadio& r = RADIOS[i];
        // Painting over the radio does not empty its slot: 12 may still hold the one drawn for an
        // earlier voter, so radioClicked must keep it out of its tests.
        if (i == BLANK_RADIO && !withBlank) {
            ui::PointerHidden hidden;
            gfx::setFillStyle(gfx::FillPattern::Solid, FACE_COLOUR);
            gfx::bar(BLANK_AREA_X1, BLANK_AREA_Y1, BLANK_AREA_X2, BLANK_AREA_Y2);
            continue;
        }
        ui::drawRadioButton(r.x, RADIO_Y, choiceText(r.choice), FIRST_RADIO_SLOT + i,
                            r.choice == chosen ? RADIO_ON : RADIO_OFF);
    }
}

// The radio clicked, as an index of RADIOS; -1 for none.  Without the blank
// vote its slot is left out of the tests, and the choice drawn again, since
// a test only redraws the radios of its own range.
int radioClicked(const Voter& voter) {
    using ui::MouseState;
    auto test = [](int first, int last) {
        return ui::hitTestRadioButtons(MouseState.x, MouseState.y, MouseState.buttons, FIRST_RADIO_SLOT + first,
                                       FIRST_RADIO_SLOT + last);
    };
    if (blankOffered(voter)) {
        // A hit comes back as a slot number, 10 or more; the results for no click and nothing hit
        // lie below 10 and become -1. Slot 12, for example, gives index 2, Blanc.
        const int slot = test(0, 3);
        return slot >= FIRST_RADIO_SLOT ? slot - FIRST_RADIO_SLOT : -1;
    }
    // Slots 10 and 11 are tried first, then 13 alone, and only when the first test found nothing.
    int slot = test(0, BLANK_RADIO - 1);
    if (slot < FIRST_RADIO_SLOT) slot = test(BLANK_RADIO + 1, 3);
    if (slot < FIRST_RADIO_SLOT) return -1;
    drawRadios(RADIOS[slot - FIRST_RADIO_SLOT].choice, false);
    return slot - FIRST_RADIO_SLOT;
}

// One centred line of the block, its area cleared first.
void centredLine(std::string_view text, int y, int colour) {
    ui::PointerHidden hidden;
    gfx::setFillStyle(gfx::FillPattern::Solid, FACE_COLOUR);
    gfx::bar(150, y, 500, y + 9);
    // The return comes after the bar, so an empty text still wipes the line: this is how the
    // warning of the previous voter disappears.
    if (text.empty()) return;
    gfx::setTextJustify(gfx::HJust::Center, gfx::VJust::Top);
    gfx::setColor(colour);
    ui::drawText(text, 320, y);
}

// Replaces the previous voter's details in place, without reopening the window. The name and
// address share one cleared rectangle; the three centred lines below it each clear their own strip
// through centredLine.
void drawVoterBlock(const Voter& voter) {
    const data::CoownershipStore& s = data::store;
    const data::Coowner& c = s.coowners[static_cast<std::size_t>(voter.coowner)];
    {
        ui::PointerHidden hidden;
        gfx::setFillStyle(gfx::FillPattern::Solid, FACE_COLOUR);
        gfx::bar(90, 130, 450, 200);
        gfx::setTextJustify(gfx::HJust::Left, gfx::VJust::Top);
        gfx::setColor(TEXT_COLOUR);
        ui::drawText(c.name.view(), 90, 130);
        // A link of 0 is no address: nothing is written for it.
        if (c.address >= 1 && c.address <= data::MAX_ADDRESSES) {
            const data::PostalAddress& a = s.addresses[static_cast<std::size_t>(c.address)];
            const std::string cityLine = numtext::postalCodeText(a.postalCode) + " " + a.city.str();
            // An address line equal to the co-ownership's name is replaced by that name with the
            // voter's building, and the co-ownership's own address takes a line of its own. The
            // city then moves down from 170 to 190, still inside the area cleared above.
            if (a.line.view() == s.coownershipName.view()) {
                ui::drawText(s.coownershipName.str() + " Bat: " + c.building.str(), 90, 150);
                ui::drawText(s.coownershipAddress.view(), 90, 170);
                ui::drawText(cityLine, 90, 190);
            } else {
                ui::drawText(a.line.view(), 90, 150);
                ui::drawText(cityLine, 90, 170);
            }
        }
    }
    centredLine(voter.attendance == meeting::AttendanceState::Represented ? "Attention ce copropriétaire est représenté"_cp
                : voter.attendance == meeting::AttendanceState::ByPost  ? std::string_view("Vote par correspondance")
                                                                        : std::string_view(),
                REPRESENTED_Y, WARNING_COLOUR);
    centredLine("Votre nombre de voix est de " + decimal(voter.votes) + "/" + decimal(voteTally.availableVotes()),
                VOTES_Y, TEXT_COLOUR);
    // A share of 0 is announced as a vote without financial effect rather than as an amount of 0.
    const std::int64_t share = expenseShare(voteSettings, voteTally, voter);
    centredLine(share != 0 ? "Votre participation sera de " + numtext::rightAligned(share, 6) + " " +
                                 std::string(currencyText(data::ruleSet)) + "   "
                           : std::string("Vote sans incidence financière"_cp),
                SHARE_Y, TEXT_COLOUR);
}

void drawScreen() {
    // openDialog clears the pending default button, so it has to come before drawDefaultButton
    // below. Beneath::Redrawn saves nothing of the screen, hence the desktop drawn again at the
    // end of runAlphabeticalVote.
    ui::openDialog(500, 320, "Vote par ordre alphabétique"_cp, ui::Beneath::Redrawn);
    {
        ui::PointerHidden hidden;
        gfx::setTextJustify(gfx::HJust::Center, gfx::VJust::Top);
        gfx::setColor(TEXT_COLOUR);
        ui::drawText(std::string("Vote concernant le point numéro "_cp) + decimal(voteSettings.agendaPoint) +
                         " de l'ordre du jour",
                     320, 230);
        ui::drawText("Faites votre  choix !", 320, 305);
    }
    ui::drawDefaultButton(320, 380, 70, "Valider", VALIDATE_SLOT);
    ui::drawEtchedFrame(80, 320, 558, 346);
}

}  // namespace

// Walks the voters of voteTally in their stored order and writes each choice straight into it, so
// the tally must be filled before the call. The window is drawn once; only the radios and the
// voter block change from one voter to the next. There is no way out before the last voter has
// confirmed.
void runAlphabeticalVote(Ballot ballot) {
    using ui::MouseState;
    for (int k = 1; k <= voteTally.voterCount; ++k) {
        Voter& v = voteTally.voters[static_cast<std::size_t>(k)];
        // In a second ballot each voter starts from his first choice and can validate it
        // unchanged; otherwise he starts with none and must pick a radio. All choices are reset
        // before the first voter is shown.
        v.choice = ballot == Ballot::Second ? v.firstChoice : VoteChoice::None;
    }
    drawScreen();
    for (int k = 1; k <= voteTally.voterCount; ++k) {
        Voter& voter = voteTally.voters[static_cast<std::size_t>(k)];
        // A second ballot never brings a blank vote to a postal voter: the first had none.
        drawRadios(voter.choice, blankOffered(voter));
        ui::setDefaultButton(VALIDATE_SLOT);
        drawVoterBlock(voter);
        for (;;) {
            // Both hit tests of this pass work on the mouse state, so it is refreshed before them.
            ui::pollMouse();
            const int radio = radioClicked(voter);
            // The choice is stored before it is confirmed: after a Non it stays selected, and the
            // voter may change it or validate again.
            if (radio >= 0) voter.choice = RADIOS[static_cast<std::size_t>(radio)].choice;
            // The order of the conditions matters: the button is tested on every pass, but the
            // confirmation opens only after a hit on Valider with a choice made. Without a choice
            // the hit is ignored, and any answer but Oui keeps the same voter on screen.
            if (ui::hitButtons(VALIDATE_SLOT, VALIDATE_SLOT) == VALIDATE_SLOT && voter.choice != VoteChoice::None &&
                ui::runDialog(CONFIRM) == YES)
                break;
            // Choosing the button uses up its default, and opening the confirmation clears it too;
            // without this Enter would no longer reach Valider after a Non or a premature Enter.
            ui::setDefaultButton(VALIDATE_SLOT);
        }
    }
    desk::drawDesktop();
}

}  // namespace voting
