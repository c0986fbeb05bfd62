#pragma once
// Input for driving a modal screen inside the test process, delivered the
// way a person acts: one step at a time, a key only once the previous key was
// read (and never into a flush of the keyboard), a mouse state only once the
// previous one was seen by a mouse poll.  A step can also run a check at its
// moment (a screen snapshot before the last key, say).  Keys can also be
// typed ahead, straight into the keyboard buffer before anything polls.
// Code that polls long after the steps ran out is stuck: the test fails
// instead of hanging.
#include <cstdint>
#include <deque>
#include <functional>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "platform/backend.hpp"
#include "platform/input.hpp"
#include "ui/screen.hpp"
#include "ui/slots.hpp"
#include "ui/widgets.hpp"

namespace scripted {

struct Step {
    enum class Kind { Key, Mouse, Call, Until } kind;
    input::Key key{};
    int x = 0, y = 0, buttons = 0;
    std::function<void()> call;
    std::function<bool()> until;
};

struct LazyInput : backend::Backend {
    std::deque<Step> steps;
    bool mouseUnread = false;
    std::uint64_t readsAtDelivery = 0;
    long idlePolls = 0;
    static constexpr long STUCK = 200000;
    // Runs at each poll where nothing delivered is still unread, before the
    // steps: true when it delivered something itself (an answer to a box
    // that may come at any point, say).
    std::function<bool()> interject;

    void poll() override {
        if (mouseUnread && input::mouseReads() > readsAtDelivery) mouseUnread = false;
        if (interject && input::keysWaiting() == 0 && !mouseUnread && !input::flushing() && interject()) {
            idlePolls = 0;
            return;
        }
        if (!steps.empty() && steps.front().kind == Step::Kind::Until && steps.front().until()) {
            steps.pop_front();
            idlePolls = 0;
        }
        if (!steps.empty() && steps.front().kind != Step::Kind::Until && input::keysWaiting() == 0 && !mouseUnread &&
            !input::flushing()) {
            Step s = std::move(steps.front());
            steps.pop_front();
            idlePolls = 0;
            switch (s.kind) {
            case Step::Kind::Key: input::pushKey(s.key); break;
            case Step::Kind::Mouse:
                input::setMouse(s.x, s.y, s.buttons);
                mouseUnread = true;
                readsAtDelivery = input::mouseReads();
                break;
            case Step::Kind::Call: s.call(); break;
            case Step::Kind::Until: break;
            }
            return;
        }
        if (++idlePolls > STUCK) throw std::runtime_error("the screen under test polls forever");
    }
    void delay(int) override {}
};

// Installs the input for one test and leaves the toolkit's input state clean.
struct Session {
    LazyInput in;
    Session() {
        input::clearKeys();
        input::setShiftState(0);
        input::setMouse(320, 240, 0);
        backend::install(&in);
        ui::MouseState = {};
        ui::lastScanCode = 0;
        ui::lastExitKey = 0;
        ui::defaultPending = 0;
        ui::defaultButton = 0xFF;
    }
    ~Session() {
        backend::install(nullptr);
        input::clearKeys();
        input::setMouse(320, 240, 0);
    }
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    Session& key(std::uint8_t ch, std::uint8_t scan) {
        in.steps.push_back({Step::Kind::Key, {ch, scan}, 0, 0, 0, {}, {}});
        return *this;
    }
    // Already in the keyboard buffer when the code under test starts.
    static void typedAhead(std::uint8_t ch, std::uint8_t scan) { input::pushKey({ch, scan}); }
    Session& ext(std::uint8_t scan) { return key(0, scan); }
    Session& enter() { return key(13, input::scan::ENTER); }
    Session& esc() { return key(27, input::scan::ESC); }
    Session& backspace() { return key(8, input::scan::BACKSPACE); }
    Session& type(std::string_view cp437Text) {
        for (char c : cp437Text) key(static_cast<std::uint8_t>(c), input::scanCodeOfChar(c));
        return *this;
    }
    Session& mouse(int x, int y, int buttons) {
        Step s{Step::Kind::Mouse, {}, 0, 0, 0, {}, {}};
        s.x = x;
        s.y = y;
        s.buttons = buttons;
        in.steps.push_back(s);
        return *this;
    }
    // The pointer arrives, presses, releases.
    Session& click(int x, int y) { return mouse(x, y, 0).mouse(x, y, 1).mouse(x, y, 0); }
    Session& then(std::function<void()> f) {
        Step s{Step::Kind::Call, {}, 0, 0, 0, {}, {}};
        s.call = std::move(f);
        in.steps.push_back(std::move(s));
        return *this;
    }
    // Holds the next steps back until the screen reaches a state (a box opened, say).
    Session& until(std::function<bool()> ready) {
        Step s{Step::Kind::Until, {}, 0, 0, 0, {}, std::move(ready)};
        in.steps.push_back(std::move(s));
        return *this;
    }
    // Holds the next steps back until that many dialogs are open.
    Session& untilDepth(int depth) {
        return until([depth] { return ui::saveDepth() == depth; });
    }
    // A box known by its default button, which Enter answers.
    struct BoxDefault {
        int slot;
        std::string_view label;   // CP437
    };
    // Each box of the list is answered with Enter as soon as it waits,
    // wherever it comes among the steps; the steps go on after it.
    Session& answerWithEnter(std::vector<BoxDefault> boxes) {
        in.interject = [boxes = std::move(boxes)] {
            for (const BoxDefault& b : boxes)
                if (ui::defaultButton == b.slot && ui::widget(b.slot).label.view() == b.label) {
                    input::pushKey({13, input::scan::ENTER});
                    return true;
                }
            return false;
        };
        return *this;
    }
    // Every DOS error box answered "VU".
    Session& answerEveryDosError() { return answerWithEnter({{ui::slots::DOS_ERROR.first, "VU"}}); }
    // One poll in which nothing new happens.
    Session& idle() { return then([] {}); }
    bool allUsed() const { return in.steps.empty(); }
};

}  // namespace scripted
