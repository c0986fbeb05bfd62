// The command line of the installed program: help and version for the
// package tools, and the folder it works in.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>
#include <sys/wait.h>

#include "support/run_script.hpp"

namespace {

struct ProgramRun { int code; std::string out; };

ProgramRun runProgram(const std::string& args, const std::string& env = "") {
    const std::string command = env + " " + std::string(TALMEDOR_BINARY) + " " + args + " 2>/dev/null";
    ProgramRun r{-1, {}};
    std::FILE* p = popen(command.c_str(), "r");
    if (p == nullptr) return r;
    std::array<char, 4096> buf{};
    std::size_t n;
    while ((n = std::fread(buf.data(), 1, buf.size(), p)) > 0) r.out.append(buf.data(), n);
    const int status = pclose(p);
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

TEST(CommandLine, HelpAndVersionAnswerOnStandardOutput) {
    const ProgramRun help = runProgram("--help");
    EXPECT_EQ(help.code, 0);
    EXPECT_EQ(help.out.rfind("usage: talmedor", 0), 0u) << help.out;
    EXPECT_NE(help.out.find("--documents"), std::string::npos);
    const ProgramRun version = runProgram("--version");
    EXPECT_EQ(version.code, 0);
    EXPECT_EQ(version.out, "talmedor 3.00 EMS\n");
    EXPECT_EQ(runProgram("--no-such-option").code, 2);
    EXPECT_EQ(runProgram("--no-such-option").out, "");   // usage went to standard error
}

TEST(CommandLine, TheProgramWorksInTheFolderItIsGiven) {
    namespace fs = std::filesystem;
    const fs::path dir = testsupport::freshDir("cmdline-dir");
    const fs::path work = dir / "work";
    fs::create_directories(work);
    testsupport::writeWholeFile(dir / "quit.script", "alt Q\nkey Enter\n");
    const ProgramRun r = runProgram("--headless --dir " + work.string() + " --script " + (dir / "quit.script").string() +
                             " --screens " + dir.string());
    EXPECT_EQ(r.code, 0);
    // A Quit writes nothing there; a folder that does not exist is refused before anything runs.
    EXPECT_TRUE(fs::is_empty(work));
    EXPECT_EQ(runProgram("--headless --dir " + (dir / "none").string()).code, 2);

    // The documents folder of the user-dirs configuration, else the home folder.
    const fs::path home = dir / "home";
    fs::create_directories(home / ".config");
    fs::create_directories(home / "Papiers");
    testsupport::writeWholeFile(home / ".config" / "user-dirs.dirs", "XDG_DOCUMENTS_DIR=\"$HOME/Papiers\"\n");
    testsupport::writeWholeFile(dir / "shot.script", "alt Q\nkey Enter\n");
    const ProgramRun d = runProgram("--headless --documents --script " + (dir / "shot.script").string() +
                                 " --text-log log.txt --screens " + dir.string(),
                             "HOME=" + home.string() + " XDG_CONFIG_HOME=");
    EXPECT_EQ(d.code, 0);
    EXPECT_TRUE(fs::exists(home / "Papiers" / "log.txt"));
    fs::remove_all(dir);
}

// The menu entry's start: a new user's documents folder, made when missing,
// gets a general settings file under today's law; a folder that has one
// keeps it, and a start elsewhere writes none.
TEST(CommandLine, ANewUserStartsUnderTodaysLaw) {
    namespace fs = std::filesystem;
    const fs::path dir = testsupport::freshDir("cmdline-new-user");
    testsupport::writeWholeFile(dir / "quit.script", "alt Q\nkey Enter\n");
    const std::string quit = " --script " + (dir / "quit.script").string() + " --screens " + dir.string();
    const std::string todaysLaw = "\r\n66\r\n0\r\n1\r\n";

    const fs::path home = dir / "home";
    fs::create_directories(home);
    const std::string env = "HOME=" + home.string() + " XDG_CONFIG_HOME=";
    EXPECT_EQ(runProgram("--headless --documents" + quit, env).code, 0);
    ASSERT_TRUE(fs::is_directory(home / "Documents")) << "the documents folder is made";
    EXPECT_EQ(testsupport::readWholeFile(home / "Documents" / "TALMEDOR.DFT"), todaysLaw);

    // The user's own settings stay as they are.
    const std::string own = "27,64\r\n72\r\n1\r\n0\r\n";
    testsupport::writeWholeFile(home / "Documents" / "TALMEDOR.DFT", own);
    EXPECT_EQ(runProgram("--headless --documents" + quit, env).code, 0);
    EXPECT_EQ(testsupport::readWholeFile(home / "Documents" / "TALMEDOR.DFT"), own);

    // An existing documents folder without settings gets them too.
    fs::remove(home / "Documents" / "TALMEDOR.DFT");
    EXPECT_EQ(runProgram("--headless --documents" + quit, env).code, 0);
    EXPECT_EQ(testsupport::readWholeFile(home / "Documents" / "TALMEDOR.DFT"), todaysLaw);

    // A folder named with --dir keeps the program's own rules: nothing is written there.
    const fs::path work = dir / "work";
    fs::create_directories(work);
    EXPECT_EQ(runProgram("--headless --dir " + work.string() + quit).code, 0);
    EXPECT_FALSE(fs::exists(work / "TALMEDOR.DFT"));
    fs::remove_all(dir);
}

}  // namespace
