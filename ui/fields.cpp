// One-line input fields: the box, its hit test and the modal line editor.
#include "ui/fields.hpp"

#include <algorithm>

#include "platform/graphics.hpp"
#include "platform/input.hpp"
#include "platform/number_text.hpp"
#include "ui/colours.hpp"
#include "ui/screen.hpp"
#include "ui/widgets.hpp"

namespace ui {

const std::string_view TEXT_CHARS =
    " &(-_)=1234567890azertyuiopqsdfghjklmwxcvbnAZERTYUIOPQSDFGHJKLMWXCVBN\\.*/?:,'";
const std::string_view DIGIT_CHARS = "9012345678";

std::int16_t fieldCursor = 0;
CopyMode copyMode = CopyMode::Off;
ShortText<80> copyBuffer;

std::string_view allowedChars(CharSet set) { return set == CharSet::Digits ? DIGIT_CHARS : TEXT_CHARS; }

namespace {

constexpr int LABEL_GAP = 5;          // the label ends this far left of the box
constexpr int TEXT_TOP = 6;           // text top below the box top
constexpr int SHOWN_TEXT_LEFT = 7;    // value left of the box, at rest
constexpr int EDIT_TEXT_LEFT = 3;     // text left of the box, while edited
constexpr int MAX_EDIT_LENGTH = 80;
// Editing works on a copy large enough for any value a caller hands in
// (a path may be longer than what can be typed); typing stops at maxLength.
using EditText = ShortText<255>;

constexpr int LABEL_COLOUR = colour::TEXT, VALUE_COLOUR = colour::VALUE, EDIT_COLOUR = colour::EMPHASIS;
using colour::FACE, colour::LIGHT, colour::SHADE;
constexpr int OUTLINE = colour::BLACK;

// Pixels a text may use inside the box: at rest from x + 7 to the last face
// column; while edited from x + 3 to the last column the redraw erases.
int shownRoom(int width) { return width - SHOWN_TEXT_LEFT; }
int editRoom(int width) { return width - 4; }
// The cursor bar (2 pixels after the text left of it) must stay in the erased area.
int cursorRoom(int width) { return width - 6; }

int widthOf(std::string_view text) { return gfx::textWidth(text); }

// The end of text that fits in room pixels: long values (paths) show their end.
std::string_view tailThatFits(std::string_view text, int room) {
    std::size_t start = 0;
    while (start < text.size() && widthOf(text.substr(start)) > room) ++start;
    return text.substr(start);
}

// The start of text that fits in room pixels.
std::string_view headThatFits(std::string_view text, int room) {
    std::size_t n = text.size();
    while (n > 0 && widthOf(text.substr(0, n)) > room) --n;
    return text.substr(0, n);
}

struct EditState {
    EditText text;
    int x = 0, y = 0, width = 0;
    int scroll = 0;   // first character shown: the view follows the cursor in a full box
};

// Keeps the cursor inside the box and shows as much text as the box holds.
void followCursor(EditState& e) {
    std::string_view t = e.text.view();
    int cursor = fieldCursor;
    if (cursor < e.scroll) e.scroll = cursor;
    auto leftOfCursor = [&](int from) { return t.substr(static_cast<std::size_t>(from),
                                                        static_cast<std::size_t>(cursor - from)); };
    while (e.scroll < cursor && widthOf(leftOfCursor(e.scroll)) > cursorRoom(e.width)) ++e.scroll;
    while (e.scroll > 0 && widthOf(t.substr(static_cast<std::size_t>(e.scroll - 1))) <= editRoom(e.width) &&
           widthOf(leftOfCursor(e.scroll - 1)) <= cursorRoom(e.width))
        --e.scroll;
}

void redraw(EditState& e) {
    followCursor(e);
    PointerHidden hidden;
    fillRect(e.x + 2, e.y + 1, e.x + e.width - 2, e.y + 15);
    gfx::setColor(EDIT_COLOUR);
    std::string_view shown = headThatFits(e.text.view().substr(static_cast<std::size_t>(e.scroll)), editRoom(e.width));
    gfx::outTextXY(e.x + EDIT_TEXT_LEFT, e.y + TEXT_TOP, shown);
}

void drawCursor(const EditState& e) {
    std::string_view t = e.text.view();
    int w = widthOf(t.substr(static_cast<std::size_t>(e.scroll), static_cast<std::size_t>(fieldCursor - e.scroll)));
    invertRect(e.x + w + 3, e.y + 3, e.x + w + 4, e.y + 12);
}

void redrawWithCursor(EditState& e) {
    redraw(e);
    drawCursor(e);
}

bool allowedChar(std::string_view allowed, std::uint8_t ch) {
    return ch != 0 && allowed.find(static_cast<char>(ch)) != std::string_view::npos;
}

void removeAt(EditText& text, int index) {
    std::string s = text.str();
    s.erase(static_cast<std::size_t>(index), 1);
    text = s;
}

void insertAt(EditText& text, int index, char ch) {
    std::string s = text.str();
    s.insert(s.begin() + index, ch);
    text = s;
}

// The forward delete: the key marked Del, and the code some keyboards give for it.
constexpr std::uint8_t SCAN_DELETE_ALT = 0x7F;

}  // namespace

void drawField(int slot, int x, int y, int width, std::string_view label, std::string_view value) {
    PointerHidden hidden;
    gfx::setLineStyle(gfx::LineStyle::Solid, 0, gfx::NORM_WIDTH);
    if (!label.empty()) {
        gfx::setColor(LABEL_COLOUR);
        gfx::setTextJustify(gfx::HJust::Right, gfx::VJust::Top);
        gfx::outTextXY(x - LABEL_GAP, y + TEXT_TOP, label);
    }
    gfx::setColor(OUTLINE);
    gfx::rectangle(x, y - 1, x + width, y + 17);
    gfx::setFillStyle(gfx::FillPattern::Solid, FACE);
    gfx::bar(x + 1, y + 1, x + width - 1, y + 16);
    gfx::setColor(LIGHT);
    gfx::line(x + 1, y + 18, x + width, y + 18);
    gfx::line(x + width + 1, y, x + width + 1, y + 17);
    gfx::setColor(SHADE);
    gfx::line(x + 1, y, x + 1, y + 17);
    gfx::line(x + 1, y, x + width - 1, y);
    gfx::setTextJustify(gfx::HJust::Left, gfx::VJust::Top);
    gfx::setColor(VALUE_COLOUR);
    gfx::outTextXY(x + SHOWN_TEXT_LEFT, y + TEXT_TOP, tailThatFits(value, shownRoom(width)));

    WidgetSlot& s = widget(slot);
    s.x = static_cast<std::int16_t>(x);
    s.y = static_cast<std::int16_t>(y);
    s.width = static_cast<std::int16_t>(width);
    s.label = label;
    s.value = value;
}

int hitTestFields(int x, int y, int buttons, int first, int last) {
    if (buttons != 1) return -1;
    for (int s = first; s <= last; ++s) {
        const WidgetSlot& w = widget(s);
        if (w.x < x && x < w.x + w.width && w.y - 1 < y && y < w.y + 19) return s;
    }
    return -1;
}

std::string editField(int slot, std::string_view allowed, std::string_view initial, int maxLength) {
    maxLength = std::clamp(maxLength, 0, MAX_EDIT_LENGTH);
    gfx::setTextJustify(gfx::HJust::Left, gfx::VJust::Top);

    EditState e;
    e.text = initial;
    if (e.text.empty() && copyMode == CopyMode::On) e.text = copyBuffer.view().substr(0, static_cast<std::size_t>(maxLength));

    const WidgetSlot& s = widget(slot);
    e.x = s.x;
    e.y = s.y;
    e.width = s.width;
    const ShortText<47> label = s.label;
    if (!label.empty()) {
        PointerHidden hidden;
        gfx::setColor(LABEL_COLOUR);
        gfx::outTextXY(e.x - widthOf(label) - LABEL_GAP, e.y + TEXT_TOP, label);
    }

    gfx::setColor(EDIT_COLOUR);
    fieldCursor = static_cast<std::int16_t>(e.text.length());
    redraw(e);
    lastExitKey = 0;
    drawCursor(e);
    waitMouseRelease();

    std::uint8_t key = 0;
    for (;;) {
        // Fields hold capitals only: an accented letter is taken as its capital without accent.
        key = numtext::withoutAccent(pollKey());
        const std::uint8_t ext = key == 0 ? lastScanCode : 0;
        const int length = e.text.length();
        switch (ext) {
        case input::scan::LEFT:
            if (fieldCursor > 0) --fieldCursor;
            redrawWithCursor(e);
            break;
        case input::scan::RIGHT:
            if (length < maxLength && length > fieldCursor) ++fieldCursor;
            redrawWithCursor(e);
            break;
        case input::scan::UP:
            fieldCursor = static_cast<std::int16_t>(length);
            redrawWithCursor(e);
            break;
        case input::scan::DOWN:
            fieldCursor = 0;
            redrawWithCursor(e);
            break;
        case input::scan::DEL:
        case SCAN_DELETE_ALT:
            // Removes the character under the cursor; the rest closes up, as after Backspace.
            if (fieldCursor < length) {
                removeAt(e.text, fieldCursor);
                redrawWithCursor(e);
            }
            break;
        default:
            break;
        }

        if (lastScanCode == input::scan::BACKSPACE) {
            if (fieldCursor > 0) {
                removeAt(e.text, fieldCursor - 1);
                --fieldCursor;
                redrawWithCursor(e);
            }
        } else if (lastScanCode == input::scan::ESC) {
            e.text.clear();
            fieldCursor = 0;
            redrawWithCursor(e);
        } else if (allowedChar(allowed, key) && fieldCursor < maxLength && e.text.length() < maxLength) {
            insertAt(e.text, fieldCursor, static_cast<char>(key));
            ++fieldCursor;
            redrawWithCursor(e);
        }

        pollMouse();
        if (key == input::ch::ENTER || MouseState.buttons != 0) break;
    }

    lastExitKey = key;
    const std::string text = numtext::fieldForm(e.text.view());
    drawField(slot, e.x, e.y, e.width, label, text);
    // The press that ended the edit is the form's next click, whichever button it was.
    if (key != input::ch::ENTER) MouseState.buttons = 1;
    gfx::setColor(LABEL_COLOUR);
    return text;
}

bool editEndedWithEnter() { return lastExitKey == input::ch::ENTER; }

}  // namespace ui
