// Courrier / "Convocations": for every co-owner with an address, or those
// chosen on a list like the attendance list's, the convocation letter and
// then his postal voting form, through the print job and its PDF; beside the
// job's PDF, one PDF per co-owner in "<name>-convocations" with the list
// "envoi.csv" a registered mail service takes them from.
#include <algorithm>
#include <string>
#include <vector>

#include "data/calendar.hpp"
#include "data/store.hpp"
#include "desk/coownership_file.hpp"
#include "desk/mail_files.hpp"
#include "mail/convocation_text.hpp"
#include "mail/coownership_taken.hpp"
#include "mail/letters.hpp"
#include "mail/mail.hpp"
#include "meeting/attendance_list.hpp"
#include "meeting/resolutions_file.hpp"
#include "platform/clock.hpp"
#include "platform/cp437.hpp"
#include "platform/dos_files.hpp"
#include "platform/graphics.hpp"
#include "platform/input.hpp"
#include "platform/number_text.hpp"
#include "printing/acknowledgments.hpp"
#include "printing/printer_output.hpp"
#include "ui/boxes.hpp"
#include "ui/colours.hpp"
#include "ui/dialog.hpp"
#include "ui/letter_jump_panel.hpp"
#include "ui/screen.hpp"
#include "ui/slots.hpp"
#include "ui/widgets.hpp"

namespace mail {

namespace {

using data::store;

// --- before printing --------------------------------------------------------------

// At least 21 days between the sending and the meeting (sent on the 22nd of
// February for a meeting on the 15th of March is in time); otherwise the
// box asks whether to print all the same.
bool sentInTimeOrAgreed(const data::Date& sending, const data::Date& meetingDay) {
    // In time, no box is shown and printing goes on at once.
    if (convenedInTime(sending, meetingDay)) return true;
    // Negative when the sending falls after the meeting; the second line then drops the number and
    // says "après l'assemblée". 0 and 1 take the singular "jour", 2 and above the plural.
    const int days = data::dayNumber(meetingDay) - data::dayNumber(sending);
    enum Answer : int { CANCEL = 0, GO_ON = 1 };
    const std::string first = std::string("Envoi le "_cp) + data::formatDate(sending) + ",";
    const std::string_view before = days > 1 ? " jours avant l'assemblée"_cp : " jour avant l'assemblée"_cp;
    const std::string second =
        days >= 0 ? numtext::decimal(days) + std::string(before) : std::string("après l'assemblée"_cp);
    const std::string third = "du " + data::formatDate(meetingDay) + " : la loi en demande 21.";
    const ui::DialogText lines[] = {{first, 215}, {second, 235}, {third, 255}};
    constexpr ui::DialogButton BUTTONS[] = {{"Annuler", 250, 292, 80, CANCEL}, {"Imprimer", 390, 292, 80, GO_ON}};
    // Annuler is the default as well as the answer to Escape, so going on with a late sending
    // takes a deliberate choice of Imprimer.
    return ui::runDialog({.width = 340, .height = 150, .title = "Attention !", .texts = lines, .buttons = BUTTONS,
                          .defaultAnswer = CANCEL, .escapeAnswer = CANCEL}) == GO_ON;
}

// --- whom to convene ---------------------------------------------------------------

enum class Whom : std::uint8_t { Nobody, Everyone, Chosen };

// Any answer other than Tous or Choisir counts as Nobody, which ends the command before a folder
// is made or a job started. The caller has already turned away a count of 0, so only one and
// several need their own wording.
Whom askWhom(int withAddress) {
    enum Answer : int { CANCEL = 0, CHOOSE = 1, ALL = 2 };
    const std::string first = numtext::decimal(withAddress) +
                              std::string(withAddress > 1 ? " copropriétaires ont une adresse."_cp
                                                          : " copropriétaire a une adresse."_cp);
    const ui::DialogText lines[] = {{first, 230}, {"Convoquer :", 250}};
    constexpr ui::DialogButton BUTTONS[] = {
        {"Annuler", 220, 287, 80, CANCEL}, {"Choisir...", 320, 287, 90, CHOOSE}, {"Tous", 420, 287, 80, ALL}};
    const int answer = ui::runDialog({.width = 330, .height = 130, .title = "Convocations", .texts = lines,
                                      .buttons = BUTTONS, .defaultAnswer = ALL, .escapeAnswer = CANCEL});
    return answer == ALL ? Whom::Everyone : answer == CHOOSE ? Whom::Chosen : Whom::Nobody;
}

// The list of co-owners, ten lines a page with the letter panel, as on the
// attendance list: a click on a line with an address marks it, a second
// click unmarks it.
struct Rect {
    // Both edges belong to the rectangle.
    int x1, y1, x2, y2;
    constexpr bool contains(int x, int y) const { return x >= x1 && x <= x2 && y >= y1 && y <= y2; }
};
// Drawing the letter panel and testing clicks on it both use this value, so the two cannot drift
// apart.
constexpr int PANEL_TOP = 130;
constexpr int listLineY(int k) { return 146 + 20 * k; }
constexpr Rect lineZone(int k) { return {60, 148 + 20 * k, 530, 162 + 20 * k}; }

// Each value is the button's offset from LIST_FIRST in its range of slots. The assertion below
// stops the build if a button is added here without widening that range.
enum ListButton : int { ALL_BUTTON, NONE_BUTTON, CANCEL_BUTTON, PRINT_BUTTON, LIST_BUTTON_COUNT };
constexpr int LIST_FIRST = ui::slots::CONVOCATION_LIST.first;
static_assert(LIST_FIRST + LIST_BUTTON_COUNT - 1 == ui::slots::CONVOCATION_LIST.last);

// Rows count from 1, so the vector holds one entry more than there are rows, and entry 0 stays
// false. The marks belong to rows, not to screen lines, and so survive moving through the list.
struct Choice {
    std::vector<bool> chosen;   // by row
    int listTop = 1;
    int count() const { return static_cast<int>(std::count(chosen.begin(), chosen.end(), true)); }
};

// Redraws all the lines of the page and the count, after each change of mark or of listTop. Lines
// past the end of the list are drawn too, which wipes what an earlier page left there.
void drawChoiceLines(const Choice& c) {
    for (int k = 0; k < ui::LINES_PER_PAGE; ++k) {
        const int row = c.listTop + k;
        const bool exists = meeting::rowExists(row);
        ui::drawCaptionBoxLeft(60, listLineY(k), 280, meeting::rowName(row));
        const Recipient r = exists ? recipientOfRow(store, row) : Recipient{};
        const std::string town = !exists ? std::string() : hasAddress(store, row) ? r.city : "sans adresse";
        ui::drawCaptionBoxLeft(352, listLineY(k), 96, town.substr(0, 11));
        // The test of exists comes first because chosen has no entry for a row past the end.
        const bool on = exists && c.chosen[static_cast<std::size_t>(row)];
        ui::drawCaptionBox(460, listLineY(k), 70, on ? "Oui" : "");
    }
    // Counts the marks of the whole list, those on other pages included.
    ui::drawCaptionBox(460, 354, 70, numtext::rightAligned(c.count(), 6));
}

void drawPrintButton() { ui::drawDefaultButton(535, 411, 120, "Imprimer", LIST_FIRST + PRINT_BUTTON); }

// Draws the whole window once. Afterwards chooseRows redraws only the lines and the Imprimer
// button.
void drawChoiceScreen(const Choice& c) {
    ui::openDialog(600, 380, "Convocations", ui::Beneath::Redrawn);
    ui::drawEtchedFrame(40, 100, 600, 386);
    ui::drawEtchedFrame(544, 119, 590, 373);
    ui::drawLetterJumpPanel(PANEL_TOP);
    ui::drawCaptionBox(60, 120, 280, "Copropriétaires"_cp);
    ui::drawCaptionBox(352, 120, 96, "Ville");
    ui::drawCaptionBox(460, 120, 70, "Envoi");
    {
        // The braces end the life of this object as soon as the text is drawn.
        ui::PointerHidden hidden;
        gfx::setTextJustify(gfx::HJust::Center, gfx::VJust::Bottom);
        gfx::setColor(ui::colour::TEXT);
        ui::drawText("Choisis", 400, 370);
    }
    ui::drawButton(95, 411, 70, "Tous", LIST_FIRST + ALL_BUTTON, ui::ButtonStyle::Raised);
    ui::drawButton(180, 411, 70, "Aucun", LIST_FIRST + NONE_BUTTON, ui::ButtonStyle::Raised);
    ui::drawButton(400, 411, 90, "Annuler", LIST_FIRST + CANCEL_BUTTON, ui::ButtonStyle::Raised);
    drawPrintButton();
    drawChoiceLines(c);
}

// The rows chosen, in the list's order; none when the list was left.
std::vector<int> chooseRows() {
    const int rows = store.coownerCount;
    Choice c;
    c.chosen.assign(static_cast<std::size_t>(rows) + 1, false);
    drawChoiceScreen(c);
    ui::flushKeys();
    // Starts from the present state of the button, so that one still held from the click on
    // "Choisir..." is not taken for a press on the list.
    bool leftWasDown = ui::MouseState.buttons != 0;
    std::vector<int> chosen;
    for (;;) {
        ui::pollMouse();
        // A press is the change from up to down of the left button alone. Without the memory of
        // the last pass, a button held down would mark and unmark the line on every turn of the
        // loop.
        const bool press = ui::MouseState.buttons == 1 && !leftWasDown;
        if (press) {
            const int x = ui::MouseState.x, y = ui::MouseState.y;
            const ui::PanelHit hit = ui::letterJumpPanelAt(PANEL_TOP, x, y);
            if (hit.kind != ui::PanelHitKind::None) {
                c.listTop = ui::applyPanelHit(hit, c.listTop, rows, meeting::rowName);
                drawChoiceLines(c);
            }
            for (int k = 0; k < ui::LINES_PER_PAGE; ++k) {
                const int row = c.listTop + k;
                // A line without an address cannot be marked. The index below relies on hasAddress
                // to turn away a row past the end of the list.
                if (!lineZone(k).contains(x, y) || !hasAddress(store, row)) continue;
                c.chosen[static_cast<std::size_t>(row)] = !c.chosen[static_cast<std::size_t>(row)];
                drawChoiceLines(c);
            }
        }
        const int button = ui::hitButtons(LIST_FIRST, LIST_FIRST + LIST_BUTTON_COUNT - 1);
        // Leaving here returns the list still empty, whatever was marked, and printConvocations
        // takes that as a cancel.
        if (button == LIST_FIRST + CANCEL_BUTTON || ui::lastScanCode == input::scan::ESC) break;
        if (button == LIST_FIRST + ALL_BUTTON || button == LIST_FIRST + NONE_BUTTON) {
            // One loop serves both buttons: for Aucun the comparison is false and clears every
            // row, for Tous it leaves the address to decide.
            for (int row = 1; row <= rows; ++row)
                c.chosen[static_cast<std::size_t>(row)] = button == LIST_FIRST + ALL_BUTTON && hasAddress(store, row);
            drawChoiceLines(c);
        }
        if (button == LIST_FIRST + PRINT_BUTTON) {
            // With nothing marked the message is shown and the loop goes on. An empty result
            // therefore always means the list was left, not printed.
            if (c.count() > 0) {
                for (int row = 1; row <= rows; ++row)
                    if (c.chosen[static_cast<std::size_t>(row)]) chosen.push_back(row);
                break;
            }
            showMailBox("Attention !", "Cliquez sur les copropriétaires"_cp, "à convoquer"_cp);
        }
        // Imprimer stays the default, red, whichever button was clicked.
        if (button >= LIST_FIRST) drawPrintButton();
        ui::setDefaultButton(LIST_FIRST + PRINT_BUTTON);
        // Read again at the end of the pass, after any message box, to be compared with the next
        // poll.
        leftWasDown = ui::MouseState.buttons != 0;
    }
    // Reached by every way out of the loop, so the window is gone before the next question is
    // asked.
    desk::drawDesktop();
    return chosen;
}

// --- printing ------------------------------------------------------------------------

void showPrintNote(int count) {
    // The count is that of the rows asked for; a job stopped on the way prints fewer.
    const std::string second =
        numtext::decimal(count) + (count > 1 ? " convocations en cours." : " convocation en cours.");
    const ui::DialogText lines[] = {{"Impression de", 230}, {second, 250}};
    ui::drawDialog({.width = 250, .height = 120, .title = "Patientez", .saveBeneath = false, .texts = lines});
}

// A new page, unless the job has printed nothing yet.
void newPage(int& used, bool& first) {
    // Both arguments are the caller's and last for the whole job: used is the line reached on the
    // page, first turns false at the first call and stays so. Skipping the page end that first
    // time avoids a blank sheet at the start.
    if (!first) {
        printing::endPage();
        used = printing::linesAfterPageEnd();
    }
    first = false;
}

// The letters and forms of the rows; the dispatch list of those printed.
std::vector<Dispatch> printConvocationsOf(const ConvocationRun& run, const std::vector<int>& rows) {
    std::vector<Dispatch> letters;
    int used = 0;
    bool first = true;
    // A page of the voting form always follows a page end, since the letter comes before it, so
    // the lines already taken by then are not available. If a page had 72 lines and 2 were taken,
    // the form would be cut to 70.
    const int formPageLines = printing::jobLinesPerPage() - printing::linesAfterPageEnd();
    for (int row : rows) {
        // A stop is looked for here before each co-owner, so the list returned may be shorter than
        // rows.
        if (printing::jobStopped()) break;
        const ConvocationCoowner c = convocationCoownerOf(store, row);
        const std::string stem = letterFileStem(row, c.recipient.name);
        // The previous document's last page is ended before the next document begins. The same
        // order holds for the voting form below.
        newPage(used, first);
        printing::beginDocument(printing::DocumentKind::Convocation, c.recipient.name, stem);
        printing::printFittedLines(used, blockOfLines(convocationLetter(run, c)));
        printing::printFitted(used, blockOfLines(proxyForm(run, c)), printing::Block::Form);
        newPage(used, first);
        printing::beginDocument(printing::DocumentKind::VotingForm, c.recipient.name, stem);
        bool firstFormPage = true;
        for (const std::vector<std::string>& page : votingFormPages(run, c, formPageLines)) {
            // The first page of the form already has its new page from the call before
            // beginDocument; a second one would leave a blank page.
            if (!firstFormPage) newPage(used, first);
            firstFormPage = false;
            printing::printFitted(used, blockOfLines(page), printing::Block::Form);
        }
        // One entry per co-owner, although he has two documents: the letter and the form were
        // begun with the same stem.
        letters.push_back({c.recipient, stem + ".pdf"});
    }
    return letters;
}

}  // namespace

// The checks and questions come first, and each can leave without a trace; the folder is made and
// the job started only once all are answered. After that the order is fixed: print, finish the
// job, then write the dispatch list from what was printed.
void printConvocations() {
    if (!takeCoownership()) return;
    meeting::ResolutionsFile res;
    if (desk::readResolutionsFile(res) == desk::MailFileRead::Failed) return;
    if (!resolutionsGiven(res) || !meetingDateGiven(res)) return;
    data::computeTotalsAndVotes();
    std::vector<int> rows;
    for (int row = 1; row <= store.coownerCount; ++row)
        if (hasAddress(store, row)) rows.push_back(row);
    if (rows.empty()) {
        showMailBox("Attention !", "Aucun copropriétaire"_cp, "n'a d'adresse"_cp);
        return;
    }
    const sysclock::DateTime now = sysclock::now();
    // Worked out once and used both for the 21-day check and for the date on the letters, so the
    // day checked is the day printed.
    const data::Date sending = sendingDay(res, {now.day, now.month, now.year});
    if (!sentInTimeOrAgreed(sending, res.meetingDate)) return;
    const Whom whom = askWhom(static_cast<int>(rows.size()));
    if (whom == Whom::Nobody) return;
    if (whom == Whom::Chosen) {
        // The choice replaces the list of all rows with an address, and contains only such rows
        // itself.
        rows = chooseRows();
        if (rows.empty()) return;
    }
    if (!printing::askSender("Expéditeur des convocations"_cp)) return;
    const std::string folder = lettersFolder(CONVOCATIONS_FOLDER_KIND);
    if (!makeLettersFolder(folder)) return;

    // The run points at the local res, which lives until the end of this function and so outlasts
    // the printing. senderBlock is read only after askSender has been answered.
    const ConvocationRun run = convocationRunOf(store, res, sending, senderBlock());
    printing::PrintJob job = printing::jobOf(printing::DocumentKind::Convocations);
    job.partsFolder = dosfs::hostPath(folder);
    if (!printing::startPrintJob(job)) return;
    showPrintNote(static_cast<int>(rows.size()));
    const std::vector<Dispatch> letters = printConvocationsOf(run, rows);
    // The job must be finished before its outcome can be judged. The dispatch list is written only
    // if the job went through, the PDFs were written and there are as many part files as letters;
    // in any other case the function ends without a list.
    const printing::JobEnd end = printing::finishPrintJob();
    desk::drawDesktop();
    // The list names only letters whose PDF is there.
    if (!end.through || !end.pdfsWritten || end.partFiles != static_cast<int>(letters.size())) return;
    constexpr LettersNoun CONVOCATIONS = {" convocation enregistrée dans"_cp, " convocations enregistrées dans"_cp};
    if (writeDispatchList(folder, letters))
        showLettersWritten("Convocations", CONVOCATIONS, folder, static_cast<int>(letters.size()));
}

}  // namespace mail
