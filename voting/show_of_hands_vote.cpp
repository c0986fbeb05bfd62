// "Vote à main levée": the voters ten a line, a cell per question, and the
// three questions asked of the assembly (who is for, against, abstains).
#include <algorithm>
#include <array>
#include <string>

#include "ui/letter_jump_panel.hpp"
#include "desk/coownership_file.hpp"
#include "platform/cp437.hpp"
#include "platform/graphics.hpp"
#include "platform/number_text.hpp"
#include "ui/screen.hpp"
#include "ui/widgets.hpp"
#include "voting/resolution_and_forms.hpp"
#include "voting/vote_entry.hpp"

namespace voting {

// Holds the page position, the ballot, the question being asked and the set of questions already
// asked. The drawing and mouse functions share it, and runShowOfHandsVote resets it at each start;
// the choices themselves live in voteTally.
ShowOfHandsState showOfHands;

namespace {

constexpr int RESULT_SLOT = 0;
// Question i uses slot 10 + i, and the mouse loop subtracts this constant to get the index back.
// The range must stay clear of RESULT_SLOT.
constexpr int FIRST_RADIO_SLOT = 10;   // the three questions
constexpr int RADIO_ON = 2, RADIO_OFF = 1;
constexpr int FACE_COLOUR = 8, TEXT_COLOUR = 11, EMPTY_CELL_COLOUR = 8;
constexpr int LINES = ui::LINES_PER_PAGE;
constexpr std::size_t NAME_WIDTH = 30;

struct Question {
    VoteChoice choice;
    std::string_view text;    // the radio button's
    int cellX1, colour;       // its column of cells
};
// A position in this array is at once the radio button's offset and the question's bit in
// askedQuestions, so ALL_ASKED must change along with the number of entries.
constexpr std::array<Question, 3> QUESTIONS = {{
    {VoteChoice::For, "Quels sont ceux qui sont pour ?", 365, 3},
    {VoteChoice::Against, "Quels sont ceux qui sont contre?", 392, 4},
    {VoteChoice::Abstention, "Quels sont ceux qui s'abstiennent ?", 419, 5},
}};
constexpr std::uint8_t ALL_ASKED = 0b111;
constexpr int CELL_WIDTH = 22, CELL_HEIGHT = 16;

constexpr int lineY(int k) { return 140 + 20 * k; }

// Gives -1 for a choice that has no column, such as None or Blank; callers must test for it before
// indexing QUESTIONS.
int questionIndex(VoteChoice c) {
    for (std::size_t i = 0; i < QUESTIONS.size(); ++i)
        if (QUESTIONS[i].choice == c) return static_cast<int>(i);
    return -1;
}

// Turns a screen line, counted from 0, into a voter, counted from 1. The pointer leads into
// voteTally itself, so a change made through it is the recorded vote; lines past the last voter
// give null.
Voter* voterOnLine(int k) {
    const int row = showOfHands.listTop + k;
    return row >= 1 && row <= voteTally.voterCount ? &voteTally.voters[static_cast<std::size_t>(row)] : nullptr;
}

std::string_view voterName(int row) {
    if (row < 1 || row > voteTally.voterCount) return {};
    const int c = voteTally.voters[static_cast<std::size_t>(row)].coowner;
    return c >= 1 && c <= data::MAX_COOWNERS ? data::store.coowners[static_cast<std::size_t>(c)].name.view()
                                             : std::string_view();
}

// The mark after a name: a proxy holder (M), a represented co-owner (R), a
// postal voter (C); none for a co-owner present for himself only.
std::string_view nameMark(const Voter& v) {
    // Tested before the attendance, so a proxy holder shows (M) however he takes part himself.
    if (v.holdsProxies) return "(M)";
    switch (v.attendance) {
    case meeting::AttendanceState::Represented: return "(R)";
    case meeting::AttendanceState::ByPost: return "(C)";
    case meeting::AttendanceState::Present:
    case meeting::AttendanceState::Absent: break;
    }
    return {};
}

std::string shownName(const Voter& v) {
    // The co-owner number is used without a range check, relying on computeVoteTally, which admits
    // only numbers from 1 to MAX_COOWNERS.
    const std::string_view name = data::store.coowners[static_cast<std::size_t>(v.coowner)].name.view();
    const std::string_view mark = nameMark(v);
    if (mark.empty()) return std::string(name);
    return numtext::leftAligned(name, NAME_WIDTH) + std::string(mark);
}

void drawCell(int x1, int y, int colour) {
    gfx::setColor(0);
    gfx::rectangle(x1, y, x1 + CELL_WIDTH, y + CELL_HEIGHT);
    gfx::setFillStyle(gfx::FillPattern::Solid, colour);
    gfx::bar(x1 + 1, y + 1, x1 + CELL_WIDTH - 1, y + CELL_HEIGHT - 1);
}

void drawCellsAndVotes() {
    for (int k = 0; k < LINES; ++k) {
        const Voter* v = voterOnLine(k);
        {
            ui::PointerHidden hidden;
            // A voter whose choice has no column here, such as Blank, shows three empty cells.
            // Empty lines are drawn as well, which wipes what the previous page left.
            for (const Question& q : QUESTIONS)
                drawCell(q.cellX1, lineY(k), v != nullptr && v->choice == q.choice ? q.colour : EMPTY_CELL_COLOUR);
        }
        const bool shown = v != nullptr && showOfHands.currentQuestion != VoteChoice::None &&
                           v->choice == showOfHands.currentQuestion;
        ui::drawCaptionBox(460, lineY(k), 70, shown ? numtext::rightAligned(v->votes, 6) : std::string());
    }
}

void drawTotal() {
    {
        // The old caption is cleared before the early return, so that none remains when no
        // question is being asked.
        ui::PointerHidden hidden;
        gfx::setFillStyle(gfx::FillPattern::Solid, FACE_COLOUR);
        gfx::bar(300, 352, 452, 366);
    }
    if (showOfHands.currentQuestion == VoteChoice::None) return;
    {
        ui::PointerHidden hidden;
        gfx::setTextJustify(gfx::HJust::Right, gfx::VJust::Top);
        gfx::setColor(TEXT_COLOUR);
        ui::drawText(choiceText(showOfHands.currentQuestion), 450, 356);
    }
    std::int64_t total = 0;
    // The sum runs over the whole tally, not just the visible page.
    for (int k = 1; k <= voteTally.voterCount; ++k) {
        const Voter& v = voteTally.voters[static_cast<std::size_t>(k)];
        if (v.choice == showOfHands.currentQuestion) total += v.votes;
    }
    ui::drawCaptionBox(460, 350, 70, total != 0 ? numtext::rightAligned(total, 6) : std::string());
}

void drawNames() {
    for (int k = 0; k < LINES; ++k) {
        const Voter* v = voterOnLine(k);
        ui::drawCaptionBoxLeft(60, lineY(k), 280, v != nullptr ? shownName(*v) : std::string());
    }
}

bool everyVoterHasAChoice() {
    for (int k = 1; k <= voteTally.voterCount; ++k)
        if (voteTally.voters[static_cast<std::size_t>(k)].choice == VoteChoice::None) return false;
    return true;
}

// The first drawTotal shows the question with the hands raised so far; the second is needed
// because the fill may have added votes. Bits are set in any order, for instance 0b001, 0b101,
// then 0b111.
void selectQuestion(int index) {
    showOfHands.currentQuestion = QUESTIONS[static_cast<std::size_t>(index)].choice;
    showOfHands.askedQuestions = static_cast<std::uint8_t>(showOfHands.askedQuestions | (1u << index));
    drawTotal();
    // Once all three were asked, whoever has not raised a hand takes the question asked.
    if (showOfHands.askedQuestions == ALL_ASKED)
        for (int k = 1; k <= voteTally.voterCount; ++k) {
            Voter& v = voteTally.voters[static_cast<std::size_t>(k)];
            if (v.choice == VoteChoice::None) v.choice = showOfHands.currentQuestion;
        }
    drawCellsAndVotes();
    drawTotal();
}

// A press on a cell of the column of the question asked.
void onCellPress(int x, int y) {
    // A press works only in the column of the current question. It sets a free voter's choice or
    // takes the same choice back; a voter who answered another question is left alone until that
    // question is selected again.
    const int q = questionIndex(showOfHands.currentQuestion);
    if (q < 0) return;
    const int x1 = QUESTIONS[static_cast<std::size_t>(q)].cellX1;
    if (x < x1 || x > x1 + CELL_WIDTH) return;
    for (int k = 0; k < LINES; ++k) {
        if (y < lineY(k) || y > lineY(k) + CELL_HEIGHT) continue;
        Voter* v = voterOnLine(k);
        // Form choices are looked up by the voter's row in the tally, the same index
        // runShowOfHandsVote uses. A choice that came from a form cannot be unticked here.
        if (v == nullptr || formChoices.of(showOfHands.listTop + k, showOfHands.ballot) != VoteChoice::None) return;
        if (v->choice == VoteChoice::None) v->choice = showOfHands.currentQuestion;
        else if (v->choice == showOfHands.currentQuestion) v->choice = VoteChoice::None;
        drawCellsAndVotes();
        drawTotal();
        return;
    }
}

}  // namespace

void drawShowOfHandsPage() {
    drawNames();
    drawCellsAndVotes();
    drawTotal();
}

void drawShowOfHandsScreen() {
    ui::openDialog(600, 380, "Vote à main levée"_cp, ui::Beneath::Redrawn);
    {
        ui::PointerHidden hidden;
        gfx::setTextJustify(gfx::HJust::Left, gfx::VJust::Bottom);
        gfx::setColor(TEXT_COLOUR);
        ui::drawText("Questions", 40, 401);
    }
    gfx::setTextJustify(gfx::HJust::Left, gfx::VJust::Bottom);
    for (std::size_t i = 0; i < QUESTIONS.size(); ++i) {
        const int slot = FIRST_RADIO_SLOT + static_cast<int>(i);
        // With no question asked questionIndex gives -1, which matches no button, so the three are
        // drawn off.
        ui::drawRadioButton(120, 370 + 20 * static_cast<int>(i), QUESTIONS[i].text, slot,
                            questionIndex(showOfHands.currentQuestion) == static_cast<int>(i) ? RADIO_ON : RADIO_OFF);
    }
    ui::drawDefaultButton(513, 410, 150, "Résultat du vote"_cp, RESULT_SLOT);
    ui::drawCaptionBox(60, 110, 280, "Copropriétaires"_cp);
    ui::drawCaptionBox(365, 110, 20, "P");
    ui::drawCaptionBox(392, 110, 20, "C");
    ui::drawCaptionBox(418, 110, 20, "A");
    ui::drawCaptionBox(460, 110, 70, "Voix");
    // The mouse loop tests presses against this same top; the drawing and the hit test must move
    // together.
    ui::drawLetterJumpPanel(SHOW_OF_HANDS_PANEL_TOP);
    drawShowOfHandsPage();
}

// Needs voters already tallied, and writes their choices straight into voteTally. There is no way
// to cancel: the loop ends on the result button once the three questions were asked and no voter
// lacks a choice.
void runShowOfHandsVote(Ballot ballot) {
    using ui::MouseState;
    for (int k = 1; k <= voteTally.voterCount; ++k) {
        Voter& v = voteTally.voters[static_cast<std::size_t>(k)];
        // A second vote starts from the first one's choices, a first vote from none. The form for
        // this ballot is applied afterwards, so it takes precedence over both.
        v.choice = ballot == Ballot::Second ? v.firstChoice : VoteChoice::None;
        // A postal voter's form raises his hand: it is ticked and stays so.
        if (const VoteChoice onForm = formChoices.of(k, ballot); onForm != VoteChoice::None) v.choice = onForm;
    }
    showOfHands = ShowOfHandsState{};
    showOfHands.ballot = ballot;
    drawShowOfHandsScreen();
    // Starts from the present button state, so the click that opened the screen, if still held, is
    // not taken as a press on a cell. Without this test a held button would toggle the cell on
    // each pass.
    bool leftWasDown = MouseState.buttons != 0;
    for (;;) {
        ui::pollMouse();
        if (MouseState.buttons == 1 && !leftWasDown) {
            const ui::PanelHit hit =
                ui::letterJumpPanelAt(SHOW_OF_HANDS_PANEL_TOP, MouseState.x, MouseState.y);
            if (hit.kind != ui::PanelHitKind::None) {
                showOfHands.listTop = static_cast<std::int16_t>(
                    ui::applyPanelHit(hit, showOfHands.listTop, voteTally.voterCount, voterName));
                drawShowOfHandsPage();
            } else {
                onCellPress(MouseState.x, MouseState.y);
            }
        }
        const int radio = ui::hitTestRadioButtons(MouseState.x, MouseState.y, MouseState.buttons, FIRST_RADIO_SLOT,
                                                  FIRST_RADIO_SLOT + 2);
        if (radio >= FIRST_RADIO_SLOT) selectQuestion(radio - FIRST_RADIO_SLOT);
        if (ui::hitButtons(RESULT_SLOT, RESULT_SLOT) == RESULT_SLOT && showOfHands.askedQuestions == ALL_ASKED &&
            everyVoterHasAChoice())
            break;
        ui::setDefaultButton(RESULT_SLOT);
        leftWasDown = MouseState.buttons != 0;
    }
    desk::drawDesktop();
}

}  // namespace voting
