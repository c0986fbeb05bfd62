// Courrier / Convocations when things go wrong: the disk failing the list
// "envoi.csv" at each of its steps, the printer given up before the job.
// Either way the list that was there stays whole, nothing is left half
// written beside it, and a box says what was not done.
//
// LES ROSES (tests/mail_data/ROSES.FIC, six co-owners with an address) and
// tests/mail_data/convocations.RES, printed to LPT1.PRN in the test's folder
// on continuous paper, the PDFs beside it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "data/fic_file.hpp"
#include "data/settings.hpp"
#include "data/store.hpp"
#include "mail/mail.hpp"
#include "platform/clock.hpp"
#include "platform/dos_files.hpp"
#include "platform/graphics.hpp"
#include "platform/printer_port.hpp"
#include "tests/data_test_dirs.hpp"
#include "tests/support/run_script.hpp"
#include "tests/support/scripted_input.hpp"

namespace {

namespace fs = std::filesystem;
using dosfs::FileOperation;
using testsupport::readWholeFile;

const fs::path MAIL_DATA = fs::path(TALMEDOR_SOURCE_DIR) / "tests" / "mail_data";
const std::string OLD_LIST = "NOM\r\nune liste plus ancienne\r\n";
const std::string DOS_BOX_LINE = "320 230 11 Attention Erreur DOS\n";
const std::string LIST_WRITTEN_LINE = "avec la liste d'envoi envoi.csv";

class ConvocationsScreen : public ::testing::Test {
protected:
    fs::path dir, oldCwd;

    void SetUp() override {
        oldCwd = fs::current_path();
        dir = testdirs::ownDir("convocations");
        fs::current_path(dir);   // where the PDFs go
        unsetenv("TALMEDOR_PRINTER");
        unsetenv("TALMEDOR_PDF");
        printerport::setStatus(0x90);
    }
    void TearDown() override {
        printerport::endJob();
        printerport::clearStatus();
        fs::current_path(oldCwd);
        testdirs::removeIfPassed(dir);
    }

    fs::path folder() const { return dir / "ROSES-convocations"; }

    // The co-ownership in memory, its resolutions, an older list in the
    // folder, and nothing else.
    void layOut() {
        for (const auto& e : fs::directory_iterator(dir)) fs::remove_all(e.path());
        fs::copy_file(MAIL_DATA / "ROSES.FIC", dir / "ROSES.FIC");
        fs::copy_file(MAIL_DATA / "convocations.RES", dir / "ROSES.RES");
        fs::create_directory(folder());
        testsupport::writeWholeFile(folder() / "envoi.csv", OLD_LIST);
        ASSERT_EQ(data::readFic((dir / "ROSES.FIC").string(), ""), data::ReadOutcome::Ok);
        data::store.currentBasePath = (dir / "ROSES").string();
        data::store.currentFileFullName = "ROSES.FIC";
        data::ruleSet = data::RuleSet::CurrentLaw;
        data::printerSettings.paperMode = 1;
        data::senderLines = {ShortText<30>("CABINET GERANCE SUD"), ShortText<30>("10 QUAI DU RHONE"),
                             ShortText<30>("69002 LYON")};
        sysclock::setVirtual(true);
        sysclock::setVirtualTime(2027, 2, 1, 9, 0);
    }

    // "Tous", the sender as it is, and the boxes that follow answered; the
    // text the screens drew.
    std::string play(const std::function<void()>& arm,
                     const std::function<void(scripted::Session&)>& more = [](scripted::Session&) {}) {
        layOut();
        const std::string logPath = (dir / "text.log").string();
        gfx::setTextLogPath(logPath.c_str());
        {
            scripted::Session s;
            s.answerWithEnter({{ui::slots::DOS_ERROR.first, "VU"}, {ui::slots::PDF_WRITTEN.first, "OK"},
                               {ui::slots::MAIL_BOXES.first, "VU"}});
            s.enter().click(390, 312);   // "Tous", and the sender as it is
            more(s);
            arm();
            mail::printConvocations();
        }
        gfx::setTextLogPath(nullptr);
        EXPECT_EQ(dosfs::ioResult(), 0) << "an error left pending, never shown";
        const std::string log = readWholeFile(logPath);
        fs::remove(logPath);
        return log;
    }

    void expectNothingLeftBeside() {
        for (const auto& e : fs::directory_iterator(folder()))
            EXPECT_EQ(e.path().filename().string().find(".$$$"), std::string::npos) << e.path() << " left behind";
    }
};

TEST_F(ConvocationsScreen, AListTheDiskFailsLeavesTheOldOneAndSaysSo) {
    const std::string good = play([] {});
    ASSERT_EQ(good.find(DOS_BOX_LINE), std::string::npos);
    ASSERT_NE(good.find(LIST_WRITTEN_LINE), std::string::npos);
    const std::string written = readWholeFile(folder() / "envoi.csv");
    ASSERT_EQ(written, readWholeFile(MAIL_DATA / "convocations-envoi.csv"));

    // The list is the last file the screen writes: the last operation of
    // each kind is one of its steps.
    for (const FileOperation op :
         {FileOperation::Open, FileOperation::Write, FileOperation::Sync, FileOperation::Rename, FileOperation::Close}) {
        SCOPED_TRACE(static_cast<int>(op));
        play([op] { dosfs::injectFailure(op, 0); });
        const long long steps = dosfs::operationsSeen(op);
        dosfs::clearInjectedFailures();
        ASSERT_GE(steps, 1);
        const std::string log = play([op, steps] { dosfs::injectFailure(op, static_cast<int>(steps)); });
        dosfs::clearInjectedFailures();
        EXPECT_EQ(readWholeFile(folder() / "envoi.csv"), OLD_LIST) << "the older list stays whole";
        expectNothingLeftBeside();
        EXPECT_NE(log.find(DOS_BOX_LINE), std::string::npos) << "the failure is told";
        EXPECT_EQ(log.find(LIST_WRITTEN_LINE), std::string::npos) << "and the list is not told as written";
        EXPECT_EQ(fs::exists(folder() / "006-GARNIER-PAUL.pdf"), true) << "the letters went through";
    }
}

TEST_F(ConvocationsScreen, NobodyWithAnAddressIsToldAndNothingPrinted) {
    const std::string log = play([] {
        for (int k = 1; k <= data::store.coownerCount; ++k) data::store.coowners[static_cast<std::size_t>(k)].address = 0;
    });
    EXPECT_NE(log.find("320 230 11 Aucun copropriétaire\n320 250 11 n'a d'adresse\n"), std::string::npos) << log;
    EXPECT_EQ(log.find("Convoquer :"), std::string::npos);
    EXPECT_FALSE(fs::exists(dir / "LPT1.PRN"));
}

TEST_F(ConvocationsScreen, APrinterGivenUpPrintsNothingAndListsNothing) {
    const std::string log = play([] { printerport::setStatus(0x00); },   // off line
                                 [](scripted::Session& s) { s.click(260, 290); });   // "Terminer"
    EXPECT_NE(log.find("ON LINE"), std::string::npos) << "the printer's problem is told";
    EXPECT_EQ(log.find("Document PDF"), std::string::npos);
    EXPECT_EQ(log.find(LIST_WRITTEN_LINE), std::string::npos);
    EXPECT_EQ(readWholeFile(folder() / "envoi.csv"), OLD_LIST);
    EXPECT_FALSE(fs::exists(dir / "LPT1.PRN"));
    for (const fs::path& where : {dir, folder()})
        for (const auto& e : fs::directory_iterator(where))
            EXPECT_NE(e.path().extension(), ".pdf") << e.path();
}

}  // namespace
