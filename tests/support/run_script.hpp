#pragma once
// Runs the program headless on a script in a fresh working directory.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>
#include <sys/wait.h>
#include <system_error>
#include <unistd.h>
#include <cstdio>
#include <functional>
#include <string_view>

#include <gtest/gtest.h>

namespace testsupport {

struct ScriptRun {
    int exitCode = -1;
    std::filesystem::path workDir;    // the program's working directory
    std::filesystem::path screensDir; // workDir / "screens"
    std::string textLog;              // contents of the text log
    std::string stdErr;
};

// Removes, at the end of each test that passed, the directories freshDir made
// for it; a test that failed leaves them to tell why.
class RemoveDirsOfPassedTests : public ::testing::EmptyTestEventListener {
public:
    static std::vector<std::filesystem::path>& made() {
        static std::vector<std::filesystem::path> dirs;
        return dirs;
    }
    void OnTestEnd(const ::testing::TestInfo& info) override {
        if (info.result() != nullptr && info.result()->Passed())
            for (const auto& dir : made()) {
                std::error_code ignored;
                std::filesystem::remove_all(dir, ignored);
            }
        made().clear();
    }
};

// A fresh empty directory under the temporary area, of its own for each test
// and each test process (tests run side by side, from several build trees
// too), with a short path (the selector refuses long ones).  It goes when the
// test passes.
inline std::filesystem::path freshDir(const std::string& name) {
    static const bool cleanerInstalled = [] {
        ::testing::UnitTest::GetInstance()->listeners().Append(new RemoveDirsOfPassedTests);
        return true;
    }();
    (void)cleanerInstalled;
    std::string unique = name;
    if (const auto* info = ::testing::UnitTest::GetInstance()->current_test_info()) {
        char tag[16];
        std::snprintf(tag, sizeof tag, "-%08zx",
                      std::hash<std::string>{}(std::string(info->test_suite_name()) + "." + info->name()) & 0xFFFFFFFFu);
        unique += tag;
    }
    unique += "-" + std::to_string(static_cast<long>(::getpid()));
    auto dir = std::filesystem::temp_directory_path() / ("talmedor-" + unique);
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    RemoveDirsOfPassedTests::made().push_back(dir);
    return dir;
}

// A fresh directory holding one file copied under a name of the test's choice.
inline std::filesystem::path freshDirWith(const std::string& name, const std::filesystem::path& source,
                                          const std::string& asName) {
    const std::filesystem::path dir = freshDir(name);
    std::filesystem::copy_file(source, dir / asName);
    return dir;
}

inline std::string readWholeFile(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

inline void writeWholeFile(const std::filesystem::path& p, const std::string& bytes) {
    std::ofstream out(p, std::ios::binary);
    out << bytes;
}

// A few idle polls around each click and after each Enter, for scripts
// written before the runner waited for the screen to settle.
inline std::string paced(std::string_view script) {
    std::string out;
    std::size_t start = 0;
    while (start < script.size()) {
        std::size_t end = script.find('\n', start);
        if (end == std::string_view::npos) end = script.size();
        const std::string_view line = script.substr(start, end - start);
        const bool click = line.substr(0, 6) == "click ";
        if (click) out += "wait 5\n";
        out.append(line);
        out += '\n';
        if (click || line == "key Enter") out += "wait 5\n";
        start = end + 1;
    }
    return out;
}

// The lines of a CR LF file, without their ends.
inline std::vector<std::string> crlfLines(const std::string& bytes) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < bytes.size()) {
        std::size_t end = bytes.find("\r\n", start);
        if (end == std::string::npos) end = bytes.size();
        lines.push_back(bytes.substr(start, end - start));
        start = end + 2;
    }
    return lines;
}

// Runs a script file where it lies, as a person replays it: the text log,
// stderr and the screens go into the working directory.  extraArgs are added
// after the runner's own arguments (e.g. "--no-ems").
inline ScriptRun runScriptFile(const std::filesystem::path& workDir, const std::filesystem::path& scriptPath,
                               const std::string& extraArgs = "") {
    ScriptRun r;
    r.workDir = workDir;
    r.screensDir = workDir / "screens";
    std::filesystem::create_directories(r.screensDir);
    const auto logPath = workDir / "text.log";
    const auto errPath = workDir / "stderr.txt";
    const std::string cmd = "cd '" + workDir.string() + "' && '" TALMEDOR_BINARY "' --headless --script '" +
                            scriptPath.string() + "' --screens '" + r.screensDir.string() + "' --text-log '" +
                            logPath.string() + "' " + extraArgs + " 2>'" + errPath.string() + "'";
    const int status = std::system(cmd.c_str());
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    r.textLog = readWholeFile(logPath);
    r.stdErr = readWholeFile(errPath);
    return r;
}

// The same for a script held in a string, written to the working directory first.
inline ScriptRun runScript(const std::filesystem::path& workDir, const std::string& script,
                           const std::string& extraArgs = "") {
    const auto scriptPath = workDir / "run.script";
    writeWholeFile(scriptPath, script);
    return runScriptFile(workDir, scriptPath, extraArgs);
}

}  // namespace testsupport
