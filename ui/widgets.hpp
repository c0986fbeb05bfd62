#pragma once
// Save stack, inversion, dialog windows, panels, text and the clickable
// widgets, all kept in one global WidgetTable.
#include <array>
#include <cstdint>
#include <string_view>

#include "platform/short_text.hpp"

namespace ui {

// --- save stack -------------------------------------------------------------
inline constexpr int SAVE_DEPTH_MAX = 9;
// Going past 9 levels or past the 64 KB frame is a programming error: the
// program stops with a diagnostic instead of writing over memory.
void saveRegion(int x1, int y1, int x2, int y2);
void restoreRegion();
void restoreRegionAt(int x, int y);
void closeDialog();
int saveDepth();
void invertRect(int x1, int y1, int x2, int y2);

// --- windows and frames --------------------------------------------------------
// What becomes of the screen under a window: saved and put back when it
// closes, or left to the caller, who redraws it (the full-screen forms).
enum class Beneath : std::uint8_t { Redrawn, Saved };

// A window centred on (320, 250).  openDialog also clears lastExitKey and the
// pending default button, so an Enter that ended an earlier form never answers
// this dialog.  Leaves colour 11, justification centred/top.
void openDialog(int width, int height, std::string_view title, Beneath beneath);
void drawBevel(int l, int t, int r, int b);
void drawBevelPanel(int x1, int y1, int x2, int y2);
void drawShadowPanel(int x1, int y1, int x2, int y2, Beneath beneath);
void drawEtchedFrame(int x1, int y1, int x2, int y2);
void fillRect(int x1, int y1, int x2, int y2);
void drawText(std::string_view text, int x, int y);
void drawCenteredText(std::string_view text, int x, int y);
void drawCaptionBox(int x, int y, int width, std::string_view text);
void drawCaptionBoxLeft(int x, int y, int width, std::string_view text);
void drawSwatch(int cx, int cy, int width, int colour);
// The title of a window in the small stroked font, drawn three times for relief.
void drawDialogTitle(std::string_view title, int top);

// --- widget table -------------------------------------------------------------
inline constexpr int WIDGET_SLOTS = 95;
// x and y are the left and top of every widget but a button (its centre and
// centre line); width and height are the size in pixels.
struct WidgetSlot {
    std::int16_t x = 0, y = 0, width = 0, height = 0;
    ShortText<47> label;
    ShortText<47> value;
    std::uint8_t state = 0;
};
// Indexing outside 0..94 is a programming error and stops the program.
WidgetSlot& widget(int slot);

inline constexpr std::uint8_t NO_DEFAULT_BUTTON = 0xFF;
extern bool defaultPending;           // the next Raised button drawn becomes the default
extern std::uint8_t defaultButton;    // the slot Enter chooses, or NO_DEFAULT_BUTTON
extern std::uint8_t lastExitKey;      // character that ended the last field edit (13 = Enter)
extern std::int16_t lastButtonChoice;

enum class ButtonStyle : std::uint8_t { Raised = 1, Pressed = 2, PressedRed = 3 };
void drawButton(int cx, int cy, int width, std::string_view label, int slot, ButtonStyle style);
// A raised button with a red label that Enter chooses: the screen's default
// until it is chosen (by Enter or a click on any button of its range).
void drawDefaultButton(int cx, int cy, int width, std::string_view label, int slot);
// The default of a screen whose button keeps its red label: Enter chooses it
// again.  clearDefaultButton: Enter chooses nothing.
void setDefaultButton(int slot);
void clearDefaultButton();
int hitTestButtons(int x, int y, int buttons, int first, int last);

// The state of an option box or a radio button.
inline constexpr int CHOICE_OFF = 1, CHOICE_ON = 2;
void drawOptionBox(int x, int y, std::string_view label, int slot, int state);
void drawRadioButton(int x, int y, std::string_view label, int slot, int state);
int hitTestOptionBoxes(int x, int y, int buttons, int first, int last);   // 0 no click, -1 nothing hit
int hitTestRadioButtons(int x, int y, int buttons, int first, int last);
// A clickable rectangle by its corners; a click strictly inside answers.
void registerZone(int x1, int y1, int x2, int y2, int slot, int state);
int hitTestZones(int x, int y, int buttons, int first, int last);

// Convenience for hit tests on the current mouse state.
int hitButtons(int first, int last);   // hitTestButtons(MouseState..., first, last)

}  // namespace ui
