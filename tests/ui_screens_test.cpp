// Golden pictures of the desktop, the menus and the shell's boxes, taken from
// one scripted run.  A missing reference is written as a candidate: look at
// it before committing it.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/png_compare.hpp"
#include "tests/support/run_script.hpp"

namespace {

const std::filesystem::path EXPECTED = TALMEDOR_SOURCE_DIR "/tests/ui_data/expected";

// Each "shot" line names a picture that the test below looks up as name.png, so a shot added or
// renamed here needs the same change in its list.
const char* const TOUR = R"(shot title-box
move 80 10
shot pull-down-fichier
move 80 43
shot pull-down-highlight
click 320 300
move 150 10
move 300 139
move 400 171
shot submenu
click 320 300
alt Z
shot about
key Enter
shot limits
key Enter
alt R
shot reset-question
key Enter
shot desktop
alt G
shot rule-set
key Esc
alt Q
shot quit-question
key Enter
)";

TEST(Screens, DesktopMenusAndShellBoxesMatchTheirPictures) {
    const auto run = testsupport::runScript(testsupport::freshDir("ui-screens"), TOUR);
    // A failed run stops the test here with its error output, before pictures it may not have
    // taken are compared.
    ASSERT_EQ(run.exitCode, 0) << run.stdErr;
    for (const char* name : {"title-box", "pull-down-fichier", "pull-down-highlight", "submenu", "about",
                             "limits", "reset-question", "desktop", "rule-set", "quit-question"}) {
        // EXPECT rather than ASSERT lets the loop go on, so one run reports every picture that
        // differs.
        EXPECT_TRUE(testsupport::pngMatchesGolden(run.screensDir / (std::string(name) + ".png"),
                                                  EXPECTED / (std::string(name) + ".png")));
    }
}

TEST(Screens, WithoutExpandedMemoryTheAboutBoxHasNoEmsLine) {
    // The first Enter leaves the about box for the limits box, as in the tour, and the second
    // closes that one before alt Q.
    const auto run = testsupport::runScript(testsupport::freshDir("ui-screens-heap"),
                                            "alt Z\nshot about\nkey Enter\nkey Enter\n"
                                            "alt Q\nkey Enter\n",
                                            "--no-ems");
    ASSERT_EQ(run.exitCode, 0) << run.stdErr;
    // The shot is again called about, so it is compared with a reference of another name.
    EXPECT_TRUE(testsupport::pngMatchesGolden(run.screensDir / "about.png", EXPECTED / "about-no-ems.png"));
}

}  // namespace
