// The command line of the installed program: help and version for the
// package tools, and the folder it works in.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <iterator>
#include <vector>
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

    // The documents folder, TALMEDOR in the home folder, is made when missing.
    const fs::path home = dir / "home";
    fs::create_directories(home);
    testsupport::writeWholeFile(dir / "shot.script", "alt Q\nkey Enter\n");
    const ProgramRun d = runProgram("--headless --documents --script " + (dir / "shot.script").string() +
                                 " --text-log log.txt --screens " + dir.string(),
                             "HOME=" + home.string());
    EXPECT_EQ(d.code, 0);
    EXPECT_TRUE(fs::exists(home / "TALMEDOR" / "log.txt"));
    // --dir names another; one level is made, never a whole path.
    EXPECT_EQ(runProgram("--headless --documents --dir " + (dir / "docs").string() + " --script " +
                         (dir / "shot.script").string() + " --screens " + dir.string()).code, 0);
    EXPECT_TRUE(fs::exists(dir / "docs" / "TALMEDOR.DFT"));
    EXPECT_EQ(runProgram("--headless --documents --dir " + (dir / "no" / "docs").string()).code, 2);
    fs::remove_all(dir);
}

// The menu entry's start: a new user's documents folder, made when missing,
// gets the sample co-ownership, the templates and a general settings file
// under today's law with a printer that is only the PDFs.  A file of the user's is never replaced, a folder that
// has its settings gets nothing more, and a start elsewhere writes nothing.
TEST(CommandLine, ANewUserStartsOnTheSamplesUnderTodaysLaw) {
    namespace fs = std::filesystem;
    const fs::path dir = testsupport::freshDir("cmdline-new-user");
    testsupport::writeWholeFile(dir / "quit.script", "alt Q\nkey Enter\n");
    const std::string quit = " --script " + (dir / "quit.script").string() + " --screens " + dir.string();
    const std::string todaysLaw = "\r\n66\r\n0\r\n1\r\n\r\n\r\n\r\nPDF\r\n";   // and the PDFs for a printer
    const fs::path samples = fs::path(TALMEDOR_SOURCE_DIR) / "samples";
    std::vector<std::string> sampleNames;
    for (const auto& e : fs::directory_iterator(samples)) sampleNames.push_back(e.path().filename().string());
    ASSERT_EQ(sampleNames.size(), 5u);

    const fs::path home = dir / "home";
    fs::create_directories(home);
    const std::string env = "HOME=" + home.string();
    const fs::path docs = home / "TALMEDOR";
    EXPECT_EQ(runProgram("--headless --documents" + quit, env).code, 0);
    ASSERT_TRUE(fs::is_directory(docs)) << "the documents folder is made";
    EXPECT_EQ(testsupport::readWholeFile(docs / "TALMEDOR.DFT"), todaysLaw);
    for (const std::string& name : sampleNames)
        EXPECT_EQ(testsupport::readWholeFile(docs / name), testsupport::readWholeFile(samples / name)) << name;
    EXPECT_EQ(std::distance(fs::directory_iterator(docs), fs::directory_iterator()), 6) << "nothing else";

    // Started again, with the user's own settings and a sample he deleted:
    // nothing comes back, nothing is rewritten.
    const std::string own = "27,64\r\n72\r\n1\r\n0\r\n";
    testsupport::writeWholeFile(docs / "TALMEDOR.DFT", own);
    fs::remove(docs / "MODELE.VOT");
    EXPECT_EQ(runProgram("--headless --documents" + quit, env).code, 0);
    EXPECT_EQ(testsupport::readWholeFile(docs / "TALMEDOR.DFT"), own);
    EXPECT_FALSE(fs::exists(docs / "MODELE.VOT"));

    // A folder that has no settings yet is a first start: what is missing is
    // copied, the user's files (his own PLATANES.FIC, a modele.pro in small
    // letters, a directory at a sample's name) are kept as they are.
    fs::remove(docs / "TALMEDOR.DFT");
    fs::remove(docs / "MODELE.PRO");
    testsupport::writeWholeFile(docs / "PLATANES.FIC", "mine\r\n");
    testsupport::writeWholeFile(docs / "modele.pro", "my agenda\r\n");
    fs::remove(docs / "MODELE.FIN");
    fs::create_directory(docs / "MODELE.FIN");
    EXPECT_EQ(runProgram("--headless --documents" + quit, env).code, 0);
    EXPECT_EQ(testsupport::readWholeFile(docs / "TALMEDOR.DFT"), todaysLaw);
    EXPECT_EQ(testsupport::readWholeFile(docs / "PLATANES.FIC"), "mine\r\n");
    EXPECT_EQ(testsupport::readWholeFile(docs / "modele.pro"), "my agenda\r\n");
    EXPECT_FALSE(fs::exists(docs / "MODELE.PRO")) << "no second agenda template beside the user's";
    EXPECT_TRUE(fs::is_directory(docs / "MODELE.FIN"));
    EXPECT_EQ(testsupport::readWholeFile(docs / "MODELE.VOT"), testsupport::readWholeFile(samples / "MODELE.VOT"));
    for (const auto& e : fs::directory_iterator(docs))
        EXPECT_EQ(e.path().filename().string().find('$'), std::string::npos) << "a temporary left: " << e.path();

    // A folder named with --dir keeps the program's own rules: nothing is written there.
    const fs::path work = dir / "work";
    fs::create_directories(work);
    EXPECT_EQ(runProgram("--headless --dir " + work.string() + quit).code, 0);
    EXPECT_TRUE(fs::is_empty(work));
    fs::remove_all(dir);
}

}  // namespace
