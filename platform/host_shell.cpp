// Running the command interpreter.  The program's state stays in memory: the
// interpreter is a child process and the program waits for it.
#include "platform/host_shell.hpp"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace hostshell {

namespace {

Runner runner = nullptr;

bool executable(const std::string& path) { return !path.empty() && access(path.c_str(), X_OK) == 0; }

// A program name looked up along PATH; empty when not found.
std::string findInPath(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::string dirs = path != nullptr ? path : "/usr/bin:/bin";
    std::size_t start = 0;
    while (start <= dirs.size()) {
        std::size_t end = dirs.find(':', start);
        if (end == std::string::npos) end = dirs.size();
        const std::string candidate = (end > start ? dirs.substr(start, end - start) : std::string(".")) + "/" + name;
        if (executable(candidate)) return candidate;
        start = end + 1;
    }
    return {};
}

std::string interpreter() {
    for (const char* var : {"COMSPEC", "SHELL"}) {
        const char* value = std::getenv(var);
        if (value == nullptr) continue;
        std::string v = value;
        if (v.find('/') == std::string::npos) v = findInPath(v);
        if (executable(v)) return v;
    }
    return "/bin/sh";
}

}  // namespace

void setRunner(Runner r) { runner = r; }

void runCommandInterpreter() {
    if (runner != nullptr) runner();
}

bool runAndWait(WaitHook whileWaiting) {
    const std::string shell = interpreter();
    std::string terminal;
    if (isatty(STDIN_FILENO) == 0) {
        // Started from a desktop launcher: the interpreter needs a terminal of its own.
        terminal = findInPath("x-terminal-emulator");
        if (terminal.empty()) terminal = findInPath("xterm");
        if (terminal.empty()) return false;
    }

    // As system() does: a Ctrl+C typed to the interpreter must not end the program.
    struct sigaction ignore{}, oldInt{}, oldQuit{};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGINT, &ignore, &oldInt);
    sigaction(SIGQUIT, &ignore, &oldQuit);

    const pid_t child = fork();
    if (child == 0) {
        sigaction(SIGINT, &oldInt, nullptr);
        sigaction(SIGQUIT, &oldQuit, nullptr);
        signal(SIGXFSZ, SIG_DFL);   // the program ignores it; the interpreter's commands must not

        if (terminal.empty()) {
            execl(shell.c_str(), shell.c_str(), static_cast<char*>(nullptr));
        } else {
            execl(terminal.c_str(), terminal.c_str(), "-e", shell.c_str(), static_cast<char*>(nullptr));
        }
        _exit(127);
    }
    bool started = child > 0;
    if (started) {
        int status = 0;
        for (;;) {
            const pid_t r = waitpid(child, &status, whileWaiting != nullptr ? WNOHANG : 0);
            if (r == child || (r < 0 && errno != EINTR)) break;
            if (r == 0) whileWaiting();
        }
        started = !(WIFEXITED(status) && WEXITSTATUS(status) == 127);
    }
    sigaction(SIGINT, &oldInt, nullptr);
    sigaction(SIGQUIT, &oldQuit, nullptr);
    return started;
}

}  // namespace hostshell
