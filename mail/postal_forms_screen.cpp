// Courrier / "Votes par correspondance...": the voting forms that came back
// before the meeting.  The co-owner is chosen on a list like the attendance
// list's; his form gives, line by line, Pour, Contre, Abstention or nothing.
// Every form validated or withdrawn is saved at once in "<name>.VPC".
#include <algorithm>
#include <string>

#include "data/calendar.hpp"
#include "data/store.hpp"
#include "desk/coownership_file.hpp"
#include "desk/mail_files.hpp"
#include "mail/coownership_taken.hpp"
#include "mail/mail.hpp"
#include "meeting/attendance_list.hpp"
#include "meeting/postal_forms_file.hpp"
#include "meeting/resolutions_file.hpp"
#include "platform/cp437.hpp"
#include "platform/graphics.hpp"
#include "platform/input.hpp"
#include "platform/number_text.hpp"
#include "ui/boxes.hpp"
#include "ui/colours.hpp"
#include "ui/dialog.hpp"
#include "ui/fields.hpp"
#include "ui/letter_jump_panel.hpp"
#include "ui/screen.hpp"
#include "ui/slots.hpp"
#include "ui/widgets.hpp"

namespace mail {

namespace {

using meeting::FormChoice;
using meeting::PostalForm;

enum Answer : int { NO = 0, YES = 1 };

constexpr int BOX_SLOT = ui::slots::MAIL_BOXES.first;

// A zone of the screen for the mouse; its four edges belong to it.
struct Rect {
    int x1, y1, x2, y2;
    constexpr bool contains(int x, int y) const { return x >= x1 && x <= x2 && y >= y1 && y <= y2; }
};

// What the list and the form window share during one visit to the menu entry. runPostalForms
// resets it, so nothing passes from one co-ownership or visit to the next.
struct FormsState {
    meeting::ResolutionsFile resolutions;
    meeting::PostalFormsFile forms;
    // Lines on a form, not resolutions: one with a second vote takes two. It bounds every access
    // to a form's choices in this window.
    int formLines = 0;
    bool backupTaken = false;   // the file as it was found is in the backup
    std::int16_t listTop = 1;
};
FormsState state;

// Writes state.forms as it stands. The backup is asked for until one write succeeds and not after,
// so it keeps the file as found at the start rather than the state before the latest change. On
// false the caller must put the former forms back in memory.
bool save() {
    const bool written = desk::writePostalFormsFile(state.forms, !state.backupTaken);
    state.backupTaken = state.backupTaken || written;
    // A key pressed while the error box was up does not validate again.
    if (!written) ui::flushKeys();
    return written;
}

// --- the list of co-owners ---------------------------------------------------------------
// The attendance list's frame and lines: ten co-owners, the day their form
// came and their votes, with the letter panel.

constexpr int PANEL_TOP = 130;
// Lines are 20 apart: k = 0 is at y 146 and k = 9 at y 326.
constexpr int listLineY(int k) { return 146 + 20 * k; }
constexpr Rect nameZone(int k) { return {63, 148 + 20 * k, 337, 162 + 20 * k}; }
constexpr int RETURN_SLOT = ui::slots::POSTAL_FORMS_LIST.first;

// Draws the page that starts at state.listTop. Lines past the last co-owner are drawn too, with no
// date or votes, which wipes what the page before left there.
void drawListLines() {
    for (int k = 0; k < ui::LINES_PER_PAGE; ++k) {
        const int row = state.listTop + k;
        const PostalForm* form = meeting::rowExists(row) ? meeting::formOfRow(state.forms, row) : nullptr;
        ui::drawCaptionBoxLeft(60, listLineY(k), 280, meeting::rowName(row));
        ui::drawCaptionBox(352, listLineY(k), 96, form ? data::formatDate(form->received) : std::string());
        ui::drawCaptionBox(460, listLineY(k), 70, form ? numtext::rightAligned(meeting::rowVotes(row), 6) : std::string());
    }
    // This box, though under the votes column, holds the number of forms received, all pages
    // together, and goes with the label "Formulaires".
    ui::drawCaptionBox(460, 354, 70, numtext::rightAligned(static_cast<std::int64_t>(state.forms.forms.size()), 6));
}

void drawListScreen() {
    ui::openDialog(600, 380, "Votes par correspondance", ui::Beneath::Redrawn);
    ui::drawEtchedFrame(40, 100, 600, 386);
    ui::drawEtchedFrame(544, 119, 590, 373);
    ui::drawLetterJumpPanel(PANEL_TOP);
    ui::drawCaptionBox(60, 120, 280, "Copropriétaires"_cp);
    ui::drawCaptionBox(352, 120, 96, "Reçu le"_cp);
    ui::drawCaptionBox(460, 120, 70, "Voix");
    {
        ui::PointerHidden hidden;
        gfx::setTextJustify(gfx::HJust::Center, gfx::VJust::Bottom);
        gfx::setColor(ui::colour::TEXT);
        ui::drawText("Formulaires", 400, 370);
        gfx::setTextJustify(gfx::HJust::Left, gfx::VJust::Top);
        const data::Date meetingDay = state.resolutions.meetingDate;
        ui::drawText(std::string("Assemblée du "_cp) + data::formatDate(meetingDay), 60, 401);
        // The same limit that formIsGood quotes when it refuses a form, worked out from the
        // meeting date.
        ui::drawText(std::string("Formulaires reçus jusqu'au "_cp) + data::formatDate(meeting::lastDayForForms(meetingDay)),
                     60, 417);
    }
    ui::drawDefaultButton(535, 411, 137, "Retour au menu", RETURN_SLOT);
    drawListLines();
}

// --- one co-owner's form -------------------------------------------------------------------

enum FormButton : int { WITHDRAW, CANCEL, VALIDATE, FORM_BUTTON_COUNT };
struct ButtonPlace {
    int x, y, width;
    std::string_view label;
};
// Indexed by FormButton, so the entries must keep the order of that enum.
constexpr ButtonPlace FORM_BUTTONS[FORM_BUTTON_COUNT] = {
    {130, 418, 180, "Retirer le formulaire"}, {390, 418, 90, "Annuler"}, {520, 418, 90, "Valider"}};
void drawFormButton(FormButton b);
// The slots follow one another from here: the three buttons in enum order (+0 to +2), page up
// (+3), page down (+4), then the date (+5). runForm tests the buttons as one range, which works
// only while they stay contiguous and the date stays outside it.
constexpr int FORM_FIRST = ui::slots::POSTAL_FORM.first;
constexpr int PAGE_UP_SLOT = FORM_FIRST + FORM_BUTTON_COUNT, PAGE_DOWN_SLOT = PAGE_UP_SLOT + 1;
constexpr int DATE_SLOT = PAGE_DOWN_SLOT + 1;
// A button added to the enum shifts the slots after it; the build then stops here until the range
// reserved in ui::slots is widened to match.
static_assert(DATE_SLOT == ui::slots::POSTAL_FORM.last);

constexpr int formLineY(int k) { return 172 + 20 * k; }
// The cells of the three choices, centred on these x.
constexpr int CHOICE_X[] = {456, 483, 510};
// Same index as CHOICE_X and CHOICE_COLOUR: the three tables must be changed together, since
// drawing and clicking both go by c.
constexpr FormChoice CHOICES[] = {FormChoice::For, FormChoice::Against, FormChoice::Abstention};
// The colours of the show of hands: for, against, abstention.
constexpr int CHOICE_COLOUR[] = {ui::colour::DESKTOP, ui::colour::RED, ui::colour::CAPTION};
constexpr Rect choiceCell(int k, int c) { return {CHOICE_X[c] - 9, formLineY(k) + 1, CHOICE_X[c] + 9, formLineY(k) + 19}; }

struct FormLine {
    // Index into state.resolutions.resolutions, from 0; it is not the point number shown on the
    // screen.
    int resolution = 0;
    bool second = false;
};
// Form line n: its resolution, and whether it is that resolution's second vote.
FormLine formLineAt(int n) {
    int line = 0;
    for (int i = 0; i < state.resolutions.resolutionCount; ++i) {
        const bool two = meeting::hasSecondVote(state.resolutions.resolutions[static_cast<std::size_t>(i)]);
        if (n == line) return {i, false};
        if (two && n == line + 1) return {i, true};
        line += two ? 2 : 1;
    }
    // An n past the end gives the first resolution, not an error, so callers compare n with
    // state.formLines first.
    return {};
}

// Article 25 has its own wording and every other article gets the 26-1 one, so it is meant only
// for resolutions that have a second vote.
std::string secondVoteText(meeting::Article a) {
    return a == meeting::Article::Art25 ? std::string("  second vote à l'article 24 (25-1)"_cp)
                                        : std::string("  second vote à l'article 25 (26-1)"_cp);
}

// A working copy: clicks and typing change only this, and state.forms receives it on "Valider"
// alone, which lets "Annuler" drop everything. The date stays as typed text because it may not yet
// be a valid day; formIsGood turns it into form.received.
struct FormEdit {
    PostalForm form;
    ShortText<80> typedDate;
    // Moves by whole pages only, so it stays a multiple of LINES_PER_PAGE and the page number in
    // drawFormLines comes out exact.
    int top = 0;   // the form line on the first line
};

// Repaints the three cells of a line together, since choosing one clears another. On a line past
// the end of the form they are painted empty; the test on n comes first and keeps the choices from
// being read there.
void drawChoiceCells(const FormEdit& e, int k) {
    const int n = e.top + k;
    ui::PointerHidden hidden;
    for (int c = 0; c < 3; ++c) {
        const bool on = n < state.formLines && e.form.choices[static_cast<std::size_t>(n)] == CHOICES[c];
        ui::drawSwatch(CHOICE_X[c], formLineY(k) + 10, 20, on ? CHOICE_COLOUR[c] : ui::colour::FACE);
    }
}

void drawFormLines(const FormEdit& e) {
    for (int k = 0; k < ui::LINES_PER_PAGE; ++k) {
        const int n = e.top + k;
        std::string point, title;
        if (n < state.formLines) {
            const FormLine l = formLineAt(n);
            const meeting::Resolution& r = state.resolutions.resolutions[static_cast<std::size_t>(l.resolution)];
            // A second vote has no number of its own, as it belongs to the point of the line
            // before, which may be at the bottom of the previous page.
            point = l.second ? std::string() : numtext::decimal(r.point);
            title = l.second ? secondVoteText(r.article) : std::string(r.title.view());
        }
        ui::drawCaptionBox(50, formLineY(k), 48, point);
        // Texts are CP437, one byte per character, so cutting at 40 bytes never splits a letter.
        ui::drawCaptionBoxLeft(102, formLineY(k), 330, title.substr(0, 40));
        drawChoiceCells(e, k);
    }
    // Rounded up, and at least 1: with ten lines to a page, 23 form lines make (23 + 9) / 10 = 3
    // pages, and top = 20 shows "3/3".
    const int pages = std::max(1, (state.formLines + ui::LINES_PER_PAGE - 1) / ui::LINES_PER_PAGE);
    ui::drawCaptionBox(545, 266, 44, numtext::decimal(e.top / ui::LINES_PER_PAGE + 1) + "/" + numtext::decimal(pages));
}

// withdrawable must agree with the range of buttons runForm tests: "Retirer le formulaire" is
// drawn, and answers, only for a form already recorded.
void drawForm(const FormEdit& e, bool withdrawable) {
    ui::openDialog(600, 400, "Vote par correspondance", ui::Beneath::Redrawn);
    {
        ui::PointerHidden hidden;
        gfx::setColor(ui::colour::EMPHASIS);
        ui::drawText(meeting::rowName(e.form.row), 320, 88);
        gfx::setTextJustify(gfx::HJust::Left, gfx::VJust::Top);
        gfx::setColor(ui::colour::TEXT);
        ui::drawText("au plus tard le " + data::formatDate(meeting::lastDayForForms(state.resolutions.meetingDate)),
                     308, 118);
    }
    ui::drawField(DATE_SLOT, 200, 112, 96, "Reçu le"_cp, e.typedDate.view());
    ui::drawEtchedFrame(40, 138, 600, 390);
    ui::drawCaptionBox(50, 146, 48, "Point");
    ui::drawCaptionBox(102, 146, 330, "Résolution"_cp);
    ui::drawCaptionBox(446, 146, 20, "P");
    ui::drawCaptionBox(473, 146, 20, "C");
    ui::drawCaptionBox(500, 146, 20, "A");
    // 1E and 1F are the up and down triangles of CP437.
    ui::drawButton(567, 182, 40, "\x1E", PAGE_UP_SLOT, ui::ButtonStyle::Raised);
    ui::drawButton(567, 362, 40, "\x1F", PAGE_DOWN_SLOT, ui::ButtonStyle::Raised);
    if (withdrawable) drawFormButton(WITHDRAW);
    drawFormButton(CANCEL);
    drawFormButton(VALIDATE);
    drawFormLines(e);
}

// Shared by the first drawing and by runForm, which draws "Valider" again after a refused or
// failed validation.
void drawFormButton(FormButton b) {
    const ButtonPlace& p = FORM_BUTTONS[b];
    if (b == VALIDATE) ui::drawDefaultButton(p.x, p.y, p.width, p.label, FORM_FIRST + b);
    else ui::drawButton(p.x, p.y, p.width, p.label, FORM_FIRST + b, ui::ButtonStyle::Raised);
}

// The form as typed, checked: a day that exists, and in time for the meeting.
bool formIsGood(FormEdit& e) {
    const auto day = data::parseDate(e.typedDate.view());
    if (!day) {
        showMailBox("Attention !", "Tapez le jour de la réception"_cp, "JJ/MM/AAAA");
        return false;
    }
    const data::Date meetingDay = state.resolutions.meetingDate;
    // The day is checked against the meeting date each time, so a recorded form that is opened
    // again and validated has to pass as well.
    if (!meeting::formInTime(*day, meetingDay)) {
        showMailBox("Formulaire refusé"_cp, std::string("Reçu le "_cp) + data::formatDate(*day) + ",",
                std::string("après le "_cp) + data::formatDate(meeting::lastDayForForms(meetingDay)) + " :",
                "il ne peut pas être compté"_cp);
        return false;
    }
    // Reached only when both checks pass; a refusal leaves the previous date in the form and the
    // typed text in the field for correction.
    e.form.received = *day;
    return true;
}

// "Non" is the default and only an explicit YES withdraws; any other answer keeps the form. The
// name is cut to 30 characters so that the question stays short enough for one line.
bool askWithdraw(std::string_view name) {
    const std::string second = std::string(name.substr(0, 30)) + " ?";
    const ui::DialogText lines[] = {{"Retirer le formulaire de", 230}, {second, 250}};
    constexpr ui::DialogButton BUTTONS_NO_YES[] = {{"Non", 255, 285, 50, NO}, {"Oui", 385, 285, 50, YES}};
    return ui::runDialog({.width = 300, .height = 130, .title = "Attention !", .texts = lines,
                          .buttons = BUTTONS_NO_YES, .defaultAnswer = NO, .firstSlot = BOX_SLOT}) == YES;
}

// Edits the form of one row until it is saved, withdrawn or abandoned. The fields behind this
// pointer are read only before the loop, because saving changes state.forms and the stored forms
// may move; afterwards it only tells whether a form was on record.
void runForm(int row) {
    const PostalForm* there = meeting::formOfRow(state.forms, row);
    FormEdit e;
    if (there) {
        e.form = *there;
        e.typedDate = data::formatDate(there->received);
    } else {
        e.form.row = static_cast<std::int16_t>(row);
        // The number of lines is kept in the form so that a later reader, such as the notification
        // letters, can tell whether it still fits the resolutions.
        e.form.lineCount = static_cast<std::uint8_t>(state.formLines);
    }
    drawForm(e, there != nullptr);
    // Starts from the button's present state: the click that opened this window, if still held,
    // must not tick a cell.
    bool leftWasDown = ui::MouseState.buttons != 0;
    for (;;) {
        ui::pollMouse();
        // A press is the moment the left button alone goes down. Without the comparison, a held
        // button would switch the choice on and off at each turn of the loop.
        const bool press = ui::MouseState.buttons == 1 && !leftWasDown;
        const int x = ui::MouseState.x, y = ui::MouseState.y;
        if (press) {
            for (int k = 0; k < ui::LINES_PER_PAGE; ++k) {
                const int n = e.top + k;
                // Cells below the last form line are drawn but do not answer.
                if (n >= state.formLines) break;
                for (int c = 0; c < 3; ++c) {
                    if (!choiceCell(k, c).contains(x, y)) continue;
                    FormChoice& choice = e.form.choices[static_cast<std::size_t>(n)];
                    // A click on the choice already made clears it, and a click on another
                    // replaces it: Pour then Contre leaves Contre, Contre again leaves None. A
                    // line thus never holds two choices.
                    choice = choice == CHOICES[c] ? FormChoice::None : CHOICES[c];
                    drawChoiceCells(e, k);
                }
            }
            if (ui::hitTestFields(x, y, ui::MouseState.buttons, DATE_SLOT, DATE_SLOT) == DATE_SLOT) {
                // Ten characters, the length of JJ/MM/AAAA. The text is not checked here but on
                // "Valider".
                e.typedDate = ui::editField(DATE_SLOT, ui::TEXT_CHARS, e.typedDate.view(), 10);
                ui::lastExitKey = 0;   // Enter ends the date, not the form
            }
        }
        // The first slot tested skips "Retirer le formulaire" when no form is on record, as the
        // button is not on the screen then.
        const int first = there ? FORM_FIRST + WITHDRAW : FORM_FIRST + CANCEL;
        const int choice = ui::hitTestButtons(ui::MouseState.x, ui::MouseState.y, ui::MouseState.buttons, first, PAGE_DOWN_SLOT);
        if (choice == FORM_FIRST + CANCEL || ui::lastScanCode == input::scan::ESC) break;
        if (choice == PAGE_UP_SLOT && e.top > 0) {
            e.top -= ui::LINES_PER_PAGE;
            drawFormLines(e);
        }
        // Goes on only if the next page has at least one line: with 23 lines, top takes 0, 10 and
        // 20, and 30 is refused.
        if (choice == PAGE_DOWN_SLOT && e.top + ui::LINES_PER_PAGE < state.formLines) {
            e.top += ui::LINES_PER_PAGE;
            drawFormLines(e);
        }
        if (choice == FORM_FIRST + VALIDATE) {
            if (formIsGood(e)) {
                // Copied before the change so that a failed write can be undone in memory; the
                // window then stays open with what was entered, ready for another try.
                const meeting::PostalFormsFile before = state.forms;
                meeting::putForm(state.forms, e.form);
                if (save()) break;
                state.forms = before;   // nothing is kept that the disk does not hold
            }
            drawFormButton(VALIDATE);   // Valider stays the default
        }
        // The question is asked only once the button has been hit, thanks to the order of the two
        // tests.
        if (choice == FORM_FIRST + WITHDRAW && askWithdraw(meeting::rowName(row))) {
            const meeting::PostalFormsFile before = state.forms;
            meeting::withdrawForm(state.forms, row);
            if (save()) break;
            state.forms = before;
        }
        ui::setDefaultButton(FORM_FIRST + VALIDATE);
        // Taken at the end of the turn, so that the next one compares with the state left by
        // whatever box or field was used meanwhile.
        leftWasDown = ui::MouseState.buttons != 0;
    }
}

// --- the handler ------------------------------------------------------------------------------

void runListScreen() {
    // Each visit opens on the first co-owner; returning from a form does not come through here and
    // keeps the page.
    state.listTop = 1;
    drawListScreen();
    ui::flushKeys();   // nothing typed during a box before the screen answers it
    bool leftWasDown = ui::MouseState.buttons != 0;
    const int rows = data::store.coownerCount;
    for (;;) {
        ui::pollMouse();
        const bool press = ui::MouseState.buttons == 1 && !leftWasDown;
        if (press) {
            const int x = ui::MouseState.x, y = ui::MouseState.y;
            const ui::PanelHit hit = ui::letterJumpPanelAt(PANEL_TOP, x, y);
            if (hit.kind != ui::PanelHitKind::None) {
                // A letter or an arrow of the panel changes only the top row; the lines are then
                // redrawn from it, the frame staying as it is.
                state.listTop = static_cast<std::int16_t>(ui::applyPanelHit(hit, state.listTop, rows, meeting::rowName));
                drawListLines();
            }
            for (int k = 0; k < ui::LINES_PER_PAGE; ++k) {
                // A click on an empty line at the end of the list opens nothing.
                if (!nameZone(k).contains(x, y) || !meeting::rowExists(state.listTop + k)) continue;
                runForm(state.listTop + k);
                desk::drawDesktop();   // the form's window is taller than the list's
                drawListScreen();
                // x and y date from before the form was opened, so no further line is tested with
                // them.
                break;
            }
        }
        const int choice = ui::hitTestButtons(ui::MouseState.x, ui::MouseState.y, ui::MouseState.buttons, RETURN_SLOT,
                                              RETURN_SLOT);
        if (choice == RETURN_SLOT) break;
        ui::setDefaultButton(RETURN_SLOT);
        leftWasDown = ui::MouseState.buttons != 0;
    }
    desk::drawDesktop();
}

}  // namespace

// Each step relies on the one before: the state is cleared first, so that the first save backs up
// the file as found; the resolutions are then read, since both the number of form lines and the
// reading of the forms depend on them. Any failure returns before the list is drawn.
void runPostalForms() {
    if (!takeCoownership()) return;
    state = FormsState{};
    if (desk::readResolutionsFile(state.resolutions) == desk::MailFileRead::Failed) return;
    // The meeting date is required here because the last day for forms, shown on both screens and
    // checked on "Valider", is computed from it.
    if (!resolutionsGiven(state.resolutions) || !meetingDateGiven(state.resolutions)) return;
    state.formLines = meeting::formLineCount(state.resolutions);
    data::computeTotalsAndVotes();
    if (desk::readPostalFormsFile(state.resolutions, state.forms) == desk::MailFileRead::Failed) return;
    runListScreen();
}

}  // namespace mail
