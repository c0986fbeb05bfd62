#pragma once
// The one modal engine.  A message box, a question or a small form is a
// constant layout: its size and title, its lines of text, its buttons with
// their slots and answers, the default button and what Esc answers, and
// optionally one group of radio buttons and a few input fields.  runDialog
// draws it, empties the keyboard, polls until a button answers and closes it.
//
//   constexpr ui::DialogText LINES[] = {{"Attention le reset", 230}, {"est irréversible !"_cp, 250}};
//   constexpr ui::DialogButton BUTTONS[] = {{"Non", 245, 285, 50, 0}, {"Oui", 395, 285, 50, 1}};
//   constexpr ui::DialogLayout RESET = {.width = 270, .height = 130, .title = "Reset du programme",
//                                       .texts = LINES, .buttons = BUTTONS, .defaultAnswer = 0};
//   if (ui::runDialog(RESET) == 1) ...
//
// Layouts whose lines hold figures are built on the spot the same way, with
// the texts in local strings.
#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "platform/short_text.hpp"
#include "ui/colours.hpp"

namespace ui {

inline constexpr int NO_ANSWER = -1;
inline constexpr int DIALOG_CENTRE_X = 320;

enum class TextAnchor : std::uint8_t {
    Top,      // the line's top on y (what openDialog leaves)
    Middle,   // the line's middle on y
    Bottom,   // the line's last row on y
};

enum class TextAlign : std::uint8_t {
    Centre,   // the line's middle on x (what openDialog leaves)
    Left,     // the line starts at x
};

struct DialogText {
    std::string_view text;
    int y = 0;
    int colour = colour::TEXT;
    int x = DIALOG_CENTRE_X;   // the centre of the line, or its left end for TextAlign::Left
};

struct DialogButton {
    std::string_view label;
    int x = 0, y = 0, width = 0;   // centre, centre line, width (drawButton's)
    int answer = 0;                // what runDialog returns for it
};

// One exclusive group; the chosen index comes back in DialogValues::radio.
struct DialogRadio {
    int x = 0, y = 0;
    std::string_view label;
};

struct DialogField {
    int x = 0, y = 0, width = 0;
    std::string_view label;    // drawn left of the box
    int maxLength = 0;
    bool digitsOnly = false;
};

inline constexpr int DIALOG_FIELDS_MAX = 8;

// How the fields of a form are entered.
enum class FieldEntry : std::uint8_t {
    // A click on a field edits it.  Enter goes on to the next field of the
    // layout at once (the last one ends the chain, and its Enter chooses the
    // default button); a click that ended an edit is seen at once by the
    // next field test and by the buttons.
    OnClick,
    // The first field is edited at once and again after every edit, until a
    // button answers: Enter chooses the default, a click elsewhere ends the
    // edit only.
    AlwaysOpen,
    // The first field is edited at once.  Enter in a field ends the box at
    // once with the default answer (its button is not shown pressed); a
    // click on a field edits it again, a click elsewhere ends the edit only.
    EnterAnswers,
};

// A shadowed panel in place of the titled window, by its corners.
struct DialogPanel {
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    constexpr bool present() const { return x2 > x1; }
};

struct DialogLayout {
    int width = 0, height = 0;
    std::string_view title{};
    bool saveBeneath = true;          // false: the screen below is redrawn by the caller, not restored
    TextAnchor anchor = TextAnchor::Top;
    TextAlign align = TextAlign::Centre;
    std::span<const DialogText> texts{};
    std::span<const DialogButton> buttons{};   // drawn in this order
    int defaultAnswer = NO_ANSWER;    // the button Enter chooses (drawn with a red label)
    int escapeAnswer = NO_ANSWER;     // what Esc answers; NO_ANSWER: Esc is not an answer
    int firstSlot = 0;                // buttons take slots firstSlot, firstSlot + 1, ...
    std::span<const DialogRadio> radios{};
    int firstRadioSlot = 0;           // never 0: slot 0 stands for "no click" in the radio hit test
    std::span<const DialogField> fields{};
    int firstFieldSlot = 0;
    FieldEntry fieldEntry = FieldEntry::OnClick;
    bool fieldsAfterButtons = false;  // the fields are drawn once the buttons are
    bool keepTypedAhead = false;      // the keyboard is not emptied before the wait
    DialogPanel panel{};              // present: no window, no title, the box is this panel
    int pointerX = -1, pointerY = -1;   // where the pointer is put once the box is drawn; -1: left alone
};

struct DialogValues {
    int radio = 0;                                        // in and out
    std::array<ShortText<80>, DIALOG_FIELDS_MAX> fields;  // in and out, one per field
};

// Draws, waits and closes (the screen beneath comes back when it was saved).
int runDialog(const DialogLayout& layout);
int runDialog(const DialogLayout& layout, DialogValues& values);

// The same in steps, for a box that draws something more (a frame, a
// figure) between drawing and waiting, or that stays on screen without
// waiting (a "Patientez" note).  waitDialog leaves the box on screen;
// finishDialog closes it as runDialog does.
void drawDialog(const DialogLayout& layout, const DialogValues* values = nullptr);
int waitDialog(const DialogLayout& layout, DialogValues* values = nullptr);
void finishDialog(const DialogLayout& layout);
// One pass of the wait over the buttons of a box without fields, for a box
// that waits on something else too (a print command): the answer, or
// NO_ANSWER while nothing answered.  The keyboard is emptied by the caller
// once, after drawDialog.
int pollDialog(const DialogLayout& layout);

}  // namespace ui
