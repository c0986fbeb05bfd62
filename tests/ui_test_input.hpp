#pragma once
// A backend for toolkit unit tests: each mouse poll reads the next queued
// mouse state (key tests in between see the same state); once the queue is
// empty the buttons are up.  Keys go straight into the keyboard buffer.  A
// test that polls far more than it queued is stuck, and fails instead of
// hanging.
#include <deque>
#include <stdexcept>
#include <string_view>

#include "platform/backend.hpp"
#include "platform/input.hpp"
#include "ui/screen.hpp"
#include "ui/widgets.hpp"

namespace uitest {

struct Mouse { int x, y, buttons; };

struct QueueBackend : backend::Backend {
    struct Step { bool isKey; Mouse mouse; input::Key key; };
    std::deque<Step> queue;
    Mouse last{320, 240, 0};
    long idlePolls = 0;
    static constexpr long STUCK = 100000;

    enum class Waiting { Nothing, MouseRead, KeyTaken };
    Waiting waiting = Waiting::Nothing;
    std::uint64_t baseline = 0;

    bool lastStepTaken() const {
        switch (waiting) {
            case Waiting::MouseRead: return input::mouseReads() > baseline;
            case Waiting::KeyTaken: return input::keysTaken() > baseline;
            case Waiting::Nothing: return true;
        }
        return true;
    }

    void poll() override {
        // A step stays until the program has read it; a queued key is never
        // typed into a keyboard flush.
        if (lastStepTaken() && !queue.empty() && !(queue.front().isKey && input::flushing())) {
            const Step step = queue.front();
            queue.pop_front();
            idlePolls = 0;
            if (step.isKey) {
                waiting = Waiting::KeyTaken;
                baseline = input::keysTaken();
                input::pushKey(step.key);
            } else {
                waiting = Waiting::MouseRead;
                baseline = input::mouseReads();
                last = step.mouse;
            }
        } else if (queue.empty() && lastStepTaken()) {
            last.buttons = 0;
            if (++idlePolls > STUCK) throw std::runtime_error("the code under test polls forever");
        }
        input::setMouse(last.x, last.y, last.buttons);
    }
    void delay(int) override {}
};

// Installs the backend for one test and puts the toolkit's input state back.
struct InputScope {
    QueueBackend backend;
    InputScope() {
        input::clearKeys();
        input::setShiftState(0);
        input::setMouse(320, 240, 0);
        backend::install(&backend);
        // Whatever an earlier test left open is no concern of this one.
        while (ui::saveDepth() > 0) ui::restoreRegion();
        ui::lastScanCode = 0;
        ui::lastExitKey = 0;
        ui::defaultPending = 0;
        ui::defaultButton = 0xFF;
    }
    ~InputScope() {
        backend::install(nullptr);
        input::clearKeys();
        input::setShiftState(0);
    }
    InputScope(const InputScope&) = delete;
    InputScope& operator=(const InputScope&) = delete;

    void mouse(int x, int y, int buttons) { backend.queue.push_back({false, {x, y, buttons}, {}}); }
    // A key typed once the program has taken the step before.
    void typeKey(std::uint8_t ch, std::uint8_t scan) { backend.queue.push_back({true, {}, {ch, scan}}); }
    // A click as a person makes it: the pointer arrives, presses, releases.
    void click(int x, int y) {
        mouse(x, y, 0);
        mouse(x, y, 1);
        mouse(x, y, 0);
    }
    static void key(std::uint8_t ch, std::uint8_t scan) { input::pushKey({ch, scan}); }
    static void enter() { key(13, input::scan::ENTER); }
};

}  // namespace uitest
