// A seeded stream of random clicks, moves and keys on a loaded sample
// co-ownership, through every menu: the program may end (Quit), stop for a
// script that ran out or an action it never takes, but never crash, abort or
// hang.  TALMEDOR_MONKEY_EVENTS sets the length of the stream (`make monkey`
// runs a long one); the default is a short stream for every test run.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <sys/wait.h>

#include "support/run_script.hpp"

namespace {

namespace fs = std::filesystem;

const fs::path SAMPLES = fs::path(TALMEDOR_SOURCE_DIR) / "samples";

constexpr const char* KEYS[] = {"Enter", "Esc",  "Tab",  "Space", "Backspace", "Del",  "Ins",  "Home", "End",
                                "PgUp",  "PgDn", "Up",   "Down",  "Left",      "Right", "F1",   "F2",   "F3",
                                "F4",    "F5",   "F6",   "F7",    "F8",        "F9",    "F10",  "Ctrl+Left",
                                "Ctrl+Right"};
// Every menu hotkey but Quit's, so that a stream keeps going.
constexpr const char* HOTKEYS = "ZGCMARODLJFPITX";
constexpr const char* TYPED = "abcXYZ019 .-*éà";

std::string randomStream(std::uint32_t seed, int events) {
    std::mt19937 rng(seed);
    auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<std::uint32_t>(n)); };
    std::string s;
    for (int i = 0; i < events; ++i) {
        const int kind = pick(100);
        if (kind < 40) {
            // Clicks: a quarter of them on the menu bar.  A pull-down open under
            // the pointer takes no keys until a press closes it, so a click on
            // the bar is followed by one below it, which may choose an item.
            const int x = pick(640);
            if (pick(4) == 0) {
                s += "click " + std::to_string(x) + " " + std::to_string(pick(20)) + "\n";
                s += "click " + std::to_string(std::clamp(x + pick(120) - 20, 0, 639)) + " " + std::to_string(22 + pick(200)) + "\n";
            } else {
                s += "click " + std::to_string(x) + " " + std::to_string(22 + pick(458)) + "\n";
            }
        } else if (kind < 52) {
            s += "move " + std::to_string(pick(640)) + " " + std::to_string(22 + pick(458)) + "\n";
        } else if (kind < 80) {
            s += std::string("key ") + KEYS[pick(static_cast<int>(std::size(KEYS)))] + "\n";
        } else if (kind < 90) {
            std::string word;
            const std::string typed = TYPED;
            for (int k = pick(6) + 1; k > 0; --k) {
                const std::size_t at = static_cast<std::size_t>(pick(static_cast<int>(typed.size())));
                // Keep UTF-8 sequences whole.
                std::size_t len = 1;
                if (static_cast<unsigned char>(typed[at]) >= 0x80) {
                    if ((static_cast<unsigned char>(typed[at]) & 0xC0) == 0x80) continue;
                    len = 2;
                }
                word += typed.substr(at, len);
            }
            if (!word.empty() && word.front() != ' ') s += "type " + word + "\n";
        } else if (kind < 97) {
            s += std::string("alt ") + HOTKEYS[pick(static_cast<int>(std::char_traits<char>::length(HOTKEYS)))] + "\n";
        } else {
            s += pick(2) ? "caps on\n" : "caps off\n";
        }
    }
    return s;
}

int eventsWanted() {
    const char* env = std::getenv("TALMEDOR_MONKEY_EVENTS");
    const int n = env != nullptr ? std::atoi(env) : 0;
    return n > 0 ? n : 20000;
}

TEST(Monkey, RandomActionsOnALoadedFileNeverCrashOrHang) {
    const int total = eventsWanted();
    constexpr int PER_RUN = 1500;
    for (int run = 0, done = 0; done < total; ++run, done += PER_RUN) {
        const std::uint32_t seed = 20261225u + static_cast<std::uint32_t>(run);
        SCOPED_TRACE("seed " + std::to_string(seed));
        const fs::path dir = testsupport::freshDir("monkey-" + std::to_string(run));
        for (const char* f : {"PLATANES.FIC", "MODELE.PRO", "MODELE.VOT", "MODELE.FIN", "ARTICLES.AID"})
            fs::copy_file(SAMPLES / f, dir / f);
        // Load the sample through "Mise à jour", then play the stream.
        const std::string script = "alt M\nclick 382 209\ntype PLATANES.FIC\nkey Enter\n" +
                                   randomStream(seed, std::min(PER_RUN, total - done));
        testsupport::writeWholeFile(dir / "monkey.script", script);
        const std::string cmd = "cd '" + dir.string() + "' && timeout -s KILL 300 '" TALMEDOR_BINARY
                                "' --headless --script monkey.script --screens . >/dev/null 2>stderr.txt";
        const int status = std::system(cmd.c_str());
        ASSERT_TRUE(WIFEXITED(status)) << "killed by a signal or a hang; replay with " << (dir / "monkey.script");
        const int code = WEXITSTATUS(status);
        // 0: a Quit was confirmed; 3: the stream ended first; 4: an action the screen never takes.
        ASSERT_TRUE(code == 0 || code == 3 || code == 4)
            << "exit " << code << ": " << testsupport::readWholeFile(dir / "stderr.txt") << " replay with "
            << (dir / "monkey.script");
        if (std::getenv("TALMEDOR_MONKEY_KEEP") != nullptr)
            std::printf("seed %u: exit %d, %s\n", seed, code, dir.c_str());
        else
            fs::remove_all(dir);
    }
}

}  // namespace
