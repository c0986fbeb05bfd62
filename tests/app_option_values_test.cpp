// Options that take a value: a missing value is refused instead of the next
// option being taken for it, and a text log that cannot be written is told
// before anything runs.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>
#include <sys/wait.h>

#include "support/run_script.hpp"

namespace {

namespace fs = std::filesystem;

struct ProgramRun {
    // Stays outside the codes the tests expect (0 and 2), so a run ended by a signal cannot pass
    // for a normal exit.
    int code = -1;
    std::string err;
};

// The program in dir, its standard error kept.
ProgramRun runIn(const fs::path& dir, const std::string& args) {
    const fs::path errFile = dir / "stderr.txt";
    // The cd makes relative paths in args resolve inside dir, so the binary's own path must not
    // depend on the current folder. args stays unquoted for the shell to split into words; dir is
    // in single quotes and must contain none.
    const std::string command = "cd '" + dir.string() + "' && " + std::string(TALMEDOR_BINARY) + " " + args + " 2>'" +
                                errFile.string() + "' >/dev/null";
    const int status = std::system(command.c_str());
    ProgramRun r;
    // std::system gives a wait status, not the exit code: on Linux an exit with 2 comes back as
    // 512, which WEXITSTATUS turns into 2 again.
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    r.err = testsupport::readWholeFile(errFile);
    fs::remove(errFile);
    return r;
}

TEST(OptionValues, AnOptionWithoutItsValueIsRefusedAndNothingRuns) {
    const fs::path dir = testsupport::freshDir("option-values");
    // Alt+Q opens the quit box and Enter takes its default "Oui", so a run that does start ends by
    // itself after one picture.
    testsupport::writeWholeFile(dir / "shot.script", "shot first\nalt Q\nkey Enter\n");
    // Must exist beforehand: fs::is_empty throws on a missing path.
    fs::create_directories(dir / "screens");
    struct Case {
        const char* args;
        const char* message;
    };
    // The value is missing in three ways: another option follows, the line ends, or "=" has
    // nothing after it.
    const Case cases[] = {
        {"--headless --dir --script shot.script --screens screens", "talmedor: --dir needs a value\n"},
        {"--headless --script shot.script --screens screens --dir", "talmedor: --dir needs a value\n"},
        {"--headless --dir= --script shot.script --screens screens", "talmedor: --dir needs a value\n"},
        {"--headless --script shot.script --screens screens --text-log --no-ems",
         "talmedor: --text-log needs a value\n"},
        {"--headless --script --screens screens", "talmedor: --script needs a value\n"},
        {"--headless --script shot.script --screens", "talmedor: --screens needs a value\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        const ProgramRun r = runIn(dir, c.args);
        EXPECT_EQ(r.code, 2);
        // rfind from position 0 can match only at the very start, so this is a prefix test.
        EXPECT_EQ(r.err.rfind(c.message, 0), 0u) << r.err;   // then the usage
        EXPECT_TRUE(fs::is_empty(dir / "screens")) << "nothing ran";
    }
    // The same line with its values runs.
    EXPECT_EQ(runIn(dir, "--headless --dir . --script shot.script --screens screens").code, 0);
    // The successful run comes last because its picture stays in the folder that the refused cases
    // need empty.
    EXPECT_TRUE(fs::exists(dir / "screens" / "first.png"));
}

TEST(OptionValues, ATextLogThatCannotBeWrittenIsToldBeforeTheRun) {
    const fs::path dir = testsupport::freshDir("option-log");
    testsupport::writeWholeFile(dir / "shot.script", "shot first\nalt Q\nkey Enter\n");
    fs::create_directories(dir / "screens");
    fs::create_directories(dir / "a-folder");
    // One path lies in a folder that does not exist, the other is itself a folder; neither can be
    // opened for writing.
    for (const char* log : {"missing/log.txt", "a-folder"}) {
        SCOPED_TRACE(log);
        const ProgramRun r = runIn(dir, std::string("--headless --script shot.script --screens screens --text-log ") + log);
        EXPECT_EQ(r.code, 2);
        // The comparison stops at the bracket, leaving the text after it free to vary.
        EXPECT_EQ(r.err.rfind(std::string("talmedor: cannot write the text log ") + log + " (", 0), 0u) << r.err;
        EXPECT_TRUE(fs::is_empty(dir / "screens")) << "nothing ran";
    }
    const ProgramRun good = runIn(dir, "--headless --script shot.script --screens screens --text-log log.txt");
    EXPECT_EQ(good.code, 0) << good.err;
    // "Info" is a title of the menu bar, so the log must hold text the program drew, not merely
    // exist.
    EXPECT_NE(testsupport::readWholeFile(dir / "log.txt").find("Info"), std::string::npos);
}

}  // namespace
