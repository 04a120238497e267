// Lookups in large packs and folder parts, and whole-entry reads with and
// without the cache, beside a plain read() of the same bytes.
#include "resources/file_set.h"
#include "resources/mpx_source.h"
#include "resources/pack_source.h"
#include "resources/dir_source.h"
#include "tools/testgame/temp_game.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

namespace {

// Number of entries in both packs and in the folder part, so the lookup timings compare the same
// set of names. EntryName's five digits keep the names in numeric order when sorted as text.
constexpr int ENTRIES = 5000;

std::string EntryName(int i) {
    char name[16];
    std::snprintf(name, sizeof name, "E%05d.KKP", i);
    return name;
}

// Built once by TheFixture and shared by the benchmarks; names[i] is the name of entry i in both
// packs and in FOLDER.
struct Fixture {
    tools::TempGame game;
    std::vector<std::string> names;
    Fixture() {
        std::vector<tools::PackFile> files;
        for (int i = 0; i < ENTRIES; ++i) {
            names.push_back(EntryName(i));
            files.push_back({names.back(), std::vector<uint8_t>(16, uint8_t(i))});
        }
        game.AddPack("MPX", files, tools::PackFormat::Sm2);
        game.AddPack("PLAIN", files, tools::PackFormat::Plain);
        game.AddFolderPart("FOLDER", files);
        // The size, 1,048,576 bytes, is repeated in ReadBig and BM_PlainRead. All must change
        // together or the reported throughput is wrong.
        game.AddFolderPart("BIG", {{"BIG.BIN", std::vector<uint8_t>(1 << 20, 0x5A)}});
    }
};

Fixture& TheFixture() {
    static Fixture fixture;
    return fixture;
}

// Times Select alone: the fixture and the opened source are ready before the loop starts. With cut
// set, the name loses its extension, so "E00007.KKP" is looked up as "E00007".
template <typename Source>
void LookupIn(benchmark::State& state, const char* part, bool cut) {
    auto& f = TheFixture();
    Source source;
    source.Open(f.game.Path(part), 0);
    size_t i = 0;
    for (auto _ : state) {
        // 7919 shares no factor with 5000, so the stride visits each name once before it repeats,
        // in a scattered order: 0, 2919, 838 and so on.
        const std::string& name = f.names[(i++ * 7919) % f.names.size()];
        // Both branches build a temporary string, so that cost is in the timings with and without
        // the extension.
        benchmark::DoNotOptimize(source.Select(cut ? name.substr(0, 6) : name));
    }
}

void BM_LookupSortedPack(benchmark::State& state) { LookupIn<CMpxSource>(state, "MPX", false); }
void BM_LookupSortedPackNoExtension(benchmark::State& state) { LookupIn<CMpxSource>(state, "MPX", true); }
void BM_LookupPlainPack(benchmark::State& state) { LookupIn<CPackSource>(state, "PLAIN", false); }
void BM_LookupFolderPart(benchmark::State& state) { LookupIn<CDirSource>(state, "FOLDER", false); }
void BM_LookupFolderPartNoExtension(benchmark::State& state) { LookupIn<CDirSource>(state, "FOLDER", true); }

// The set is opened before the loop, so an iteration is one whole read of BIG.BIN; cache goes to
// Open unchanged.
void ReadBig(benchmark::State& state, int cache) {
    auto& f = TheFixture();
    CFileSet set;
    set.Open(f.game.Path("BIG"), cache, 0);
    std::vector<uint8_t> out;
    for (auto _ : state) {
        set.ReadWholeEntry("BIG.BIN", out);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * (1 << 20));
}

void BM_ReadEntryUncached(benchmark::State& state) { ReadBig(state, 0); }
void BM_ReadEntryCached(benchmark::State& state) { ReadBig(state, 3); }

// The baseline: open, read() and close the same megabyte.
void BM_PlainRead(benchmark::State& state) {
    auto& f = TheFixture();
    const std::string path = f.game.Path("BIG/BIG.BIN");
    std::vector<uint8_t> out(1 << 20);
    for (auto _ : state) {
        const int fd = open(path.c_str(), O_RDONLY);
        benchmark::DoNotOptimize(read(fd, out.data(), out.size()));
        close(fd);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * (1 << 20));
}

}  // namespace

BENCHMARK(BM_LookupSortedPack);
BENCHMARK(BM_LookupSortedPackNoExtension);
BENCHMARK(BM_LookupPlainPack);
BENCHMARK(BM_LookupFolderPart);
BENCHMARK(BM_LookupFolderPartNoExtension);
BENCHMARK(BM_ReadEntryUncached);
BENCHMARK(BM_ReadEntryCached);
BENCHMARK(BM_PlainRead);
