// Headless start-up: from the start of start-up to the main loop's first
// poll, when the desktop and the title box are on the screen and the program
// waits for the user.
#include <benchmark/benchmark.h>

#include "platform/backend.hpp"
#include "platform/clock.hpp"
#include "platform/graphics.hpp"
#include "shell/main_loop.hpp"

namespace {

struct FirstPollReached {};

// Ends the run at the first input poll.
struct StopAtFirstPoll final : backend::Backend {
    void poll() override { throw FirstPollReached{}; }
    void delay(int) override {}
};

void BM_HeadlessStartUpToFirstPoll(benchmark::State& state) {
    StopAtFirstPoll stopper;
    sysclock::setVirtual(true);
    backend::install(&stopper);
    for (auto _ : state) {
        try {
            shell::startUp({});
            shell::runMainLoop();
        } catch (const FirstPollReached&) {
        }
        state.PauseTiming();
        benchmark::DoNotOptimize(gfx::framebuffer());
        shell::shutDown();
        state.ResumeTiming();
    }
    backend::install(nullptr);
    state.SetLabel("start-up, desktop and title box drawn");
}
BENCHMARK(BM_HeadlessStartUpToFirstPoll)->Unit(benchmark::kMicrosecond);

}  // namespace
