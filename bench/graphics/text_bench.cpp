// A 40-character line of stage text beside a memcpy of the bytes of its box
// (640x16 pixels at size 16). x_memcpy is the drawing's time over the copy's.
// The surface side is an argument: the cost must follow the glyph boxes, not it.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <string>
#include <vector>

#include "graphics/font.h"
#include "graphics/surface.h"

namespace {

constexpr int32_t SIZE = 16;
constexpr int CHARS = 40;

// 40 two-byte characters, starting at the given place in the kanji rows (lead
// bytes 0x88 to 0x9F, then 0xE0 to 0xEA: 6580 characters).
std::string Line(int start) {
    std::string s;
    for (int i = start; i < start + CHARS; ++i) {
        const int row = i / 188 % 35, col = i % 188;
        s += char(row < 24 ? 0x88 + row : 0xE0 + row - 24);
        s += char(col < 63 ? 0x40 + col : 0x80 + (col - 63));
    }
    return s;
}

double NowNs() {
    return double(std::chrono::duration_cast<std::chrono::nanoseconds>(
                      std::chrono::steady_clock::now().time_since_epoch())
                      .count());
}

// Nanoseconds of one memcpy of the line box's bytes.
double MemcpyNs(size_t bytes) {
    std::vector<uint8_t> a(bytes, 1), b(bytes);
    constexpr int REPS = 20000;
    const double t0 = NowNs();
    for (int i = 0; i < REPS; ++i) {
        std::memcpy(b.data(), a.data(), bytes);
        benchmark::DoNotOptimize(b.data());
        benchmark::ClobberMemory();
    }
    return (NowNs() - t0) / REPS;
}

size_t BoxBytes(bool alpha) { return size_t(CHARS) * SIZE * SIZE * (alpha ? 5 : 4); }

enum Form { PLAIN, SMOOTH, AA };

template <typename Body>
void Run(benchmark::State& state, bool alpha, Body body) {
    const double copy = MemcpyNs(BoxBytes(alpha));
    const double t0 = NowNs();
    for (auto _ : state) body();
    const double each = (NowNs() - t0) / double(state.iterations());
    state.counters["x_memcpy"] = each / copy;
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(BoxBytes(alpha)));
}

void BM_TextLineWarm(benchmark::State& state) {
    const Form form = Form(state.range(0));
    const int32_t side = int32_t(state.range(1));
    CSurface s;
    s.Create32Bit(side, side * 3 / 4, true);
    s.CreateAlphaPlane(side, side * 3 / 4, true);
    CFont font;
    font.CreateStage(SIZE, true, false);
    const std::string line = Line(0);
    auto draw = [&] {
        if (form == AA) s.DrawTextAA(40, 100, 0xFFFFFF, 0, font, SIZE, line, true);
        else s.DrawText(40, 100, 0xFFFFFF, font, SIZE, line, form == SMOOTH);
    };
    draw();
    Run(state, form == AA, [&] {
        draw();
        benchmark::ClobberMemory();
    });
}
BENCHMARK(BM_TextLineWarm)
    ->ArgNames({"form", "side"})
    ->Args({PLAIN, 800})
    ->Args({PLAIN, 4000})
    ->Args({SMOOTH, 800})
    ->Args({AA, 800})
    ->Args({AA, 4000});

// Every iteration draws 40 characters never drawn before (the cache keeps
// everything, so iterations and repetitions are counted out to stay within the
// kanji rows: at most 160 lines in one run).
void BM_TextLineCold(benchmark::State& state) {
    CSurface s;
    s.Create32Bit(800, 600, false);
    CFont font;
    font.CreateStage(SIZE, false, true);
    static int start = 0;
    Run(state, false, [&] {
        s.DrawText(40, 100, 0xFFFFFF, font, SIZE, Line(start), false);
        start += CHARS;
        benchmark::ClobberMemory();
    });
}
BENCHMARK(BM_TextLineCold)->Iterations(50);

}  // namespace
