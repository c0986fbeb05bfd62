// The two recurring dialog layouts: the notice with one button and the
// NON/OUI question.
#include "ui/boxes.hpp"

#include "ui/screen.hpp"
#include "ui/widgets.hpp"

namespace ui {

namespace {
constexpr int NOTICE_BUTTON_SLOT = 0;
constexpr int NO_SLOT = 0, YES_SLOT = 1;
}  // namespace

void showNotice(int width, int height, std::string_view title, std::initializer_list<BoxLine> lines,
                std::string_view button, int buttonWidth, int buttonY) {
    openDialog(width, height, title, 1);
    for (const BoxLine& line : lines) drawText(line.text, 320, line.y);
    defaultPending = 0xFF;
    drawButton(320, buttonY, buttonWidth, button, NOTICE_BUTTON_SLOT, ButtonStyle::Raised);
    waitForButton(NOTICE_BUTTON_SLOT);
    closeDialog();
}

int askYesNo(int width, int height, std::string_view title, std::initializer_list<BoxLine> lines) {
    openDialog(width, height, title, 1);
    for (const BoxLine& line : lines) drawText(line.text, 320, line.y);
    drawButton(264, 290, 42, "NON", NO_SLOT, ButtonStyle::Raised);
    defaultPending = 0xFF;
    drawButton(371, 290, 42, "OUI", YES_SLOT, ButtonStyle::Raised);
    const int answer = waitForChoice(NO_SLOT, YES_SLOT);
    closeDialog();
    return answer;
}

void showNotYetAvailable() {
    showNotice(240, 120, "Information", {{"Fonction non disponible", 232}, {"dans cette version", 250}}, "VU", 50,
               288);
}

}  // namespace ui
