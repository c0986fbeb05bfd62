// The real window under a virtual X server, with each renderer: it starts
// with the program's icon, answers a menu, the Alt hotkeys and Quit driven
// with xdotool (there is no window manager, so the window is focused by
// hand), and shows the same pixels as a scripted run, scaled by a whole
// factor, each key shown once the window has slept waiting for it.  What it
// costs when idle is measured by tools/window_bench.sh (make bench).
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <vector>
#include <unistd.h>

#include "app/icon.hpp"
#include "support/png_compare.hpp"
#include "support/run_script.hpp"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

std::string output(const std::string& command) {
    std::string out;
    std::FILE* p = popen(command.c_str(), "r");
    if (p == nullptr) return out;
    std::array<char, 4096> buf{};
    std::size_t n;
    while ((n = std::fread(buf.data(), 1, buf.size(), p)) > 0) out.append(buf.data(), n);
    pclose(p);
    return out;
}

// A process started in the background with its own environment.
pid_t spawn(const std::string& command) {
    const pid_t pid = fork();
    if (pid == 0) {
        setpgid(0, 0);
        execl("/bin/sh", "sh", "-c", ("exec " + command).c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    return pid;
}

struct VirtualDisplay {
    std::string name;
    pid_t server = -1;
    VirtualDisplay() {
        for (int n = 90 + static_cast<int>(getpid() % 100); n < 400; ++n) {
            if (fs::exists("/tmp/.X11-unix/X" + std::to_string(n)) || fs::exists("/tmp/.X" + std::to_string(n) + "-lock"))
                continue;
            name = ":" + std::to_string(n);
            server = spawn("Xvfb " + name + " -screen 0 1300x1024x24 -nolisten tcp >/dev/null 2>&1");
            for (int i = 0; i < 100 && !fs::exists("/tmp/.X11-unix/X" + std::to_string(n)); ++i)
                std::this_thread::sleep_for(50ms);
            return;
        }
    }
    ~VirtualDisplay() {
        if (server > 0) {
            kill(-server, SIGTERM);
            waitpid(server, nullptr, 0);
        }
    }
    std::string run(const std::string& command) const { return output("DISPLAY=" + name + " " + command + " 2>/dev/null"); }
};

// The window's icon as the X server holds it: width, height, then one ARGB
// value a pixel; empty when there is none.
std::vector<unsigned long> windowIcon(const VirtualDisplay& display, const std::string& window) {
    std::string text = display.run("xprop -id " + window + " -notype -f _NET_WM_ICON 32c ' = $0+' _NET_WM_ICON");
    std::vector<unsigned long> values;
    const std::size_t equals = text.find('=');
    if (equals == std::string::npos) return values;
    for (char& c : text) if (c == ',') c = ' ';
    std::istringstream in(text.substr(equals + 1));
    unsigned long v = 0;
    while (in >> v) values.push_back(v);
    return values;
}

class Window : public ::testing::TestWithParam<const char*> {};

TEST_P(Window, StartsAnswersTheMenusAndShowsTheScriptedScreens) {
    const std::string renderer = GetParam();
    const fs::path dir = testsupport::freshDir("window-" + renderer);
    VirtualDisplay display;
    ASSERT_GT(display.server, 0);

    // The same first screen, scripted.
    const auto scripted =
        testsupport::runScript(dir, "shot start\nalt Z\nkey Enter\nshot limits\nkey Enter\nalt Q\nkey Enter\n");
    ASSERT_EQ(scripted.exitCode, 0) << scripted.stdErr;

    // Under the sanitizers the window's system libraries (X, D-Bus) keep some
    // allocations until the process ends: memory errors are still caught, leaks
    // are looked for in the scripted runs.
    const pid_t program = spawn("env DISPLAY=" + display.name + " SDL_VIDEODRIVER=x11 ASAN_OPTIONS=detect_leaks=0 TALMEDOR_RENDERER=" +
                                renderer + " '" TALMEDOR_BINARY "' --dir '" + dir.string() + "' >'" +
                                (dir / "window.out").string() + "' 2>&1");
    const std::string id = display.run("xdotool search --sync --onlyvisible --name '^TALMEDOR$' | head -1");
    ASSERT_FALSE(id.empty()) << "no window";
    const std::string window = id.substr(0, id.find('\n'));
    display.run("xdotool windowfocus --sync " + window);
    std::this_thread::sleep_for(500ms);

    // The icon of app/talmedor.svg, pixel for pixel.
    const std::vector<unsigned long> icon = windowIcon(display, window);
    ASSERT_EQ(icon.size(), 2u + appicon::SIZE * appicon::SIZE) << "no icon of the right size";
    EXPECT_EQ(icon[0], static_cast<unsigned long>(appicon::SIZE));
    EXPECT_EQ(icon[1], static_cast<unsigned long>(appicon::SIZE));
    int iconDiffers = 0;
    for (std::size_t i = 0; i < appicon::SIZE * appicon::SIZE; ++i) {
        const std::uint8_t* p = appicon::RGBA + i * 4;
        const unsigned long argb = (static_cast<unsigned long>(p[3]) << 24) | (static_cast<unsigned long>(p[0]) << 16) |
                                   (static_cast<unsigned long>(p[1]) << 8) | p[2];
        iconDiffers += icon[2 + i] != argb ? 1 : 0;
    }
    EXPECT_EQ(iconDiffers, 0);

    // The window shows the scripted screens, each pixel a square of scale x
    // scale, apart from the pointer, which the window draws over them.
    auto pixelsDiffering = [&](const std::string& name) -> long {
        testsupport::IndexedImage expected;
        std::string error;
        if (!testsupport::loadIndexedPng(scripted.screensDir / (name + ".png"), expected, &error)) {
            ADD_FAILURE() << error;
            return -1;
        }
        // The pointer out of the way, in the top left corner.
        display.run("xdotool mousemove --window " + window + " 2 2");
        std::this_thread::sleep_for(300ms);
        const fs::path shot = dir / ("window-" + name + ".png");
        display.run("import -window " + window + " png24:'" + shot.string() + "'");
        int w = 0, h = 0;
        std::istringstream(display.run("identify -format '%w %h' '" + shot.string() + "'")) >> w >> h;
        const int scale = std::min(w / 640, h / 480);
        if (scale < 1) {
            ADD_FAILURE() << "window of " << w << " x " << h;
            return -1;
        }
        const int ox = (w - 640 * scale) / 2, oy = (h - 480 * scale) / 2;
        const std::string rgb = output("convert '" + shot.string() + "' rgb:- 2>/dev/null");
        if (rgb.size() != static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 3) return -1;
        long differ = 0;
        for (int y = 0; y < 480; ++y)
            for (int x = 0; x < 640; ++x) {
                if (x < 18 && y < 26) continue;   // the pointer
                const auto& want = expected.palette[expected.at(x, y)];
                for (int dy = 0; dy < scale; ++dy)
                    for (int dx = 0; dx < scale; ++dx) {
                        const std::size_t at = (static_cast<std::size_t>(oy + y * scale + dy) * static_cast<std::size_t>(w) +
                                                static_cast<std::size_t>(ox + x * scale + dx)) * 3;
                        for (std::size_t c = 0; c < 3; ++c)
                            if (static_cast<std::uint8_t>(rgb[at + c]) != want[c]) ++differ;
                    }
            }
        return differ;
    };
    // A busy machine may take a while to show a frame: look again for a few seconds.
    auto settlesOn = [&](const std::string& name) {
        long differ = -1;
        for (int attempt = 0; attempt < 15 && differ != 0; ++attempt) {
            if (attempt > 0) std::this_thread::sleep_for(300ms);
            differ = pixelsDiffering(name);
        }
        return differ;
    };
    EXPECT_EQ(settlesOn("start"), 0);

    // A menu opened and closed with the mouse, the information boxes by their hotkey, then Quit.
    auto key = [&](const std::string& k) {
        display.run("xdotool key --window " + window + " " + k);
        std::this_thread::sleep_for(400ms);
    };
    display.run("xdotool mousemove --window " + window + " 40 16");
    std::this_thread::sleep_for(300ms);
    display.run("xdotool mousemove --window " + window + " 600 600 click 1");
    std::this_thread::sleep_for(300ms);
    key("alt+z");
    key("Return");   // the about box, whose memory figures are the machine's
    EXPECT_EQ(settlesOn("limits"), 0);
    key("Return");
    key("alt+q");
    key("Return");
    int status = 0;
    for (int i = 0; i < 100 && waitpid(program, &status, WNOHANG) == 0; ++i) std::this_thread::sleep_for(100ms);
    if (waitpid(program, &status, WNOHANG) == 0 && kill(program, 0) == 0) {
        kill(-program, SIGKILL);
        waitpid(program, &status, 0);
        FAIL() << "the window did not end after Quit: " << testsupport::readWholeFile(dir / "window.out");
    }
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << testsupport::readWholeFile(dir / "window.out");
    if (!HasFailure()) fs::remove_all(dir);   // else the pictures stay to be looked at
}

// The software renderer unless another is asked for by name.
INSTANTIATE_TEST_SUITE_P(Renderers, Window, ::testing::Values("software", "opengl"),
                         [](const ::testing::TestParamInfo<const char*>& p) { return std::string(p.param); });

}  // namespace
