// The two layouts that recur, the notice with one button and the NON/OUI
// question, built on the spot for the engine.
#include "ui/boxes.hpp"

#include <array>

#include "ui/dialog.hpp"
#include "ui/slots.hpp"

namespace ui {

namespace {

constexpr int NOTICE_ANSWER = 0;
constexpr int NO = 0, YES = 1;
constexpr std::size_t BOX_LINES_MAX = 12;

// The lines of a box, copied into a layout of the engine.
struct LineTable {
    std::array<DialogText, BOX_LINES_MAX> lines{};
    std::size_t count = 0;
    explicit LineTable(std::initializer_list<BoxLine> given) {
        for (const BoxLine& l : given)
            if (count < BOX_LINES_MAX) lines[count++] = {l.text, l.y};
    }
    std::span<const DialogText> span() const { return {lines.data(), count}; }
};

}  // namespace

void showNotice(int width, int height, std::string_view title, std::initializer_list<BoxLine> lines,
                std::string_view button, int buttonWidth, int buttonY, int slot) {
    const LineTable table(lines);
    const DialogButton buttons[] = {{button, DIALOG_CENTRE_X, buttonY, buttonWidth, NOTICE_ANSWER}};
    runDialog({.width = width, .height = height, .title = title, .texts = table.span(), .buttons = buttons,
               .defaultAnswer = NOTICE_ANSWER, .firstSlot = slot});
}

int askYesNo(int width, int height, std::string_view title, std::initializer_list<BoxLine> lines) {
    const LineTable table(lines);
    constexpr DialogButton BUTTONS[] = {{"NON", 264, 290, 42, NO}, {"OUI", 371, 290, 42, YES}};
    return runDialog({.width = width, .height = height, .title = title, .texts = table.span(), .buttons = BUTTONS,
                      .defaultAnswer = YES, .firstSlot = slots::QUESTION.first});
}

void showNotYetAvailable() {
    showNotice(240, 120, "Information", {{"Fonction non disponible", 232}, {"dans cette version", 250}}, "VU", 50,
               288);
}

}  // namespace ui
