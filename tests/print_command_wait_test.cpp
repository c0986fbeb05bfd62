// A print command that keeps the program waiting, one that never ends or
// never takes its bytes: the box "Impression en cours" stands at most 10 s
// of the program's clock, "Abandonner" ends it at once, and either way the
// command and what it started are ended and the job fails with the problem
// box.  On the fixed clock of a scripted run the 10 s take no real time: a
// command that sleeps 30 s costs the test a fraction of a second.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "data/settings.hpp"
#include "platform/clock.hpp"
#include "platform/graphics.hpp"
#include "platform/printer_port.hpp"
#include "printing/printer_output.hpp"
#include "tests/data_test_dirs.hpp"
#include "tests/printing_fixture.hpp"
#include "tests/support/run_script.hpp"
#include "tests/support/script_case.hpp"
#include "tests/support/scripted_input.hpp"
#include "ui/slots.hpp"
#include "ui/widgets.hpp"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

const std::string WAIT_BOX = "320 237 11 Impression en cours\n";
const std::string PROBLEM_BOX = "320 225 11 Probleme d'imprimante !\n320 245 11 Erreur De transmision\n";

class PrintCommandWait : public ::testing::Test {
protected:
    fs::path dir;
    std::string logPath, pidFile;
    void SetUp() override {
        dir = testdirs::ownDir("prn-wait");
        logPath = (dir / "text.log").string();
        pidFile = (dir / "command.pid").string();
        printingtest::setPrinter("", 66, 1);
        printerport::setStatus(printerport::READY);
        ::setenv("TALMEDOR_PDF", "0", 1);
        sysclock::setVirtual(true);
        sysclock::setVirtualTime(2024, 6, 7, 18, 30);
        gfx::setTextLogPath(logPath.c_str());
    }
    void TearDown() override {
        gfx::setTextLogPath(nullptr);
        printerport::close();
        printerport::clearStatus();
        ::unsetenv("TALMEDOR_PRINTER");
        ::unsetenv("TALMEDOR_PDF");
        sysclock::setVirtual(false);
        testdirs::removeIfPassed(dir);
    }
    // The command writes down its process (the leader of its group), then does what it is given.
    void printTo(const std::string& then) {
        const std::string command = "|echo $$ > '" + pidFile + "'; " + then;
        ::setenv("TALMEDOR_PRINTER", command.c_str(), 1);
    }
    // Nothing of the command's group is left running (a process that is
    // ended is gone once its signal is taken; the zombies wait for init).
    bool commandGone() const {
        const long group = std::atol(testsupport::readWholeFile(pidFile).c_str());
        if (group <= 0) return false;
        for (int tries = 0; tries < 200; ++tries) {
            bool running = false;
            for (const auto& e : fs::directory_iterator("/proc")) {
                const std::string stat = testsupport::readWholeFile(e.path() / "stat");
                const std::size_t close = stat.rfind(')');
                if (close == std::string::npos || close + 2 >= stat.size()) continue;
                char state = 0;
                long parent = 0, pgrp = 0;
                if (std::sscanf(stat.c_str() + close + 2, "%c %ld %ld", &state, &parent, &pgrp) == 3 && pgrp == group &&
                    state != 'Z')
                    running = true;
            }
            if (!running) return true;
            ::usleep(10000);
        }
        return false;
    }
    static void whenWaitBoxShows(scripted::Session& s) {
        s.until([] {
            return ui::defaultButton == ui::slots::PRINTER_WAIT.first &&
                   ui::widget(ui::defaultButton).label.view() == "Abandonner";
        });
    }
    static void whenProblemBoxShows(scripted::Session& s) {
        s.until([] {
            return ui::defaultButton == ui::slots::PRINTER_PROBLEM.first &&
                   ui::widget(ui::defaultButton).label.view() == "Reprendre";
        });
    }
    // A small document through the printing layer.
    static void printADocument(std::size_t lines = 3) {
        ASSERT_TRUE(printing::startPrintJob());
        for (std::size_t i = 0; i < lines; ++i) printing::printLine(std::string(70, 'L'));
        printing::finishPrintJob();
    }
};

TEST_F(PrintCommandWait, ACommandThatNeverEndsIsGivenTenSecondsOfTheClockThenEnded) {
    printTo("cat > /dev/null; sleep 30");
    long long opened = 0, ended = 0;
    const auto start = Clock::now();
    {
        scripted::Session s;
        whenWaitBoxShows(s);
        s.then([&] { opened = sysclock::steadyMs(); });
        whenProblemBoxShows(s);
        s.then([&] { ended = sysclock::steadyMs(); });
        s.click(260, 290);   // "Terminer"
        printADocument();
        EXPECT_TRUE(s.allUsed());
    }
    EXPECT_LT(Clock::now() - start, std::chrono::seconds(30)) << "the command's 30 s were not waited for";
    EXPECT_GE(ended - opened, printerport::COMMAND_WAIT_MS);
    EXPECT_LT(ended - opened, printerport::COMMAND_WAIT_MS + 1000);
    EXPECT_TRUE(testsupport::logFollowsExcerpt(testsupport::readWholeFile(logPath), WAIT_BOX + PROBLEM_BOX));
    EXPECT_TRUE(commandGone());
}

TEST_F(PrintCommandWait, AbandonnerEndsTheCommandAtOnce) {
    printTo("cat > /dev/null; sleep 30");
    long long opened = 0, ended = 0;
    {
        scripted::Session s;
        whenWaitBoxShows(s);
        s.then([&] { opened = sysclock::steadyMs(); });
        s.click(320, 272);   // "Abandonner"
        whenProblemBoxShows(s);
        s.then([&] { ended = sysclock::steadyMs(); });
        s.click(260, 290);
        printADocument();
        EXPECT_TRUE(s.allUsed());
    }
    EXPECT_LT(ended - opened, 2000);
    EXPECT_TRUE(testsupport::logFollowsExcerpt(testsupport::readWholeFile(logPath), WAIT_BOX + PROBLEM_BOX));
    EXPECT_TRUE(commandGone());
}

TEST_F(PrintCommandWait, ACommandThatTakesNoBytesIsWaitedForTheSameWay) {
    // The pipe holds some 64 KB: a document of 1 MB waits on the command.
    printTo("sleep 30");
    {
        scripted::Session s;
        whenWaitBoxShows(s);
        whenProblemBoxShows(s);
        s.click(260, 290);
        printADocument(15000);
        EXPECT_TRUE(s.allUsed());
    }
    EXPECT_FALSE(printing::jobStopped()) << "the next job starts afresh";
    EXPECT_TRUE(testsupport::logFollowsExcerpt(testsupport::readWholeFile(logPath), WAIT_BOX + PROBLEM_BOX));
    EXPECT_TRUE(commandGone());
}

TEST_F(PrintCommandWait, ACommandThatEndsAtOnceShowsNoBox) {
    const fs::path out = dir / "OUT.PRN";
    printTo("cat > '" + out.string() + "'");
    {
        scripted::Session s;
        printADocument();
    }
    const std::string log = testsupport::readWholeFile(logPath);
    EXPECT_EQ(log.find("Impression en cours"), std::string::npos);
    EXPECT_EQ(log.find("Probleme d'imprimante"), std::string::npos);
    EXPECT_EQ(testsupport::readWholeFile(out).size(), 1u + 3u + 3u * 72u);   // the set-up byte, ESC C n, the lines
}

// Without a screen to ask (the port alone), the same wait without a box.
TEST_F(PrintCommandWait, ThePortAloneEndsACommandThatOutlastsTheWait) {
    printTo("cat > /dev/null; sleep 30");
    printerport::setCommandWait(nullptr);
    const long long before = sysclock::steadyMs();
    printerport::beginJob();
    ASSERT_TRUE(printerport::write("job\r\n"));
    const printerport::JobResult r = printerport::endJob();
    EXPECT_EQ(r.end.step, printerport::Step::Close);
    EXPECT_EQ(r.end.error, ETIMEDOUT);
    EXPECT_GE(sysclock::steadyMs() - before, printerport::COMMAND_WAIT_MS);
    EXPECT_TRUE(commandGone());
}

// The scripted run of the program itself: a printer command that sleeps 8 s.
TEST(PrintCommandScripted, ACommandThatSleepsCostsTheRunNoRealTime) {
    const fs::path dir = testsupport::freshDir("prn-sleep");
    const testdirs::RemovedWhenPassed cleanup(dir);
    testsupport::writeWholeFile(dir / "ESSAI.P_V", "LIGNE 1\r\nLIGNE 2\r\n");
    const std::string script =
        "move 150 10\nmove 300 139\nmove 400 155\nclick 400 155\n"   // Imprimer / Procès-verbal
        "click 382 209\nkey Esc\ntype ESSAI.P_V\nkey Enter\n"
        "wait 400\n"                                                   // 10 s of the fixed clock go by
        "click 260 290\nalt Q\nkey Enter\n";
    ::setenv("TALMEDOR_PRINTER", "|sleep 8", 1);
    ::setenv("TALMEDOR_PDF", "0", 1);
    const auto start = Clock::now();
    const testsupport::ScriptRun run = testsupport::runScript(dir, script);
    const auto took = Clock::now() - start;
    ::unsetenv("TALMEDOR_PRINTER");
    ::unsetenv("TALMEDOR_PDF");
    ASSERT_EQ(run.exitCode, 0) << run.stdErr;
    EXPECT_LT(took, std::chrono::seconds(8)) << "the command's 8 s were not waited for";
    EXPECT_TRUE(testsupport::logFollowsExcerpt(run.textLog, WAIT_BOX + PROBLEM_BOX));
}

}  // namespace
