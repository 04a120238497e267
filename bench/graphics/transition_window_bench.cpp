// Each timed transition of the whole 800x600 stage in a real SDL window, as the
// game runs it: steps drawn into the window's picture, presents gathered into
// display frames, the host's events read at every wait. The time is the wall
// time from the call until its last picture is on the screen; over_ms is that
// time less the duration (goal: under 17 ms on a quiet machine, under 50 ms
// with every core busy). Without a display it reports that and skips.
//   transition_window_bench [--benchmark_filter=...]
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <vector>

#include "graphics/screen.h"
#include "graphics/stage_window.h"
#include "platform/sdl_host.h"

namespace {

constexpr int32_t DURATION_MS = 800;

using Clock = std::chrono::steady_clock;

// The main window's part, on the real host: paints through the stage, shows through the host,
// waits by reading the host's events.
class WindowStage : public CStageWindow {
public:
    explicit WindowStage(platform::SdlHost& host) : m_host(host) {}

    void Repaint(const Rect* rect) override { m_pScreen->OnPaint(rect); }
    uint32_t* WindowPixels() override { return m_Pixels.data(); }
    void ShowWindowRect(const Rect& r) override { m_host.Present(m_Pixels.data(), {r.left, r.top, r.right, r.bottom}); }
    void ShowNow() override { m_host.ShowPresents(); }
    bool IsAdvanceRequested() override { return false; }
    bool IsClosing() override { return false; }
    bool IsStrictSkipping() override { return false; }
    int EffectSpeed() override { return 0; }
    void ResumeEngine() override {}
    std::unique_ptr<CSurface> LoadImageFile(const char*, bool) override { return nullptr; }
    bool WaitInEffect(uint32_t ms) override { return !m_host.PumpEvents(int(ms)); }

    // Waits until every present is on the screen; events that came meanwhile are dropped.
    void Settle() {
        platform::HostEvent e;
        while (m_host.IsFramePending()) m_host.WaitEvent(e, 1);
        while (m_host.PollEvent(e)) {
        }
    }

    CScreen* m_pScreen = nullptr;

private:
    platform::SdlHost& m_host;
    std::vector<uint32_t> m_Pixels = std::vector<uint32_t>(size_t(SCREEN_WIDTH) * SCREEN_HEIGHT);
};

platform::SdlHost* theHost = nullptr;

void Noise(CSurface& s, unsigned seed) {
    std::mt19937 rng(seed);
    for (size_t i = 0; i < s.Stride() * size_t(s.Height()); ++i) s.Bits()[i] = uint8_t(rng());
}

void BM_TransitionInWindow(benchmark::State& state, int type) {
    WindowStage window(*theHost);
    CScreen screen(&window);
    window.m_pScreen = &screen;
    screen.Init();
    screen.CreateSlot(5, SCREEN_WIDTH, SCREEN_HEIGHT);
    Noise(*screen.GetSlot(5), 2);
    CSurface before;
    before.Create32Bit(SCREEN_WIDTH, SCREEN_HEIGHT, false);
    Noise(before, 1);
    screen.ShowSlot(0, 0, 0);
    double overSum = 0, overMax = 0;
    uint64_t frames = 0;
    for (auto _ : state) {
        CSurface& shown = *screen.GetSlot(0);
        std::memcpy(shown.Bits(), before.Bits(), shown.Stride() * size_t(shown.Height()));
        screen.OnPaint(nullptr);
        window.Settle();
        const uint64_t framesBefore = theHost->FramesShown();
        const auto t0 = Clock::now();
        // Blinds of 60 lines opened 10 at a time, blocks of 100 filled 10 at a time, strips of 20 staggered by 300 ms.
        screen.Transition(5, 0, 0, SCREEN_WIDTH, SCREEN_HEIGHT, 0, 0, DURATION_MS, type < 17 ? (type < 15 ? 60 : 100) : 0,
                          type < 17 ? 10 : 20, 0, 300, type);
        window.Settle();
        const double wall = std::chrono::duration<double>(Clock::now() - t0).count();
        state.SetIterationTime(wall);
        const double over = wall * 1000 - DURATION_MS;
        overSum += over;
        overMax = std::max(overMax, over);
        frames += theHost->FramesShown() - framesBefore;
    }
    const double n = double(state.iterations());
    state.counters["dur_ms"] = DURATION_MS;
    state.counters["over_ms"] = overSum / n;
    state.counters["over_max_ms"] = overMax;
    state.counters["frames"] = double(frames) / n;
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    // SDL would fall back to an off-screen window, which measures nothing.
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) {
        std::fprintf(stderr, "transition_window_bench: no display; skipped\n");
        return 0;
    }
    platform::SdlHost host;
    if (!host.Init() || !host.CreateWindow("transition_window_bench", false, 40, 40)) {
        std::fprintf(stderr, "transition_window_bench: no display (%s); skipped\n", host.Error().c_str());
        return 0;
    }
    theHost = &host;
    const struct {
        const char* name;
        int type;
    } types[] = {
        {"dissolve", TRANS_DISSOLVE},
        {"wipe_right", TRANS_WIPE_RIGHT},
        {"wipe_left", TRANS_WIPE_LEFT},
        {"wipe_down", TRANS_WIPE_DOWN},
        {"wipe_up", TRANS_WIPE_UP},
        {"sandwipe_right", TRANS_SANDWIPE_RIGHT},
        {"sandwipe_left", TRANS_SANDWIPE_LEFT},
        {"sandwipe_down", TRANS_SANDWIPE_DOWN},
        {"sandwipe_up", TRANS_SANDWIPE_UP},
        {"mosaic_in", TRANS_MOSAIC_IN},
        {"mosaic_out", TRANS_MOSAIC_OUT},
        {"mosaic_in_center", TRANS_MOSAIC_IN_CENTER},
        {"mosaic_out_center", TRANS_MOSAIC_OUT_CENTER},
        {"blinds_rows", TRANS_BLINDS_ROWS},
        {"blinds_columns", TRANS_BLINDS_COLUMNS},
        {"blocks_rows", TRANS_BLOCKS_ROWS},
        {"blocks_columns", TRANS_BLOCKS_COLUMNS},
        {"crossfade", TRANS_CROSSFADE},
        {"slide_h", TRANS_SLIDE_H},
        {"split_h", TRANS_SPLIT_H},
        {"slide_v", TRANS_SLIDE_V},
        {"split_v", TRANS_SPLIT_V},
        {"stripes", TRANS_STRIPES_A},
    };
    for (const auto& t : types) {
        benchmark::RegisterBenchmark((std::string("BM_TransitionInWindow/") + t.name).c_str(), BM_TransitionInWindow,
                                     t.type)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond)
            ->Iterations(5);
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
