// Save stack, inversion, dialog windows and the clickable widgets.  Every
// drawing operation hides the pointer while it draws; nested operations
// balance through the driver's show/hide counter.
#include "ui/widgets.hpp"

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "platform/graphics.hpp"
#include "platform/input.hpp"
#include "ui/colours.hpp"
#include "ui/screen.hpp"

namespace ui {

// The default button works in two steps. drawDefaultButton sets this flag, and the next button
// drawn Raised consumes it: that button gets the red label and its slot goes into defaultButton.
// Enter then presses that slot in hitTestButtons, until a press or a new dialog clears it.
bool defaultPending = false;
std::uint8_t defaultButton = NO_DEFAULT_BUTTON;
// The key that ended an earlier field edit. An Enter kept here counts in hitTestButtons as
// pressing the default button, and is used up there.
std::uint8_t lastExitKey = 0;
std::int16_t lastButtonChoice = 0;

namespace {

using gfx::FillPattern;
using gfx::HJust;
using gfx::LineStyle;
using gfx::VJust;
using namespace colour;

// Four expanded memory pages of 16 KB each, which is the whole page frame that claimExpandedMemory
// maps.
constexpr std::uint32_t EMS_AREA_SIZE = 65536;
// The size value taken to mean that a region does not fit in one image block. saveRegion stops on
// it, while invertRect splits the region.
constexpr std::uint32_t IMAGE_TOO_LARGE = 0xFFFF;

// Ends the program, so code after a failed check can rely on the condition it tested.
[[noreturn]] void fatal(const char* what, long value) {
    std::fprintf(stderr, "TALMEDOR: internal error: %s (%ld)\n", what, value);
    std::abort();
}

// --- save stack ---------------------------------------------------------------

struct SavedLevel {
    // Bytes the image takes. In the page frame these sizes also place the levels above, so a
    // popped level goes back to 0.
    std::uint32_t size = 0;
    int x = 0, y = 0;
    std::uint8_t* block = nullptr;      // in the page frame, or the heap block below
    std::unique_ptr<std::uint8_t[]> heapBlock;
};
// Element 0 stays unused, so that depth is both the number of saved levels and the index of the
// top one.
std::array<SavedLevel, SAVE_DEPTH_MAX + 1> levels;   // levels 1..9
int depth = 0;

// Levels lie end to end in the page frame, so the next one starts at the sum of the sizes below
// it. With saved sizes of 10000 and 6000 bytes, the third level starts at offset 16000. saveRegion
// must ask before it raises depth.
std::uint32_t emsOffsetOfNextLevel() {
    std::uint32_t offset = 0;
    for (int k = 1; k <= depth; ++k) offset += levels[static_cast<std::size_t>(k)].size;
    return offset;
}

// Takes the top level off and draws it at x, y, which need not be where it was saved. With nothing
// saved it does nothing.
void popLevel(int x, int y) {
    if (depth == 0) return;
    SavedLevel& level = levels[static_cast<std::size_t>(depth)];
    {
        PointerHidden hidden;
        gfx::putImage(x, y, level.block, gfx::PutMode::Copy);
    }
    // Frees the heap block, and must come after putImage, which still reads from it. A level in
    // the page frame has no heap block, so this does nothing there.
    level.heapBlock.reset();
    level.block = nullptr;
    level.size = 0;
    --depth;
}

// The one table all screens and boxes share. Nothing here empties a slot: it keeps its last
// position and label until something else is drawn or registered in it, so hit tests depend on the
// caller naming the right range.
WidgetSlot slots[WIDGET_SLOTS];

void setColour(int c) { gfx::setColor(c); }
void line(int x1, int y1, int x2, int y2) { gfx::line(x1, y1, x2, y2); }

}  // namespace

// Pushes the rectangle onto the save stack. Levels come off in reverse order, so each save needs
// its own restore, and a box opened later has to be closed first.
void saveRegion(int x1, int y1, int x2, int y2) {
    const std::uint32_t size = gfx::imageSize(x1, y1, x2, y2);
    if (size == IMAGE_TOO_LARGE) fatal("saved screen area larger than 64 KB", static_cast<long>(size));
    // Checked before levels is indexed: at depth 9 the next level would be element 10, past the
    // end of the array.
    if (depth >= SAVE_DEPTH_MAX) fatal("save stack deeper than 9 levels", depth + 1);
    // The pointer has to be off the screen before getImage, or it would be saved with the image
    // and drawn back as a stray copy.
    PointerHidden hidden;
    SavedLevel& level = levels[static_cast<std::size_t>(depth + 1)];
    if (emsInUse) {
        const std::uint32_t offset = emsOffsetOfNextLevel();
        // All open levels share the frame. With 60000 bytes already in use, a 6000 byte area would
        // end at 66000, past 65536, and stops the program rather than overwrite memory beyond the
        // frame.
        if (emsFrame == nullptr || offset + size > EMS_AREA_SIZE)
            fatal("saved screen areas exceed the 64 KB page frame", static_cast<long>(offset + size));
        level.block = emsFrame + offset;
    } else {
        level.heapBlock = std::make_unique<std::uint8_t[]>(size);
        level.block = level.heapBlock.get();
    }
    ++depth;
    level.size = size;
    level.x = x1;
    level.y = y1;
    gfx::getImage(x1, y1, x2, y2, level.block);
}

void restoreRegion() {
    if (depth == 0) return;
    const SavedLevel& level = levels[static_cast<std::size_t>(depth)];
    popLevel(level.x, level.y);
}

void restoreRegionAt(int x, int y) { popLevel(x, y); }

// Pops the top level, so it belongs to a dialog opened with Beneath::Saved. A dialog opened
// otherwise has pushed nothing, and this call would take off an earlier box's level.
void closeDialog() { restoreRegion(); }

int saveDepth() { return depth; }

// Writes the complement of the pixels back in place, so a second call on the same rectangle
// restores it. hitTestZones relies on this to undo its highlight without using the save stack.
void invertRect(int x1, int y1, int x2, int y2) {
    PointerHidden hidden;
    const std::uint32_t size = gfx::imageSize(x1, y1, x2, y2);
    if (size == IMAGE_TOO_LARGE) {
        // Too large for one block: invert it band by band instead.
        const int mid = (y1 + y2) / 2;
        // The bands must not share a row, since a row inverted twice would look untouched. Rows 0
        // to 400 split into 0 to 200 and 201 to 400.
        invertRect(x1, y1, x2, mid);
        invertRect(x1, mid + 1, x2, y2);
        return;
    }
    auto block = std::make_unique<std::uint8_t[]>(size);
    gfx::getImage(x1, y1, x2, y2, block.get());
    gfx::putImage(x1, y1, block.get(), gfx::PutMode::Not);
}

// --- windows and frames ---------------------------------------------------------

void drawBevel(int l, int t, int r, int b) {
    // Four outlines from the outside in: two light, then the face colour and
    // the dark shadow on the bottom and right.
    struct Outline { int colour; int leftX, leftT, leftB; int topY, topL, topR; int botY, botL, botR; int rightX, rightT, rightB; };
    // Each row holds a colour, then the left line (x, top, bottom), the top line (y, left, right),
    // the bottom line (y, left, right) and the right line (x, top, bottom). Later rows draw over
    // the ends of earlier ones, so their order shapes the corners. The last row reaches one pixel
    // past r and b, which a saved area must include.
    const Outline outlines[4] = {
        {LIGHT, l, t, b - 1, t, l, r, b - 2, l + 1, r, r - 2, t + 1, b},
        {LIGHT, l + 1, t + 1, b - 1, t + 1, l, r, b - 1, l + 1, r, r - 1, t + 1, b},
        {FACE, l + 2, t + 2, b - 2, t + 2, l + 2, r - 2, b, l + 1, r, r, t + 1, b},
        {SHADE, l + 3, t + 3, b - 3, t + 3, l + 3, r - 3, b + 1, l + 1, r, r + 1, t + 1, b},
    };
    PointerHidden hidden;
    for (const Outline& o : outlines) {
        setColour(o.colour);
        line(o.leftX, o.leftT, o.leftX, o.leftB);
        line(o.topL, o.topY, o.topR, o.topY);
        line(o.botL, o.botY, o.botR, o.botY);
        line(o.rightX, o.rightT, o.rightX, o.rightB);
    }
}

// Draws the title three times, from the lowest copy to the topmost, so the light text stands on
// its own shadow. The font goes back to Default, but the centred justification stays.
void drawDialogTitle(std::string_view title, int top) {
    PointerHidden hidden;
    gfx::setTextStyle(gfx::Font::Small, 0, 1);
    gfx::setUserCharSize(2, 0, 2, 0);
    gfx::setTextJustify(HJust::Center, VJust::Center);
    setColour(BLACK);
    gfx::outTextXY(322, top + 15, title);
    setColour(SHADE);
    gfx::outTextXY(321, top + 15, title);
    setColour(LIGHT);
    gfx::outTextXY(320, top + 13, title);
    gfx::setTextStyle(gfx::Font::Default, 0, 1);
}

void openDialog(int width, int height, std::string_view title, Beneath beneath) {
    // A new dialog starts with no default pending and no Enter left over from
    // the field edit of an earlier form.
    defaultPending = false;
    defaultButton = NO_DEFAULT_BUTTON;
    lastExitKey = 0;

    // The box is centred on (320, 250). A width of 400 and height of 200 give a face from (119,
    // 149) to (521, 351) and a shadow from (132, 162) to (532, 362).
    const int hw = width / 2, hh = height / 2;
    const int l = 319 - hw, t = 249 - hh, r = 321 + hw, b = 251 + hh;
    PointerHidden hidden;
    // The area runs from the face's top left corner to the shadow's bottom right, so one restore
    // removes both. It must be saved before the first bar is drawn.
    if (beneath == Beneath::Saved) saveRegion(l, t, 332 + hw, 262 + hh);
    gfx::setFillStyle(FillPattern::Solid, BLACK);
    gfx::bar(332 - hw, 262 - hh, 332 + hw, 262 + hh);
    gfx::setFillStyle(FillPattern::Solid, FACE);
    gfx::bar(l, t, r, b);
    drawBevel(l, t, r, b);
    if (!title.empty()) {
        for (int groove : {t + 27, t + 30}) {
            setColour(BLACK);
            line(l + 9, groove, r - 9, groove);
            setColour(LIGHT);
            line(l + 9, groove + 1, r - 9, groove + 1);
        }
        drawDialogTitle(title, t);
    }
    // The caller's text starts in this colour and justification, whatever the title drawing left
    // behind.
    setColour(TEXT);
    gfx::setTextJustify(HJust::Center, VJust::Top);
}

void drawBevelPanel(int x1, int y1, int x2, int y2) {
    PointerHidden hidden;
    gfx::setFillStyle(FillPattern::Solid, FACE);
    gfx::bar(x1, y1, x2, y2);
    drawBevel(x1 - 1, y1 - 1, x2 + 1, y2 + 1);
}

void drawShadowPanel(int x1, int y1, int x2, int y2, Beneath beneath) {
    PointerHidden hidden;
    // Read before anything is drawn, because the bevel changes the current colour; the last line
    // puts it back for the caller.
    const int colour = gfx::getColor();
    // One pixel more at the top and left takes in the bevel, and eight more at the right and
    // bottom take in the shadow.
    if (beneath == Beneath::Saved) saveRegion(x1 - 1, y1 - 1, x2 + 8, y2 + 8);
    gfx::setFillStyle(FillPattern::Solid, BLACK);
    gfx::bar(x1 + 8, y1 + 8, x2 + 8, y2 + 8);
    drawBevelPanel(x1, y1, x2, y2);
    setColour(colour);
}

void drawEtchedFrame(int x1, int y1, int x2, int y2) {
    PointerHidden hidden;
    setColour(LIGHT);
    gfx::rectangle(x1 + 1, y1 + 1, x2 + 1, y2 + 1);
    setColour(SHADE);
    gfx::rectangle(x1, y1, x2, y2);
}

void fillRect(int x1, int y1, int x2, int y2) {
    PointerHidden hidden;
    gfx::bar(x1, y1, x2, y2);
}

// Uses the colour, font and justification in force, so the caller sets them first.
void drawText(std::string_view text, int x, int y) {
    PointerHidden hidden;
    gfx::outTextXY(x, y, text);
}

void drawCenteredText(std::string_view text, int x, int y) {
    PointerHidden hidden;
    gfx::setTextJustify(HJust::Center, VJust::Center);
    gfx::outTextXY(x, y, text);
    // Leaves left and bottom justification, not what was set before the call.
    gfx::setTextJustify(HJust::Left, VJust::Bottom);
}

namespace {

// Draws from x to x + width + 1 and from y - 1 to y + 18, slightly more than the given width. It
// leaves the pointer alone, so its callers hide it.
void drawSunkenBox(int x, int y, int width) {
    setColour(BLACK);
    gfx::rectangle(x, y - 1, x + width, y + 17);
    gfx::setFillStyle(FillPattern::Solid, FACE);
    gfx::bar(x + 1, y + 1, x + width - 1, y + 16);
    setColour(LIGHT);
    line(x + 1, y + 18, x + width, y + 18);
    line(x + width + 1, y, x + width + 1, y + 17);
    setColour(SHADE);
    line(x + 1, y, x + 1, y + 17);
    line(x + 1, y, x + width - 1, y);
}

}  // namespace

void drawCaptionBox(int x, int y, int width, std::string_view text) {
    PointerHidden hidden;
    drawSunkenBox(x, y, width);
    setColour(CAPTION);
    gfx::setTextJustify(HJust::Center, VJust::Bottom);
    gfx::outTextXY(x + width / 2, y + 14, text);
    setColour(BLACK);
}

void drawCaptionBoxLeft(int x, int y, int width, std::string_view text) {
    PointerHidden hidden;
    drawSunkenBox(x, y, width);
    setColour(CAPTION);
    gfx::setTextJustify(HJust::Left, VJust::Bottom);
    gfx::outTextXY(x + 7, y + 14, text);
}

void drawSwatch(int cx, int cy, int width, int colour) {
    setColour(BLACK);
    gfx::rectangle(cx - width / 2, cy - 10, cx + width / 2, cy + 10);
    gfx::setFillStyle(FillPattern::Solid, colour);
    gfx::bar(cx - width / 2 + 1, cy - 9, cx + width / 2 - 1, cy + 9);
}

// --- widget table -------------------------------------------------------------

WidgetSlot& widget(int slot) {
    if (slot < 0 || slot >= WIDGET_SLOTS) fatal("widget slot outside 0..94", slot);
    return slots[slot];
}

// --- push buttons -------------------------------------------------------------

void drawButton(int cx, int cy, int width, std::string_view label, int slot, ButtonStyle style) {
    WidgetSlot& w = widget(slot);
    const int l = cx - width / 2, r = cx + width / 2, t = cy - 12, b = cy + 10;
    PointerHidden hidden;
    gfx::setLineStyle(LineStyle::Solid, 0, gfx::NORM_WIDTH);
    gfx::setTextJustify(HJust::Left, VJust::Bottom);
    setColour(BLACK);
    gfx::rectangle(l, t, r, b);
    gfx::setFillStyle(FillPattern::Solid, FACE);
    gfx::bar(l + 1, t + 1, r - 1, b - 1);
    int labelColour = LIGHT;
    if (style == ButtonStyle::Raised) {
        setColour(LIGHT);
        line(l + 2, t + 1, r - 2, t + 1);
        line(l + 1, t + 1, l + 1, b - 1);
        setColour(SHADE);
        line(l + 1, b - 1, r - 2, b - 1);
        line(r - 1, t, r - 1, b - 1);
        // Only the Raised style consumes the flag, and it does so once, so later buttons of the
        // dialog get the plain label colour.
        if (defaultPending) {
            labelColour = RED;
            defaultButton = static_cast<std::uint8_t>(slot);
            defaultPending = false;
        }
    } else if (style == ButtonStyle::PressedRed) {
        labelColour = RED;
    }
    w.x = static_cast<std::int16_t>(cx);
    w.y = static_cast<std::int16_t>(cy);
    w.width = static_cast<std::int16_t>(width);
    w.label = label;
    setColour(labelColour);
    gfx::outTextXY(cx - gfx::textWidth(w.label) / 2 + 2, cy + 3, w.label);
}

void drawDefaultButton(int cx, int cy, int width, std::string_view label, int slot) {
    defaultPending = true;
    drawButton(cx, cy, width, label, slot, ButtonStyle::Raised);
}

void setDefaultButton(int slot) { defaultButton = static_cast<std::uint8_t>(slot); }

void clearDefaultButton() {
    defaultPending = false;
    defaultButton = NO_DEFAULT_BUTTON;
}

// Returns the slot pressed, by mouse or by Enter, or -1. A click is looked for first and returns
// before the keyboard is read.
int hitTestButtons(int x, int y, int buttons, int first, int last) {
    if (buttons == 1 && first <= last) {
        for (int s = first; s <= last; ++s) {
            const WidgetSlot& w = widget(s);
            const int half = w.width / 2;
            // The border itself does not count. A button at (320, 100) with width 80 answers for x
            // from 281 to 359 and y from 89 to 109.
            if (w.x - half < x && x < w.x + half && w.y - 12 < y && y < w.y + 10) {
                drawButton(w.x, w.y, w.width, w.label, s, ButtonStyle::Pressed);
                // Waiting for the release keeps one press from being taken again by the caller's
                // next test.
                waitMouseRelease();
                drawButton(w.x, w.y, w.width, w.label, s, ButtonStyle::Raised);
                defaultButton = NO_DEFAULT_BUTTON;
                return s;
            }
        }
    }
    // Takes a key from the keyboard on each call without a click. A key other than Enter is not
    // handed back, though its scan code stays in lastScanCode.
    const std::uint8_t key = pollKey();
    // The default answers Enter only for the dialog whose buttons this test
    // covers, never for a button of another dialog left in the table.
    const bool defaultInRange = defaultButton != NO_DEFAULT_BUTTON && first <= defaultButton && defaultButton <= last;
    if (defaultInRange && (key == input::ch::ENTER || lastExitKey == input::ch::ENTER)) {
        lastExitKey = 0;
        const int s = defaultButton;
        const WidgetSlot& w = widget(s);
        drawButton(w.x, w.y, w.width, w.label, s, ButtonStyle::Pressed);
        // A key press has no mouse button to wait for, so the pause is what makes the pressed look
        // visible.
        delay(200);
        waitMouseRelease();
        drawButton(w.x, w.y, w.width, w.label, s, ButtonStyle::Raised);
        defaultButton = NO_DEFAULT_BUTTON;
        return s;
    }
    return -1;
}

// Tests the position of the last pollMouse, so the caller has to poll before each call.
int hitButtons(int first, int last) {
    return hitTestButtons(MouseState.x, MouseState.y, MouseState.buttons, first, last);
}

// --- option boxes, radio buttons, zones -------------------------------------------

namespace {

// Option boxes and radio buttons keep the same fields and show their label
// the same way, right of the square.
void recordChoice(int slot, int x, int y, std::string_view label, int state) {
    WidgetSlot& w = widget(slot);
    w.x = static_cast<std::int16_t>(x);
    w.y = static_cast<std::int16_t>(y);
    w.state = static_cast<std::uint8_t>(state);
    w.label = label;
    setColour(LIST);
    drawText(w.label, x + 20, y + 11);
}

}  // namespace

void drawOptionBox(int x, int y, std::string_view label, int slot, int state) {
    PointerHidden hidden;
    gfx::bar(x + 1, y + 1, x + 13, y + 13);
    setColour(SHADE);
    gfx::rectangle(x + 1, y + 1, x + 12, y + 12);
    setColour(LIGHT);
    gfx::rectangle(x + 2, y + 2, x + 13, y + 13);
    if (state == CHOICE_ON) {
        setColour(TEXT);
        line(x + 3, y + 3, x + 12, y + 12);
        line(x + 3, y + 12, x + 12, y + 3);
    }
    recordChoice(slot, x, y, label, state);
}

void drawRadioButton(int x, int y, std::string_view label, int slot, int state) {
    PointerHidden hidden;
    gfx::setFillStyle(FillPattern::Solid, FACE);
    gfx::bar(x, y, x + 12, y + 12);
    setColour(BLACK);
    gfx::circle(x + 5, y + 5, 5);
    if (state == CHOICE_ON) {
        gfx::setFillStyle(FillPattern::Solid, BLACK);
        gfx::pieSlice(x + 4, y + 4, 0, 360, 4);
        gfx::setFillStyle(FillPattern::Solid, FACE);
    } else {
        gfx::ellipse(x + 5, y + 5, 220, 340, 6, 6);
        setColour(LIGHT);
        gfx::ellipse(x + 5, y + 5, 60, 170, 4, 4);
    }
    recordChoice(slot, x, y, label, state);
}

namespace {

enum class ChoiceKind { OptionBox, RadioButton };

// Covers 15 pixels each way, edges included: a square at x = 100 answers from 100 to 114. The
// label beside it does not react.
bool insideSquare(const WidgetSlot& w, int x, int y) {
    return w.x <= x && x <= w.x + 14 && w.y <= y && y <= w.y + 14;
}

// Treats first to last as one group: the square pressed is turned on and the others off, for
// option boxes as well. Pressing 12 in the range 10 to 14 leaves only 12 on. A box that should be
// independent needs a range of its own.
int hitTestChoices(ChoiceKind kind, int x, int y, int buttons, int first, int last) {
    if (buttons != 1) return 0;
    if (first > last) return -1;
    for (int i = first; i <= last; ++i) {
        const WidgetSlot& w = widget(i);
        if (!insideSquare(w, x, y)) continue;
        // Feedback while the button is held; the redraw after the release replaces it.
        if (kind == ChoiceKind::OptionBox) {
            PointerHidden hidden;
            setColour(BLACK);
            if (w.state == CHOICE_ON) {
                gfx::bar(w.x + 3, w.y + 3, w.x + 12, w.y + 12);
                gfx::rectangle(w.x + 3, w.y + 3, w.x + 12, w.y + 12);
                line(w.x + 3, w.y + 3, w.x + 12, w.y + 12);
                line(w.x + 3, w.y + 12, w.x + 12, w.y + 3);
            } else {
                invertRect(w.x + 3, w.y + 3, w.x + 12, w.y + 12);
                gfx::rectangle(w.x + 3, w.y + 3, w.x + 12, w.y + 12);
            }
        }
        waitMouseRelease();
        // The labels on screen stay as drawn; the redraws leave them empty in the table.
        for (int j = first; j <= last; ++j) {
            const WidgetSlot& o = widget(j);
            const int state = j == i ? CHOICE_ON : CHOICE_OFF;
            if (kind == ChoiceKind::OptionBox) drawOptionBox(o.x, o.y, {}, j, state);
            else drawRadioButton(o.x, o.y, {}, j, state);
        }
        waitMouseRelease();
        return i;
    }
    return -1;
}

}  // namespace

int hitTestOptionBoxes(int x, int y, int buttons, int first, int last) {
    return hitTestChoices(ChoiceKind::OptionBox, x, y, buttons, first, last);
}

int hitTestRadioButtons(int x, int y, int buttons, int first, int last) {
    return hitTestChoices(ChoiceKind::RadioButton, x, y, buttons, first, last);
}

// Draws nothing: it only makes an area already on screen clickable. The slot keeps the size
// instead of the far corner, and hitTestZones adds it back.
void registerZone(int x1, int y1, int x2, int y2, int slot, int state) {
    WidgetSlot& w = widget(slot);
    w.x = static_cast<std::int16_t>(x1);
    w.y = static_cast<std::int16_t>(y1);
    w.width = static_cast<std::int16_t>(x2 - x1);
    w.height = static_cast<std::int16_t>(y2 - y1);
    w.state = static_cast<std::uint8_t>(state);
}

int hitTestZones(int x, int y, int buttons, int first, int last) {
    if (buttons != 1) return -1;
    for (int s = first; s <= last; ++s) {
        const WidgetSlot& w = widget(s);
        const int right = w.x + w.width, bottom = w.y + w.height;
        // The edges do not count, so a zone from 100 to 200 answers from 101 to 199. Where zones
        // overlap, the lowest slot wins.
        if (w.x < x && x < right && w.y < y && y < bottom) {
            invertRect(w.x, w.y, right, bottom);
            waitMouseRelease();
            invertRect(w.x, w.y, right, bottom);
            return s;
        }
    }
    return -1;
}

}  // namespace ui
