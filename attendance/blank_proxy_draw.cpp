// On the attendance screen: the NP entry of the proxies a present co-owner
// already holds, and the draw by lot of the holder of a blank proxy.
#include "attendance/blank_proxy_draw.hpp"

#include <string>

#include "attendance/attendance_screen.hpp"
#include "attendance/proxy_verification.hpp"
#include "data/settings.hpp"
#include "meeting/attendance_list.hpp"
#include "meeting/proxy_rules.hpp"
#include "platform/clock.hpp"
#include "platform/cp437.hpp"
#include "platform/number_text.hpp"
#include "ui/boxes.hpp"
#include "ui/colours.hpp"
#include "ui/dialog.hpp"
#include "ui/fields.hpp"
#include "ui/screen.hpp"
#include "ui/slots.hpp"
#include "ui/widgets.hpp"

namespace attendance {

// Enters the number of proxies a present co-owner holds and gives an absent co-owner's blank proxy
// to a holder, by lot or by designation. An entry runs from editProxyCount through the votes box
// to applyProxyEntry, which changes the row. A draw must be armed first; runBlankProxyDraw then
// fills drawCandidates and either picks from it or leaves the absent row in
// attendanceScreen.designatingFor for designateHolder. Both ways end in acceptDraw, a redraw and
// disarmDraw. The candidates hold good only for the absent row they were last built for.
std::array<std::int16_t, data::MAX_COOWNERS + 1> drawCandidates{};
// Upper bound of the random pick, so the zeroed entries beyond it cannot come out of a draw.
int drawCandidateCount = 0;

namespace {

using numtext::rightAligned;

constexpr int BOX_SLOT = ui::slots::ATTENDANCE_BOXES.first;
constexpr int VOTES_BUTTON_SLOT = ui::slots::PROXY_VOTES_BOX.first, VOTES_FIELD_SLOT = VOTES_BUTTON_SLOT + 1;

enum Answer : int { NO = 0, YES = 1 };

// A box of the screen with its one "OK" or "Retour" button, the default.
void showScreenNotice(int width, int height, std::string_view title, std::initializer_list<ui::BoxLine> lines,
                      std::string_view button, int buttonWidth, int buttonY) {
    ui::showNotice(width, height, title, lines, button, buttonWidth, buttonY, BOX_SLOT);
}

// The explanation shown at the first NP entry of each opening of the screen.
constexpr ui::DialogText BLANK_PROXY_LINES[] = {
    {"Cette case sert uniquement à rentrer"_cp, 155},   {"le nombre de pouvoirs dont dispose"_cp, 175},
    {"déja ce copropriétaire afin que le"_cp, 195},     {"tirage au sort pour l'attribution des"_cp, 215},
    {"des pouvoirs en blanc évite ceux qui"_cp, 235},   {"ont déja atteint le maximum de pouvoirs"_cp, 255},
    {"autorisés par la loi."_cp, 275},                  {"Avez vous des pouvoirs en blanc à"_cp, 306},
    {"tirer au sort?", 326},
};
constexpr ui::DialogButton BLANK_PROXY_BUTTONS[] = {{"Non", 240, 365, 50, NO}, {"Oui", 400, 365, 50, YES}};
// Enter answers "Non", so the field opens only on a deliberate "Oui".
constexpr ui::DialogLayout BLANK_PROXY_QUESTION = {.width = 334, .height = 290, .title = "Attention !",
                                                   .texts = BLANK_PROXY_LINES, .buttons = BLANK_PROXY_BUTTONS,
                                                   .defaultAnswer = NO, .firstSlot = BOX_SLOT};

bool askBlankProxies() { return ui::runDialog(BLANK_PROXY_QUESTION) == YES; }

// The votes that go with the proxies just entered: the holder's own plus
// his mandants'.  The field is open at once, and digits typed ahead belong
// to it; Enter in it ends the box as "Retour" does.
std::int32_t askProxyVotes(int proxyCount) {
    const std::string second = "correspondant aux " + rightAligned(proxyCount, 3) + " pouvoirs";
    const ui::DialogText lines[] = {
        {"Entrez le nombre de voix (*)", 170},   {second, 190},        {"de ce copropriétaire."_cp, 210},
        {"(*) Les siennes plus celles de", 269}, {"ses mandats.", 290}, {"Voir vérification des pouvoirs !"_cp, 310},
    };
    constexpr ui::DialogField FIELD[] = {{290, 230, 61, "Voix", 6, true}};
    constexpr ui::DialogButton BUTTON[] = {{"Retour", 320, 350, 70, 0}};
    ui::DialogValues values;
    ui::runDialog({.width = 270, .height = 254, .title = "Attention !", .texts = lines, .buttons = BUTTON,
                   .defaultAnswer = 0, .firstSlot = VOTES_BUTTON_SLOT, .fields = FIELD,
                   .firstFieldSlot = VOTES_FIELD_SLOT, .fieldEntry = ui::FieldEntry::EnterAnswers,
                   .keepTypedAhead = true},
                  values);
    // A number no greater than the holder's own votes makes applyProxyEntry void the whole entry.
    return numtext::leadingNumber(values.fields[0].view());
}

// A notice only: it changes no row. The percentage is taken from the rule set in force, so the
// text follows the setting.
void remindProxyLaw() {
    const std::string share =
        std::string("dépasse pas "_cp) + numtext::decimal(meeting::proxyVoteSharePercent(data::ruleSet)) + " pour cent";
    showScreenNotice(250, 270, "Attention !",
                     {{"Le nombre de pouvoirs est", 165},
                      {"limité à trois sauf si ce"_cp, 185},
                      {"copropriétaire représente un"_cp, 205},
                      {"syndicat secondaire ou si le", 225},
                      {"nombre des voix dont il", 245},
                      {"dispose plus le nombre de", 265},
                      {"voix de ses mandats ne ", 285},
                      {share, 305},
                      {"des voix du syndicat.", 325}},
                     "OK", 50, 360);
}

int screenRow(int line) { return attendanceScreen.listTop + line; }

// Today's law: how the president gives a blank proxy.  Our layout: the
// question, the absent co-owner's name, and the two ways; Esc gives up.
enum class BlankProxyWay { Drawn, Designated, Abandoned };
// Asked only when holders are recorded, and after the candidates are known to exist. Enter takes
// the draw by lot.
BlankProxyWay askBlankProxyWay(int absentRow) {
    enum WayAnswer : int { DRAW = 0, DESIGNATE = 1, ABANDON = 2 };
    const ui::DialogText lines[] = {{"Mandat en blanc :", 225}, {meeting::rowName(absentRow), 245, ui::colour::EMPHASIS}};
    constexpr ui::DialogButton BUTTONS[] = {{"Tirage au sort", 250, 285, 124, DRAW}, {"Désigner"_cp, 395, 285, 90, DESIGNATE}};
    const int answer = ui::runDialog({.width = 330, .height = 130, .title = "Attention !", .texts = lines,
                                      .buttons = BUTTONS, .defaultAnswer = DRAW, .escapeAnswer = ABANDON,
                                      .firstSlot = BOX_SLOT});
    return answer == DESIGNATE ? BlankProxyWay::Designated
           : answer == DRAW   ? BlankProxyWay::Drawn
                              : BlankProxyWay::Abandoned;
}

}  // namespace

// The eligibility rule is left to meeting::isDrawCandidate, which designateHolder asks too, so a
// holder refused by the draw cannot be designated either.
int buildDrawCandidates(std::int32_t absentVotes) {
    // Wiping first keeps rows of an earlier draw out. The count is raised before each store, so
    // index 0 stays unused: if rows 4 and 9 qualify, entries 1 and 2 hold them and the count is 2.
    drawCandidates.fill(0);
    drawCandidateCount = 0;
    // The second bound keeps the index inside the arrays should the stored count exceed
    // MAX_COOWNERS.
    for (int p = 1; p <= data::store.coownerCount && p <= data::MAX_COOWNERS; ++p) {
        const meeting::AttendanceRow& row = meeting::attendanceList[static_cast<std::size_t>(p)];
        if (meeting::isDrawCandidate(data::ruleSet, row, meeting::rowVotes(p), absentVotes,
                                     data::store.voteTotalAvailable))
            drawCandidates[static_cast<std::size_t>(++drawCandidateCount)] = static_cast<std::int16_t>(p);
    }
    return drawCandidateCount;
}

// Checks only that both rows exist. The attendance states and the proxy limit must have been
// checked by the caller, as both callers here do.
void acceptDraw(int absentRow, int holderRow) {
    if (!meeting::rowExists(absentRow) || !meeting::rowExists(holderRow)) return;
    meeting::AttendanceRow& holder = meeting::attendanceList[static_cast<std::size_t>(holderRow)];
    // Taken before proxyCount is raised, because a holder without proxies must start from his own
    // votes: 120 of his own plus 80 of the absent co-owner give 200. The sum is 64 bits wide, so
    // it cannot wrap before it is clamped below.
    const std::int64_t carried = meeting::holderVotes(holder, meeting::rowVotes(holderRow)) + meeting::rowVotes(absentRow);
    // At the maximum the count stays put instead of running over its byte, while the votes are
    // still added.
    holder.proxyCount = static_cast<std::uint8_t>(holder.proxyCount < meeting::MAX_PROXY_COUNT ? holder.proxyCount + 1
                                                                                      : meeting::MAX_PROXY_COUNT);
    holder.carriedVotes = meeting::clampToInt32(carried);
    meeting::attendanceList[static_cast<std::size_t>(absentRow)].attendanceState =
        meeting::AttendanceState::Represented;
    // The row is now represented by someone else, so it keeps no proxies of its own.
    meeting::setProxyCount(absentRow, 0);
    // Under the other rule sets only the holder's count and votes keep a trace of the transfer.
    if (recordsHolders()) meeting::recordHolder(absentRow, holderRow);
}

// With 150 votes of his own, an entry of 2 proxies and 400 votes is kept, but 2 proxies and 150
// votes is void, since mandants would have to add something.
void applyProxyEntry(int row, int proxyCount, std::int32_t votesEntered) {
    if (!meeting::rowExists(row)) return;
    if (proxyCount != 0 && votesEntered > meeting::rowVotes(row)) {
        // The count goes in before carriedVotes, so the sum entered is what the row ends up with.
        meeting::setProxyCount(row, proxyCount);
        meeting::attendanceList[static_cast<std::size_t>(row)].carriedVotes = votesEntered;
    } else {
        meeting::setProxyCount(row, 0);
    }
}

// Only a present co-owner's count can be edited; on other rows the column is just redrawn. The
// entry is collected in full, count then votes, before the row is touched.
void editProxyCount(int line) {
    const int p = screenRow(line);
    if (!meeting::rowExists(p) ||
        meeting::attendanceList[static_cast<std::size_t>(p)].attendanceState != meeting::AttendanceState::Present) {
        drawProxyColumn();
        return;
    }
    const int count = meeting::attendanceList[static_cast<std::size_t>(p)].proxyCount;
    // The old count is the starting text. If the question below is answered "Non" the text stays
    // as it is, so an existing count of 2 still leads to the votes box for 2 proxies, and an empty
    // one to a void entry.
    std::string text = count != 0 ? rightAligned(count, 2) : std::string();
    bool edit = true;
    if (!attendanceScreen.blankProxyQuestionAsked) {
        edit = askBlankProxies();
        // Set whatever the answer was: a "Non" skips the field for this click only, and later
        // clicks open it directly.
        attendanceScreen.blankProxyQuestionAsked = true;
    }
    if (edit) {
        // Leaving the field by another key reopens it with what was typed so far; only Enter ends
        // the entry.
        do {
            text = ui::editField(FIRST_PROXY_FIELD_SLOT + line, ui::DIGIT_CHARS, text, 2);
        } while (!ui::editEndedWithEnter());
    }
    const int entered = numtext::leadingNumber(text);
    if (entered != 0) {
        const std::int32_t votes = askProxyVotes(entered);
        // The reminder does not block the entry, because more proxies than the free number can be
        // lawful depending on the votes.
        if (entered > meeting::MAX_PROXIES_FREE) remindProxyLaw();
        applyProxyEntry(p, entered, votes);
    } else {
        applyProxyEntry(p, 0, 0);
    }
    // The Enter that ended the entry must not also leave the screen.
    ui::lastExitKey = 0;
    drawProxyColumn();
}

// Arming picks nobody yet; the absent co-owner is named by the next click, which runBlankProxyDraw
// receives.
void armDraw() {
    attendanceScreen.drawMode = true;
    ui::drawButton(328, 411, 129, "tirage au sort", DRAW_BUTTON_SLOT, ui::ButtonStyle::Pressed);
    showScreenNotice(214, 160, "Tirage au sort",
                     {{"Cliquez sur le nom du", 210},
                      {"copropriétaire absent et"_cp, 230},
                      {"qui à envoyé un pouvoir"_cp, 250},
                      {"en blanc !", 270}},
                     "OK", 50, 305);
}

void disarmDraw() {
    attendanceScreen.drawMode = false;
    // Cleared together with the mode, so a designation left half done cannot attach itself to the
    // next draw armed.
    attendanceScreen.designatingFor = 0;
    ui::drawButton(328, 411, 129, "tirage au sort", DRAW_BUTTON_SLOT, ui::ButtonStyle::Raised);
}

void showDrawImpossible() {
    showScreenNotice(228, 150, "Attention !",
                     {{"Tirage au sort impossible", 220},
                      {"pour cette configuration ", 240},
                      {"de la liste des présents !"_cp, 260}},
                     "Retour", 70, 296);
}

// Each early return leaves the draw armed, so after a notice or Esc the user can click another
// name. Only a completed transfer disarms it here.
void runBlankProxyDraw(int line) {
    const int a = screenRow(line);
    if (!attendanceScreen.drawMode || !meeting::rowExists(a)) return;
    switch (meeting::attendanceList[static_cast<std::size_t>(a)].attendanceState) {
        case meeting::AttendanceState::Present:
        case meeting::AttendanceState::ByPost:   // he voted by post: present all the same
            showScreenNotice(264, 115, "Attention !", {{"Ce copropriétaire est présent !"_cp, 240}}, "Retour", 70,
                             280);
            return;
        case meeting::AttendanceState::Represented:
            showScreenNotice(284, 115, "Attention !", {{"Ce copropriétaire est représenté !"_cp, 240}}, "Retour",
                             70, 280);
            return;
        case meeting::AttendanceState::Absent: break;
    }
    // Done before the way is asked, so designation too is offered only when at least one co-owner
    // may receive the proxy.
    if (buildDrawCandidates(meeting::rowVotes(a)) == 0) {
        showDrawImpossible();
        return;
    }
    if (recordsHolders()) {
        const BlankProxyWay way = askBlankProxyWay(a);
        if (way == BlankProxyWay::Abandoned) return;
        if (way == BlankProxyWay::Designated) {
            // The mode stays armed: designateHolder acts only while drawMode is set and this row
            // is not 0.
            attendanceScreen.designatingFor = static_cast<std::int16_t>(a);
            showScreenNotice(214, 160, "Désignation"_cp,
                             {{"Cliquez sur le nom du", 210},
                              {"copropriétaire présent"_cp, 230},
                              {"qui reçoit ce pouvoir"_cp, 250},
                              {"en blanc !", 270}},
                             "OK", 50, 305);
            return;
        }
    }
    // Esc abandons this draw: nothing changes.
    enum DrawAnswer : int { REFUSED = 0, ACCEPTED = 1, ABANDONED = 2 };
    constexpr ui::DialogButton BUTTONS[] = {{"Non", 245, 325, 55, REFUSED}, {"Oui", 395, 325, 55, ACCEPTED}};
    int holder = 0;
    // A refusal draws again from the same list without taking the refuser out, so his name can
    // come up again. With a single candidate the loop ends on "Oui" or Esc.
    for (;;) {
        // The count is at least 1 here, and picks start at 1 as the array does.
        const int c = drawCandidates[static_cast<std::size_t>(sysrandom::between1And(drawCandidateCount))];
        const ui::DialogText lines[] = {
            {"Le tirage au sort a désigné"_cp, 185},
            {meeting::rowName(c), 205, ui::colour::EMPHASIS},
            {"comme mandataire de", 225},
            {meeting::rowName(a), 245, ui::colour::EMPHASIS},
            {"Ce copropriétaire accepte t'il"_cp, 265},
            {"de recevoir ce pouvoir ?", 285},
        };
        const int answer = ui::runDialog({.width = 284, .height = 210, .title = "Résultat du tirage"_cp, .texts = lines,
                                          .buttons = BUTTONS, .defaultAnswer = ACCEPTED, .escapeAnswer = ABANDONED,
                                          .firstSlot = BOX_SLOT});
        if (answer == ABANDONED) return;
        if (answer == ACCEPTED) {
            holder = c;
            break;
        }
    }
    // The rows must change before the redraw reads them.
    acceptDraw(a, holder);
    drawAfterStateChange();
    disarmDraw();
}

// The second click of a designation: the absent row comes from designatingFor, the holder from the
// line clicked. A refused choice leaves both the mode and designatingFor set, so another name can
// be tried.
void designateHolder(int line) {
    const int a = attendanceScreen.designatingFor;
    const int c = screenRow(line);
    if (!attendanceScreen.drawMode || a == 0 || !meeting::rowExists(c)) return;
    const meeting::AttendanceRow& row = meeting::attendanceList[static_cast<std::size_t>(c)];
    switch (row.attendanceState) {
        case meeting::AttendanceState::Represented:
            showScreenNotice(284, 115, "Attention !", {{"Ce copropriétaire est représenté !"_cp, 240}}, "Retour",
                             70, 280);
            return;
        case meeting::AttendanceState::Absent:
        case meeting::AttendanceState::ByPost:   // a postal voter holds no proxy
            showMustBePresent();
            return;
        case meeting::AttendanceState::Present: break;
    }
    // The same limit as the draw's.
    if (!meeting::isDrawCandidate(data::ruleSet, row, meeting::rowVotes(c), meeting::rowVotes(a),
                                  data::store.voteTotalAvailable)) {
        remindProxyLaw();
        return;
    }
    acceptDraw(a, c);
    drawAfterStateChange();
    disarmDraw();
}

}  // namespace attendance
