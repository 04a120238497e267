// One frame of each blended effect beside a memcpy of the bytes it writes: the
// frame's blend into its work picture plus the work picture's copy into the
// window (two 800x600 frames of bytes). The blinds and the block sweep run whole
// with no time (every step drawn back to back) beside the three frames they write:
// the slot's bands, the window's bands and the final copy.
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "bench/null_stage_window.h"
#include "bench/graphics/beside_memcpy.h"
#include "bench/graphics/kernel_path.h"
#include "graphics/effect_colour_fade.h"
#include "graphics/effect_kernels.h"
#include "graphics/effect_rule_mask.h"
#include "graphics/screen.h"
#include "graphics/stage_window.h"

namespace {

constexpr size_t FRAME_BYTES = size_t(800) * 600 * 4;

void Noise(CSurface& s, unsigned seed) {
    std::mt19937 rng(seed);
    for (size_t i = 0; i < s.Stride() * size_t(s.Height()); ++i) s.Bits()[i] = uint8_t(rng());
}

struct Pictures {
    CSurface work, oldPicture, newPicture, window;
    Pictures() {
        for (CSurface* s : {&work, &oldPicture, &newPicture, &window}) s->Create32Bit(800, 600, false);
        Noise(oldPicture, 1);
        Noise(newPicture, 2);
    }
    void ToWindow() {
        Point at{};
        Rect all = work.Bounds();
        window.Copy(at, work, all);
    }
};

// Arg 0: the kernels' path (0 plain, 1 SSE2, 2 AVX2, 3 AVX-512).
void BM_ColourFadeFrame(benchmark::State& state) {
    const KernelPathOfArg path(state);
    if (!path.Runs()) return;
    Pictures p;
    CColourFade fade;
    fade.Prepare(&p.oldPicture, {}, false, 10, 20, 30, 255 * 4);
    uint32_t elapsed = 0;
    RunBesideMemcpy(state, 2 * FRAME_BYTES, [&] {
        // Every call a new weight, so every call draws.
        elapsed = elapsed >= 254 * 4 ? 4 : elapsed + 4;
        if (elapsed == 4) fade.Prepare(&p.oldPicture, {}, false, 10, 20, 30, 255 * 4);
        fade.Frame(elapsed);
        Point at{};
        Rect all = fade.Work().Bounds();
        p.window.Copy(at, fade.Work(), all);
    });
}
BENCHMARK(BM_ColourFadeFrame)->ArgsProduct({KERNEL_PATHS})->UseManualTime();

void BM_CrossfadeFrame(benchmark::State& state) {
    const KernelPathOfArg path(state);
    if (!path.Runs()) return;
    Pictures p;
    unsigned alpha = 0;
    RunBesideMemcpy(state, 2 * FRAME_BYTES, [&] {
        alpha = alpha % 255 + 1;
        for (int32_t y = 0; y < 600; ++y)
            CrossfadeRow(p.work.Row(y), p.oldPicture.Row(y), p.newPicture.Row(y), 800, unsigned(y) + alpha, alpha);
        p.ToWindow();
    });
}
BENCHMARK(BM_CrossfadeFrame)->ArgsProduct({KERNEL_PATHS})->UseManualTime();

// A w x h mask of noise, scaled to the window.
std::vector<uint8_t> NoiseMask(uint32_t w, uint32_t h) {
    std::vector<uint8_t> file(RULE_MASK_HEADER + size_t(w) * h, 0);
    for (int k = 0; k < 4; ++k) {
        file[size_t(18 + k)] = uint8_t(w >> (8 * k));
        file[size_t(22 + k)] = uint8_t(h >> (8 * k));
    }
    std::mt19937 rng(3);
    for (size_t i = RULE_MASK_HEADER; i < file.size(); ++i) file[i] = uint8_t(rng());
    std::vector<uint8_t> mask;
    ReadRuleMask(file.data(), file.size(), mask);
    return mask;
}

// Arg 1: the variant (0 soft, 1 hard, 2 delayed); arg 2: the mask's width (200: each value
// covers 4 x 4 window pixels, as a small mask file scaled up does; 800: a value per pixel,
// the kernels' worst case).
void BM_RuleFrame(benchmark::State& state) {
    const KernelPathOfArg path(state);
    if (!path.Runs()) return;
    Pictures p;
    const auto side = uint32_t(state.range(2));
    const std::vector<uint8_t> mask = NoiseMask(side, side * 3 / 4);
    const int32_t variant = int32_t(state.range(1));
    RuleWeights weights;
    int64_t acc = 0;
    RunBesideMemcpy(state, 2 * FRAME_BYTES, [&] {
        acc = (acc + 37) % 1000;
        SetRuleWeights(weights, variant, acc, variant == 2 ? 100 : 1000, false, 3);
        for (int32_t y = 0; y < 600; ++y)
            RuleBlendRow(p.work.Row(y), p.oldPicture.Row(y), p.newPicture.Row(y), mask.data() + size_t(y) * 800, 800,
                         weights);
        p.ToWindow();
    });
}
BENCHMARK(BM_RuleFrame)->ArgsProduct({KERNEL_PATHS, {0, 1, 2}, {200, 800}})->UseManualTime();

// Args: the type, p1, p2.
void BM_RegionTransition(benchmark::State& state) {
    NullStageWindow window;
    CScreen screen(&window);
    screen.Init();
    screen.CreateSlot(5, 800, 600);
    Noise(*screen.GetSlot(5), 2);
    screen.ShowSlot(0, 0, 0);
    const int32_t type = int32_t(state.range(0)), p1 = int32_t(state.range(1)), p2 = int32_t(state.range(2));
    RunBesideMemcpy(state, 3 * FRAME_BYTES,
                    [&] { screen.Transition(5, 0, 0, 800, 600, 0, 0, 1000, p1, p2, 0, 0, type); });
}
BENCHMARK(BM_RegionTransition)
    ->Args({TRANS_BLINDS_ROWS, 60, 10})
    ->Args({TRANS_BLINDS_COLUMNS, 60, 10})
    ->Args({TRANS_BLOCKS_ROWS, 100, 10})
    ->Args({TRANS_BLOCKS_COLUMNS, 100, 10})
    ->UseManualTime();

}  // namespace
