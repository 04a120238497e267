// The window thread's cost of one save-file commit (a global-area write and a
// slot rewrite) at three file sizes, beside the whole-file rewrite that every
// commit used to be (new file, sync, rename) of the same bytes.
#include "platform/files/atomic_file.h"
#include "platform/files/file.h"
#include "resources/save_file.h"
#include "tools/testgame/temp_game.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

namespace {

using Clock = std::chrono::steady_clock;

// A file of about total bytes: the global areas (48 bytes) and slots. A small
// file has one small slot; a large one 59 slots of a real game's size (with
// thumbnails), and a last slot that takes up the rest.
constexpr size_t SLOT_BYTES = 69780;

struct SavedGame {
    tools::TempGame game;
    CSaveFile file;
    explicit SavedGame(size_t total) {
        file.Open(game.Path("QUELB.SAV"));
        uint16_t flags = 0, vars = 0;
        file.OpenGlobalArea(32, 8, flags, vars);
        if (total < 16384) {
            file.StoreSection(7, 10, std::vector<uint8_t>(total - 7488, 7));
        } else {
            for (int n = 0; n < 59; ++n) file.StoreSection(n, uint32_t(n + 3), std::vector<uint8_t>(SLOT_BYTES, uint8_t(n)));
            file.StoreSection(59, 62, std::vector<uint8_t>(total - 7488 - 59 * SLOT_BYTES, 59));
        }
        file.Flush();
    }
};

// The old commit of the same image: a new file beside it, synced and renamed over a copy.
double WholeFileMs(SavedGame& g) {
    const auto bytes = platform::ReadWholeFile(g.game.Path("QUELB.SAV"), 1ull << 30);
    const std::string copy = g.game.Path("COPY.SAV");
    double best = 1e9;
    for (int i = 0; i < 5; ++i) {
        const auto start = Clock::now();
        platform::ReplaceFileContent(copy, bytes->data(), bytes->size());
        best = std::min(best, std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    return best;
}

template <typename Commit>
void CommitCost(benchmark::State& state, Commit commit) {
    SavedGame g(size_t(state.range(0)));
    const double baseline = WholeFileMs(g);
    g.file.SetBackgroundWrites(true);
    double total = 0;
    int k = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        benchmark::DoNotOptimize(commit(g.file, k++));
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        state.SetIterationTime(seconds);
        total += seconds;
        // The next commit finds the writer idle, as one a frame or more apart would.
        g.file.Flush();
    }
    const double perCommitMs = 1000.0 * total / double(state.iterations());
    state.counters["file_bytes"] = double(g.file.FileSize());
    state.counters["whole_file_ms"] = baseline;
    state.counters["x_whole_file"] = perCommitMs / baseline;
}

void BM_SaveGlobalRange(benchmark::State& state) {
    CommitCost(state, [](CSaveFile& file, int k) {
        auto vars = file.MutableSectionData(SECTION_GLOBAL_VARS);
        vars[4 + 4 * (k % 8)] = uint8_t(k);
        return file.WriteDirectory();
    });
}

void BM_SaveSlot(benchmark::State& state) {
    std::vector<uint8_t> record;
    CommitCost(state, [&](CSaveFile& file, int k) {
        record.resize(file.Section(7).size);
        record[size_t(k) % record.size()] = uint8_t(k);
        return file.StoreSection(7, 10, record);
    });
}

}  // namespace

BENCHMARK(BM_SaveGlobalRange)->UseManualTime()->Iterations(100)->Unit(benchmark::kMicrosecond)->Arg(7680)->Arg(4 << 20)->Arg(64 << 20);
BENCHMARK(BM_SaveSlot)->UseManualTime()->Iterations(100)->Unit(benchmark::kMicrosecond)->Arg(7680)->Arg(4 << 20)->Arg(64 << 20);
