// The printer file the jobs are added to: a write that fails leaves none of
// its bytes, a job that was written but could not be confirmed (its sync
// failed) is taken out whole so that sending it again gives it once, unless
// another program added to the file meanwhile; the jobs before are never
// touched.
#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <sys/resource.h>
#include <unistd.h>

#include "platform/dos_files.hpp"
#include "platform/printer_port.hpp"
#include "tests/support/other_program.hpp"
#include "tests/support/run_script.hpp"

namespace {

namespace fs = std::filesystem;
using testsupport::readWholeFile;
using testsupport::writeWholeFile;

const std::string EARLIER = "\x1b@an earlier job\r\n\x0c";

class PrinterFile : public ::testing::Test {
protected:
    fs::path dir, oldCwd;
    void SetUp() override {
        oldCwd = fs::current_path();
        dir = testsupport::freshDir("printer-file");
        fs::current_path(dir);
        ::unsetenv("TALMEDOR_PRINTER");
        ::setenv("TALMEDOR_PDF", "0", 1);
        dosfs::clearInjectedFailures();
        writeWholeFile(dir / "LPT1.PRN", EARLIER);
    }
    void TearDown() override {
        dosfs::setOperationHook(nullptr);
        dosfs::clearInjectedFailures();
        printerport::endJob();
        ::unsetenv("TALMEDOR_PDF");
        fs::current_path(oldCwd);
    }
};

TEST_F(PrinterFile, AWriteCutShortLeavesNoneOfItsBytes) {
    // Under a file-size limit the write stops in the middle of its bytes.
    const std::string first(1000, 'A'), second(8000, 'B');
    const int code = testsupport::inChild([&] {
        ::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{EARLIER.size() + first.size() + 3000, EARLIER.size() + first.size() + 3000};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        printerport::beginJob();
        if (!printerport::write(first)) return 1;
        if (printerport::write(second)) return 2;
        return printerport::lastFailure().step == printerport::Step::Write ? 0 : 3;
    });
    EXPECT_EQ(code, 0);
    EXPECT_EQ(readWholeFile(dir / "LPT1.PRN"), EARLIER + first) << "the bytes before it stay, none of its own";
}

TEST_F(PrinterFile, AJobThatCouldNotBeConfirmedIsTakenOutWhole) {
    dosfs::injectFailure(dosfs::FileOperation::Sync, 1);
    printerport::beginJob();
    ASSERT_TRUE(printerport::write("\x1b@job\r\n"));
    ASSERT_TRUE(printerport::write("page\r\n"));
    const printerport::JobResult r = printerport::endJob();
    EXPECT_EQ(r.end.step, printerport::Step::Flush);
    EXPECT_EQ(readWholeFile(dir / "LPT1.PRN"), EARLIER);
}

// Another program printing to the same file at that moment: its bytes are
// never taken out with ours.
void anotherJobAppended(dosfs::FileOperation op) {
    if (op != dosfs::FileOperation::Sync) return;
    const std::string more = "\x1b@the other desk's job\r\n";
    std::FILE* f = std::fopen("LPT1.PRN", "ab");
    std::fwrite(more.data(), 1, more.size(), f);
    std::fclose(f);
}

TEST_F(PrinterFile, AJobIsNotTakenOutWhenTheFileHoldsMoreThanIt) {
    dosfs::injectFailure(dosfs::FileOperation::Sync, 1);
    dosfs::setOperationHook(anotherJobAppended);
    printerport::beginJob();
    ASSERT_TRUE(printerport::write("\x1b@job\r\n"));
    const printerport::JobResult r = printerport::endJob();
    dosfs::setOperationHook(nullptr);
    EXPECT_EQ(r.end.step, printerport::Step::Flush);
    EXPECT_EQ(readWholeFile(dir / "LPT1.PRN"), EARLIER + "\x1b@job\r\n" + "\x1b@the other desk's job\r\n");
}

}  // namespace
