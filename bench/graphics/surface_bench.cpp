// Frame-sized kernels, each beside a memcpy of the same bytes (800x600x4) in its own case.
#include <benchmark/benchmark.h>

#include <cstring>
#include <random>
#include <vector>

#include "bench/graphics/beside_memcpy.h"
#include "bench/graphics/kernel_path.h"
#include "graphics/pixel_kernels.h"
#include "graphics/surface.h"

namespace {

constexpr int W = 800, H = 600;

// An 800x600 surface filled with noise. The seed is fixed, so two frames made in one case start
// with equal pixels. Only a frame made with withAlpha has the alpha plane that ShapeAlpha and the
// alpha blends need.
struct Frame : CSurface {
    explicit Frame(bool withAlpha = false) {
        Create32Bit(W, H, withAlpha);
        std::mt19937 rng(7);
        for (size_t i = 0; i < size_t(W) * H * 4; ++i) Bits()[i] = uint8_t(rng());
        if (withAlpha) CreateAlphaPlane(W, H, true);
    }
};

// The values are passed as benchmark argument 1 and so appear as 0 to 3 in the case names; a new
// order would change what those names mean.
enum AlphaShape { ZERO, FULL, RANDOM, SPRITE };

void ShapeAlpha(Frame& f, AlphaShape shape) {
    std::mt19937 rng(11);
    uint8_t* a = f.AlphaPlane();
    for (int y = 0; y < H; ++y) {
        for (int x = 0; x < W; ++x) {
            uint8_t v = 0;
            switch (shape) {
                case ZERO: v = 0; break;
                case FULL: v = 255; break;
                case RANDOM: v = uint8_t(rng()); break;
                case SPRITE: {
                    // A figure in the middle third: opaque body, soft edge, clear around it.
                    const int dx = std::abs(x - W / 2);
                    // The body is opaque for x from 281 to 519. The edge then falls by 16 a pixel:
                    // dx = 120 gives 16 * 16 - 1 = 255, dx = 135 gives 15, and dx = 136 is clear.
                    // Without the - 1 the first edge pixel would be 256 and wrap to 0.
                    v = dx < 120 ? 255 : dx < 136 ? uint8_t((136 - dx) * 16 - 1) : 0;
                    break;
                }
            }
            a[size_t(y) * W + size_t(x)] = v;
        }
    }
}

constexpr size_t FRAME_BYTES = size_t(W) * H * 4;


void BM_MemcpyFrame(benchmark::State& state) {
    std::vector<uint8_t> a(FRAME_BYTES, 1), b(a.size());
    for (auto _ : state) {
        std::memcpy(b.data(), a.data(), a.size());
        // Handing out the pointer and then clobbering memory makes the compiler treat the copied
        // bytes as read; otherwise it could drop the memcpy, as nothing else uses b.
        benchmark::DoNotOptimize(b.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(FRAME_BYTES));
}
BENCHMARK(BM_MemcpyFrame);

void BM_CopyFrame(benchmark::State& state) {
    Frame src, dst;
    RunBesideMemcpy(state, FRAME_BYTES, [&] {
        Point p{};
        Rect r = src.Bounds();
        dst.Copy(p, src, r);
    });
}
BENCHMARK(BM_CopyFrame)->UseManualTime();

void BM_OrBlitFrame(benchmark::State& state) {
    const KernelPathOfArg path(state);
    if (!path.Runs()) return;
    Frame src, dst;
    RunBesideMemcpy(state, FRAME_BYTES, [&] { dst.DrawTransparent({0, 0}, src, src.Bounds()); });
}
BENCHMARK(BM_OrBlitFrame)->ArgsProduct({KERNEL_PATHS})->UseManualTime();

void BM_FillFrame(benchmark::State& state) {
    const KernelPathOfArg path(state);
    if (!path.Runs()) return;
    Frame dst;
    RunBesideMemcpy(state, FRAME_BYTES, [&] {
        // The kernel is called once per row, so the cost of 600 calls is part of the measured
        // time.
        for (int y = 0; y < H; ++y) FillRow(dst.Row(y), 0x00336699u, W);
    });
}
BENCHMARK(BM_FillFrame)->ArgsProduct({KERNEL_PATHS})->UseManualTime();

void BM_XorFrame(benchmark::State& state) {
    const KernelPathOfArg path(state);
    if (!path.Runs()) return;
    Frame dst;
    RunBesideMemcpy(state, FRAME_BYTES, [&] {
        // The mask flips the three low bytes and leaves the top one: 0x00336699 becomes
        // 0x00CC9966. A second pass restores the pixels, so the frame stays noise however many
        // iterations run.
        for (int y = 0; y < H; ++y) XorRow(dst.Row(y), 0x00FFFFFFu, W);
    });
}
BENCHMARK(BM_XorFrame)->ArgsProduct({KERNEL_PATHS})->UseManualTime();

// Arg 0: path; arg 1: alpha shape.
void BM_AlphaBlendFrame(benchmark::State& state) {
    const KernelPathOfArg path(state);
    if (!path.Runs()) return;
    Frame src(true), dst;
    ShapeAlpha(src, AlphaShape(state.range(1)));
    RunBesideMemcpy(state, FRAME_BYTES, [&] { dst.AlphaBlend(0, 0, W, H, &src, 0, 0); });
}
// Each path is paired with each alpha shape, 3 * 4 = 12 cases. The first list becomes argument 0,
// which KernelPathOfArg reads, and the second becomes argument 1.
BENCHMARK(BM_AlphaBlendFrame)->ArgsProduct({KERNEL_PATHS, {ZERO, FULL, RANDOM, SPRITE}})->UseManualTime();

void BM_BlendConstFrame(benchmark::State& state) {
    const KernelPathOfArg path(state);
    if (!path.Runs()) return;
    Frame src, dst;
    RunBesideMemcpy(state, FRAME_BYTES, [&] {
        for (int y = 0; y < H; ++y) BlendConstRow(dst.Row(y), src.Row(y), W, 128);
    });
}
BENCHMARK(BM_BlendConstFrame)->ArgsProduct({KERNEL_PATHS})->UseManualTime();

// Arg 0: path; arg 1: alpha shape.
void BM_BlendWeightedFrame(benchmark::State& state) {
    const KernelPathOfArg path(state);
    if (!path.Runs()) return;
    Frame src(true), dst;
    ShapeAlpha(src, AlphaShape(state.range(1)));
    RunBesideMemcpy(state, FRAME_BYTES, [&] {
        for (int y = 0; y < H; ++y) {
            // The alpha plane is packed, W bytes a row, so row 2 starts at byte 1600. The 200
            // applies to the whole frame, beside the alpha of each pixel.
            BlendWeightedRow(dst.Row(y), src.Row(y), src.AlphaPlane() + size_t(y) * W, W, 200);
        }
    });
}
BENCHMARK(BM_BlendWeightedFrame)->ArgsProduct({KERNEL_PATHS, {ZERO, FULL, RANDOM, SPRITE}})->UseManualTime();

}  // namespace
