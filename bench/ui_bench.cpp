// The toolkit's two costs that every screen pays: redrawing the desktop
// under the menu bar, and opening then closing a dialog over a saved screen.
#include <benchmark/benchmark.h>

#include "data/store.hpp"
#include "desk/coownership_file.hpp"
#include "platform/ems.hpp"
#include "platform/graphics.hpp"
#include "ui/desktop.hpp"
#include "ui/screen.hpp"
#include "ui/widgets.hpp"

namespace {

void BM_DesktopRedraw(benchmark::State& state) {
    gfx::initGraph();
    ui::applyPalette();
    data::store.coownershipName = "RESIDENCE LES TILLEULS";
    data::store.coownershipAddress = "12 AVENUE DES PINS";
    data::store.coownershipPostalCode = "33000";
    data::store.coownershipCity = "BORDEAUX";
    for (auto _ : state) {
        desk::drawDesktop();
        benchmark::DoNotOptimize(gfx::framebuffer());
    }
}
BENCHMARK(BM_DesktopRedraw)->Unit(benchmark::kMicrosecond);

// The quit question's size, over the desktop, in expanded memory or on the heap.
void BM_SavedDialogOpenAndClose(benchmark::State& state) {
    gfx::initGraph();
    ui::applyPalette();
    desk::drawDesktop();
    ems::setAvailable(state.range(0) != 0);
    ui::claimExpandedMemory();
    for (auto _ : state) {
        ui::openDialog(240, 150, "Fin", ui::Beneath::Saved);
        ui::drawText("Voulez vous vraiment quitter", 320, 220);
        ui::closeDialog();
        benchmark::DoNotOptimize(gfx::framebuffer());
    }
    state.SetLabel(ui::emsInUse ? "expanded memory" : "heap");
    ui::releaseExpandedMemory();
    ems::setAvailable(true);
}
BENCHMARK(BM_SavedDialogOpenAndClose)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

}  // namespace
