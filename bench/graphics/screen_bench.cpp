// The stage's frame-sized work beside a memcpy of one 800x600 frame: presenting
// (slot to work surface to window), the slot blends, and transitions run with d = 0.
#include <benchmark/benchmark.h>

#include <cstring>
#include <random>
#include <vector>

#include "bench/null_stage_window.h"
#include "bench/graphics/beside_memcpy.h"
#include "bench/graphics/kernel_path.h"
#include "graphics/screen.h"
#include "graphics/stage_window.h"
#include "graphics/surface_blend.h"

namespace {

// Fills the whole buffer, Stride() bytes for each row, so the fourth byte of a pixel is noise too.
// A seed gives the same bytes each time.
void Noise(CSurface& s, unsigned seed) {
    std::mt19937 rng(seed);
    for (size_t i = 0; i < s.Stride() * size_t(s.Height()); ++i) s.Bits()[i] = uint8_t(rng());
}

// The window is declared before the screen because the screen is built with its address and must
// be destroyed first. Slot 0 is shown and drawn into; slot 5 is the source of the blend and the
// transitions.
struct Stage {
    NullStageWindow window;
    CScreen screen{&window};
    Stage() {
        screen.Init();
        screen.CreateSlot(5, 800, 600);
        Noise(*screen.GetSlot(0), 1);
        Noise(*screen.GetSlot(5), 2);
        screen.ShowSlot(0, 0, 0);
    }
};

constexpr int64_t FRAME_BYTES = 800 * 600 * 4;

void BM_PresentFrame(benchmark::State& state) {
    Stage stage;
    for (auto _ : state) {
        stage.screen.Present({0, 0, 800, 600}, {0, 0});
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * FRAME_BYTES);
}
BENCHMARK(BM_PresentFrame);

// Arg 0: the kernels' path.
void BM_BlendSlotFrame(benchmark::State& state) {
    const KernelPathOfArg path(state);
    // The constructor of path has already marked the case as skipped, so leaving here is enough.
    // Otherwise path must live to the end of the function, since its destructor puts the fastest
    // path back.
    if (!path.Runs()) return;
    Stage stage;
    RunBesideMemcpy(state, size_t(FRAME_BYTES), [&] {
        // Position and rectangle are made anew for each call, so a change the blend might make to
        // them cannot reach the next iteration.
        Point at{};
        Rect r{0, 0, 800, 600};
        BlendSurface(*stage.screen.GetSlot(0), at, *stage.screen.GetSlot(5), r, 128);
    });
}
BENCHMARK(BM_BlendSlotFrame)->ArgsProduct({KERNEL_PATHS})->UseManualTime();

void BM_BlendSlotAlphaFrame(benchmark::State& state) {
    const KernelPathOfArg path(state);
    if (!path.Runs()) return;
    Stage stage;
    CSurface sprite;
    sprite.Create32Bit(800, 600, true);
    sprite.CreateAlphaPlane(800, 600, false);
    Noise(sprite, 3);
    std::mt19937 rng(4);
    // The alpha plane holds one byte per pixel, 480,000 in all. Random values leave hardly any
    // runs of clear or opaque pixels.
    for (int i = 0; i < 800 * 600; ++i) sprite.AlphaPlane()[i] = uint8_t(rng());
    RunBesideMemcpy(state, size_t(FRAME_BYTES), [&] {
        Point at{};
        Rect r{0, 0, 800, 600};
        BlendSurfaceAlpha(*stage.screen.GetSlot(0), at, sprite, r, 200);
    });
}
BENCHMARK(BM_BlendSlotAlphaFrame)->ArgsProduct({KERNEL_PATHS})->UseManualTime();

// Arg: transition type (0 dissolve, 5 sandy wipe right, 7 sandy wipe down).
void BM_TransitionFrame(benchmark::State& state) {
    Stage stage;
    for (auto _ : state) {
        stage.screen.Transition(5, 0, 0, 800, 600, 0, 0, 1000, 0, 0, 0, 0, int32_t(state.range(0)));
        benchmark::ClobberMemory();
    }
    // A whole transition counts as one frame of bytes, however many steps it draws, so the rate
    // gives the cost of a transition, not of a step.
    state.SetBytesProcessed(int64_t(state.iterations()) * FRAME_BYTES);
}
BENCHMARK(BM_TransitionFrame)->Arg(0)->Arg(5)->Arg(7)->Unit(benchmark::kMillisecond);

}  // namespace
