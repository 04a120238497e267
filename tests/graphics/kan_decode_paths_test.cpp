// The frame decoders' SIMD paths write ahead of what they have decoded and count on the
// stream to write over it; every path must give the pixels of a plain one-pixel-at-a-time
// decoder, written here, over pictures, damaged streams and streams cut short anywhere.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "graphics/kan_decode.h"
#include "graphics/pixel_kernels.h"
#include "tools/anims/kan_writer.h"

namespace {

// OLD marks pixels a decoder left alone. GUARD has a non-zero top byte, which a decoded 24-bit
// pixel cannot have.
constexpr uint32_t OLD = 0x00ABCDEF, GUARD = 0xDEADBEEF;

// A stream as the format reads it: a read past its end stops it for good.
struct RefStream {
    const uint8_t* p;
    const uint8_t* end;
    bool ok = true;
    // Checks without advancing. Once it has failed it keeps failing, even for a smaller read that
    // would fit.
    bool Take(size_t n) {
        if (ok && size_t(end - p) >= n) return true;
        ok = false;
        return false;
    }
    // One byte below 0x80 is the count itself. Otherwise two bytes give 15 bits, high part first:
    // 0x81 0x05 is 261. The value 0x7FFF announces four more bytes, lowest first. A short stream
    // also returns 0, so callers must test ok.
    uint32_t Count() {
        if (!Take(1)) return 0;
        const uint32_t b = *p++;
        if (b < 0x80) return b;
        if (!Take(1)) return 0;
        const uint32_t v = (b & 0x7F) << 8 | *p++;
        if (v < 0x7FFF) return v;
        if (!Take(4)) return 0;
        const uint32_t big = uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
        p += 4;
        return big;
    }
};

// Kept between copy spans, because a run may begin in one span and go on in the next. The flag any
// stops a black first pixel from passing as a repeat of the initial 0.
struct RefRun {
    uint32_t last = 0, owed = 0;
    bool any = false;
};

// Returns the pixels written, fewer than n only when the stream ends. Two equal pixels in a row
// are followed by the length of the whole run, of which two are already written: a count of 5 owes
// 3 more, and 0 to 2 owe none.
size_t RefCopy(uint32_t* dest, size_t i, size_t n, size_t total, RefStream& s, RefRun& run) {
    size_t w = 0;
    while (w < n) {
        if (run.owed) {
            dest[i + w++] = run.last;
            --run.owed;
            continue;
        }
        if (!s.Take(3)) break;
        const uint32_t px = uint32_t(s.p[0]) | uint32_t(s.p[1]) << 8 | uint32_t(s.p[2]) << 16;
        s.p += 3;
        dest[i + w++] = px;
        const bool repeat = run.any && px == run.last;
        run.any = true;
        run.last = px;
        // Compared with the frame and not the span: a pair that ends a span still has its count,
        // while a pair that ends the frame has none.
        if (repeat && i + w < total) {
            const uint32_t c = s.Count();
            if (!s.ok) break;
            run.owed = c > 2 ? c - 2 : 0;
        }
    }
    return w;
}

void RefFull(uint32_t* dest, const std::vector<uint8_t>& data, size_t total) {
    RefStream s{data.data(), data.data() + data.size()};
    RefRun run;
    RefCopy(dest, 0, total, total, s, run);
}

// The first four bytes give the offset of the pixel stream, and the counts start right after them.
// The counts alternate between copying and skipping, beginning with a copy.
void RefDelta(uint32_t* dest, const std::vector<uint8_t>& file, size_t total) {
    if (file.size() < 4) return;
    const size_t pixels = size_t(file[0]) | size_t(file[1]) << 8 | size_t(file[2]) << 16 | size_t(file[3]) << 24;
    // An offset at or past the end leaves the whole frame as it was.
    if (pixels >= file.size()) return;
    // Bounded by the end of the file, not by the pixel stream, so a damaged count list can run on
    // into pixel bytes.
    RefStream control{file.data() + 4, file.data() + file.size()};
    RefStream stream{file.data() + pixels, file.data() + file.size()};
    RefRun run;
    size_t i = 0;
    for (bool copying = true; i < total; copying = !copying) {
        // Each count uses up at least one byte, so even a long row of zeros ends the loop.
        const uint32_t n = control.Count();
        if (!control.ok) break;
        const size_t span = std::min<size_t>(n, total - i);
        if (copying) {
            const size_t got = RefCopy(dest, i, span, total, stream, run);
            i += got;
            if (got < span) break;
        } else {
            i += span;
        }
    }
}

// Runs of lengths drawn from 1 to maxRun, as drawn pictures have; maxRun 1 is noise.
std::vector<uint32_t> Picture(size_t n, uint32_t maxRun, std::mt19937& rng) {
    std::vector<uint32_t> p;
    while (p.size() < n) {
        const uint32_t colour = rng() & 0xFFFFFF, len = 1 + rng() % maxRun;
        for (uint32_t k = 0; k < len && p.size() < n; ++k) p.push_back(colour);
    }
    return p;
}

struct Input {
    std::string what;
    bool delta;
    std::vector<uint8_t> data;
};

std::vector<Input> Inputs() {
    constexpr int W = 64, H = 40;
    std::mt19937 rng(7);
    std::vector<Input> out;
    for (uint32_t maxRun : {1u, 3u, 40u, 300u, 5000u}) {
        const auto before = Picture(W * H, maxRun, rng);
        auto after = before;
        // Changed spans of every length, so copy spans end inside runs and groups.
        for (size_t i = 0; i < after.size(); i += 1 + rng() % 90) {
            const size_t len = 1 + rng() % 70;
            // Flips the top bit of each colour byte, so a changed pixel always differs from the
            // old one and its unused byte stays 0.
            for (size_t k = i; k < i + len && k < after.size(); ++k) after[k] ^= 0x808080;
            i += len;
        }
        const auto full = EncodeKanFull(after), delta = EncodeKanDelta(before, after);
        const std::string runs = "runs up to " + std::to_string(maxRun);
        out.push_back({"full, " + runs, false, full});
        out.push_back({"delta, " + runs, true, delta});
        // Cut short at many points, the last few hundred bytes at every one.
        for (size_t cut = 0; cut < full.size(); cut += cut + 600 < full.size() ? 97 : 1)
            out.push_back({"full cut at " + std::to_string(cut) + ", " + runs, false, {full.begin(), full.begin() + ptrdiff_t(cut)}});
        // Starts at 4 so that the offset is whole. Cuts before the pixel stream begins must draw
        // nothing.
        for (size_t cut = 4; cut < delta.size(); cut += cut + 600 < delta.size() ? 89 : 1)
            out.push_back({"delta cut at " + std::to_string(cut) + ", " + runs, true, {delta.begin(), delta.begin() + ptrdiff_t(cut)}});
    }
    // Damaged streams: runs and counts in every coding, a byte changed here and there.
    for (int k = 0; k < 40; ++k) {
        auto data = EncodeKanFull(Picture(W * H, 1 + rng() % 60, rng));
        for (int d = 0; d < 3; ++d) data[rng() % data.size()] = uint8_t(rng());
        out.push_back({"damaged full " + std::to_string(k), false, data});
        std::vector<uint8_t> noise(512 + rng() % 4096);
        // Three bytes in four are below 8, so equal neighbouring pixels and short counts turn up
        // far more often than in even noise.
        for (auto& b : noise) b = uint8_t(rng() % 4 ? rng() % 8 : rng());
        out.push_back({"random bytes " + std::to_string(k), k % 2 == 1, noise});
    }
    return out;
}

// Delta frames are also decoded over OLD rather than over the earlier picture, so skipped pixels
// are recognisable.
std::vector<uint32_t> Decode(const Input& in, bool reference) {
    constexpr int W = 64, H = 40;
    std::vector<uint32_t> out(W * H + 1, OLD);
    out.back() = GUARD;
    if (reference) {
        in.delta ? RefDelta(out.data(), in.data, W * H) : RefFull(out.data(), in.data, W * H);
    } else if (in.delta) {
        DecodeKanDeltaFrame(out.data(), in.data.data(), in.data.size(), 0, W, H);
    } else {
        DecodeKanFullFrame(out.data(), in.data.data(), in.data.size(), W, H);
    }
    return out;
}

TEST(KanDecodePaths, EveryPathGivesThePixelsOfAPlainDecoder) {
    const auto inputs = Inputs();
    for (PixelPath path : {PixelPath::Plain, PixelPath::Sse2, PixelPath::Avx2, PixelPath::Avx512}) {
        if (path > FastestPixelPath()) continue;
        SetPixelPath(path);
        SCOPED_TRACE(int(path));
        for (const Input& in : inputs) {
            SCOPED_TRACE(in.what);
            const auto want = Decode(in, true), got = Decode(in, false);
            ASSERT_EQ(got.back(), GUARD) << "written past the frame";
            ASSERT_EQ(got, want);
        }
    }
    SetPixelPath(FastestPixelPath());
}

// The SIMD group reader stores eight pixels at a time and stops at a repeated one: here the
// repeat is the eighth pixel of the last group that fits a copy span, so the group ends
// exactly at the span's end with the run count still unread. The run's copies go on after
// the skip that follows; every pixel after them must come out in its place.
TEST(KanDecodePaths, ARepeatOnACopySpansLastPixelKeepsItsRunCount) {
    constexpr size_t W = 64, H = 40, TAIL = 400;
    const auto colour = [](size_t k) { return uint32_t(k * 0x9E3779u + 0x10101u) & 0xFFFFFFu; };
    struct Case {
        const char* what;
        size_t lead;  // distinct pixels before the span's last group
        uint32_t runCount;
    } cases[] = {
        {"one group, then the repeat's group", 9, 6},
        {"three groups, a run of 2 (no copies)", 25, 2},
        {"a two-byte run count", 17, 300},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Span: lead distinct pixels, seven more, the seventh again.
        const size_t span = c.lead + 8;
        std::vector<uint8_t> pixels, control;
        for (size_t k = 0; k < span - 1; ++k) AppendKanPixel(pixels, colour(k));
        AppendKanPixel(pixels, colour(span - 2));
        AppendKanCount(pixels, c.runCount);
        for (size_t k = 0; k < TAIL; ++k) AppendKanPixel(pixels, colour(1000 + k));
        const size_t owed = c.runCount > 2 ? c.runCount - 2 : 0;
        for (uint32_t n : {uint32_t(span), 3u, uint32_t(owed + TAIL)}) AppendKanCount(control, n);
        AppendKanCount(control, uint32_t(W * H - span - 3 - owed - TAIL));
        const Input in{c.what, true, MakeKanDelta(control, pixels)};
        ASSERT_GT(in.data.size(), 3 * span + 512) << "the fixture must reach the fast path";
        const auto want = Decode(in, true);
        // The rule, for the pixels that tell: the span's end, the skip, the run's copies, the tail.
        ASSERT_EQ(want[span - 1], colour(span - 2));
        EXPECT_EQ(want[span], OLD);
        if (owed) {
            EXPECT_EQ(want[span + 3 + owed - 1], colour(span - 2));
        }
        EXPECT_EQ(want[span + 3 + owed], colour(1000));
        EXPECT_EQ(want[span + 3 + owed + TAIL - 1], colour(1000 + TAIL - 1));
        EXPECT_EQ(want[span + 3 + owed + TAIL], OLD);
        for (PixelPath path : {PixelPath::Plain, PixelPath::Sse2, PixelPath::Avx2, PixelPath::Avx512}) {
            if (path > FastestPixelPath()) continue;
            SetPixelPath(path);
            EXPECT_EQ(Decode(in, false), want) << "path " << int(path);
        }
        SetPixelPath(FastestPixelPath());
    }
}

}  // namespace
