// The modal engine: every box, question and small form is drawn and waited
// for here, so a default button, Esc and the keyboard flush behave the same
// in all of them.
#include "ui/dialog.hpp"

#include "platform/graphics.hpp"
#include "platform/input.hpp"
#include "ui/fields.hpp"
#include "ui/screen.hpp"
#include "ui/widgets.hpp"

namespace ui {

namespace {

// An empty range gives first - 1, so the tests slot >= first && slot <= last then match nothing;
// with first 4 and two items the result is 5.
int lastSlotOf(int first, std::size_t count) { return first + static_cast<int>(count) - 1; }

gfx::VJust verticalOf(TextAnchor anchor) {
    switch (anchor) {
        case TextAnchor::Middle: return gfx::VJust::Center;
        case TextAnchor::Bottom: return gfx::VJust::Bottom;
        case TextAnchor::Top: break;
    }
    return gfx::VJust::Top;
}

void drawFrame(const DialogLayout& layout) {
    // The same flag decides in finishDialog whether closeDialog runs, so a layout must keep its
    // saveBeneath value between drawing and closing.
    const Beneath beneath = layout.saveBeneath ? Beneath::Saved : Beneath::Redrawn;
    // A panel replaces the window altogether: the layout's width, height and title are then not
    // used.
    if (layout.panel.present()) {
        const DialogPanel& p = layout.panel;
        drawShadowPanel(p.x1, p.y1, p.x2, p.y2, beneath);
    } else {
        openDialog(layout.width, layout.height, layout.title, beneath);
    }
}

void drawTexts(const DialogLayout& layout) {
    if (layout.texts.empty()) return;
    PointerHidden hidden;
    // Justification is set once for the whole block, while the colour is set again for each line
    // because each may have its own.
    gfx::setTextJustify(layout.align == TextAlign::Left ? gfx::HJust::Left : gfx::HJust::Center,
                        verticalOf(layout.anchor));
    for (const DialogText& t : layout.texts) {
        gfx::setColor(t.colour);
        drawText(t.text, t.x, t.y);
    }
}

// Radio i takes slot firstRadioSlot + i, the numbering chosenRadio relies on to read the choice
// back. An index outside the group draws them all off.
void drawRadios(const DialogLayout& layout, int chosen) {
    if (layout.radios.empty()) return;
    gfx::setTextJustify(gfx::HJust::Left, gfx::VJust::Bottom);
    int slot = layout.firstRadioSlot;
    for (std::size_t i = 0; i < layout.radios.size(); ++i, ++slot) {
        const DialogRadio& r = layout.radios[i];
        drawRadioButton(r.x, r.y, r.label, slot, static_cast<int>(i) == chosen ? CHOICE_ON : CHOICE_OFF);
    }
}

// DialogValues holds DIALOG_FIELDS_MAX texts, so the count is capped to keep every index into it
// valid: a layout with 10 fields has only its first 8 drawn and edited.
std::size_t fieldCount(const DialogLayout& layout) {
    return layout.fields.size() < DIALOG_FIELDS_MAX ? layout.fields.size() : DIALOG_FIELDS_MAX;
}

void drawFields(const DialogLayout& layout, const DialogValues* values) {
    int slot = layout.firstFieldSlot;
    for (std::size_t i = 0; i < fieldCount(layout); ++i, ++slot) {
        const DialogField& f = layout.fields[i];
        drawField(slot, f.x, f.y, f.width, f.label, values ? values->fields[i].view() : std::string_view());
    }
}

// The slot advances for each button in either branch, so button i sits in firstSlot + i. The wait
// loops turn a slot back into a button by that subtraction.
void drawButtons(const DialogLayout& layout) {
    int slot = layout.firstSlot;
    for (const DialogButton& b : layout.buttons) {
        // The second test keeps a button whose own answer is NO_ANSWER from passing for the
        // default in a layout that has none.
        if (b.answer == layout.defaultAnswer && layout.defaultAnswer != NO_ANSWER)
            drawDefaultButton(b.x, b.y, b.width, b.label, slot++);
        else
            drawButton(b.x, b.y, b.width, b.label, slot++, ButtonStyle::Raised);
    }
}

// The widget slots hold the current choice while the box is open, so it is read from them before
// other widgets reuse those slots. With none on, the result is 0, the same as for the first radio.
int chosenRadio(const DialogLayout& layout) {
    int slot = layout.firstRadioSlot;
    for (std::size_t i = 0; i < layout.radios.size(); ++i, ++slot)
        if (widget(slot).state == CHOICE_ON) return static_cast<int>(i);
    return 0;
}

// Edits field i of the layout (its slot drawn) and keeps the text in values.
void editFieldAt(const DialogLayout& layout, DialogValues& values, std::size_t i) {
    const DialogField& f = layout.fields[i];
    // The text is stored as soon as the edit ends, so reopening the field starts from it, and an
    // edit stays in values even if the box is then left with Esc.
    values.fields[i] = editField(layout.firstFieldSlot + static_cast<int>(i), f.digitsOnly ? DIGIT_CHARS : TEXT_CHARS,
                                 values.fields[i].view(), f.maxLength);
}

// The form convention: the field hit is edited, then after each Enter the
// next one.  True when a click ended the last edit: that click is the next
// pass's, without a new poll.
bool editHitFields(const DialogLayout& layout, DialogValues* values) {
    const std::size_t count = fieldCount(layout);
    if (count == 0 || values == nullptr) return false;
    const int first = layout.firstFieldSlot;
    int hit = hitTestFields(MouseState.x, MouseState.y, MouseState.buttons, first, lastSlotOf(first, count));
    while (hit >= 0) {
        const auto i = static_cast<std::size_t>(hit - first);
        editFieldAt(layout, *values, i);
        // editField leaves MouseState with the press that ended it; a poll now would overwrite
        // that press before the fields and buttons could test it.
        if (!editEndedWithEnter()) return true;
        // With three fields from slot 10, a click on slot 11 edits index 1, Enter goes on to slot
        // 12, and Enter there ends the chain because 2 + 1 is not below 3.
        hit = i + 1 < count ? hit + 1 : -1;
    }
    return false;
}

// FieldEntry::EnterAnswers: the field to edit on this pass, -1 for none.
// After an edit a click on a field opens it again without a new poll.
int fieldToEdit(const DialogLayout& layout, bool firstPass) {
    // Field 0 opens without a hit test, which needs at least one field; waitDialog checks that
    // before it enters this loop.
    if (firstPass) return 0;
    const int first = layout.firstFieldSlot;
    const int hit = hitTestFields(MouseState.x, MouseState.y, MouseState.buttons, first,
                                  lastSlotOf(first, fieldCount(layout)));
    return hit < 0 ? -1 : hit - first;
}

int waitEnterAnswers(const DialogLayout& layout, DialogValues& values) {
    const int first = layout.firstSlot;
    const int last = lastSlotOf(first, layout.buttons.size());
    bool edited = false;
    for (bool firstPass = true;; firstPass = false) {
        // The poll is skipped on the pass after an edit, so the press that closed the field is
        // tested against the fields and then the buttons. If it hits neither, edited is false
        // again and polling resumes.
        if (!edited && !firstPass) pollMouse();
        const int field = fieldToEdit(layout, firstPass);
        if (field >= 0) {
            editFieldAt(layout, values, static_cast<std::size_t>(field));
            if (editEndedWithEnter()) {
                // The Enter is used up here, so editEndedWithEnter no longer reports it to later
                // code. lastButtonChoice keeps its old value, since no button was hit.
                lastExitKey = 0;
                return layout.defaultAnswer;
            }
            edited = true;
            continue;
        }
        edited = false;
        const int slot = hitButtons(first, last);
        if (slot >= first && slot <= last) {
            lastButtonChoice = static_cast<std::int16_t>(slot);
            return layout.buttons[static_cast<std::size_t>(slot - first)].answer;
        }
        if (layout.escapeAnswer != NO_ANSWER && lastScanCode == input::scan::ESC) return layout.escapeAnswer;
    }
}

}  // namespace

void drawDialog(const DialogLayout& layout, const DialogValues* values) {
    drawFrame(layout);
    drawTexts(layout);
    drawRadios(layout, values ? values->radio : 0);
    if (!layout.fieldsAfterButtons) drawFields(layout, values);
    drawButtons(layout);
    if (layout.fieldsAfterButtons) drawFields(layout, values);
    if (layout.pointerX >= 0 && layout.pointerY >= 0) moveMouse(layout.pointerX, layout.pointerY);
}

int waitDialog(const DialogLayout& layout, DialogValues* values) {
    // Fields drawn without values are never edited, as there is nowhere to keep their text.
    const bool hasFields = values != nullptr && fieldCount(layout) > 0;
    // Keys typed before the box appeared could otherwise answer it unseen.
    if (!layout.keepTypedAhead) flushKeys();
    if (hasFields && layout.fieldEntry == FieldEntry::EnterAnswers) return waitEnterAnswers(layout, *values);
    const int first = layout.firstSlot;
    const int last = lastSlotOf(first, layout.buttons.size());
    const bool alwaysOpen = hasFields && layout.fieldEntry == FieldEntry::AlwaysOpen;
    bool clickPending = false;
    for (;;) {
        if (alwaysOpen) {
            // The field's editor polls; the press that ended it is the buttons'.
            editFieldAt(layout, *values, 0);
        } else {
            if (!clickPending) pollMouse();
            // Radios only change state in their slots here; the box stays open until a button or
            // Esc answers.
            if (!layout.radios.empty())
                hitTestRadioButtons(MouseState.x, MouseState.y, MouseState.buttons, layout.firstRadioSlot,
                                    lastSlotOf(layout.firstRadioSlot, layout.radios.size()));
            clickPending = editHitFields(layout, values);
        }
        const int slot = hitButtons(first, last);
        int answer = NO_ANSWER;
        if (slot >= first && slot <= last) {
            // With firstSlot 4, slot 5 gives buttons[1].
            answer = layout.buttons[static_cast<std::size_t>(slot - first)].answer;
        } else if (layout.escapeAnswer != NO_ANSWER && lastScanCode == input::scan::ESC) {
            answer = layout.escapeAnswer;
        } else {
            continue;
        }
        lastButtonChoice = static_cast<std::int16_t>(slot);
        // Esc passes through here too, so the caller gets the current radio whichever way the box
        // was answered.
        if (values && !layout.radios.empty()) values->radio = chosenRadio(layout);
        return answer;
    }
}

// Fields and radios are not looked at. NO_ANSWER means "still waiting" here, so no button of such
// a box should carry it as its answer.
int pollDialog(const DialogLayout& layout) {
    const int first = layout.firstSlot;
    const int last = lastSlotOf(first, layout.buttons.size());
    pollMouse();
    const int slot = hitButtons(first, last);
    if (slot >= first && slot <= last) {
        lastButtonChoice = static_cast<std::int16_t>(slot);
        return layout.buttons[static_cast<std::size_t>(slot - first)].answer;
    }
    if (layout.escapeAnswer != NO_ANSWER && lastScanCode == input::scan::ESC) return layout.escapeAnswer;
    return NO_ANSWER;
}

void finishDialog(const DialogLayout& layout) {
    if (layout.saveBeneath) closeDialog();
}

// Without values the first radio is drawn on and fields are drawn empty; the choice made among
// radios is not returned.
int runDialog(const DialogLayout& layout) {
    drawDialog(layout);
    const int answer = waitDialog(layout);
    finishDialog(layout);
    return answer;
}

int runDialog(const DialogLayout& layout, DialogValues& values) {
    drawDialog(layout, &values);
    const int answer = waitDialog(layout, &values);
    finishDialog(layout);
    return answer;
}

}  // namespace ui
