// How a script reaches the program: through its input polls only, one
// action at a time, each after the previous one was taken.  Driven here by
// calling the polls directly, as the program's loops do.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/backend.hpp"
#include "platform/clock.hpp"
#include "platform/graphics.hpp"
#include "platform/headless.hpp"
#include "platform/input.hpp"
#include "platform/printer_port.hpp"
#include "tests/support/run_script.hpp"

namespace {

class Delivery : public ::testing::Test {
protected:
    std::filesystem::path screens;

    // settle 0: the fine-grained rules below are checked poll by poll.
    void play(const std::string& text, long stallLimit = 200000, long endGrace = 0, long settle = 0) {
        headless::Script script;
        headless::ParseError error;
        ASSERT_TRUE(headless::parseScript(text, script, error)) << error.message;
        headless::Settings settings;
        // Each test its own directory: tests may run side by side.
        screens = testsupport::freshDir(std::string("host-delivery-") +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
        settings.screensDir = screens.string();
        // A delivery the program never takes ends the run after about this many polls; endGrace is
        // the number of polls still answered once the script is used up.
        settings.stallLimit = stallLimit;
        settings.endGrace = endGrace;
        settings.settlePolls = settle;
        headless::start(std::move(script), settings);
    }
};

// The exit code a poll ended the run with; -1 when it did not.
template <typename Poll>
int exitOf(Poll poll) {
    // A run ends by an exception thrown out of the poll, so the test can go on after it.
    try {
        poll();
    } catch (const backend::HostExit& e) {
        return e.code;
    }
    return -1;
}

void expectMouse(const input::MouseReading& m, int x, int y, int buttons, const char* what) {
    EXPECT_EQ(m.x, x) << what;
    EXPECT_EQ(m.y, y) << what;
    EXPECT_EQ(m.buttons, buttons) << what;
}

TEST_F(Delivery, AClickIsThreeMousePollsAndMouseActionsWaitForAMousePoll) {
    // The click counts as three deliveries, so six mouse polls are needed before the key at the
    // end is due.
    play("click 100 200\nmove 5 6\npress\nrelease\nkey a\n");
    // Key polls do not take a mouse action: nothing behind it is delivered.
    for (int i = 0; i < 10; ++i) EXPECT_FALSE(input::keyPressed());
    expectMouse(input::mousePoll(), 100, 200, 0, "the pointer arrives");
    expectMouse(input::mousePoll(), 100, 200, 1, "the press");
    // A key poll between press and release finds nothing and does not move the click on.
    EXPECT_FALSE(input::keyPressed());
    expectMouse(input::mousePoll(), 100, 200, 0, "the release");
    expectMouse(input::mousePoll(), 5, 6, 0, "move keeps the buttons");
    expectMouse(input::mousePoll(), 5, 6, 1, "press where the pointer is");
    expectMouse(input::mousePoll(), 5, 6, 0, "release");
    EXPECT_TRUE(input::keyPressed());
}

TEST_F(Delivery, AKeyIsDeliveredOnlyOnceThePreviousOneWasTaken) {
    play("key a\nkey Left\nmove 1 1\n");
    EXPECT_TRUE(input::keyPressed());
    // Asking does not take the key, so repeated tests see the same one and the second stays in the
    // script.
    EXPECT_TRUE(input::keyPressed());
    EXPECT_EQ(input::keysWaiting(), 1) << "the second key waits for the first to be read";
    input::Key k = input::readKey();
    EXPECT_EQ(k.ch, 'a');
    EXPECT_EQ(k.scan, 0x1E);
    // readKey delivers by itself: no keyPressed() came between. Left has no character, so ch is 0
    // and the scan code tells it apart.
    k = input::readKey();
    EXPECT_EQ(k.ch, 0);
    EXPECT_EQ(k.scan, 0x4B);
    expectMouse(input::mousePoll(), 1, 1, 0, "then the mouse");
}

TEST_F(Delivery, NoKeyIsDeliveredIntoAFlushButTheMouseIs) {
    play("key a\nmove 3 4\nkey b\n");
    // Between beginFlush and endFlush the key due next is held back, where a loop that empties the
    // buffer would otherwise swallow it. The script does not lose it: the first key poll after
    // endFlush finds it.
    input::beginFlush();
    for (int i = 0; i < 5; ++i) EXPECT_FALSE(input::keyPressed()) << "poll " << i;
    input::endFlush();
    EXPECT_TRUE(input::keyPressed());
    EXPECT_EQ(input::readKey().ch, 'a');
    input::beginFlush();
    expectMouse(input::mousePoll(), 3, 4, 0, "mouse during a flush");
    EXPECT_FALSE(input::keyPressed());
    input::endFlush();
    EXPECT_TRUE(input::keyPressed());
    EXPECT_EQ(input::readKey().ch, 'b');
}

TEST_F(Delivery, AltHoldsTheShiftBitUntilTheNextDelivery) {
    play("alt q\nkey b\n");
    // As the menu bar reads them: key test, key, then the shift state.
    EXPECT_TRUE(input::keyPressed());
    const input::Key k = input::readKey();
    EXPECT_EQ(k.ch, 0);
    EXPECT_EQ(k.scan, 0x10);
    // The key is already taken here; the Alt bit goes out with the delivery of the next key, not
    // with the reading of this one.
    EXPECT_NE(input::shiftState() & input::SHIFT_ALT, 0) << "still down when the shift state is read";
    EXPECT_TRUE(input::keyPressed()) << "the next key comes";
    EXPECT_EQ(input::shiftState() & input::SHIFT_ALT, 0) << "without Alt";
    EXPECT_EQ(input::readKey().ch, 'b');
}

TEST_F(Delivery, CapsLockTypesLettersInTheOtherCase) {
    play("caps on\ntype aB1é\nkey Shift+z\ncaps off\ntype a\n", 200000, 1000);
    // Caps Lock swaps the case of a and B, leaves 1 and é (0x82) as they are, and cancels out
    // Shift in Shift+z. The last a comes after caps off.
    const std::uint8_t expected[] = {'A', 'b', '1', 0x82, 'z', 'a'};
    for (std::uint8_t ch : expected) EXPECT_EQ(input::readKey().ch, ch);
    EXPECT_EQ(input::shiftState() & input::SHIFT_CAPS, 0);
}

TEST_F(Delivery, CapsLockShowsInTheShiftStateFromTheFirstPoll) {
    play("caps on\nwait 5\ncaps off\n", 200000, 1000);
    // shiftState() is itself a poll: five calls use up wait 5, and the sixth reaches caps off.
    // Neither caps line costs a poll of its own.
    for (int i = 0; i < 5; ++i) EXPECT_NE(input::shiftState() & input::SHIFT_CAPS, 0) << "poll " << i;
    EXPECT_EQ(input::shiftState() & input::SHIFT_CAPS, 0);
}

TEST_F(Delivery, WaitLetsPollsGoByWithNothingDelivered) {
    play("wait 3\nkey x\nwait 0\nkey y\n");
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(input::keyPressed()) << "idle poll " << i;
    EXPECT_TRUE(input::keyPressed());
    EXPECT_EQ(input::readKey().ch, 'x');
    EXPECT_TRUE(input::keyPressed()) << "wait 0 lets nothing pass";
}

TEST_F(Delivery, DateAndPrinterStatusTakeEffectWhenReached) {
    // Clears what an earlier test may have left, as the first status check expects 0x90.
    printerport::clearStatus();
    play("key a\ndate 2024-02-29 23:59\nprinter-status 18\nkey b\n");
    EXPECT_TRUE(input::keyPressed());
    sysclock::DateTime t = sysclock::now();
    EXPECT_EQ(t.year, 2000);
    EXPECT_EQ(t.dayOfWeek, 1) << "the fixed clock starts on a Monday";
    EXPECT_EQ(printerport::status(), 0x90);
    EXPECT_EQ(input::readKey().ch, 'a');
    // Reading the second key carries the run past the date and printer-status lines, which wait
    // behind key a.
    EXPECT_EQ(input::readKey().ch, 'b');
    t = sysclock::now();
    EXPECT_EQ(t.year, 2024);
    EXPECT_EQ(t.month, 2);
    EXPECT_EQ(t.day, 29);
    EXPECT_EQ(t.hour, 23);
    EXPECT_EQ(t.minute, 59);
    // Days count from Sunday as 0; 29 February 2024 was a Thursday.
    EXPECT_EQ(t.dayOfWeek, 4);
    EXPECT_EQ(printerport::status(), 0x18);
}

TEST_F(Delivery, AShotIsTakenAtThePollThatFollowsThePreviousAction) {
    play("key a\nshot one\nkey b\n", 200000, 1000);
    EXPECT_TRUE(input::keyPressed());
    EXPECT_TRUE(input::keyPressed());
    EXPECT_FALSE(std::filesystem::exists(screens / "one.png")) << "not while the key waits";
    EXPECT_EQ(input::readKey().ch, 'a');
    EXPECT_FALSE(std::filesystem::exists(screens / "one.png")) << "not before the program polls again";
    // One poll does both: it saves the shot and delivers key b.
    EXPECT_TRUE(input::keyPressed());
    EXPECT_TRUE(std::filesystem::exists(screens / "one.png"));
}

TEST_F(Delivery, TheNextLineWaitsUntilTheScreenHasSettled) {
    gfx::initGraph();
    // The last argument asks for 3 polls with an unchanged picture; the third of them delivers the
    // next line.
    play("key a\nkey b\n", 200000, 1000, 3);
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(input::keyPressed()) << "the start-up picture is new: poll " << i;
    EXPECT_TRUE(input::keyPressed());
    EXPECT_EQ(input::readKey().ch, 'a');
    // The program answers the key by drawing over several polls.
    for (int i = 0; i < 5; ++i) {
        // Each pass lights another pixel, so each poll sees a new picture and the count of quiet
        // polls starts over.
        gfx::putPixel(i, 0, 12);
        EXPECT_FALSE(input::keyPressed()) << "still drawing: poll " << i;
    }
    // Drawing the same picture again is no change.
    gfx::putPixel(4, 0, 12);
    EXPECT_FALSE(input::keyPressed());
    EXPECT_FALSE(input::keyPressed());
    EXPECT_TRUE(input::keyPressed()) << "three quiet polls after the last change";
    EXPECT_EQ(input::readKey().ch, 'b');
}

TEST_F(Delivery, TheEndOfTheScriptEndsTheRunWithCode3AndALastShot) {
    play("key a\n", 200000, 5);
    EXPECT_EQ(input::readKey().ch, 'a');
    // endGrace is 5, so five polls return normally and the sixth throws; last.png is written at
    // that point and not before.
    for (int i = 0; i < 5; ++i) EXPECT_EQ(exitOf([] { input::mousePoll(); }), -1) << "grace poll " << i;
    EXPECT_FALSE(std::filesystem::exists(screens / "last.png"));
    EXPECT_EQ(exitOf([] { input::mousePoll(); }), headless::EXIT_SCRIPT_ENDED);
    EXPECT_TRUE(std::filesystem::exists(screens / "last.png"));
}

TEST_F(Delivery, AnActionNeverTakenEndsTheRunWithCode4) {
    struct C { const char* what; const char* script; bool flush; bool readMouse; };
    const C cases[] = {
        {"a key while only the mouse is read", "key a\n", false, true},
        {"a click while only keys are read", "click 1 1\n", false, false},
        {"a key held back by a flush that never ends", "key a\n", true, false},
    };
    for (const C& c : cases) {
        play(c.script, 50);
        if (c.flush) input::beginFlush();
        int code = -1, polls = 0;
        // The cap on polls turns a run that never ends into a failed check instead of a hang.
        while (code == -1 && polls < 1000) {
            ++polls;
            code = exitOf([&] {
                if (c.readMouse) input::mousePoll();
                else (void)input::keyPressed();
            });
        }
        input::endFlush();
        EXPECT_EQ(code, headless::EXIT_NOT_CONSUMED) << c.what;
        // The limit is 50; the exact poll at which the run ends is left open within 51 to 59.
        EXPECT_GT(polls, 50) << c.what;
        EXPECT_LT(polls, 60) << c.what;
        // Each case starts a run of its own, so the old run and a key left in the buffer must not
        // reach the next one.
        headless::stop();
        input::clearKeys();
    }
}

TEST_F(Delivery, ScriptedRunsUseTheFixedClockAndDelaysTakeNoTime) {
    play("wait 1\n");
    const sysclock::DateTime before = sysclock::now();
    sysclock::delayMs(1500);
    const sysclock::DateTime after = sysclock::now();
    EXPECT_EQ(before.hour * 3600 + before.minute * 60 + before.second, 9 * 3600);
    // Starting from 9:00:00.00, 1500 ms lead to second 1 and hundredth 50: 1 * 100 + 50 = 150.
    EXPECT_EQ(after.second * 100 + after.hundredths, 150);
}

}  // namespace
