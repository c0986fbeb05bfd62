// The samples a new documents folder is given: each copied whole where no
// file has its name, none replaced, and a failing disk told, leaving no
// half-written file.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/dos_files.hpp"
#include "platform/start_folder.hpp"
#include "support/run_script.hpp"

namespace {

namespace fs = std::filesystem;

struct StartFolder : ::testing::Test {
    fs::path dir = testsupport::freshDir("start-folder");
    fs::path from = dir / "share";
    fs::path to = dir / "docs";
    void SetUp() override {
        fs::create_directories(from);
        fs::create_directories(to);
        testsupport::writeWholeFile(from / "PLATANES.FIC", "the sample\r\n");
        testsupport::writeWholeFile(from / "MODELE.PRO", "the agenda\r\n");
        testsupport::writeWholeFile(from / "MODELE.VOT", "the deliberation\r\n");
    }
    void TearDown() override { dosfs::clearInjectedFailures(); }
    int filesIn(const fs::path& d) const {
        int n = 0;
        for (const auto& e : fs::directory_iterator(d)) n += e.is_regular_file() ? 1 : 0;
        return n;
    }
};

TEST_F(StartFolder, CopiesWhatIsMissingAndReplacesNothing) {
    testsupport::writeWholeFile(to / "modele.pro", "mine\r\n");
    ASSERT_TRUE(startfolder::copyMissingFiles(from.string(), to.string()));
    EXPECT_EQ(dosfs::ioResult(), 0);
    EXPECT_EQ(testsupport::readWholeFile(to / "PLATANES.FIC"), "the sample\r\n");
    EXPECT_EQ(testsupport::readWholeFile(to / "MODELE.VOT"), "the deliberation\r\n");
    EXPECT_EQ(testsupport::readWholeFile(to / "modele.pro"), "mine\r\n") << "a name taken in any case is the user's";
    EXPECT_FALSE(fs::exists(to / "MODELE.PRO"));
    EXPECT_EQ(filesIn(to), 3);
    // Again: everything is there, nothing is written.
    testsupport::writeWholeFile(to / "PLATANES.FIC", "worked on\r\n");
    ASSERT_TRUE(startfolder::copyMissingFiles(from.string(), to.string()));
    EXPECT_EQ(testsupport::readWholeFile(to / "PLATANES.FIC"), "worked on\r\n");
}

TEST_F(StartFolder, AFailingDiskIsToldAndLeavesNoHalfWrittenFile) {
    // The second copy's write fails, as a full disk does.
    dosfs::injectFailure(dosfs::FileOperation::Write, 2, ENOSPC);
    EXPECT_FALSE(startfolder::copyMissingFiles(from.string(), to.string()));
    EXPECT_EQ(dosfs::ioResult(), dosfs::DISK_WRITE_ERROR);
    EXPECT_EQ(filesIn(to), 2) << "the other copies are made, and no temporary stays";
    for (const auto& e : fs::directory_iterator(to))
        EXPECT_EQ(testsupport::readWholeFile(e.path()), testsupport::readWholeFile(from / e.path().filename()));
    // The next first start gives the one that failed.
    ASSERT_TRUE(startfolder::copyMissingFiles(from.string(), to.string()));
    EXPECT_EQ(filesIn(to), 3);
    // A folder of samples that is not there gives nothing, and says so.
    EXPECT_FALSE(startfolder::copyMissingFiles((dir / "none").string(), to.string()));
    EXPECT_NE(dosfs::ioResult(), 0);
}

}  // namespace
