#pragma once
// The patterned desktop below the menu bar and the "Copropriété" panel.
#include <string_view>

namespace ui {

// What the panel shows: the identity of the co-ownership in memory.
struct CoownershipPanel {
    std::string_view name, address, postalCode, city;
};

void drawDesktop(const CoownershipPanel& panel);
void drawCoownershipPanel(const CoownershipPanel& panel);

}  // namespace ui
