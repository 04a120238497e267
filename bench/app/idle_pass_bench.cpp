// The main loop with nothing to do: how many idle passes a second, and how
// much of a core waiting for a click costs in a real window; and passes a
// second while the engine runs an instruction in each.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <chrono>
#include <cstdlib>

#include "app/core/frame_timer.h"
#include "app/core/game_app.h"
#include "app/core/input_state.h"
#include "app/main_loop.h"
#include "app/main_wnd.h"
#include "platform/clock.h"
#include "platform/headless_host.h"
#include "platform/sdl_host.h"
#include "tools/scenario/assembler.h"
#include "tools/testgame/temp_game.h"

namespace {

double CpuSeconds() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

constexpr const char* WAITING_START = "wait 100000000\n";
constexpr const char* COUNTING_START = "set_var_count 4\nloop:\ninc_var 1\ngoto loop\n";

// A main window over a temporary game on the given host, with the given start scenario.
struct Game {
    explicit Game(platform::Host& host, const char* start = WAITING_START) {
        setenv("XDG_RUNTIME_DIR", folder.Dir().c_str(), 1);
        folder.AddFolderPart("KKD", {});
        std::vector<std::string> errors;
        if (auto file = tools::AssembleScenarioFile(start, &errors)) folder.AddFile("ISF/START.isf", *file);
        platform::SetHost(&host);
        theApp.m_strGameDir = folder.Dir();
        theInput = new CInputState;
        theMainWnd = new CMainWnd;
        ok = theMainWnd->CreateMainWindow() == 1;
    }
    ~Game() {
        theMainWnd->DestroyWindow();
        delete theMainWnd;
        theMainWnd = nullptr;
        delete theInput;
        theInput = nullptr;
        platform::SetHost(nullptr);
    }
    tools::TempGame folder;
    bool ok = false;
};

// One idle pass on the virtual clock, a millisecond apart.
void BM_IdlePass(benchmark::State& state) {
    platform::HeadlessHost host;
    Game game(host);
    if (!game.ok) return state.SkipWithError("no main window");
    for (auto _ : state) {
        host.Clock().Advance(1);
        benchmark::DoNotOptimize(theApp.OnIdle(0));
    }
    state.SetItemsProcessed(int64_t(state.iterations()));
}
BENCHMARK(BM_IdlePass);

// One idle pass that runs one scenario instruction (a counting loop).
void BM_IdlePassRunningTheEngine(benchmark::State& state) {
    platform::HeadlessHost host;
    Game game(host, COUNTING_START);
    if (!game.ok) return state.SkipWithError("no main window");
    for (auto _ : state) {
        host.Clock().Advance(1);
        benchmark::DoNotOptimize(theApp.OnIdle(0));
    }
    state.SetItemsProcessed(int64_t(state.iterations()));
}
BENCHMARK(BM_IdlePassRunningTheEngine);

// Baseline: what a pass costs at least, reading the clock and the key state.
void BM_ClockAndKeysBaseline(benchmark::State& state) {
    platform::HeadlessHost host;
    platform::SetHost(&host);
    for (auto _ : state) {
        host.Clock().Advance(1);
        benchmark::DoNotOptimize(platform::NowMs());
        benchmark::DoNotOptimize(host.IsKeyDown(0x11));
        benchmark::DoNotOptimize(host.IsPrimaryButtonDown());
    }
    platform::SetHost(nullptr);
    state.SetItemsProcessed(int64_t(state.iterations()));
}
BENCHMARK(BM_ClockAndKeysBaseline);

// Ten seconds of the real loop in a real window with nothing to do; reports
// the share of one core used. Needs an X display.
void BM_WaitingForAClick(benchmark::State& state) {
    if (!std::getenv("DISPLAY")) return state.SkipWithError("no X display");
    platform::SdlHost host;
    if (!host.Init()) return state.SkipWithError("SDL video unavailable");
    Game game(host);
    if (!game.ok) return state.SkipWithError("no main window");
    for (auto _ : state) {
        const double cpu0 = CpuSeconds();
        const auto t0 = std::chrono::steady_clock::now();
        bool closed = false;
        RunMainLoop(host, [&] {
            if (!closed && std::chrono::steady_clock::now() - t0 > std::chrono::seconds(10)) {
                closed = true;
                theMainWnd->PostClose();
            }
        });
        const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        state.counters["core_share_percent"] = 100.0 * (CpuSeconds() - cpu0) / wall;
    }
}
BENCHMARK(BM_WaitingForAClick)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
