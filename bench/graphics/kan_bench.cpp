// Frame animations and scroll views beside a memcpy of the bytes they write: a
// full frame of noise (no runs) and of flat areas, a delta frame that changes a
// quarter of the picture (beside a copy of those pixels into their places), and one
// step of a scroll over the whole window.
#include <benchmark/benchmark.h>

#include <cstring>
#include <random>
#include <vector>

#include "bench/graphics/beside_memcpy.h"
#include "bench/null_stage_window.h"
#include "graphics/kan_decode.h"
#include "graphics/screen.h"
#include "graphics/stage_window.h"
#include "tools/anims/kan_writer.h"

namespace {

constexpr size_t PIXELS = size_t(KAN_WIDTH) * KAN_HEIGHT;

std::vector<uint32_t> Picture(bool flat, unsigned seed) {
    std::mt19937 rng(seed);
    std::vector<uint32_t> p(PIXELS);
    for (size_t i = 0; i < PIXELS; ++i) {
        // Flat: bands of 1 to 40 pixels of one colour, as drawn pictures have.
        p[i] = flat && i && rng() % 20 ? p[i - 1] : rng() & 0xFFFFFF;
    }
    return p;
}

void BM_KanFullFrame(benchmark::State& state) {
    const auto data = EncodeKanFull(Picture(state.range(0) == 1, 1));
    std::vector<uint32_t> out(PIXELS);
    RunBesideMemcpy(state, PIXELS * 4, [&] {
        DecodeKanFullFrame(out.data(), data.data(), data.size(), KAN_WIDTH, KAN_HEIGHT);
    });
    state.SetLabel(state.range(0) == 1 ? "flat areas" : "noise");
}
BENCHMARK(BM_KanFullFrame)->Arg(0)->Arg(1)->UseManualTime();

void BM_KanDeltaFrame(benchmark::State& state) {
    const auto before = Picture(true, 1);
    auto after = before;
    // A 200-pixel column of every row changes: a figure moving over a still background.
    constexpr size_t LEFT = 300, WIDTH = 200;
    for (size_t y = 0; y < size_t(KAN_HEIGHT); ++y) {
        for (size_t x = LEFT; x < LEFT + WIDTH; ++x) after[y * KAN_WIDTH + x] ^= 0x808080;
    }
    const auto data = EncodeKanDelta(before, after);
    std::vector<uint32_t> out = before, copied = before;
    // The baseline copies the changed pixels to where the frame writes them, row by row into a
    // frame of its own: the same bytes over the same spread of memory.
    RunBeside(
        state, WIDTH * 4 * size_t(KAN_HEIGHT),
        [&] { DecodeKanDeltaFrame(out.data(), data.data(), data.size(), 0, KAN_WIDTH, KAN_HEIGHT); },
        [&] {
            for (size_t y = 0; y < size_t(KAN_HEIGHT); ++y) {
                const size_t at = y * KAN_WIDTH + LEFT;
                std::memcpy(copied.data() + at, after.data() + at, WIDTH * 4);
            }
            benchmark::DoNotOptimize(copied.data());
        });
}
BENCHMARK(BM_KanDeltaFrame)->UseManualTime();

// Repaints paint at once, as the main window does, and effects keep their time.
class PaintingWindow : public NullStageWindow {
public:
    void Repaint(const Rect* rect) override {
        if (m_pScreen) m_pScreen->OnPaint(rect);
    }
    int EffectSpeed() override { return 0; }

    CScreen* m_pScreen = nullptr;
};

// One step of a scroll whose view is the whole window: the viewport into the work surface, that into the window.
void BM_ScrollFrame(benchmark::State& state) {
    PaintingWindow window;
    CScreen screen(&window);
    window.m_pScreen = &screen;
    screen.Init();
    screen.CreateSlot(3, 2400, 600);
    screen.ShowSlot(0, 0, 0);
    screen.StartScroll(3, 3, {0, 0, 2400, 600}, {0, 0, 800, 600}, {0, 0}, {1600, 0}, 1000);
    int step = 1;
    RunBesideMemcpy(state, PIXELS * 4 * 2, [&] {
        screen.ScrollStep(step, 0, false);
        if (screen.Scroll().viewport.left <= 0 || screen.Scroll().viewport.left >= 1600) step = -step;
    });
}
BENCHMARK(BM_ScrollFrame)->UseManualTime();

}  // namespace
