// Image decoding beside a memcpy of the decoded bytes and beside bare libpng.
#include <benchmark/benchmark.h>
#include <png.h>

#include <cstring>
#include <random>
#include <vector>

#include "graphics/image_reader.h"
#include "graphics/lzss.h"
#include "tools/images/kkd_writer.h"
#include "tools/images/kkp_writer.h"
#include "tools/images/png_writer.h"

namespace {

constexpr int W = 800, H = 600;

// A hit map: large areas of a few button numbers, as menus have them.
const std::vector<uint8_t>& HitMap() {
    // The static is built by the first call and shared by later ones. Each case calls HitMap()
    // before its loop, so building the map is never timed.
    static const std::vector<uint8_t> map = [] {
        std::vector<uint8_t> m(size_t(W) * H, 255);
        for (int y = 0; y < H; ++y) {
            for (int x = 0; x < W; ++x) {
                // Only odd bands of 60 rows carry numbers, in columns 101 to 699; the rest stays
                // 255. At y = 200, x = 450 the band is 200 / 60 = 3, and being right of 400 adds
                // 1, so the value is 4.
                if (x > 100 && x < 700 && (y / 60) % 2) m[size_t(y) * W + size_t(x)] = uint8_t(y / 60 + (x > 400));
            }
        }
        return m;
    }();
    return map;
}

// A picture with smooth areas and some texture, 800x600 RGBA.
const std::vector<uint8_t>& Picture() {
    static const std::vector<uint8_t> png = [] {
        PngImage image{W, H, std::vector<uint8_t>(size_t(W) * H * 4), 6};
        // The fixed seed gives the same texture in every run, which keeps the PNG's size and
        // decoding work comparable between runs.
        std::mt19937 rng(3);
        for (int y = 0; y < H; ++y) {
            for (int x = 0; x < W; ++x) {
                uint8_t* p = &image.rgba[(size_t(y) * W + size_t(x)) * 4];
                // The ramp ends at 799 / 4 = 199 and the noise adds at most 7, so the sum of 206
                // fits the byte without wrapping.
                p[0] = uint8_t(x / 4 + (rng() & 7));
                p[1] = uint8_t(y / 3);
                p[2] = uint8_t((x + y) / 6);
                p[3] = uint8_t(std::abs(x - W / 2) < 200 ? 255 : 0);
            }
        }
        return WritePng(image);
    }();
    return png;
}

void BM_MemcpyHitMap(benchmark::State& state) {
    const auto& map = HitMap();
    std::vector<uint8_t> out(map.size());
    for (auto _ : state) {
        std::memcpy(out.data(), map.data(), map.size());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations() * map.size()));
}
BENCHMARK(BM_MemcpyHitMap);

void BM_LzssDecodeHitMap(benchmark::State& state) {
    const auto& map = HitMap();
    const auto stream = LzssGreedy(map);
    std::vector<uint8_t> out(map.size());
    for (auto _ : state) {
        benchmark::DoNotOptimize(DecodeLzss256(stream.data(), stream.size(), out.data(), out.size()));
        benchmark::ClobberMemory();
    }
    // The rate counts decoded bytes, 480,000 an iteration, not stream bytes, so it can be read
    // against BM_MemcpyHitMap.
    state.SetBytesProcessed(int64_t(state.iterations() * map.size()));
    state.counters["stream_bytes"] = double(stream.size());
}
BENCHMARK(BM_LzssDecodeHitMap);

void BM_MemcpyPicture(benchmark::State& state) {
    std::vector<uint8_t> a(size_t(W) * H * 4, 1), b(a.size());
    for (auto _ : state) {
        std::memcpy(b.data(), a.data(), a.size());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations() * a.size()));
}
BENCHMARK(BM_MemcpyPicture);

struct Cursor {
    const uint8_t* p;
    size_t left;
};

void ReadMemory(png_structp png, png_bytep out, size_t n) {
    auto* c = static_cast<Cursor*>(png_get_io_ptr(png));
    // png_error does not return: it jumps back to the setjmp in BM_BareLibpngPicture, so the copy
    // below never reads past the end of the data.
    if (n > c->left) png_error(png, "short");
    std::memcpy(out, c->p, n);
    c->p += n;
    c->left -= n;
}

// libpng alone: the same transforms into one buffer, no surface, no alpha plane.
void BM_BareLibpngPicture(benchmark::State& state) {
    const auto& data = Picture();
    std::vector<uint8_t> pixels(size_t(W) * H * 4);
    std::vector<png_bytep> rows(H);
    // png_read_image wants one pointer per row. These point into one packed buffer, 3200 bytes
    // apart, and stay valid because pixels is never resized.
    for (int y = 0; y < H; ++y) rows[size_t(y)] = pixels.data() + size_t(y) * W * 4;
    for (auto _ : state) {
        png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
        png_infop info = png_create_info_struct(png);
        // A read struct serves one image, so each iteration makes a new one and a cursor at the
        // start of the data. libpng keeps the cursor's address, so it must live until the reading
        // ends.
        Cursor c{data.data(), data.size()};
        if (setjmp(png_jmpbuf(png)) == 0) {
            png_set_read_fn(png, &c, ReadMemory);
            png_read_info(png, info);
            // The transform has to be set before png_read_update_info, which works it into the row
            // layout that the rows are then read with.
            png_set_bgr(png);
            png_read_update_info(png, info);
            png_read_image(png, rows.data());
            png_read_end(png, nullptr);
        }
        // Both the normal path and a jump out of png_error arrive here, so the structs are freed
        // either way.
        png_destroy_read_struct(&png, &info, nullptr);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations() * pixels.size()));
}
BENCHMARK(BM_BareLibpngPicture);

void BM_LoadPngPicture(benchmark::State& state) {
    const auto& data = Picture();
    for (auto _ : state) benchmark::DoNotOptimize(CImageReader::LoadPng(data.data(), data.size()));
    state.SetBytesProcessed(int64_t(state.iterations()) * W * H * 4);
}
BENCHMARK(BM_LoadPngPicture);

void BM_LoadKkpPicture(benchmark::State& state) {
    // The input is made from the same PNG bytes that BM_LoadPngPicture reads, so the two cases can
    // be compared directly.
    const auto file = WriteKkp(Picture());
    for (auto _ : state) benchmark::DoNotOptimize(CImageReader::LoadKkp(file.data(), file.size()));
    state.SetBytesProcessed(int64_t(state.iterations()) * W * H * 4);
}
BENCHMARK(BM_LoadKkpPicture);

}  // namespace
