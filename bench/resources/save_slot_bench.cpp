// Saving and loading one save slot of a real game's size in a save file of 60
// such slots. A save is timed as the window's cost without the disk (the
// writer thread lands it) and with it (the all-or-nothing save that waits for
// the journal's and the file's syncs), beside a memcpy of the slot's bytes. A
// load is timed as the decode and the drawing log's replay, beside drawing
// the same picture directly (x_direct), both on a stage that shows a game.
#include "bench/null_stage_window.h"
#include "graphics/screen.h"
#include "graphics/stage_window.h"
#include "resources/save_file.h"
#include "resources/save_slot.h"
#include "tools/testgame/temp_game.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// A scene as a game composes it: a background, a character layer blended
// over it, a few boxes, and the composed picture copied to the shown slot.
void DrawScene(CScreen& s) {
    s.CreateSlot(5, 800, 600);
    s.CreateSlot(6, 400, 600);
    s.FillSlot(5, 40, 80, 120);
    s.FillSlot(6, 200, 150, 100);
    for (int i = 0; i < 8; ++i) s.FillSlotRect(5, uint8_t(i * 30), 60, 90, i * 90, i * 40, 120, 80, false);
    s.BlendSlot(6, 0, 0, 400, 600, 5, 200, 0, 160);
    s.CopySlot(5, 0, 0, 800, 600, 0, 0, 0);
    s.ShowSlot(0, 0, 0);
}

SaveSlotRecord GameRecord(const CScreen& stage) {
    SaveSlotRecord r;
    r.thumbnail.assign(SLOT_THUMB_BLOCK_BYTES, 0x33);
    r.flags.assign(256, 0xA5);
    r.variables.assign(4 * 2048, 7);
    r.drawLog = stage.SaveDrawLog();
    return r;
}

struct SavedGame {
    tools::TempGame game;
    CSaveFile file;
    NullStageWindow window;
    CScreen stage{&window};
    std::vector<uint8_t> slot;
    SavedGame() {
        stage.Init();
        DrawScene(stage);
        slot = EncodeSaveSlot(GameRecord(stage));
        file.Open(game.Path("QUELB.SAV"));
        for (int n = 0; n < SAVE_SLOT_COUNT; ++n) file.StoreSection(n, uint32_t(n + 3), slot);
        file.Flush();
    }
};

double MemcpyMs(size_t bytes) {
    std::vector<uint8_t> from(bytes, 1), to(bytes, 2);
    double best = 1e9;
    for (int i = 0; i < 50; ++i) {
        const auto start = Clock::now();
        std::memcpy(to.data(), from.data(), bytes);
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
        best = std::min(best, std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    return best;
}

// Arg 0: 0 the window's cost (the writer thread syncs), 1 the save that waits for the syncs.
void BM_SaveSlot(benchmark::State& state) {
    SavedGame g;
    const bool synced = state.range(0) != 0;
    g.file.SetBackgroundWrites(!synced);
    const double baseline = MemcpyMs(g.slot.size());
    double total = 0;
    int k = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        auto bytes = EncodeSaveSlot(GameRecord(g.stage));
        const bool ok = synced ? g.file.ReplaceSection(k % 50, uint32_t(k % 50 + 3), bytes)
                               : g.file.StoreSection(k % 50, uint32_t(k % 50 + 3), bytes);
        const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        if (!ok) state.SkipWithError("the save failed");
        state.SetIterationTime(ms / 1000);
        total += ms;
        ++k;
        // The writer's disk work belongs to no iteration of the window's cost.
        state.PauseTiming();
        g.file.Flush();
        state.ResumeTiming();
    }
    state.counters["slot_bytes"] = double(g.slot.size());
    state.counters["x_memcpy"] = k ? total / k / baseline : 0;
}
BENCHMARK(BM_SaveSlot)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMicrosecond);

// Loading: the slot decoded from the file and its drawing log replayed,
// beside drawing the same scene directly on a fresh stage.
void BM_LoadSlotReplay(benchmark::State& state) {
    SavedGame g;
    // Both draw on a stage that already shows a game, as a load from the game does, and
    // take turns so that both meet the same caches and the same load on the machine.
    NullStageWindow dw;
    CScreen drawn(&dw);
    drawn.Init();
    DrawScene(drawn);
    NullStageWindow w;
    CScreen loaded(&w);
    loaded.Init();
    double total = 0, direct = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        const auto r = DecodeSaveSlot(g.file.SectionData(3), 256, 2048);
        const bool ok = r && loaded.ReplayDrawLog(r->drawLog.data(), r->drawLog.size());
        const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        if (!ok) state.SkipWithError("the slot did not load");
        state.SetIterationTime(ms / 1000);
        total += ms;
        const auto drawStart = Clock::now();
        DrawScene(drawn);
        direct += std::chrono::duration<double, std::milli>(Clock::now() - drawStart).count();
    }
    state.counters["log_records"] = double(g.stage.DrawLog().Records().size());
    state.counters["x_direct"] = direct > 0 ? total / direct : 0;
}
BENCHMARK(BM_LoadSlotReplay)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
