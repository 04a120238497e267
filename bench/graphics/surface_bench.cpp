// Frame-sized kernels beside a memcpy of the same bytes (800x600x4).
#include <benchmark/benchmark.h>

#include <cstring>
#include <random>
#include <vector>

#include "graphics/pixel_kernels.h"
#include "graphics/surface.h"

namespace {

constexpr int W = 800, H = 600;

struct Frame : CSurface {
    explicit Frame(bool withAlpha = false) {
        Create32Bit(W, H, withAlpha);
        std::mt19937 rng(7);
        for (size_t i = 0; i < size_t(W) * H * 4; ++i) Bits()[i] = uint8_t(rng());
        if (withAlpha) CreateAlphaPlane(W, H, true);
    }
};

enum AlphaShape { kZero, kFull, kRandom, kSprite };

void ShapeAlpha(Frame& f, AlphaShape shape) {
    std::mt19937 rng(11);
    uint8_t* a = f.AlphaPlane();
    for (int y = 0; y < H; ++y) {
        for (int x = 0; x < W; ++x) {
            uint8_t v = 0;
            switch (shape) {
                case kZero: v = 0; break;
                case kFull: v = 255; break;
                case kRandom: v = uint8_t(rng()); break;
                case kSprite: {
                    // A figure in the middle third: opaque body, soft edge, clear around it.
                    const int dx = std::abs(x - W / 2);
                    v = dx < 120 ? 255 : dx < 136 ? uint8_t((136 - dx) * 16 - 1) : 0;
                    break;
                }
            }
            a[size_t(y) * W + size_t(x)] = v;
        }
    }
}

void SetPath(benchmark::State& state) { SetPlainPixelKernels(state.range(0) == 0); }
void Bytes(benchmark::State& state) { state.SetBytesProcessed(int64_t(state.iterations()) * W * H * 4); }

void BM_MemcpyFrame(benchmark::State& state) {
    std::vector<uint8_t> a(size_t(W) * H * 4, 1), b(a.size());
    for (auto _ : state) {
        std::memcpy(b.data(), a.data(), a.size());
        benchmark::DoNotOptimize(b.data());
        benchmark::ClobberMemory();
    }
    Bytes(state);
}
BENCHMARK(BM_MemcpyFrame);

void BM_CopyFrame(benchmark::State& state) {
    Frame src, dst;
    for (auto _ : state) {
        Point p{};
        Rect r = src.Bounds();
        dst.Copy(p, src, r);
        benchmark::ClobberMemory();
    }
    Bytes(state);
}
BENCHMARK(BM_CopyFrame);

void BM_OrBlitFrame(benchmark::State& state) {
    SetPath(state);
    Frame src, dst;
    for (auto _ : state) {
        dst.DrawTransparent({0, 0}, src, src.Bounds());
        benchmark::ClobberMemory();
    }
    Bytes(state);
}
BENCHMARK(BM_OrBlitFrame)->Arg(0)->Arg(1);

// Arg 0: plain or SIMD; arg 1: alpha shape.
void BM_AlphaBlendFrame(benchmark::State& state) {
    SetPath(state);
    Frame src(true), dst;
    ShapeAlpha(src, AlphaShape(state.range(1)));
    for (auto _ : state) {
        dst.AlphaBlend(0, 0, W, H, &src, 0, 0);
        benchmark::ClobberMemory();
    }
    Bytes(state);
}
BENCHMARK(BM_AlphaBlendFrame)->ArgsProduct({{0, 1}, {kZero, kFull, kRandom, kSprite}});

void BM_BlendConstFrame(benchmark::State& state) {
    SetPath(state);
    Frame src, dst;
    for (auto _ : state) {
        for (int y = 0; y < H; ++y) BlendConstRow(dst.Row(y), src.Row(y), W, 128);
        benchmark::ClobberMemory();
    }
    Bytes(state);
}
BENCHMARK(BM_BlendConstFrame)->Arg(0)->Arg(1);

// Arg 0: plain or SIMD; arg 1: alpha shape.
void BM_BlendWeightedFrame(benchmark::State& state) {
    SetPath(state);
    Frame src(true), dst;
    ShapeAlpha(src, AlphaShape(state.range(1)));
    for (auto _ : state) {
        for (int y = 0; y < H; ++y) {
            BlendWeightedRow(dst.Row(y), src.Row(y), src.AlphaPlane() + size_t(y) * W, W, 200);
        }
        benchmark::ClobberMemory();
    }
    Bytes(state);
}
BENCHMARK(BM_BlendWeightedFrame)->ArgsProduct({{0, 1}, {kZero, kFull, kRandom, kSprite}});

}  // namespace
