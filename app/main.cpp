// Entry point: reads the options, chooses the backend, then runs start-up,
// the main loop and shut-down.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>

#include "platform/backend.hpp"
#include "platform/ems.hpp"
#include "platform/file_lock.hpp"
#include "platform/graphics.hpp"
#include "platform/headless.hpp"
#include "platform/printer_port.hpp"
#include "platform/start_folder.hpp"
#include "shell/main_loop.hpp"
#include "shell/version.hpp"

#ifdef TALMEDOR_WITH_SDL
#include "app/sdl_backend.hpp"
#endif

namespace {

// Also returned when the working folder or the text log cannot be used, not only for a command
// line that is not understood.
constexpr int EXIT_USAGE = 2;
// Covers a window that fails to open and a build without SDL started without --headless. A script
// that cannot be read or parsed ends with headless::EXIT_BAD_SCRIPT instead.
constexpr int EXIT_NO_DISPLAY = 1;

// The defaults describe a plain windowed run. An empty dir leaves the working folder alone, an
// empty textLog means no log, and an empty script means no script file is read.
struct Options {
    bool headless = false;
    bool ems = true;
    bool help = false, version = false, documents = false;
    std::string script, screens = ".", textLog, dir;
};

constexpr const char* USAGE =
    "usage: talmedor [--documents] [--dir DIR] [--no-ems]\n"
    "       talmedor --headless [--script FILE] [--screens DIR] [--text-log FILE] [--no-ems]\n"
    "       talmedor --help | --version\n"
    "\n"
    "Prepares and runs the general meeting of a co-ownership: the lot file, attendance\n"
    "and proxies, the votes, the minutes and the printed documents.\n"
    "\n"
    "  --dir DIR        work in DIR (files are read and written there)\n"
    "  --documents      work in the user's documents folder, ~/TALMEDOR (or DIR),\n"
    "                   made at the first start with the sample and the templates\n"
    "  --no-ems         run without the expanded-memory stand-in\n"
    "  --headless       run without a window, playing the actions of --script FILE\n"
    "  --screens DIR    where the script's shots are written (default: .)\n"
    "  --text-log FILE  write every text drawn, one per line\n"
    "\n"
    "F11 or Alt+Enter toggles full screen.  Printed documents go to TALMEDOR_PRINTER\n"
    "(a file, a device, |command, or pdf for none), by default appended to LPT1.PRN,\n"
    "and each one also to a PDF named after the co-ownership and the document,\n"
    "PLATANES-feuille-de-presence-0001.pdf... (TALMEDOR_PDF=0: no PDF).\n";

void usage(std::FILE* to) { std::fputs(USAGE, to); }

// False when the command line is not understood.
bool parseOptions(int argc, char** argv, Options& o) {
    // Later words overwrite earlier ones: after "--dir A --dir B", dir is B.
    for (int i = 1; i < argc; ++i) {
        std::string_view a = argv[i];
        std::string value;
        bool missingValue = false;
        // An option's value is the next word, or what follows "=": never
        // another option, nor nothing.
        auto takeValue = [&](std::string_view name) {
            // True means the option's name was recognised, even when its value is missing. That
            // ends the else-if chain, so the user is told about the missing value and not about an
            // unknown option.
            if (a == name) {
                // Only a leading "--" is refused: "--script --headless" lacks a value, while
                // "--dir -x" takes "-x". The argc test must come first, as it guards the look at
                // the next word.
                if (i + 1 >= argc || argv[i + 1][0] == '\0' || std::string_view(argv[i + 1]).rfind("--", 0) == 0) {
                    missingValue = true;
                    return true;
                }
                // Moves the loop past the value, so it is not parsed as an option. The view a
                // still holds the option's own word.
                value = argv[++i];
                return true;
            }
            // The length test keeps a[name.size()] in range. "--script=a.txt" gives "a.txt", while
            // "--scripts" has no "=" at index 8 and ends as unknown.
            if (a.size() > name.size() && a.substr(0, name.size()) == name && a[name.size()] == '=') {
                value = std::string(a.substr(name.size() + 1));
                missingValue = value.empty();
                return true;
            }
            return false;
        };
        // Flags must match the whole word, so "--headless=1" is an unknown option.
        if (a == "--headless") o.headless = true;
        else if (a == "--no-ems") o.ems = false;
        else if (a == "--help" || a == "-h") o.help = true;
        else if (a == "--version") o.version = true;
        else if (a == "--documents") o.documents = true;
        else if (takeValue("--dir")) o.dir = value;
        else if (takeValue("--script")) o.script = value;
        else if (takeValue("--screens")) o.screens = value;
        else if (takeValue("--text-log")) o.textLog = value;
        else {
            std::fprintf(stderr, "talmedor: unknown option %s\n", argv[i]);
            return false;
        }
        if (missingValue) {
            // Cuts "--dir=" down to "--dir". Without "=", find gives npos and substr keeps the
            // whole word.
            const std::string name(a.substr(0, a.find('=')));
            std::fprintf(stderr, "talmedor: %s needs a value\n", name.c_str());
            return false;
        }
    }
    // Checked after the loop, so --headless may stand before or after --script.
    if (!o.script.empty() && !o.headless) {
        std::fputs("talmedor: --script needs --headless\n", stderr);
        return false;
    }
    return true;
}

// Reads and checks the whole script before anything runs.
bool startScript(const Options& o) {
    // Stays empty without --script and is parsed all the same, so both cases reach headless::start
    // by one path.
    std::string text;
    if (!o.script.empty()) {
        std::ifstream in(o.script, std::ios::binary);
        if (!in) {
            std::fprintf(stderr, "talmedor: cannot read the script %s\n", o.script.c_str());
            return false;
        }
        // An empty file sets the failbit of s, as nothing is inserted, but str() still gives the
        // empty text.
        std::ostringstream s;
        s << in.rdbuf();
        text = s.str();
    }
    headless::Script script;
    headless::ParseError error;
    if (!headless::parseScript(text, script, error)) {
        std::fprintf(stderr, "talmedor: %s, line %d: %s\n", o.script.c_str(), error.line, error.message.c_str());
        return false;
    }
    headless::Settings settings;
    settings.screensDir = o.screens;
    // The script is moved from here and must not be used afterwards.
    headless::start(std::move(script), settings);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (!parseOptions(argc, argv, options)) {
        usage(stderr);
        return EXIT_USAGE;
    }
    if (options.help) {
        usage(stdout);
        return 0;
    }
    if (options.version) {
        std::printf("talmedor %s\n", std::string(shell::VERSION_TEXT).c_str());
        return 0;
    }
    if (options.documents || !options.dir.empty()) {
        // --dir wins over the default folder: "--documents --dir D" makes D if needed and works
        // there.
        const std::string dir = options.dir.empty() ? startfolder::documentsFolder() : options.dir;
        // Filled by whichever step fails; enter is not tried when makeFolder has failed.
        std::string error;
        // Only a documents folder is made; a folder named alone must be there.
        if ((options.documents && !startfolder::makeFolder(dir, error)) || !startfolder::enter(dir, error)) {
            std::fprintf(stderr, "talmedor: cannot work in %s (%s)\n", dir.c_str(), error.c_str());
            return EXIT_USAGE;
        }
    }
    // Opened now, so that a log that cannot be written is told before anything runs.
    if (!options.textLog.empty() && !gfx::setTextLogPath(options.textLog.c_str())) {
        std::fprintf(stderr, "talmedor: cannot write the text log %s (%s)\n", options.textLog.c_str(),
                     std::strerror(errno));
        return EXIT_USAGE;
    }
    if (options.headless) {
        if (!startScript(options)) return headless::EXIT_BAD_SCRIPT;
    } else {
#ifdef TALMEDOR_WITH_SDL
        std::string error;
        // On success this also installs the window as the backend. On failure it has already
        // undone its own SDL set-up, so returning without sdlwindow::close() leaves nothing open.
        if (!sdlwindow::open(error)) {
            std::fprintf(stderr,
                         "talmedor: cannot open a window (%s).\n"
                         "Run it where a display is available, or use --headless --script FILE.\n",
                         error.c_str());
            return EXIT_NO_DISPLAY;
        }
#else
        std::fputs("talmedor: built without the window; use --headless --script FILE.\n", stderr);
        return EXIT_NO_DISPLAY;
#endif
    }
    // Must precede startUp, which is given the same choice in its .ems field.
    if (!options.ems) ems::setAvailable(false);

    // However the program ends, the co-ownership's lock does not stay behind.
    filelock::releaseAtSignals();
    int code = 0;
    // A HostExit thrown from any of the three calls skips the rest of the block, shutDown
    // included, and its code becomes the exit status. The clean-up below runs either way.
    try {
        // The menu entry's start: a new user works under today's law.
        shell::startUp({.ems = options.ems, .newUserFolder = options.documents});
        shell::runMainLoop();
        code = shell::shutDown();
    } catch (const backend::HostExit& exit) {
        code = exit.code;
    }
    filelock::release();
    printerport::close();
#ifdef TALMEDOR_WITH_SDL
    // Returns at once when no window was opened, so a headless run may call it too.
    sdlwindow::close();
#endif
    headless::stop();
    return code;
}
