// Golden pictures of the desktop, the menus and the shell's boxes, taken from
// one scripted run.  A missing reference is written as a candidate: look at
// it before committing it.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/png_compare.hpp"
#include "tests/support/run_script.hpp"

namespace {

const std::filesystem::path EXPECTED = TALMEDOR_SOURCE_DIR "/tests/ui_data/expected";

// Each "wait" lets the screen reach the loop that waits for the user before
// the picture is taken.
const char* const TOUR = R"(wait 3
shot title-box
move 80 10
wait 3
shot pull-down-fichier
move 80 43
wait 3
shot pull-down-highlight
click 320 300
move 150 10
wait 3
move 300 139
wait 3
move 400 171
wait 3
shot submenu
click 400 171
wait 3
shot notice
key Enter
alt Z
wait 3
shot about
key Enter
move 320 380
wait 3
shot limits
key Enter
alt R
wait 3
shot reset-question
key Enter
wait 3
shot desktop
alt G
wait 3
shot rule-set
key Esc
alt Q
wait 3
shot quit-question
key Enter
)";

TEST(Screens, DesktopMenusAndShellBoxesMatchTheirPictures) {
    const auto run = testsupport::runScript(testsupport::freshDir("ui-screens"), TOUR);
    ASSERT_EQ(run.exitCode, 0) << run.stdErr;
    for (const char* name : {"title-box", "pull-down-fichier", "pull-down-highlight", "submenu", "notice", "about",
                             "limits", "reset-question", "desktop", "rule-set", "quit-question"}) {
        EXPECT_TRUE(testsupport::pngMatchesGolden(run.screensDir / (std::string(name) + ".png"),
                                                  EXPECTED / (std::string(name) + ".png")));
    }
}

TEST(Screens, WithoutExpandedMemoryTheAboutBoxHasNoEmsLine) {
    const auto run = testsupport::runScript(testsupport::freshDir("ui-screens-heap"),
                                            "alt Z\nwait 3\nshot about\nkey Enter\nmove 320 380\nkey Enter\n"
                                            "alt Q\nkey Enter\n",
                                            "--no-ems");
    ASSERT_EQ(run.exitCode, 0) << run.stdErr;
    EXPECT_TRUE(testsupport::pngMatchesGolden(run.screensDir / "about.png", EXPECTED / "about-no-ems.png"));
}

}  // namespace
