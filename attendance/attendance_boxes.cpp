/*
 * Draws small modal boxes of centred text and waits for their answer, and turns numbers into text
 * and back. runBox does the work and showBox is its one-button form. Buttons take consecutive
 * slots from BOX_FIRST_SLOT, so a hit slot less that base is the index returned. The default
 * button and the last choice are shared ui state, which a box changes for the screen beneath it
 * too.
 */
#include "attendance/attendance_boxes.hpp"

#include "platform/graphics.hpp"
#include "platform/input.hpp"
#include "ui/screen.hpp"
#include "ui/widgets.hpp"

namespace attendance {

int runBox(int width, int height, std::string_view title, std::initializer_list<Line> lines,
           std::initializer_list<BoxButton> buttons, int buttonY, int defaultIndex, bool escapeLeaves) {
    ui::openDialog(width, height, title, 1);
    {
        ui::PointerHidden hidden;
        gfx::setTextJustify(gfx::HJust::Center, gfx::VJust::Top);
        for (const Line& line : lines) {
            gfx::setColor(line.colour);
            ui::drawText(line.text, 320, line.y);
        }
    }
    if (defaultIndex < 0) ui::defaultButton = 0xFF;   // no Enter answer left over from the screen below
    int slot = BOX_FIRST_SLOT, index = 0;
    for (const BoxButton& b : buttons) {
        if (index == defaultIndex) ui::defaultPending = 0xFF;
        ui::drawButton(b.x, buttonY, b.width, b.label, slot, ui::ButtonStyle::Raised);
        ++slot;
        ++index;
    }
    int last = slot - 1;
    // Keys typed before the box was up must not answer it.
    ui::flushKeys();
    int choice = -1;
    for (;;) {
        ui::pollMouse();
        int hit = ui::hitTestButtons(ui::MouseState.x, ui::MouseState.y, ui::MouseState.buttons, BOX_FIRST_SLOT, last);
        if (hit >= BOX_FIRST_SLOT) {
            choice = hit - BOX_FIRST_SLOT;
            break;
        }
        if (escapeLeaves && ui::lastScanCode == input::scan::ESC) break;
    }
    // The shared variable holds the slot, not the index: the second button leaves 31 there and
    // returns 1, while Esc gives -1 in both.
    ui::lastButtonChoice = static_cast<std::int16_t>(choice < 0 ? -1 : choice + BOX_FIRST_SLOT);
    ui::closeDialog();
    return choice;
}

void showBox(int width, int height, std::string_view title, std::initializer_list<Line> lines,
             std::string_view button, int buttonWidth, int buttonY) {
    runBox(width, height, title, lines, {{button, 320, buttonWidth}}, buttonY, 0, false);
}

std::string decimal(std::int64_t n) { return std::to_string(n); }

std::string rightAligned(std::int64_t n, int width) {
    std::string s = std::to_string(n);
    // The comparison comes first because the subtraction is unsigned and would wrap for a longer
    // number. 1234 in width 6 gets two spaces.
    if (static_cast<int>(s.size()) < width) s.insert(0, static_cast<std::size_t>(width) - s.size(), ' ');
    return s;
}

// Leading spaces are skipped and reading stops at the first character that is not a digit: " 12a"
// gives 12, while "-5" and a blank field give 0.
std::int32_t fieldNumber(std::string_view text) {
    std::int64_t n = 0;
    std::size_t i = text.find_first_not_of(' ');
    if (i == std::string_view::npos) return 0;
    for (char c : text.substr(i)) {
        if (c < '0' || c > '9') break;
        n = n * 10 + (c - '0');
        if (n > 999999999) break;
    }
    return static_cast<std::int32_t>(n);
}

}  // namespace attendance
