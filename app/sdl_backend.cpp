// Window backend.  The program polls; each poll lets this backend take the
// window's events into the mouse driver and the keyboard buffer and present
// the screen when it changed.  When a poll finds nothing to do it waits for
// the next event: briefly at first, then, once the program has stayed quiet
// a while, for up to half a second, so a program idling in its polling loops
// wakes a few times a second and costs next to no processor time.  The
// 640 x 480 frame is drawn by SDL's software renderer (TALMEDOR_RENDERER
// names another of SDL's render drivers, opengl say).
#include "app/sdl_backend.hpp"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "app/icon.hpp"
#include "app/sdl_keys.hpp"
#include "platform/backend.hpp"
#include "platform/fonts.hpp"
#include "platform/graphics.hpp"
#include "platform/host_shell.hpp"
#include "platform/input.hpp"
#include "platform/screenshot.hpp"
#include "platform/text_screen.hpp"

namespace sdlwindow {

namespace {

constexpr int W = gfx::SCREEN_W;
constexpr int H = gfx::SCREEN_H;
constexpr Uint32 SHORT_WAIT_MS = 10;     // a poll's sleep while the program may still be busy
constexpr Uint32 IDLE_WAIT_MS = 500;     // and once it has been quiet for QUIET_POLLS polls
constexpr int QUIET_POLLS = 10;
constexpr Uint32 MIN_FRAME_MS = 8;       // presents at most this often
// Changes are counted by the frame generation; a slow look at the screen
// itself catches anything drawn without counting.
constexpr Uint32 RECHECK_MS = 250;

constexpr std::uint32_t BLACK = 0xFF000000u;
constexpr std::uint32_t WHITE = 0xFFFFFFFFu;

// --- the pointer ---------------------------------------------------------------------

// An arrow with its hot spot at the top left: 'X' outline, 'o' fill.
constexpr const char* POINTER[] = {
    "X",
    "XX",
    "XoX",
    "XooX",
    "XoooX",
    "XooooX",
    "XoooooX",
    "XooooooX",
    "XoooooooX",
    "XooooooooX",
    "XoooooXXXXX",
    "XooXooX",
    "XoX XooX",
    "XX  XooX",
    "X    XooX",
    "     XooX",
    "      XX",
};

// --- the backend ---------------------------------------------------------------------

struct Window final : backend::Backend {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* texture = nullptr;

    // What is on the window now, and the picture it is built from.
    std::array<std::uint8_t, W * H> shownIndices{};
    std::array<std::uint8_t, W * H> candidate{};
    std::array<gfx::Rgb, 16> shownPalette{};
    std::array<std::uint32_t, W * H> pixels{};
    int shownWidth = W, shownHeight = H;
    bool shownGraphics = true;
    std::uint64_t checkedGeneration = ~0ULL;
    Uint32 lastCheck = 0, lastPresent = 0;
    bool dirty = true;
    int quietPolls = 0;              // polls in a row that found nothing to do
    bool firstFrameTold = false;
    bool shownPointer = false;
    int shownPointerX = -1, shownPointerY = -1;
    textscreen::CursorShape shownCursor = textscreen::CursorShape::Hidden;
    int shownCursorCol = -1, shownCursorRow = -1;

    // Keyboard state between a key's press and its text.
    std::uint8_t pendingScan = 0;
    bool textBlocked = false;        // the last key pressed was a combination: its text is not typed
    std::uint8_t physicalShift = 0;
    bool altLatched = false;         // a key typed with Alt: keep Alt until the program has seen it
    std::uint64_t altKeyIndex = 0;
    int altLatchPolls = 0;

    // A button change waits until the program has polled the mouse once, so
    // a quick click is never lost between two polls; later mouse events queue
    // behind it in order.
    static constexpr int DEFERRED_MAX = 64;
    std::array<SDL_Event, DEFERRED_MAX> deferred{};
    int deferredCount = 0;
    std::uint64_t buttonBarrier = 0;
    bool barrierSet = false;

    bool discardInput = false;       // while the command interpreter runs

    void poll() override;
    void delay(int ms) override;
    void pointerMoved(int x, int y) override;

    bool pumpEvents();
    bool handleEvent(const SDL_Event& e);
    void handleKeyDown(const SDL_KeyboardEvent& k);
    void handleText(const char* utf8);
    void handleMouse(const SDL_Event& e);
    bool mouseEventReady(const SDL_Event& e) const;
    bool drainDeferred();
    void updateShift(Uint16 mods);
    void publishShift();
    void typeKey(input::Key k);
    void toggleFullscreen();

    bool refresh(bool force);
    void look();
    void capture();
    void compose();
    Uint32 waitBudget() const;
};

Window* instance = nullptr;


int buttonBit(Uint8 button) {
    switch (button) {
    case SDL_BUTTON_LEFT: return 1;
    case SDL_BUTTON_RIGHT: return 2;
    case SDL_BUTTON_MIDDLE: return 4;
    default: return 0;
    }
}

int clampTo(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }

// --- events ----------------------------------------------------------------------------

bool Window::mouseEventReady(const SDL_Event& e) const {
    if (e.type == SDL_MOUSEMOTION) return true;
    return !barrierSet || input::mouseReads() > buttonBarrier;
}

bool Window::drainDeferred() {
    bool any = false;
    while (deferredCount > 0 && mouseEventReady(deferred[0])) {
        const SDL_Event e = deferred[0];
        for (int i = 1; i < deferredCount; ++i) deferred[static_cast<std::size_t>(i - 1)] = deferred[static_cast<std::size_t>(i)];
        --deferredCount;
        handleMouse(e);
        any = true;
    }
    return any;
}

bool Window::pumpEvents() {
    bool any = drainDeferred();
    SDL_Event e;
    while (SDL_PollEvent(&e) != 0) any = handleEvent(e) || any;
    return any;
}

bool Window::handleEvent(const SDL_Event& e) {
    switch (e.type) {
    case SDL_QUIT:
        input::requestClose();
        return true;
    case SDL_WINDOWEVENT:
        switch (e.window.event) {
        case SDL_WINDOWEVENT_CLOSE:
            input::requestClose();
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            // Keys released elsewhere never come back as key-up events.
            physicalShift = static_cast<std::uint8_t>(physicalShift & input::SHIFT_CAPS);
            publishShift();
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            updateShift(static_cast<Uint16>(SDL_GetModState()));
            break;
        default:
            break;
        }
        dirty = true;
        return true;
    case SDL_KEYDOWN:
        handleKeyDown(e.key);
        return true;
    case SDL_KEYUP:
        updateShift(e.key.keysym.mod);
        return true;
    case SDL_TEXTINPUT:
        handleText(e.text.text);
        return true;
    case SDL_MOUSEMOTION:
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        if (deferredCount > 0 || !mouseEventReady(e)) {
            if (deferredCount > 0 && e.type == SDL_MOUSEMOTION &&
                deferred[static_cast<std::size_t>(deferredCount - 1)].type == SDL_MOUSEMOTION) {
                deferred[static_cast<std::size_t>(deferredCount - 1)] = e;  // only the last position matters
            } else if (deferredCount < DEFERRED_MAX) {
                deferred[static_cast<std::size_t>(deferredCount++)] = e;
            }
            return false;
        }
        handleMouse(e);
        return true;
    default:
        return false;
    }
}

// The window's pixel in the driver's units: the pixel itself in graphics
// mode; in text mode 8 units per cell across and down (640 x 200), the text
// screen standing centred in the window.
void windowToDriver(int px, int py, int& x, int& y) {
    x = px;
    y = py;
    if (gfx::inGraphicsMode()) return;
    const int top = (H - textscreen::ROWS * textscreen::CELL_H) / 2;
    y = (py - top) * input::TEXT_MODE_MOUSE_H / (textscreen::ROWS * textscreen::CELL_H);
}

void driverToWindow(int x, int y, int& px, int& py) {
    px = x;
    py = y;
    if (gfx::inGraphicsMode()) return;
    const int top = (H - textscreen::ROWS * textscreen::CELL_H) / 2;
    py = top + y * (textscreen::ROWS * textscreen::CELL_H) / input::TEXT_MODE_MOUSE_H;
}

void Window::handleMouse(const SDL_Event& e) {
    if (discardInput) return;
    const input::MouseReading now = input::mouseState();
    int x = now.x, y = now.y, buttons = now.buttons;
    if (e.type == SDL_MOUSEMOTION) {
        windowToDriver(e.motion.x, e.motion.y, x, y);
    } else {
        windowToDriver(e.button.x, e.button.y, x, y);
        if (e.type == SDL_MOUSEBUTTONDOWN) buttons |= buttonBit(e.button.button);
        else buttons &= ~buttonBit(e.button.button);
        buttonBarrier = input::mouseReads();
        barrierSet = true;
    }
    input::setMouse(clampTo(x, 0, input::mouseRangeWidth() - 1), clampTo(y, 0, input::mouseRangeHeight() - 1), buttons);
}

void Window::updateShift(Uint16 mods) {
    physicalShift = sdlkeys::shiftState(mods);
    publishShift();
}

void Window::publishShift() {
    input::setShiftState(static_cast<std::uint8_t>(physicalShift | (altLatched ? input::SHIFT_ALT : 0)));
}

void Window::typeKey(input::Key k) {
    if (discardInput) return;
    if (input::pushKey(k) && (physicalShift & input::SHIFT_ALT) != 0) {
        // The program reads the key, then the shift state: Alt must still be
        // down then, even when the key was let go in between.
        altLatched = true;
        altKeyIndex = input::keysTaken() + static_cast<std::uint64_t>(input::keysWaiting());
        altLatchPolls = 0;
        publishShift();
    }
}

void Window::toggleFullscreen() {
    const bool full = (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    SDL_SetWindowFullscreen(window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    dirty = true;
}

void Window::handleKeyDown(const SDL_KeyboardEvent& k) {
    updateShift(k.keysym.mod);
    const sdlkeys::Press p = sdlkeys::press(k.keysym);
    // Only a key that types, or a modifier on the way to one, lets its text through.
    textBlocked = p.kind != sdlkeys::PressKind::Text && p.kind != sdlkeys::PressKind::Modifier;
    pendingScan = p.kind == sdlkeys::PressKind::Text ? p.textScan : 0;
    switch (p.kind) {
    case sdlkeys::PressKind::Fullscreen:
        if (k.repeat == 0) toggleFullscreen();
        break;
    case sdlkeys::PressKind::Key:
        typeKey(p.key);
        break;
    case sdlkeys::PressKind::Nothing:
    case sdlkeys::PressKind::Modifier:
    case sdlkeys::PressKind::Text:
        break;
    }
}

void Window::handleText(const char* utf8) {
    if (textBlocked) return;
    const sdlkeys::Typed typed = sdlkeys::text(utf8, pendingScan);
    if (typed.count > 0) pendingScan = 0;
    for (int i = 0; i < typed.count; ++i) typeKey(typed.keys[static_cast<std::size_t>(i)]);
}

// --- presenting ---------------------------------------------------------------------------

void Window::capture() {
    if (gfx::inGraphicsMode()) {
        shownGraphics = true;
        const std::uint8_t* fb = gfx::framebuffer();
        if (fb != nullptr) std::memcpy(candidate.data(), fb, candidate.size());
        else candidate.fill(0);
        shownWidth = W;
        shownHeight = H;
    } else {
        shownGraphics = false;
        candidate.fill(0);
        int w = W, h = H;
        screenshot::render(candidate.data(), w, h);
        shownWidth = clampTo(w, 1, W);
        shownHeight = clampTo(h, 1, H);
    }
}

void Window::compose() {
    std::array<std::uint32_t, 16> lut{};
    for (int i = 0; i < 16; ++i) {
        const gfx::Rgb c = shownPalette[static_cast<std::size_t>(i)];
        lut[static_cast<std::size_t>(i)] = 0xFF000000u | (std::uint32_t(c.r) << 16) | (std::uint32_t(c.g) << 8) | c.b;
    }
    pixels.fill(BLACK);
    // A text screen is shorter than the graphics one: centred, black above and below.
    const int top = (H - shownHeight) / 2;
    const int left = (W - shownWidth) / 2;
    for (int y = 0; y < shownHeight; ++y) {
        const std::uint8_t* src = shownIndices.data() + y * shownWidth;
        std::uint32_t* dst = pixels.data() + (top + y) * W + left;
        for (int x = 0; x < shownWidth; ++x) dst[x] = lut[src[x] & 0x0F];
    }
    if (!shownGraphics && shownCursor != textscreen::CursorShape::Hidden && shownCursorCol >= 0 &&
        shownCursorCol < textscreen::COLS && shownCursorRow >= 0 && shownCursorRow < textscreen::ROWS) {
        const textscreen::Cell cell = textscreen::cellAt(shownCursorCol, shownCursorRow);
        const std::uint32_t colour = lut[cell.attr & 0x0F];
        const int firstLine = shownCursor == textscreen::CursorShape::Block ? 0 : textscreen::CELL_H - 2;
        for (int dy = firstLine; dy < textscreen::CELL_H; ++dy) {
            const int y = top + shownCursorRow * textscreen::CELL_H + dy;
            for (int dx = 0; dx < textscreen::CELL_W; ++dx) {
                const int x = left + shownCursorCol * textscreen::CELL_W + dx;
                if (x < W && y < H) pixels[static_cast<std::size_t>(y * W + x)] = colour;
            }
        }
    }
    if (shownPointer && !shownGraphics) {
        // The text-mode pointer is the cell under it with its colours inverted.
        const int col = shownPointerX / 8, row = shownPointerY / 8;
        if (col >= 0 && col < textscreen::COLS && row >= 0 && row < textscreen::ROWS) {
            const textscreen::Cell cell = textscreen::cellAt(col, row);
            const std::uint8_t attr = static_cast<std::uint8_t>(cell.attr ^ 0x77);
            const auto& glyph = fonts::BITMAP_8X16[cell.ch];
            for (int dy = 0; dy < textscreen::CELL_H; ++dy) {
                const int y = top + row * textscreen::CELL_H + dy;
                for (int dx = 0; dx < textscreen::CELL_W; ++dx) {
                    const int x = left + col * textscreen::CELL_W + dx;
                    const bool ink = (glyph[static_cast<std::size_t>(dy)] & (0x80 >> dx)) != 0;
                    if (x < W && y < H) pixels[static_cast<std::size_t>(y * W + x)] = lut[ink ? (attr & 15) : ((attr >> 4) & 7)];
                }
            }
        }
    } else if (shownPointer) {
        for (int dy = 0; dy < static_cast<int>(std::size(POINTER)); ++dy) {
            for (int dx = 0; POINTER[dy][dx] != '\0'; ++dx) {
                const char p = POINTER[dy][dx];
                const int x = shownPointerX + dx, y = shownPointerY + dy;
                if (p == ' ' || x >= W || y >= H) continue;
                pixels[static_cast<std::size_t>(y * W + x)] = p == 'X' ? BLACK : WHITE;
            }
        }
    }
}

// Compares what would be shown with what is: a redraw of the same picture is no new frame.
void Window::look() {
    checkedGeneration = gfx::frameGeneration();
    lastCheck = SDL_GetTicks();
    capture();
    std::array<gfx::Rgb, 16> palette{};
    for (int i = 0; i < 16; ++i) palette[static_cast<std::size_t>(i)] = screenshot::presentedColour(i);
    const bool samePalette = std::memcmp(palette.data(), shownPalette.data(), sizeof palette) == 0;
    if (!samePalette || candidate != shownIndices) {
        shownIndices = candidate;
        shownPalette = palette;
        dirty = true;
    }
}

bool Window::refresh(bool force) {
    const Uint32 now = SDL_GetTicks();
    const std::uint64_t generation = gfx::frameGeneration();
    const bool graphics = gfx::inGraphicsMode();
    if (force || generation != checkedGeneration || graphics != shownGraphics || now - lastCheck >= RECHECK_MS) look();
    const input::MouseReading m = input::mouseState();
    const bool pointer = input::mouseVisible();
    if (pointer != shownPointer || (pointer && (m.x != shownPointerX || m.y != shownPointerY))) {
        shownPointer = pointer;
        shownPointerX = m.x;
        shownPointerY = m.y;
        dirty = true;
    }
    if (!shownGraphics) {
        const textscreen::CursorShape cursor = textscreen::cursorShape();
        const int col = textscreen::cursorCol(), row = textscreen::cursorRow();
        if (cursor != shownCursor || col != shownCursorCol || row != shownCursorRow) {
            shownCursor = cursor;
            shownCursorCol = col;
            shownCursorRow = row;
            dirty = true;
        }
    }
    if (!dirty && !force) return false;
    if (!force && now - lastPresent < MIN_FRAME_MS) return false;
    compose();
    SDL_UpdateTexture(texture, nullptr, pixels.data(), W * static_cast<int>(sizeof(std::uint32_t)));
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    SDL_RenderCopy(renderer, texture, nullptr, nullptr);
    SDL_RenderPresent(renderer);
    lastPresent = SDL_GetTicks();
    dirty = false;
    if (!firstFrameTold && std::any_of(shownIndices.begin(), shownIndices.end(), [](std::uint8_t i) { return i != 0; })) {
        // For tools/window_bench.sh: when the first picture drawn was shown, on the wall clock.
        firstFrameTold = true;
        if (SDL_getenv("TALMEDOR_WINDOW_TIMES") != nullptr) {
            const auto us = std::chrono::duration_cast<std::chrono::microseconds>(
                std::chrono::system_clock::now().time_since_epoch()).count();
            std::fprintf(stderr, "talmedor: first frame shown at %lld.%06lld\n", static_cast<long long>(us / 1000000),
                         static_cast<long long>(us % 1000000));
        }
    }
    return true;
}

Uint32 Window::waitBudget() const {
    if (dirty) {
        const Uint32 since = SDL_GetTicks() - lastPresent;
        return since >= MIN_FRAME_MS ? 0 : MIN_FRAME_MS - since;
    }
    // A click or an Alt waiting for the program to read it keeps it awake.
    if (deferredCount > 0 || altLatched || quietPolls < QUIET_POLLS) return SHORT_WAIT_MS;
    return IDLE_WAIT_MS;
}

void Window::poll() {
    if (altLatched) {
        // Released once the program has taken the key and polled once more.
        if (input::keysTaken() >= altKeyIndex) {
            if (++altLatchPolls > 1) {
                altLatched = false;
                publishShift();
            }
        }
    }
    const bool handled = pumpEvents();
    const bool presented = refresh(false);
    if (handled || presented || input::keysWaiting() > 0) {
        quietPolls = 0;
        return;
    }
    if (quietPolls < QUIET_POLLS) ++quietPolls;
    const Uint32 budget = waitBudget();
    if (budget == IDLE_WAIT_MS) {
        // A long sleep only on a screen known to be shown as drawn: the
        // program draws nothing while this poll waits.
        look();
        if (dirty) {
            refresh(false);
            return;
        }
    }
    if (budget > 0 && SDL_WaitEventTimeout(nullptr, static_cast<int>(budget)) != 0) pumpEvents();
    refresh(false);
}

void Window::delay(int ms) {
    // The wait of a flash: the changed screen must be seen during it.
    refresh(true);
    const Uint32 end = SDL_GetTicks() + static_cast<Uint32>(ms < 0 ? 0 : ms);
    for (;;) {
        const Uint32 now = SDL_GetTicks();
        if (static_cast<Sint32>(end - now) <= 0) break;
        SDL_WaitEventTimeout(nullptr, static_cast<int>(end - now));
        pumpEvents();
        refresh(false);
    }
}

void Window::pointerMoved(int x, int y) {
    // The program placed the pointer: the system pointer follows while it is over the window.
    if ((SDL_GetWindowFlags(window) & SDL_WINDOW_MOUSE_FOCUS) == 0) return;
    int ww = 0, wh = 0;
    SDL_GetWindowSize(window, &ww, &wh);
    const int scale = std::max(1, std::min(ww / W, wh / H));
    const int ox = (ww - W * scale) / 2, oy = (wh - H * scale) / 2;
    int px = x, py = y;
    driverToWindow(x, y, px, py);
    SDL_WarpMouseInWindow(window, ox + px * scale + scale / 2, oy + py * scale + scale / 2);
}

// --- the command interpreter ------------------------------------------------------------

void whileInterpreterRuns() {
    Window& w = *instance;
    w.pumpEvents();
    w.refresh(false);
    SDL_WaitEventTimeout(nullptr, 20);
}

void runInterpreter() {
    Window& w = *instance;
    w.discardInput = true;
    w.refresh(true);
    hostshell::runAndWait(&whileInterpreterRuns);
    w.discardInput = false;
    w.deferredCount = 0;
    w.barrierSet = false;
    // What was typed to the window meanwhile is not for the program.
    SDL_FlushEvents(SDL_KEYDOWN, SDL_TEXTINPUT);
    w.updateShift(static_cast<Uint16>(SDL_GetModState()));
}

// A 640 x 480 frame of 16 colours, scaled by a whole factor, needs no
// graphics card: the software renderer draws it in a fraction of a
// millisecond, without the memory and threads of an OpenGL driver.  One
// asked for by name that cannot be had leaves the software one.
SDL_Renderer* createRenderer(SDL_Window* window) {
    const char* asked = SDL_getenv("TALMEDOR_RENDERER");
    const std::string_view name = asked != nullptr && *asked != '\0' ? asked : "software";
    if (name != "software") {
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, asked);
        if (SDL_Renderer* r = SDL_CreateRenderer(window, -1, 0)) return r;
    }
    // The window's own surface, shown by the X server as it is.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    return SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
}

void setIcon(SDL_Window* window) {
    // SDL only reads the bytes while it sets the icon.
    SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(appicon::RGBA), appicon::SIZE,
                                                           appicon::SIZE, 32, appicon::SIZE * 4, SDL_PIXELFORMAT_RGBA32);
    if (icon == nullptr) return;
    SDL_SetWindowIcon(window, icon);
    SDL_FreeSurface(icon);
}

// Whole factor by which 640x480 fits the usable area of the display, title bar included.
int windowScale() {
    SDL_Rect usable{};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) return 1;
    constexpr int TITLE_BAR = 40;
    return std::max(1, std::min(usable.w / W, (usable.h - TITLE_BAR) / H));
}

}  // namespace

bool open(std::string& error) {
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        error = SDL_GetError();
        return false;
    }
    // Without a display SDL falls back to drivers that show nothing; a
    // program nobody can see would wait for ever.  Only a driver asked for
    // by name is taken as meant.
    const std::string_view driver = SDL_GetCurrentVideoDriver() != nullptr ? SDL_GetCurrentVideoDriver() : "";
    if (SDL_getenv("SDL_VIDEODRIVER") == nullptr && (driver == "offscreen" || driver == "dummy" || driver == "evdev")) {
        error = "no display found";
        SDL_Quit();
        return false;
    }
    auto w = new Window;
    const int scale = windowScale();
    w->window = SDL_CreateWindow("TALMEDOR", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, W * scale, H * scale,
                                 SDL_WINDOW_RESIZABLE);
    if (w->window != nullptr) {
        setIcon(w->window);
        w->renderer = createRenderer(w->window);
    }
    if (w->renderer != nullptr) {
        SDL_RenderSetLogicalSize(w->renderer, W, H);
        SDL_RenderSetIntegerScale(w->renderer, SDL_TRUE);
        w->texture = SDL_CreateTexture(w->renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, W, H);
    }
    if (w->texture == nullptr) {
        error = SDL_GetError();
        if (w->renderer != nullptr) SDL_DestroyRenderer(w->renderer);
        if (w->window != nullptr) SDL_DestroyWindow(w->window);
        delete w;
        SDL_Quit();
        return false;
    }
    SDL_SetWindowMinimumSize(w->window, W, H);
    SDL_ShowCursor(SDL_DISABLE);
    SDL_StartTextInput();
    instance = w;
    w->updateShift(static_cast<Uint16>(SDL_GetModState()));
    w->refresh(true);
    backend::install(w);
    hostshell::setRunner(&runInterpreter);
    return true;
}

void close() {
    if (instance == nullptr) return;
    if (backend::current() == instance) backend::install(nullptr);
    hostshell::setRunner(nullptr);
    SDL_DestroyTexture(instance->texture);
    SDL_DestroyRenderer(instance->renderer);
    SDL_DestroyWindow(instance->window);
    delete instance;
    instance = nullptr;
    SDL_Quit();
}

}  // namespace sdlwindow
