// The graphics screen after a text-mode interlude, and the expanded-memory
// rule of start-up.
#include <gtest/gtest.h>

#include <vector>

#include "platform/ems.hpp"
#include "desk/coownership_file.hpp"
#include "platform/graphics.hpp"
#include "shell/menu_table.hpp"
#include "ui/desktop.hpp"
#include "ui/screen.hpp"

namespace {

// Reads the 16 palette entries as they stand at the call, so calls before and after a change give
// snapshots to compare.
std::vector<gfx::Rgb> palette() {
    std::vector<gfx::Rgb> p;
    for (int i = 0; i < 16; ++i) p.push_back(gfx::paletteColour(i));
    return p;
}

// Only the size of a bounds the loop, so b must be at least as long; palette() gives 16 entries
// for both.
bool samePalette(const std::vector<gfx::Rgb>& a, const std::vector<gfx::Rgb>& b) {
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i].r != b[i].r || a[i].g != b[i].g || a[i].b != b[i].b) return false;
    return true;
}

// Returns a copy of the frame buffer, one byte per pixel: a bare pointer would follow later
// drawing and the comparison after re-entry would always hold.
std::vector<std::uint8_t> screen() {
    const std::uint8_t* fb = gfx::framebuffer();
    return {fb, fb + gfx::SCREEN_W * gfx::SCREEN_H};
}

TEST(GraphicsScreen, ReenteringAfterTheTextModeBringsBackPaletteMenuBarAndDesktop) {
    shell::installMenuTable();
    // The reset comes before the first snapshot, so a palette left by an earlier test cannot pass
    // for the standard one.
    gfx::resetPalette();
    const std::vector<gfx::Rgb> standard = palette();
    ui::initGraphics(3);
    ui::applyPalette();
    desk::drawDesktop();
    const std::vector<gfx::Rgb> ours = palette();
    const std::vector<std::uint8_t> desktop = screen();

    EXPECT_FALSE(samePalette(ours, standard));
    // Dark cyan, 6 and 14 keep the mode's own colours.
    for (int kept : {3, 6, 14}) {
        EXPECT_EQ(ours[kept].r, standard[kept].r) << kept;
        EXPECT_EQ(ours[kept].g, standard[kept].g) << kept;
        EXPECT_EQ(ours[kept].b, standard[kept].b) << kept;
    }
    EXPECT_EQ(ours[15].r, 255);
    EXPECT_EQ(ours[0].g, 0);

    // Both snapshots are taken by now; reenterGraphics() alone has to bring back the same colours
    // and pixels.
    gfx::restoreCrtMode();
    desk::reenterGraphics();
    EXPECT_TRUE(samePalette(palette(), ours));
    EXPECT_EQ(screen(), desktop);
}

TEST(ExpandedMemoryClaim, UsedOnlyWithMoreThanFourFreePages) {
    struct Case { int takenFirst; bool expectUsed; };
    // 16 pages installed: taking 11 leaves 5, taking 12 leaves exactly 4.
    for (const Case c : {Case{0, true}, Case{11, true}, Case{12, false}}) {
        // Pages still held from an earlier claim would lower the free count and shift the limit
        // this case checks.
        ui::releaseExpandedMemory();
        ems::setAvailable(true);
        // -1 stands for no allocation, so the first case leaves all 16 pages free and skips the
        // release at the end.
        const int other = c.takenFirst > 0 ? ems::allocate(c.takenFirst) : -1;
        ui::claimExpandedMemory();
        EXPECT_EQ(ui::emsInUse, c.expectUsed) << c.takenFirst << " pages taken before";
        EXPECT_EQ(ui::emsFrame != nullptr, c.expectUsed);
        ui::releaseExpandedMemory();
        if (other >= 0) ems::release(other);
    }
    ems::setAvailable(false);
    ui::claimExpandedMemory();
    EXPECT_FALSE(ui::emsInUse) << "no manager, no expanded memory";
}

}  // namespace
