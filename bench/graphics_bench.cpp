// What the screens do most: fill the desktop, write a line of text, save and
// restore the area under a dialog, invert a highlight.
#include <benchmark/benchmark.h>

#include <vector>

#include "platform/graphics.hpp"

namespace {

void BM_DesktopBarFullScreen(benchmark::State& state) {
    gfx::initGraph();
    gfx::setFillStyle(gfx::FillPattern::Interleave, 3);
    for (auto _ : state) {
        gfx::bar(0, 0, 639, 479);
        benchmark::DoNotOptimize(gfx::framebuffer());
    }
}
BENCHMARK(BM_DesktopBarFullScreen);

void BM_SolidBarFullScreen(benchmark::State& state) {
    gfx::initGraph();
    gfx::setFillStyle(gfx::FillPattern::Solid, 8);
    for (auto _ : state) {
        gfx::bar(0, 0, 639, 479);
        benchmark::DoNotOptimize(gfx::framebuffer());
    }
}
BENCHMARK(BM_SolidBarFullScreen);

const char LINE80[] = "Vote Standard \x82tabli d'apr\x8As les quotes parts de copropri\x82t\x82 - point n\xF8 12 01234";
static_assert(sizeof(LINE80) - 1 == 80);

void BM_DefaultFont80Characters(benchmark::State& state) {
    gfx::initGraph();
    gfx::setColor(11);
    for (auto _ : state) {
        gfx::outTextXY(0, 200, LINE80);
        benchmark::DoNotOptimize(gfx::framebuffer());
    }
}
BENCHMARK(BM_DefaultFont80Characters);

void BM_StrokedFont80Characters(benchmark::State& state) {
    gfx::initGraph();
    gfx::setColor(11);
    gfx::setTextStyle(gfx::Font::Small, 0, 4);
    for (auto _ : state) {
        gfx::outTextXY(0, 200, LINE80);
        benchmark::DoNotOptimize(gfx::framebuffer());
    }
}
BENCHMARK(BM_StrokedFont80Characters);

// A file selector's area, saved when it opens and put back when it closes.
void BM_SaveAndRestoreDialogArea(benchmark::State& state) {
    gfx::initGraph();
    std::vector<std::uint8_t> block(gfx::imageSize(183, 88, 455, 410));
    for (auto _ : state) {
        gfx::getImage(183, 88, 455, 410, block.data());
        gfx::putImage(183, 88, block.data(), gfx::PutMode::Copy);
        benchmark::DoNotOptimize(block.data());
    }
}
BENCHMARK(BM_SaveAndRestoreDialogArea);

// A menu row highlight: copied and put back inverted.
void BM_InvertMenuRow(benchmark::State& state) {
    gfx::initGraph();
    std::vector<std::uint8_t> block(gfx::imageSize(53, 22, 200, 36));
    for (auto _ : state) {
        gfx::getImage(53, 22, 200, 36, block.data());
        gfx::putImage(53, 22, block.data(), gfx::PutMode::Not);
        benchmark::DoNotOptimize(block.data());
    }
}
BENCHMARK(BM_InvertMenuRow);

}  // namespace
