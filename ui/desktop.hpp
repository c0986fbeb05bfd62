#pragma once
// The patterned desktop below the menu bar and the "Copropriété" panel.
namespace ui {
void drawDesktop();
void drawCoownershipPanel();
}
