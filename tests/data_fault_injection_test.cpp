// Saving the co-ownership file while the disk fails one operation at a time:
// every open, write, sync, rename and close of the save is failed in turn,
// and each time the error box is shown, no temporary is left behind and the
// previous file is either untouched or replaced whole.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "data/fic_file.hpp"
#include "data/settings.hpp"
#include "data/store.hpp"
#include "desk/coownership_file.hpp"
#include "platform/dos_files.hpp"
#include "platform/graphics.hpp"
#include "tests/data_test_dirs.hpp"
#include "tests/support/run_script.hpp"
#include "tests/support/scripted_input.hpp"
#include "ui/file_selector.hpp"
#include "ui/widgets.hpp"

namespace {

namespace fs = std::filesystem;
using dosfs::FileOperation;
using testsupport::readWholeFile;
using testsupport::writeWholeFile;

const fs::path FIXTURES = fs::path(TALMEDOR_SOURCE_DIR) / "tests" / "data_data";
const std::string OLDER_BACKUP = "older version\r\n";

class FailingDisk : public ::testing::Test {
protected:
    fs::path dir;
    std::string logPath;
    std::string previous;   // the file on disk before each save

    void SetUp() override {
        dir = testdirs::ownDir("fail");
        ui::workDirectory = dir.string() + "/";
        data::resetToNoCoownership();
        logPath = (dir / "text.log").string();
        fs::copy_file(FIXTURES / "dupont.fic", dir / "DUPONT.FIC");
        previous = readWholeFile(dir / "DUPONT.FIC");
        scripted::Session s;
        s.click(380, 208).type("DUPONT").enter();
        desk::loadCoownershipFile();
    }
    void TearDown() override { testdirs::removeIfPassed(dir); }

    void lay(const std::string& fic) {
        writeWholeFile(dir / "DUPONT.FIC", fic);
        writeWholeFile(dir / "DUPONT.BAK", OLDER_BACKUP);
        fs::remove(dir / "DUPONT.DFT");
        fs::remove(logPath);
    }
    // The save screen under the name offered, the error box answered when it comes.
    bool saveAnsweringTheErrorBox() {
        ui::widget(0).label = "";
        gfx::setTextLogPath(logPath.c_str());
        scripted::Session s;
        s.enter();
        s.until([] { return ui::defaultButton != 0xFF && ui::widget(ui::defaultButton).label.view() == "VU"; }).enter();
        desk::saveCoownershipFile();
        gfx::setTextLogPath(nullptr);
        return s.allUsed();
    }
    std::string temporariesLeft() const {
        std::string out;
        for (auto& e : fs::directory_iterator(dir))
            if (e.path().filename().string().find(".$$$") != std::string::npos) out += e.path().filename().string() + " ";
        return out;
    }
};

TEST_F(FailingDisk, EveryFailingStepOfASaveIsShownAndLosesNothing) {
    ASSERT_EQ(data::store.lotCount, 6);
    data::store.lots[1].quoteParts[1] = 777;
    ASSERT_TRUE(data::writeFic((dir / "PROBE.FIC").string(), ""));
    const std::string saved = readWholeFile(dir / "PROBE.FIC");
    fs::remove(dir / "PROBE.FIC");
    ASSERT_NE(saved, previous);

    struct Kind {
        const char* name;
        FileOperation op;
    };
    const Kind kinds[] = {{"open", FileOperation::Open},
                          {"write", FileOperation::Write},
                          {"sync", FileOperation::Sync},
                          {"rename", FileOperation::Rename},
                          {"close", FileOperation::Close}};
    for (const Kind& k : kinds) {
        // How many of the kind one save makes (the .FIC, then its .DFT).
        lay(previous);
        dosfs::injectFailure(k.op, 0);
        ui::currentFileName = "DUPONT";
        {
            scripted::Session s;
            s.enter();
            desk::saveCoownershipFile();
        }
        const long long steps = dosfs::operationsSeen(k.op);
        ASSERT_GE(steps, 2) << k.name;
        EXPECT_EQ(readWholeFile(dir / "DUPONT.FIC"), saved);

        for (int n = 1; n <= steps; ++n) {
            SCOPED_TRACE(std::string(k.name) + " number " + std::to_string(n));
            lay(previous);
            ui::currentFileName = "DUPONT";
            dosfs::injectFailure(k.op, n);
            EXPECT_TRUE(saveAnsweringTheErrorBox());
            const std::string log = readWholeFile(logPath);
            EXPECT_NE(log.find("320 230 11 Attention Erreur DOS\n320 250 11 No 101\n"), std::string::npos);
            EXPECT_EQ(temporariesLeft(), "");
            EXPECT_EQ(dosfs::ioResult(), 0);
            const std::string fic = readWholeFile(dir / "DUPONT.FIC");
            const std::string bak = readWholeFile(dir / "DUPONT.BAK");
            if (n == 1) {
                // The first of each kind belongs to the .FIC itself: nothing was replaced.
                EXPECT_EQ(fic, previous);
                EXPECT_EQ(bak, OLDER_BACKUP);
                EXPECT_EQ(ui::currentFileName.view(), "DUPONT");
            } else if (fic == previous) {
                EXPECT_EQ(bak, OLDER_BACKUP);
            } else {
                // Replaced whole; the backup is the previous file, or, when only
                // the backup step failed, the older one.
                EXPECT_EQ(fic, saved);
                EXPECT_TRUE(bak == previous || bak == OLDER_BACKUP);
            }
        }
    }
}

}  // namespace
