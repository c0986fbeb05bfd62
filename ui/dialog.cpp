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

constexpr int RADIO_ON = 2, RADIO_OFF = 1;

int lastSlotOf(int first, std::size_t count) { return first + static_cast<int>(count) - 1; }

void drawTexts(const DialogLayout& layout) {
    if (layout.texts.empty()) return;
    PointerHidden hidden;
    gfx::setTextJustify(gfx::HJust::Center,
                        layout.anchor == TextAnchor::Middle ? gfx::VJust::Center : gfx::VJust::Top);
    for (const DialogText& t : layout.texts) {
        gfx::setColor(t.colour);
        drawText(t.text, t.x, t.y);
    }
}

void drawRadios(const DialogLayout& layout, int chosen) {
    if (layout.radios.empty()) return;
    gfx::setTextJustify(gfx::HJust::Left, gfx::VJust::Bottom);
    int slot = layout.firstRadioSlot;
    for (std::size_t i = 0; i < layout.radios.size(); ++i, ++slot) {
        const DialogRadio& r = layout.radios[i];
        drawRadioButton(r.x, r.y, r.label, slot, static_cast<int>(i) == chosen ? RADIO_ON : RADIO_OFF);
    }
}

void drawFields(const DialogLayout& layout, const DialogValues* values) {
    int slot = layout.firstFieldSlot;
    for (std::size_t i = 0; i < layout.fields.size() && i < DIALOG_FIELDS_MAX; ++i, ++slot) {
        const DialogField& f = layout.fields[i];
        drawField(slot, f.x, f.y, f.width, f.label, values ? values->fields[i].view() : std::string_view());
    }
}

void drawButtons(const DialogLayout& layout) {
    int slot = layout.firstSlot;
    for (const DialogButton& b : layout.buttons) {
        if (b.answer == layout.defaultAnswer && layout.defaultAnswer != NO_ANSWER) defaultPending = 0xFF;
        drawButton(b.x, b.y, b.width, b.label, slot++, ButtonStyle::Raised);
    }
}

int chosenRadio(const DialogLayout& layout) {
    int slot = layout.firstRadioSlot;
    for (std::size_t i = 0; i < layout.radios.size(); ++i, ++slot)
        if (widget(slot).state == RADIO_ON) return static_cast<int>(i);
    return 0;
}

void editHitField(const DialogLayout& layout, DialogValues* values) {
    if (layout.fields.empty() || values == nullptr) return;
    const int first = layout.firstFieldSlot;
    const int hit = hitTestFields(MouseState.x, MouseState.y, MouseState.buttons, first,
                                  lastSlotOf(first, layout.fields.size()));
    if (hit < 0) return;
    const auto i = static_cast<std::size_t>(hit - first);
    if (i >= DIALOG_FIELDS_MAX) return;
    const DialogField& f = layout.fields[i];
    values->fields[i] = editField(hit, f.digitsOnly ? DIGIT_CHARS : TEXT_CHARS, values->fields[i].view(), f.maxLength);
}

}  // namespace

void drawDialog(const DialogLayout& layout, const DialogValues* values) {
    openDialog(layout.width, layout.height, layout.title, layout.saveBeneath ? 1 : 0);
    drawTexts(layout);
    drawRadios(layout, values ? values->radio : 0);
    drawFields(layout, values);
    drawButtons(layout);
    if (layout.pointerX >= 0 && layout.pointerY >= 0) moveMouse(layout.pointerX, layout.pointerY);
}

int waitDialog(const DialogLayout& layout, DialogValues* values) {
    const int first = layout.firstSlot;
    const int last = lastSlotOf(first, layout.buttons.size());
    flushKeys();
    for (;;) {
        pollMouse();
        if (!layout.radios.empty())
            hitTestRadioButtons(MouseState.x, MouseState.y, MouseState.buttons, layout.firstRadioSlot,
                                lastSlotOf(layout.firstRadioSlot, layout.radios.size()));
        editHitField(layout, values);
        const int slot = hitButtons(first, last);
        int answer = NO_ANSWER;
        if (slot >= first && slot <= last) {
            answer = layout.buttons[static_cast<std::size_t>(slot - first)].answer;
        } else if (layout.escapeAnswer != NO_ANSWER && lastScanCode == input::scan::ESC) {
            answer = layout.escapeAnswer;
        } else {
            continue;
        }
        lastButtonChoice = static_cast<std::int16_t>(slot);
        if (values && !layout.radios.empty()) values->radio = chosenRadio(layout);
        return answer;
    }
}

void finishDialog(const DialogLayout& layout) {
    if (layout.saveBeneath) closeDialog();
}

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
