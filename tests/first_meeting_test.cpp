// The first meeting of README.md, played click by click as it is written
// there (docs/first-meeting.script) on the sample of a new documents folder:
// each step answers as the README says, and leaves the files it names.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/pdf_tools.hpp"
#include "support/run_script.hpp"
#include "support/text_log.hpp"

namespace {

namespace fs = std::filesystem;

TEST(FirstMeeting, TheReadmesClicksHoldAMeetingOnTheSample) {
    const fs::path dir = testsupport::freshDir("first-meeting");
    const fs::path home = dir / "home";
    fs::create_directories(home);
    const fs::path script = fs::path(TALMEDOR_SOURCE_DIR) / "docs" / "first-meeting.script";
    const testsupport::CommandRun run = testsupport::runCommand(
        "HOME=" + testsupport::quoted(home) + " TALMEDOR_PRINTER= '" TALMEDOR_BINARY "' --headless --documents --script " +
        testsupport::quoted(script) + " --screens " + testsupport::quoted(dir) + " --text-log " +
        testsupport::quoted(dir / "log.txt") + " 2>&1");
    ASSERT_EQ(run.exitCode, 0) << run.out;

    // What the README says each step shows, in its order.
    const std::vector<testsupport::Drawn> log = testsupport::parseTextLog(testsupport::readWholeFile(dir / "log.txt"));
    const std::vector<std::string> steps = {
        "PLATANES.RES",                            // 1. the resolutions saved
        "PLATANES-convocations-0001.pdf",          // 2. the convocations' PDF
        "PLATANES-convocations/",                  //    and their folder
        "PLATANES.LIS",                            // 4. the list saved
        "PLATANES.PRO",                            // 5. the agenda saved under the co-ownership's name
        "PLATAN04.VOT",                            // 6. the deliberation of point 4
        "PLATANES.FIN",                            // 7. the closing
        "PLATANES-feuille-de-presence-0002.pdf",   // 8. the sheet
        "PLATANES-etiquettes-0003.pdf",            //    the labels
        "PLATANES-notifications-0004.pdf",         // 9. the notifications
        "PLATANES-notifications/",
    };
    std::size_t at = 0;
    for (const std::string& step : steps) {
        while (at < log.size() && log[at].text != step) ++at;
        EXPECT_LT(at, log.size()) << step << " is not shown, or not after the step before";
    }

    const fs::path docs = home / "TALMEDOR";
    for (const char* name : {"PLATANES-convocations/envoi.csv", "PLATANES-notifications/envoi.csv", "PLATANES.MDT",
                             "PLATANES.DEC", "PLATANES.P_V", "PLATANES.NDA"})
        EXPECT_TRUE(fs::is_regular_file(docs / name)) << name;
    // The templates are as they came; the minutes hold the quorum and the vote.
    for (const char* name : {"MODELE.PRO", "MODELE.VOT", "MODELE.FIN"})
        EXPECT_EQ(testsupport::readWholeFile(docs / name),
                  testsupport::readWholeFile(fs::path(TALMEDOR_SOURCE_DIR) / "samples" / name)) << name;
    const std::string minutes = testsupport::readWholeFile(docs / "PLATANES.P_V");
    EXPECT_NE(minutes.find("sont au nombre de"), std::string::npos);
    EXPECT_NE(minutes.find("point n\xF8 4"), std::string::npos);
    EXPECT_FALSE(fs::exists(docs / "LPT1.PRN")) << "a printer that is only the PDFs";
}

}  // namespace
