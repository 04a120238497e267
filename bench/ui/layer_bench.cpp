// The layers' frame-sized work at 800x600: one frame of a layer cross-fade, and
// one step of a timed move of a full-screen picture with alpha. Each runs
// beside two memcpy baselines, its argument the bytes copied: one 800x600
// frame (the pixels the frame draws), and the bytes the frame reads besides
// the target (the two pictures of the fade; the saved background, the picture
// and its alpha plane of the move).
#include <benchmark/benchmark.h>

#include <random>

#include "bench/graphics/beside_memcpy.h"
#include "graphics/surface.h"
#include "ui/layer/layer_fade.h"
#include "ui/layer/sys_menu.h"
#include "bench/ui/null_ui_window.h"

namespace {

constexpr int64_t FRAME_BYTES = 800 * 600 * 4;
constexpr int64_t ALPHA_BYTES = 800 * 600;

void Noise(CSurface& s, unsigned seed) {
    std::mt19937 rng(seed);
    for (size_t i = 0; i < s.Stride() * size_t(s.Height()); ++i) s.Bits()[i] = uint8_t(rng());
    if (s.AlphaPlane())
        for (size_t i = 0; i < size_t(s.Width()) * size_t(s.Height()); ++i) s.AlphaPlane()[i] = uint8_t(rng());
}

// Only the background picture; painting goes nowhere.
class BenchWindow : public NullUiWindow {
public:
    BenchWindow() {
        background.Create32Bit(800, 600, false);
        Noise(background, 1);
    }
    CSurface* MenuBackground() override { return &background; }
    int EffectSpeed() override { return 0; }

    CSurface background;
};

class BenchMenu : public CSysMenu {
public:
    using CSysMenu::CSysMenu;
    void SetNow(uint32_t now) { m_dwNow = now; }
};

void BM_LayerFadeFrame(benchmark::State& state) {
    BenchWindow window;
    CSurface panel;
    panel.Create32Bit(800, 600, false);
    Noise(panel, 2);
    CLayerFade fade;
    fade.Begin(panel, panel.Bounds(), window.background, {0, 0});
    uint32_t alpha = 1;
    int parity = 0;
    RunBesideMemcpy(state, size_t(state.range(0)), [&] {
        fade.Frame(alpha, parity);
        alpha = alpha % 254 + 1;
        parity = 1 - parity;
    });
}
BENCHMARK(BM_LayerFadeFrame)->UseManualTime()->Arg(FRAME_BYTES)->Arg(2 * FRAME_BYTES);

// A full-screen picture with alpha slides in from the left: each step puts the
// saved background back and draws the picture blended at its new place.
void BM_TimedMoveFrame(benchmark::State& state) {
    BenchWindow window;
    BenchMenu menu(window);
    menu.BindStageSurface(0, LAYER_BACKGROUND);
    menu.CreateLayer(1, 800, 600);
    Noise(*menu.GetLayer(1), 3);
    menu.SetNow(0);
    menu.StartMove(1, 0, 0, 800, 600, -400, 0, 0, 0, 1u << 30, 0);
    uint32_t now = 0;
    RunBesideMemcpy(state, size_t(state.range(0)), [&] {
        now += 17;
        menu.SetNow(now);
        menu.AdvanceMovers();
    });
}
BENCHMARK(BM_TimedMoveFrame)->UseManualTime()->Arg(FRAME_BYTES)->Arg(2 * FRAME_BYTES + ALPHA_BYTES);

}  // namespace
