// The screen "Verification des pouvoirs", opened from the attendance list.
#include "attendance/proxy_verification.hpp"

#include <algorithm>
#include <string>

#include "attendance/attendance_screen.hpp"
#include "ui/letter_jump_panel.hpp"
#include "data/settings.hpp"
#include "meeting/attendance_list.hpp"
#include "meeting/proxy_rules.hpp"
#include "platform/cp437.hpp"
#include "platform/graphics.hpp"
#include "platform/number_text.hpp"
#include "ui/boxes.hpp"
#include "ui/colours.hpp"
#include "ui/dialog.hpp"
#include "ui/screen.hpp"
#include "ui/slots.hpp"
#include "ui/widgets.hpp"

namespace attendance {

// Checks the proxies of one holder at a time, a co-owner or someone from outside, against the
// limit in force. In the loop of runProxyVerification a click goes through onNameClicked to
// clickVerificationRow, which updates the marks and the totals in verification; the drawing
// functions then read both. When holders are recorded, the mandates already stored for the chosen
// holder are marked at once. The attendance list itself is changed only on leaving, when
// recordVerifiedHolder turns the marks into recorded holders, so the marks must not be cleared
// before it has run.
std::array<VerificationMark, data::MAX_COOWNERS + 1> verificationMark{};
// Must stay in step with the marks: verificationClicks counts the marked rows, the co-owner holder
// included, and verifiedVotes is the sum of their votes.
VerificationState verification;

namespace {

using numtext::decimal;
using numtext::rightAligned;

constexpr int RESET_BUTTON_SLOT = ui::slots::PROXY_VERIFICATION.first;
constexpr int BACK_BUTTON_SLOT = RESET_BUTTON_SLOT + 1;
constexpr int BOX_SLOT = ui::slots::ATTENDANCE_BOXES.first;

void clearMandateLine() {
    ui::PointerHidden hidden;
    gfx::setFillStyle(gfx::FillPattern::Solid, ui::colour::FACE);
    // Wipes the previous count, which the new text would otherwise be drawn over.
    gfx::bar(60, 360, 284, 370);
    gfx::setTextJustify(gfx::HJust::Left, gfx::VJust::Top);
    gfx::setColor(ui::colour::TEXT);
    // Before the holder is chosen the count would read -1.
    ui::drawText("Nombre de pouvoirs " + rightAligned(std::max(0, mandateCount()), 2), 60, 360);
}

// Has no bounds check. Callers test rowExists first in the same condition, since listTop plus a
// line number can pass the last row.
bool marked(int row) { return verificationMark[static_cast<std::size_t>(row)] != VerificationMark::None; }

// The caption box is drawn afresh before a marked line is inverted; inverting a line already
// inverted would turn it back to plain.
void drawLines() {
    for (int k = 0; k < ui::LINES_PER_PAGE; ++k) {
        const int row = verification.listTop + k;
        ui::drawCaptionBoxLeft(60, lineY(k), 280, meeting::rowName(row));
        if (meeting::rowExists(row) && marked(row)) ui::invertRect(63, lineY(k) + 2, 337, lineY(k) + 16);
    }
}

void drawCells() {
    for (int k = 0; k < ui::LINES_PER_PAGE; ++k) drawStateCellsOfLine(k, verification.listTop + k);
}

// Votes appear for marked rows only, so the column over all pages adds up to the verified total.
void drawVotes() {
    for (int k = 0; k < ui::LINES_PER_PAGE; ++k) {
        const int row = verification.listTop + k;
        ui::drawCaptionBox(460, lineY(k), 70, meeting::rowExists(row) && marked(row) ? rightAligned(meeting::rowVotes(row), 6) : "");
    }
}

// A total of 0 is shown as an empty box. The mandate count is refreshed here as well, since both
// change with the same clicks.
void drawVerifiedTotal() {
    ui::drawCaptionBox(460, 354, 70, verification.verifiedVotes != 0 ? rightAligned(verification.verifiedVotes, 6) : "");
    clearMandateLine();
}

void drawPage() {
    drawLines();
    drawCells();
    drawVotes();
    drawVerifiedTotal();
}

void drawVerificationScreen() {
    drawListScreenFrame("Verification des pouvoirs", "Copropriétaire"_cp, ProxyColumn::Hidden);
    ui::drawButton(115, 411, 150, "Reset de la page", RESET_BUTTON_SLOT, ui::ButtonStyle::Raised);
    ui::drawButton(528, 411, 150, "Retour à la liste"_cp, BACK_BUTTON_SLOT, ui::ButtonStyle::Raised);
    drawPage();
}

// The question has no default: Enter answers neither.
enum HolderAnswer : int { COOWNER_HOLDER = 0, EXTERNAL_HOLDER = 1 };
constexpr ui::DialogText HOLDER_LINES[] = {{"1 - Copropriétaire mandataire"_cp, 230},
                                           {"2 - Mandataire extérieur     "_cp, 250}};
constexpr ui::DialogButton HOLDER_BUTTONS[] = {{"1", 255, 285, 50, COOWNER_HOLDER}, {"2", 385, 285, 50, EXTERNAL_HOLDER}};
constexpr ui::DialogLayout HOLDER_TYPE_BOX = {.width = 251, .height = 128, .title = "Type de mandataire ?",
                                              .texts = HOLDER_LINES, .buttons = HOLDER_BUTTONS, .firstSlot = BOX_SLOT};

// Today's law: the name of a holder from outside, asked at his first mandate.
// Our layout: one line, a field of 32 characters, "Annuler" and "Valider".
enum NameAnswer : int { NAME_CANCELLED = 0, NAME_GIVEN = 1 };
// The two buttons take the first two slots, so the field starts at the third.
constexpr int NAME_BUTTON_SLOT = ui::slots::HOLDER_NAME_BOX.first, NAME_FIELD_SLOT = NAME_BUTTON_SLOT + 2;
constexpr ui::DialogText NAME_LINES[] = {{"Nom du mandataire extérieur :"_cp, 215}};
constexpr ui::DialogField NAME_FIELD[] = {{187, 235, 266, "", meeting::EXTERNAL_HOLDER_NAME_MAX, false}};
constexpr ui::DialogButton NAME_BUTTONS[] = {{"Annuler", 255, 280, 76, NAME_CANCELLED},
                                             {"Valider", 385, 280, 76, NAME_GIVEN}};
// Enter validates and Esc cancels. An empty name validated and a cancelled box come back to the
// caller alike.
constexpr ui::DialogLayout EXTERNAL_NAME_BOX = {
    .width = 300, .height = 130, .title = "Mandataire extérieur"_cp, .texts = NAME_LINES, .buttons = NAME_BUTTONS,
    .defaultAnswer = NAME_GIVEN, .escapeAnswer = NAME_CANCELLED, .firstSlot = NAME_BUTTON_SLOT, .fields = NAME_FIELD,
    .firstFieldSlot = NAME_FIELD_SLOT, .fieldEntry = ui::FieldEntry::EnterAnswers};

// The name typed, blanks at its end dropped; empty when the box was left without one.
std::string askExternalName() {
    ui::DialogValues values;
    if (ui::runDialog(EXTERNAL_NAME_BOX, values) != NAME_GIVEN) return {};
    std::string name = values.fields[0].str();
    // Gives the index of the last character that is not a blank: for two letters and two blanks it
    // is 1, and the name is cut to 2. With nothing but blanks it is npos and the name becomes
    // empty. Without the trim a name typed with a stray blank would not match the recorded one.
    const std::size_t end = name.find_last_not_of(' ');
    name.resize(end == std::string::npos ? 0 : end + 1);
    return name;
}

// A box of the screen with its one "OK" or "Retour" button, the default.
void showScreenNotice(int width, int height, std::string_view title, std::initializer_list<ui::BoxLine> lines,
                      std::string_view button, int buttonWidth, int buttonY) {
    ui::showNotice(width, height, title, lines, button, buttonWidth, buttonY, BOX_SLOT);
}

void askHolderType() {
    const int answer = ui::runDialog(HOLDER_TYPE_BOX);
    // The type is stored before the instructions are shown, because the notice below is chosen
    // from it.
    chooseHolderType(answer == COOWNER_HOLDER ? HolderType::CoownerHolder : HolderType::ExternalHolder);
    if (verification.holderType == HolderType::CoownerHolder)
        showScreenNotice(264, 162, "Mode d'emploi",
                         {{"Cliquez d'abord sur le nom du", 215},
                          {"copropriétaire mandataire puis"_cp, 235},
                          {"sur celui des copropriétaires "_cp, 255},
                          {"représentés !                 "_cp, 275}},
                         "OK", 50, 305);
    else
        showScreenNotice(248, 130, "Mode d'emploi",
                         {{"Cliquez sur le nom des", 230}, {"copropriétaires représentés !"_cp, 250}}, "OK", 50, 285);
}

// Call it after the click has been counted: the mandates and votes shown are read from
// verification as it stands. For a co-owner holder the votes include his own. LimitWarning::None
// shows nothing.
void showLimitWarning(LimitWarning warning) {
    const std::string mandates = std::string("Ce mandataire possède "_cp) + rightAligned(mandateCount(), 2) + " mandats";
    const std::string votes = "totalisant " + decimal(verification.verifiedVotes) + "/" +
                              decimal(data::store.voteTotalAvailable) + " eme soit";
    const std::int64_t percent = meeting::sharePercent(verification.verifiedVotes, data::store.voteTotalAvailable);
    if (warning == LimitWarning::Full) {
        const std::string share = rightAligned(percent, 3) + " pour cent des voix du syndicat";
        showScreenNotice(310, 270, "Attention !",
                         {{"Le nombre maximum de pouvoirs", 155},
                          {"autorisés par la loi est dépassé!(*)"_cp, 175},
                          {mandates, 195},
                          {votes, 215},
                          {share, 235},
                          {"(*) (Sauf si ce sont les mandats", 270},
                          {"de membres d'un même syndicat"_cp, 290},
                          {"secondaire.)", 310}},
                         "Retour", 70, 355);
    } else if (warning == LimitWarning::Short) {
        const std::string share = rightAligned(percent, 2) + " pour cent des voix du syndicat";
        showScreenNotice(280, 220, "Attention !",
                         {{mandates, 190},
                          {votes, 210},
                          {share, 230},
                          {"( Ces mandats doivent etre ceux", 260},
                          {"de membres d'un même syndicat"_cp, 280},
                          {"secondaire. )", 300}},
                         "Retour", 70, 330);
    }
}

// Today's law: a proxy recorded with another holder moves to this one.
void showMandateMoved(std::string_view from) {
    // The view passed in points into the attendance row. The row still names the former holder
    // while this box is open; the move is stored only when the screen is left.
    const ui::DialogText lines[] = {{"Ce pouvoir était confié à"_cp, 220},
                                    {from, 240, ui::colour::EMPHASIS},
                                    {"il passe à ce mandataire."_cp, 260}};
    constexpr ui::DialogButton OK[] = {{"OK", 320, 295, 50, 0}};
    ui::runDialog({.width = 330, .height = 145, .title = "Attention !", .texts = lines, .buttons = OK,
                   .defaultAnswer = 0, .firstSlot = BOX_SLOT});
}

// Redraws just what depends on the marks. The P and R cells are left alone, since marking a row
// does not change its attendance state.
void redrawMarks() {
    drawVerifiedTotal();
    drawLines();
    drawVotes();
}

// Today's law: the first mandate of a holder from outside asks his name and
// marks the mandates recorded under it; true when the click is done with.
bool askedExternalHolderFirst(int row) {
    // When a condition fails the click goes on to clickVerificationRow. A row that is not
    // represented is passed on too, so that the usual notice appears instead of the name box.
    if (!recordsHolders() || verification.holderType != HolderType::ExternalHolder ||
        !verification.externalName.empty() || !meeting::rowExists(row) ||
        meeting::attendanceList[static_cast<std::size_t>(row)].attendanceState != meeting::AttendanceState::Represented)
        return false;
    const std::string name = askExternalName();
    // Without a name nothing is marked and the click is dropped; the next click on a represented
    // co-owner asks again.
    if (name.empty()) return true;
    const int marked = chooseExternalHolder(name);
    // Choosing the name may already have marked this very row from its record. Passing the click
    // on would then remove that mark, so it goes on only when the row is still unmarked.
    if (verificationMark[static_cast<std::size_t>(row)] == VerificationMark::None) return false;
    // The row clicked was his already.
    redrawMarks();
    if (marked != 0) showLimitWarning(checkProxyLimit());
    return true;
}

// The outside holder's name has to be settled before the row is treated as a mandate, because it
// decides which recorded mandates get marked.
void onNameClicked(int row) {
    if (askedExternalHolderFirst(row)) return;
    switch (clickVerificationRow(row)) {
        case RowClick::Nothing: return;
        case RowClick::MustBePresent:
            showMustBePresent();
            return;
        case RowClick::MustBeRepresented:
            showScreenNotice(230, 145, "Attention !",
                             {{"Cliquez sur le nom d'un", 220},
                              {"copropriétaire représenté !"_cp, 240},
                              {"( Voir case R )", 260}},
                             "Retour", 70, 295);
            return;
        case RowClick::HolderMarked:
            redrawMarks();
            // His recorded mandates came with him.
            if (mandateCount() > 0) showLimitWarning(checkProxyLimit());
            return;
        case RowClick::MandateMarked:
            redrawMarks();
            // Tells of a former holder only; a mandate with no recorded holder, or one of the
            // present holder's own, passes without a box.
            if (const std::string_view from = otherHolderOf(row); !from.empty()) showMandateMoved(from);
            showLimitWarning(checkProxyLimit());
            return;
        case RowClick::MandateRemoved:
            redrawMarks();
            showLimitWarning(checkProxyLimit());
            return;
    }
}

// Starts over with another holder. Marks made so far are dropped without being recorded, because
// only leaving the screen records them, and holders already stored in the attendance list stay as
// they are.
void resetPage() {
    clearVerificationMarks();
    verification.listTop = 1;
    verification.verificationClicks = 0;
    verification.holderType = HolderType::None;
    verification.holderRow = 0;
    verification.externalName.clear();
    drawLines();
    drawCells();
    drawVotes();
    // Must be zeroed before the next line draws the total, or the old sum would reappear.
    verification.verifiedVotes = 0;
    drawVerifiedTotal();
    // Comes last, so the box opens over a page already cleared.
    askHolderType();
}

}  // namespace

void clearVerificationMarks() { verificationMark.fill(VerificationMark::None); }

// Resets the counters but not the marks, so the marks must be cleared beforehand, as both the
// opening and the page reset do.
void chooseHolderType(HolderType type) {
    verification.holderType = type;
    verification.verificationClicks = 0;
    verification.verifiedVotes = 0;
    verification.limitWarningShown = false;
    verification.holderRow = 0;
    verification.externalName.clear();
}

// Gate for what concerns recorded holders, here and in the blank proxy draw; under other rule sets
// the verification leaves the attendance list untouched.
bool recordsHolders() { return data::ruleSet == data::RuleSet::CurrentLaw; }

namespace {

// Whether the holder recorded for a row is the one being verified.
bool heldByVerifiedHolder(const meeting::AttendanceRow& r) {
    if (!meeting::holderRecorded(r)) return false;
    if (verification.holderType == HolderType::CoownerHolder)
        return verification.holderRow != 0 && r.holderRow == verification.holderRow;
    // Names are compared exactly, so another spelling counts as another holder.
    return verification.holderType == HolderType::ExternalHolder && !verification.externalName.empty() &&
           r.holderRow == 0 && r.holderName.view() == verification.externalName.view();
}

// The mandates recorded for the holder being verified are marked.
int markRecordedMandates() {
    // Counts only the rows newly marked. Rows already marked are skipped, so their votes cannot
    // enter the total twice.
    int marked = 0;
    for (int p = 1; p <= data::store.coownerCount && p <= data::MAX_COOWNERS; ++p) {
        const meeting::AttendanceRow& r = meeting::attendanceList[static_cast<std::size_t>(p)];
        VerificationMark& mark = verificationMark[static_cast<std::size_t>(p)];
        if (r.attendanceState != meeting::AttendanceState::Represented || mark != VerificationMark::None ||
            !heldByVerifiedHolder(r))
            continue;
        mark = VerificationMark::Mandate;
        ++verification.verificationClicks;
        // Added in 64 bits and then clamped, so a large total stops at the limit instead of
        // wrapping.
        verification.verifiedVotes = meeting::clampToInt32(std::int64_t{verification.verifiedVotes} + meeting::rowVotes(p));
        ++marked;
    }
    return marked;
}

// A co-owner holder disposes of at least the proxies recorded as his.
void takeRecordedProxies(int holderRow) {
    // Only raises the holder's figures: 3 recorded mandates lift a count of 1 to 3 but leave a
    // count of 4, which may include proxies entered by hand.
    if (!meeting::rowExists(holderRow)) return;
    meeting::AttendanceRow& holder = meeting::attendanceList[static_cast<std::size_t>(holderRow)];
    if (holder.attendanceState != meeting::AttendanceState::Present) return;
    const meeting::Mandates m = meeting::mandatesOf(holderRow);
    if (m.count == 0) return;
    if (m.count > holder.proxyCount) meeting::setProxyCount(holderRow, m.count);
    // His own votes plus those of the mandates: 120 and 200 give 320, which replaces 250 but not
    // 400. The comparison comes after setProxyCount and so uses what that call left in the row.
    const std::int64_t carried = std::int64_t{meeting::rowVotes(holderRow)} + m.votes;
    if (carried > holder.carriedVotes) holder.carriedVotes = meeting::clampToInt32(carried);
}

}  // namespace

int chooseExternalHolder(std::string_view name) {
    // The name must be in place before the marking, which compares each recorded holder with it.
    verification.externalName = name;
    return markRecordedMandates();
}

// Empty when no holder is recorded or when it is the one being verified. The view refers to the
// row's own name field, so use it before that row is changed.
std::string_view otherHolderOf(int row) {
    if (!recordsHolders() || !meeting::rowExists(row)) return {};
    const meeting::AttendanceRow& r = meeting::attendanceList[static_cast<std::size_t>(row)];
    if (!meeting::holderRecorded(r) || heldByVerifiedHolder(r)) return {};
    return r.holderName.view();
}

// Brings the records in line with the marks for the verified holder alone. Mandates recorded with
// other holders and not marked here are left as they are.
void recordVerifiedHolder() {
    if (!recordsHolders()) return;
    const bool coownerHolder = verification.holderType == HolderType::CoownerHolder && verification.holderRow != 0;
    const bool externalHolder =
        verification.holderType == HolderType::ExternalHolder && !verification.externalName.empty();
    // Leaving without having chosen a holder changes nothing, so merely opening the screen cannot
    // erase a record.
    if (!coownerHolder && !externalHolder) return;
    for (int p = 1; p <= data::store.coownerCount && p <= data::MAX_COOWNERS; ++p) {
        meeting::AttendanceRow& r = meeting::attendanceList[static_cast<std::size_t>(p)];
        const bool heldHere = heldByVerifiedHolder(r);
        if (verificationMark[static_cast<std::size_t>(p)] == VerificationMark::Mandate) {
            // For a holder from outside the row passed is 0 and the name identifies him.
            meeting::recordHolder(p, coownerHolder ? verification.holderRow : 0, verification.externalName.view());
        } else if (heldHere) {
            // Recorded as his but no longer marked: the user took this mandate away.
            meeting::clearHolder(r);
        }
    }
    // Runs after the loop, so the mandates just recorded or withdrawn are already settled when
    // they are counted.
    if (coownerHolder) takeRecordedProxies(verification.holderRow);
}

void showMustBePresent() {
    showScreenNotice(230, 145, "Attention !",
                     {{"Le copropriétaire doit"_cp, 220},
                      {"faire partie des présents !"_cp, 240},
                      {"( Voir case P )", 260}},
                     "Retour", 70, 295);
}

// The first click on a co-owner holder marks himself, so 4 clicks mean 3 mandates for him but 4
// for a holder from outside.
int mandateCount() {
    return verification.holderType == HolderType::CoownerHolder ? verification.verificationClicks - 1
                                                               : verification.verificationClicks;
}

// Changes marks and totals without drawing or opening a box; the RowClick returned tells
// onNameClicked what to redraw or say.
RowClick clickVerificationRow(int row) {
    if (!meeting::rowExists(row)) return RowClick::Nothing;
    const meeting::AttendanceState state = meeting::attendanceList[static_cast<std::size_t>(row)].attendanceState;
    VerificationMark& mark = verificationMark[static_cast<std::size_t>(row)];
    // A count of 0 means the co-owner holder is still to be chosen. His mark cannot be removed by
    // a later click, so the count stays at 1 or more and this branch is not entered twice for one
    // holder.
    if (verification.holderType == HolderType::CoownerHolder && verification.verificationClicks == 0) {
        if (state != meeting::AttendanceState::Present) return RowClick::MustBePresent;
        mark = VerificationMark::Holder;
        verification.verificationClicks = 1;
        // The holder's own votes open the total: 100 of his own and mandates of 50 and 70 end at
        // 220.
        verification.verifiedVotes = meeting::rowVotes(row);
        // Needed by the marking below, which looks for mandates recorded with this row.
        verification.holderRow = static_cast<std::int16_t>(row);
        if (recordsHolders()) markRecordedMandates();
        return RowClick::HolderMarked;
    }
    // Also stops a second click on the co-owner holder, who is present and not represented.
    if (state != meeting::AttendanceState::Represented) return RowClick::MustBeRepresented;
    if (mark == VerificationMark::None) {
        mark = VerificationMark::Mandate;
        ++verification.verificationClicks;
        verification.verifiedVotes = meeting::clampToInt32(std::int64_t{verification.verifiedVotes} + meeting::rowVotes(row));
        return RowClick::MandateMarked;
    }
    mark = VerificationMark::None;
    --verification.verificationClicks;
    // Taking a mandate away brings back the full warning for the next time the limit is passed.
    verification.limitWarningShown = false;
    verification.verifiedVotes = meeting::clampToInt32(std::int64_t{verification.verifiedVotes} - meeting::rowVotes(row));
    return RowClick::MandateRemoved;
}

// The first breach gets the full text and later ones the short text, until a mandate is removed or
// a holder type is chosen again.
LimitWarning checkProxyLimit() {
    if (meeting::mandatesWithinLimit(data::ruleSet, mandateCount(), verification.verifiedVotes,
                            data::store.voteTotalAvailable))
        return LimitWarning::None;
    if (!verification.limitWarningShown) {
        verification.limitWarningShown = true;
        return LimitWarning::Full;
    }
    return LimitWarning::Short;
}

void runProxyVerification() {
    // State and marks from an earlier opening are dropped before the first drawing, which reads
    // them.
    verification = VerificationState{};
    clearVerificationMarks();
    drawVerificationScreen();
    askHolderType();
    // A button still down from what opened the screen is not a press on it.
    bool leftWasDown = ui::MouseState.buttons != 0;
    for (;;) {
        ui::pollMouse();
        // Only a new press of that button alone counts; holding it down does not mark and unmark a
        // name in turn.
        const bool press = ui::MouseState.buttons == 1 && !leftWasDown;
        if (press) {
            const int x = ui::MouseState.x, y = ui::MouseState.y;
            const ui::PanelHit hit = ui::letterJumpPanelAt(ATTENDANCE_PANEL_TOP, x, y);
            if (hit.kind != ui::PanelHitKind::None) {
                // Marks belong to rows and not to lines, so they survive the scrolling.
                verification.listTop = static_cast<std::int16_t>(
                    ui::applyPanelHit(hit, verification.listTop, data::store.coownerCount, meeting::rowName));
                drawPage();
            } else if (x >= 63 && x <= 337) {
                for (int k = 0; k < ui::LINES_PER_PAGE; ++k)
                    if (y >= 148 + 20 * k && y <= 162 + 20 * k) onNameClicked(verification.listTop + k);
            }
        }
        ui::clearDefaultButton();   // Enter does nothing here
        const int choice = ui::hitTestButtons(ui::MouseState.x, ui::MouseState.y, ui::MouseState.buttons,
                                              RESET_BUTTON_SLOT, BACK_BUTTON_SLOT);
        if (choice == BACK_BUTTON_SLOT) break;
        if (choice == RESET_BUTTON_SLOT) resetPage();
        leftWasDown = ui::MouseState.buttons != 0;   // after the boxes, as on the attendance screen
    }
    // The recording reads the marks, so it has to come before they are cleared.
    recordVerifiedHolder();
    clearVerificationMarks();
}

}  // namespace attendance
