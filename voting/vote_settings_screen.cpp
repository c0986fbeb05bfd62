// "Paramétrage du vote": a list of the six keys, a list of the buildings
// four at a time with its scroll column, the expense and the agenda point.
#include "voting/vote_settings_screen.hpp"

#include <algorithm>
#include <string>

#include "data/settings.hpp"
#include "desk/coownership_file.hpp"
#include "meeting/attendance_list.hpp"
#include "platform/cp437.hpp"
#include "platform/graphics.hpp"
#include "platform/number_text.hpp"
#include "ui/dialog.hpp"
#include "ui/slots.hpp"
#include "ui/fields.hpp"
#include "ui/screen.hpp"
#include "ui/widgets.hpp"
#include "voting/tally.hpp"
#include "voting/vote.hpp"

namespace voting {

VoteSettingsScreenState voteSettingsScreen;

namespace {

// The first two are buttons and the next two fields. hitButtons and hitTestFields are each given a
// first and a last slot, so each pair must stay consecutive.
constexpr int SUITE_SLOT = 0, EDITOR_SLOT = 1, EXPENSE_FIELD_SLOT = 2, POINT_FIELD_SLOT = 3, AMENDED_BOX_SLOT = 4;
// Stops the build when a slot added here no longer matches the end of the range reserved in
// ui::slots.
static_assert(AMENDED_BOX_SLOT == ui::slots::VOTE_SETTINGS.last);
// The notice over the screen keeps the screen's own slots intact.
constexpr int BOX_SLOT = ui::slots::VOTE_BOXES.first;
constexpr int BUILDING_LINES = 4;
// These lengths also keep the values within their types: 99999999 fits the 32-bit expense and 999
// the 16-bit agenda point.
constexpr int EXPENSE_DIGITS = 8, POINT_DIGITS = 3;
constexpr int TEXT_COLOUR = 11, ARROW_COLOUR = 15;
constexpr char UP_ARROW = 30, DOWN_ARROW = 31;

// A screen area in pixels; both corners belong to it.
struct Rect {
    int x1, y1, x2, y2;
    constexpr bool contains(int x, int y) const { return x >= x1 && x <= x2 && y >= y1 && y <= y2; }
};
// The area that answers a press on a key, also the one inverted to mark the selected key. The
// quote-part key stands apart at the top; the others follow every 20 pixels from key 2, so key 4
// covers y 250 to 264.
constexpr Rect keyZone(int key) {
    return key == data::QPC_KEY ? Rect{166, 184, 266, 198} : Rect{166, 210 + 20 * (key - 2), 266, 224 + 20 * (key - 2)};
}
// The caption box starts two pixels above its zone, so the inverted area stays inside the frame. A
// change of spacing here must be made in keyZone too.
constexpr int keyBoxY(int key) { return key == data::QPC_KEY ? 182 : 208 + 20 * (key - 2); }
constexpr Rect buildingZone(int line) { return {360, 162 + 20 * line, 440, 175 + 20 * line}; }
constexpr int buildingBoxY(int line) { return 160 + 20 * line; }
constexpr Rect UP_ZONE{454, 135, 466, 148}, ALL_ZONE{454, 160, 466, 235}, DOWN_ZONE{454, 246, 466, 260};
// Today's law only: below the agenda point, over the buttons, in line with its text.
constexpr int AMENDED_BOX_X = 162, AMENDED_BOX_Y = 371;
constexpr Rect AMENDED_BOX_ZONE{AMENDED_BOX_X, AMENDED_BOX_Y, AMENDED_BOX_X + 14, AMENDED_BOX_Y + 14};
constexpr std::string_view AMENDED_LABEL = "Résolution amendée en séance"_cp;

bool postalVotesKnown() { return data::ruleSet == data::RuleSet::CurrentLaw; }

struct Label { std::string_view text; int x, y; };
constexpr Label LABELS[] = {
    {" Sélection"_cp, 170, 130}, {"Vote suivant", 170, 150}, {"Quotes_parts", 170, 170},
    {"Sélection"_cp, 365, 130},  {"Batiments", 365, 150},    {"Dépense à répartir"_cp, 354, 293},
    {"Délibération correspondante au point"_cp, 162, 334},
    {"n°       de l'ordre du jour."_cp, 162, 354},
};
// The unit of the expense, after the field; CP437 has no euro sign.
constexpr int CURRENCY_X = 450, CURRENCY_Y = 312;

constexpr ui::DialogText NOBODY_LINES[] = {
    {"Aucun copropriétaire présent"_cp, 220}, {"ou représenté n'est concerné"_cp, 240}, {"par ce vote !", 260}};
constexpr ui::DialogButton NOBODY_BUTTONS[] = {{"OK", 320, 292, 50, 0}};
constexpr ui::DialogLayout NOBODY_CONCERNED = {.width = 260, .height = 130, .title = "Attention !",
                                               .texts = NOBODY_LINES, .buttons = NOBODY_BUTTONS,
                                               .defaultAnswer = 0, .firstSlot = BOX_SLOT, .radios = {}, .fields = {}};

// Capped at MAX_BUILDINGS, so that loops up to this count stay within the range
// prepareVoteSettings clears.
int buildingCount() { return std::min<int>(data::store.buildingCount, data::MAX_BUILDINGS); }
// Gives the store's own entry, numbered from 1: changing selected here changes what
// computeVoteTally reads from the store.
data::Building& building(int b) { return data::store.buildings[static_cast<std::size_t>(b)]; }

// Zero means "not given" and shows as an empty field; numberOf turns text that gives no number
// back into 0, so an emptied field clears the setting.
std::string numberText(std::int64_t value) { return value == 0 ? std::string() : numtext::decimal(value); }
std::int32_t numberOf(std::string_view text) { return numtext::parseDigits(text).value_or(0); }

void drawKeyList() {
    ui::drawCaptionBox(164, keyBoxY(data::QPC_KEY), 104, "COPROPRIETE");
    for (int key = 2; key <= data::KEY_COUNT; ++key)
        ui::drawCaptionBox(164, keyBoxY(key), 104, data::store.keyNames[static_cast<std::size_t>(key)].view());
    // Inverted after the captions are drawn, since drawing a box later would cover the mark.
    // Exactly one key is marked, as selectedKey holds a single number.
    const Rect z = keyZone(voteSettings.selectedKey);
    ui::invertRect(z.x1, z.y1, z.x2, z.y2);
}

void drawBuildingList() {
    const int top = voteSettingsScreen.listTop;
    int chosen = 0;
    // Counts over the whole list, not just the four lines in view, for the "chosen/total" box at
    // the bottom: 2 chosen of 6 shows 2/6.
    for (int b = 1; b <= buildingCount(); ++b) chosen += building(b).selected != 0 ? 1 : 0;
    for (int line = 0; line < BUILDING_LINES; ++line) {
        const int b = top + line;
        // With fewer than four buildings the remaining lines are drawn as empty boxes, and onPress
        // ignores a press on them.
        const bool exists = b <= buildingCount();
        ui::drawCaptionBox(358, buildingBoxY(line), 84, exists ? building(b).name.view() : std::string_view());
        if (exists && building(b).selected != 0) {
            const Rect z = buildingZone(line);
            ui::invertRect(z.x1, z.y1, z.x2, z.y2);
        }
    }
    ui::drawCaptionBox(358, 246, 84, numtext::decimal(chosen) + "/" + numtext::decimal(buildingCount()));
}

void drawScrollColumn() {
    ui::drawEtchedFrame(452, 133, 468, 150);
    ui::drawEtchedFrame(452, 158, 468, 237);
    ui::drawEtchedFrame(452, 244, 468, 262);
    ui::PointerHidden hidden;
    gfx::setTextJustify(gfx::HJust::Left, gfx::VJust::Bottom);
    gfx::setColor(ARROW_COLOUR);
    ui::drawText(std::string_view(&UP_ARROW, 1), 458, 147);
    ui::drawText("T", 458, 172);
    ui::drawText("O", 458, 192);
    ui::drawText("U", 458, 212);
    ui::drawText("S", 458, 232);
    ui::drawText(std::string_view(&DOWN_ARROW, 1), 458, 260);
}

void drawAmendedBox() {
    gfx::setTextJustify(gfx::HJust::Left, gfx::VJust::Bottom);
    ui::drawOptionBox(AMENDED_BOX_X, AMENDED_BOX_Y, AMENDED_LABEL, AMENDED_BOX_SLOT,
                      voteSettings.amendedResolution ? ui::CHOICE_ON : ui::CHOICE_OFF);
}

// A press on the box turns it over.  Tested on the press itself, as the
// other areas are, so that a press that ended a field edit counts too.
void onAmendedBoxPress(int x, int y) {
    // Outside today's law the box is not drawn, so its area must not answer either.
    if (!postalVotesKnown() || !AMENDED_BOX_ZONE.contains(x, y)) return;
    voteSettings.amendedResolution = !voteSettings.amendedResolution;
    drawAmendedBox();
}

void drawSettingsScreen() {
    ui::openDialog(400, 370, "Paramétrage du vote"_cp, ui::Beneath::Redrawn);
    {
        ui::PointerHidden hidden;
        gfx::setTextJustify(gfx::HJust::Left, gfx::VJust::Bottom);
        gfx::setColor(TEXT_COLOUR);
        for (const Label& l : LABELS) ui::drawText(l.text, l.x, l.y);
        ui::drawText(currencyText(data::ruleSet), CURRENCY_X, CURRENCY_Y);
    }
    ui::drawEtchedFrame(156, 110, 275, 315);
    ui::drawEtchedFrame(350, 110, 474, 273);
    drawKeyList();
    drawBuildingList();
    drawScrollColumn();
    ui::drawField(EXPENSE_FIELD_SLOT, 358, 300, 80, "", numberText(voteSettings.expenseAmount));
    ui::drawField(POINT_FIELD_SLOT, 184, 349, 31, "", numberText(voteSettings.agendaPoint));
    // Drawn after openDialog, like the rest of the screen's contents, and only under the rule set
    // where onAmendedBoxPress answers.
    if (postalVotesKnown()) drawAmendedBox();
    ui::drawDefaultButton(227, 404, 149, "Suite paramétrage"_cp, SUITE_SLOT);
    ui::drawButton(411, 404, 152, "Retour à l'éditeur"_cp, EDITOR_SLOT, ui::ButtonStyle::Raised);
}

// Handles a press on the keys, the buildings or the scroll column, tried in that order. The first
// area hit ends the search, and a press elsewhere changes and redraws nothing, which leaves
// buttons and fields to runVoteSettings.
void onPress(int x, int y) {
    for (int key = 1; key <= data::KEY_COUNT; ++key) {
        if (!keyZone(key).contains(x, y)) continue;
        if (key != voteSettings.selectedKey) {
            voteSettings.selectedKey = key;
            // standardVote follows selectedKey and must change with it.
            voteSettings.standardVote = key == data::QPC_KEY;
            drawKeyList();
        }
        return;
    }
    for (int line = 0; line < BUILDING_LINES; ++line) {
        if (!buildingZone(line).contains(x, y)) continue;
        const int b = voteSettingsScreen.listTop + line;
        if (b > buildingCount()) return;   // an empty box answers nothing
        building(b).selected = building(b).selected != 0 ? 0 : 1;
        drawBuildingList();
        return;
    }
    auto& top = voteSettingsScreen.listTop;
    if (UP_ZONE.contains(x, y)) {
        top = static_cast<std::int16_t>(std::max(1, top - 1));
    } else if (DOWN_ZONE.contains(x, y)) {
        // The last top leaves four full lines: with 6 buildings it is 3, showing 3 to 6. With four
        // or fewer there is nothing to scroll, and count - 3 could fall below 1.
        if (buildingCount() > BUILDING_LINES) top = static_cast<std::int16_t>(std::min(top + 1, buildingCount() - 3));
    } else if (ALL_ZONE.contains(x, y)) {
        // The first building decides for all: if it is chosen, the whole list is cleared,
        // otherwise the whole list is chosen, whatever the state of the others.
        const std::uint8_t chosen = buildingCount() >= 1 && building(1).selected != 0 ? 0 : 1;
        for (int b = 1; b <= buildingCount(); ++b) building(b).selected = chosen;
    } else {
        return;
    }
    drawBuildingList();
}

void editNumberField(int slot) {
    if (slot == EXPENSE_FIELD_SLOT) {
        const std::string text =
            ui::editField(slot, ui::DIGIT_CHARS, numberText(voteSettings.expenseAmount), EXPENSE_DIGITS);
        voteSettings.expenseAmount = numberOf(text);
    } else {
        const std::string text = ui::editField(slot, ui::DIGIT_CHARS, numberText(voteSettings.agendaPoint), POINT_DIGITS);
        voteSettings.agendaPoint = static_cast<std::int16_t>(numberOf(text));
    }
}

// "Suite paramétrage": true when the screen may be left.
bool settingsAccepted() {
    // A trial on a local tally: voteTally and the assents stay untouched until runVoteRound calls
    // tallyVote, so a refused setting leaves no trace.
    const VoteTally trial = computeVoteTally(data::store, meeting::attendanceList, voteSettings, data::ruleSet);
    switch (checkVoteSettings(data::store, voteSettings, trial)) {
    case SettingsCheck::Complete: return true;
    case SettingsCheck::NobodyConcerned: ui::runDialog(NOBODY_CONCERNED); return false;
    // Refused without a message; the user stays on the screen.
    case SettingsCheck::Incomplete: return false;
    }
    return false;
}

}  // namespace

// Puts the settings back to their defaults for a new round. The building table is rebuilt first,
// so that the selections cleared afterwards are those of the new table. amendedResolution and
// proposedMajority are left as they are.
void prepareVoteSettings() {
    data::rebuildBuildingTable();
    voteSettings.agendaPoint = 0;
    voteSettings.expenseAmount = 0;
    for (int b = 1; b <= data::MAX_BUILDINGS; ++b) building(b).selected = 0;
    voteSettings.selectedKey = data::QPC_KEY;
    voteSettings.standardVote = true;
    voteSettings.majorityRule = MajorityRule::None;
}

// Runs the screen until one of its two buttons is taken. Each change is written to voteSettings or
// the store at once, so going back to the editor does not undo it.
SettingsExit runVoteSettings() {
    using ui::MouseState;
    // Only the screen's own state starts afresh; the settings keep their values, which matters
    // when the user returns from the majority screen.
    voteSettingsScreen = VoteSettingsScreenState{};
    drawSettingsScreen();
    // A button still down from what opened the screen is not a press on it.
    bool leftWasDown = MouseState.buttons != 0;
    bool clickPending = false;   // a field edit ended by a press: that press acts now
    for (;;) {
        // Polling is skipped after an edit ended by a press, because a new poll could replace the
        // position and buttons of that press before it is handled.
        if (!clickPending) ui::pollMouse();
        // Only the change from up to down counts, so holding the button on a building does not
        // turn it over at each pass.
        const bool press = clickPending || (MouseState.buttons == 1 && !leftWasDown);
        clickPending = false;
        if (press) {
            onPress(MouseState.x, MouseState.y);
            onAmendedBoxPress(MouseState.x, MouseState.y);
        }

        const int choice = ui::hitButtons(SUITE_SLOT, EDITOR_SLOT);
        // When the settings are refused the loop goes on, and as choice is not negative the field
        // test below is skipped.
        if (choice == SUITE_SLOT && settingsAccepted()) break;
        if (choice == EDITOR_SLOT) {
            desk::drawDesktop();
            return SettingsExit::BackToEditor;
        }
        if (press && choice < 0) {
            const int field = ui::hitTestFields(MouseState.x, MouseState.y, MouseState.buttons, EXPENSE_FIELD_SLOT,
                                                POINT_FIELD_SLOT);
            if (field >= 0) {
                editNumberField(field);
                // An edit ended with Enter leaves no press to handle; otherwise the next pass
                // takes the ending press, so one click can leave a field and act on a key, a
                // building or the other field.
                clickPending = !ui::editEndedWithEnter();
            }
        }
        ui::setDefaultButton(SUITE_SLOT);
        // Read at the end of the pass, after any dialog or field edit, so the next pass compares
        // with the latest known button state.
        leftWasDown = MouseState.buttons != 0;
    }
    desk::drawDesktop();
    return SettingsExit::Continue;
}

}  // namespace voting
