// The text editor at full size: a redraw of the whole text screen, a key
// from its arrival to the redrawn screen, and a 420-line text read and saved.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

#include "bench/bench_support.hpp"
#include "platform/graphics.hpp"
#include "platform/input.hpp"
#include "platform/screenshot.hpp"
#include "platform/text_screen.hpp"
#include "texts/text_buffer.hpp"
#include "texts/text_editor.hpp"
#include "texts/text_file.hpp"

namespace {

namespace fs = std::filesystem;

// Every line of the buffer holds text; every third one ends a paragraph.
void fullText() {
    texts::clearEditorText();
    for (int n = 1; n <= texts::EDITOR_LINE_COUNT; ++n) {
        std::string line = "Ligne " + std::to_string(n) + " de l'ordre du jour, r\x82solution et vote ";
        line.resize(n % 3 == 0 ? 60 : texts::EDITOR_LINE_WIDTH, 'x');
        if (n % 3 == 0) line += texts::LINE_END_MARK;
        texts::setLine(texts::editorText, n, line, n % 3 != 0);
    }
}

void editorOnScreen() {
    gfx::restoreCrtMode();
    fullText();
    texts::editorTopLine = 100;
    texts::editorCursorRow = 10;
    texts::editorColumn = 40;
    texts::insertMode = false;
    texts::drawEditorScreen("ORDRE DU JOUR", texts::EditorMode::WithQuorumImport);
}

// The 25 rows written, then the picture a window presents made from them.
void BM_TextScreenRedraw(benchmark::State& state) {
    editorOnScreen();
    std::vector<unsigned char> pixels(gfx::SCREEN_W * gfx::SCREEN_H);
    for (auto _ : state) {
        texts::drawEditorScreen("ORDRE DU JOUR", texts::EditorMode::WithQuorumImport);
        int w = 0, h = 0;
        screenshot::render(pixels.data(), w, h);
        benchmark::DoNotOptimize(pixels.data());
    }
}
BENCHMARK(BM_TextScreenRedraw)->Unit(benchmark::kMicrosecond);

// One key through the editor's pass, then the status line and the picture.
void keystroke(benchmark::State& state, std::uint8_t ch, std::uint8_t scan, bool insert) {
    editorOnScreen();
    texts::insertMode = insert;
    std::vector<unsigned char> pixels(gfx::SCREEN_W * gfx::SCREEN_H);
    for (auto _ : state) {
        texts::editorColumn = 40;
        texts::editorCursorRow = 20;
        texts::editorTopLine = 100;
        texts::editorPass({ch, scan}, {.title = "ORDRE DU JOUR", .mode = texts::EditorMode::WithQuorumImport});
        texts::refreshStatusLine();
        int w = 0, h = 0;
        screenshot::render(pixels.data(), w, h);
        benchmark::DoNotOptimize(pixels.data());
    }
}
void BM_KeystrokeTypedInInsertMode(benchmark::State& state) { keystroke(state, 'a', 0x1E, true); }
void BM_KeystrokeDownScrolls(benchmark::State& state) { keystroke(state, 0, input::scan::DOWN, false); }
void BM_KeystrokeLineDeleted(benchmark::State& state) { keystroke(state, 0, input::scan::F3, false); }
BENCHMARK(BM_KeystrokeTypedInInsertMode)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_KeystrokeDownScrolls)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_KeystrokeLineDeleted)->Unit(benchmark::kMicrosecond);

fs::path benchFile(const char* name) { return benchsupport::runDir() / name; }

void BM_TextRead420Lines(benchmark::State& state) {
    fullText();
    const fs::path path = benchFile("READ.PRO");
    texts::writeTextFile(path.string(), "");
    for (auto _ : state) {
        texts::readTextFile(path.string());
        benchmark::DoNotOptimize(texts::editorText.lines.data());
    }
    fs::remove(path);
}
BENCHMARK(BM_TextRead420Lines)->Unit(benchmark::kMicrosecond);

// Saved through a temporary file, synced, the previous text kept as backup.
void BM_TextWrite420Lines(benchmark::State& state) {
    fullText();
    const fs::path path = benchFile("WRITE.PRO"), backup = benchFile("WRITE.BPR");
    for (auto _ : state) benchmark::DoNotOptimize(texts::writeTextFile(path.string(), backup.string()));
    fs::remove(path);
    fs::remove(backup);
}
BENCHMARK(BM_TextWrite420Lines)->Unit(benchmark::kMicrosecond);

void BM_TextFormatAndParse420Lines(benchmark::State& state) {
    fullText();
    for (auto _ : state) {
        const std::string bytes = texts::formatText(texts::editorText);
        benchmark::DoNotOptimize(texts::parseText(bytes).notes.cut);
    }
}
BENCHMARK(BM_TextFormatAndParse420Lines)->Unit(benchmark::kMicrosecond);

}  // namespace
