#include "graphics/kan_decode.h"

#include <algorithm>
#include <cstring>

#include "graphics/pixel_kernels.h"

#if defined(__SSE2__)
#include <immintrin.h>
#endif

namespace {

// The fast paths write up to 31 pixels ahead of what they decoded (a run rounded up, the rest
// of a group of eight after a repeat) and leave it to the stream to write over them. They run
// only while this much stream is left: more than 31 pixels take even at their longest coding
// (a pixel and a six-byte count each), so the stream cannot stop before it has written over
// them. Near the stream's end only exact writes are made, and a stream that stops early leaves
// the rest of the frame as it was.
constexpr ptrdiff_t AHEAD_BYTES = 512;
constexpr size_t SHORT_RUN = 32;

// The unread part of one stream of the file.
struct Cursor {
    const uint8_t* at;
    const uint8_t* end;
    size_t Left() const { return size_t(end - at); }
    // A read past the end leaves the stream empty, so nothing more is taken from it.
    void Stop() { at = end; }
};

// One count: a byte below 0x80, else two bytes of 15 bits, and from 0x7FFF on the u32 after them.
bool ReadCount(Cursor& c, uint32_t& out) {
    if (c.Left() < 1) return false;
    const uint8_t b = c.at[0];
    if (b < 0x80) {
        c.at += 1;
        out = b;
        return true;
    }
    if (c.Left() < 2) {
        c.Stop();
        return false;
    }
    const uint32_t v = uint32_t(b & 0x7F) << 8 | c.at[1];
    if (v < 0x7FFF) {
        c.at += 2;
        out = v;
        return true;
    }
    if (c.Left() < 6) {
        c.Stop();
        return false;
    }
    std::memcpy(&out, c.at + 2, 4);
    c.at += 6;
    return true;
}

uint32_t Pixel(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16; }

// k copies of v at d; with ahead (a SIMD path with stream to spare), up to room pixels may be
// written (room >= k).
void FillRun(uint32_t* d, size_t k, size_t room, uint32_t v, bool ahead) {
    size_t j = 0;
#if defined(__SSE2__)
    if (ahead && room >= ((k + 7) & ~size_t(7))) {
        const __m128i v4 = _mm_set1_epi32(int32_t(v));
        do {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(d + j), v4);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(d + j + 4), v4);
            j += 8;
        } while (j < k);
        return;
    }
#else
    (void)room;
    (void)ahead;
#endif
    for (; j < k; ++j) d[j] = v;
}

// Reads groups of eight pixels while none repeats the one before it, up to room pixels and while
// left bytes hold more than AHEAD_BYTES; every group is stored whole. A group with a repeat ends
// the call at that pixel: repeat is set and last is the repeated pixel. Returns the pixels taken.
using GroupReader = size_t (*)(uint32_t* d, size_t room, const uint8_t* at, size_t left, uint32_t& last,
                               bool& repeat);

#if defined(__SSE2__)
// Four 3-byte pixels from the first twelve bytes of x, each in a lane.
__m128i Unpack4(__m128i x) {
    const __m128i ab = _mm_unpacklo_epi32(x, _mm_srli_si128(x, 3));
    const __m128i cd = _mm_unpacklo_epi32(_mm_srli_si128(x, 6), _mm_srli_si128(x, 9));
    return _mm_and_si128(_mm_unpacklo_epi64(ab, cd), _mm_set1_epi32(0x00FFFFFF));
}

// The group's lanes that repeat the pixel before them, one bit each.
int Repeats(__m128i lo, __m128i hi, __m128i loBefore, __m128i hiBefore) {
    return _mm_movemask_ps(_mm_castsi128_ps(_mm_cmpeq_epi32(lo, loBefore))) |
           _mm_movemask_ps(_mm_castsi128_ps(_mm_cmpeq_epi32(hi, hiBefore))) << 4;
}

size_t Sse2Groups(uint32_t* d, size_t room, const uint8_t* at, size_t left, uint32_t& last, bool& repeat) {
    size_t taken = 0;
    for (; room - taken >= 8 && left - 3 * taken >= size_t(AHEAD_BYTES); taken += 8) {
        const uint8_t* p = at + 3 * taken;
        const __m128i lo = Unpack4(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)));
        const __m128i hi = Unpack4(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 12)));
        const __m128i loBefore = _mm_or_si128(_mm_slli_si128(lo, 4), _mm_cvtsi32_si128(int32_t(last)));
        const __m128i hiBefore = _mm_or_si128(_mm_slli_si128(hi, 4), _mm_srli_si128(lo, 12));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + taken), lo);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + taken + 4), hi);
        const int same = Repeats(lo, hi, loBefore, hiBefore);
        if (same) {
            taken += size_t(__builtin_ctz(unsigned(same))) + 1;
            last = d[taken - 1];
            repeat = true;
            return taken;
        }
        last = d[taken + 7];
    }
    return taken;
}

// The commonest coding in drawn pictures, a new pixel, the same again and a one-byte count, read
// as a whole while room holds the run rounded up to 8 and the stream more than AHEAD_BYTES: its
// only data-dependent branch is whether the next bytes are one too. Returns the pixels taken; at moves past them.
size_t Sse2Runs(uint32_t* d, size_t room, const uint8_t*& at, size_t left, uint32_t& last) {
    const uint8_t* const start = at;
    size_t taken = 0;
    while (left - size_t(at - start) >= size_t(AHEAD_BYTES)) {
        uint64_t x;
        std::memcpy(&x, at, 8);
        const uint32_t p = uint32_t(x) & 0x00FFFFFF, q = uint32_t(x >> 24) & 0x00FFFFFF;
        const uint32_t c = uint32_t(x >> 48) & 0xFF;
        const size_t run = std::max<size_t>(c, 2);
        if (p == last || p != q || c >= 0x80) break;
        // Blocks of 32 where the room allows, else of 8 (toward a span's end).
        const size_t block = room - taken >= ((run + 31) & ~size_t(31)) ? 32 : 8;
        if (room - taken < ((run + block - 1) & ~(block - 1))) break;
        const __m128i v4 = _mm_set1_epi32(int32_t(p));
        auto* q4 = reinterpret_cast<__m128i*>(d + taken);
        if (block == 32) {
            for (size_t j = 0; j < run; j += 32, q4 += 8) {
                for (int m = 0; m < 8; ++m) _mm_storeu_si128(q4 + m, v4);
            }
        } else {
            for (size_t j = 0; j < run; j += 8, q4 += 2) {
                _mm_storeu_si128(q4, v4);
                _mm_storeu_si128(q4 + 1, v4);
            }
        }
        taken += run;
        at += 7;
        last = p;
    }
    return taken;
}

// Only called on the AVX2 path, whose processors all run SSSE3: one byte shuffle unpacks four pixels.
__attribute__((target("ssse3"))) size_t Ssse3Groups(uint32_t* d, size_t room, const uint8_t* at, size_t left,
                                                   uint32_t& last, bool& repeat) {
    const __m128i unpack = _mm_setr_epi8(0, 1, 2, -1, 3, 4, 5, -1, 6, 7, 8, -1, 9, 10, 11, -1);
    __m128i before = _mm_set1_epi32(int32_t(last));
    size_t taken = 0;
    for (; room - taken >= 8 && left - 3 * taken >= size_t(AHEAD_BYTES); taken += 8) {
        const uint8_t* p = at + 3 * taken;
        const __m128i lo = _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)), unpack);
        const __m128i hi = _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 12)), unpack);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + taken), lo);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + taken + 4), hi);
        const int same = Repeats(lo, hi, _mm_alignr_epi8(lo, before, 12), _mm_alignr_epi8(hi, lo, 12));
        if (same) {
            taken += size_t(__builtin_ctz(unsigned(same))) + 1;
            last = d[taken - 1];
            repeat = true;
            return taken;
        }
        before = hi;
    }
    if (taken) last = d[taken - 1];
    return taken;
}
#endif

GroupReader PathGroups() {
#if defined(__SSE2__)
    switch (CurrentPixelPath()) {
        case PixelPath::Avx512:
        case PixelPath::Avx2: return Ssse3Groups;
        case PixelPath::Sse2: return Sse2Groups;
        default: break;
    }
#endif
    return nullptr;
}

// The pixel stream's state within one frame: the last pixel it gave and the copies of it still owed.
struct PixelRun {
    uint32_t last = 0;
    bool any = false;
    uint32_t owed = 0;
};

// Writes up to n pixels from the stream at dest[i...]; returns how many were written.
// A run count follows a pixel equal to the one before it unless that pixel ends the frame.
// The run's state and the cursor are kept in locals: the pixels written could alias them.
size_t CopyPixels(uint32_t* dest, size_t i, size_t n, size_t total, Cursor& stream, PixelRun& state,
                  GroupReader groups) {
    const size_t start = i, end = i + n;
    Cursor s = stream;
    uint32_t last = state.last, owed = state.owed;
    bool any = state.any;
    if (i < end && !any) {
        // The first pixel of the frame starts no run.
        if (s.Left() < 3) {
            stream.Stop();
            return 0;
        }
        last = dest[i++] = Pixel(s.at);
        s.at += 3;
        any = true;
    }
    while (i < end) {
        if (owed) {
            const size_t k = std::min<size_t>(owed, end - i);
            FillRun(dest + i, k, end - i, last, groups && s.Left() >= size_t(AHEAD_BYTES));
            i += k;
            owed -= uint32_t(k);
            continue;
        }
        bool repeat = false;
        if (groups) {
#if defined(__SSE2__)
            i += Sse2Runs(dest + i, end - i, s.at, s.Left(), last);
#endif
            const size_t taken = groups(dest + i, end - i, s.at, s.Left(), last, repeat);
            i += taken;
            s.at += 3 * taken;
            // A repeat on the span's last pixel still has its run count to read.
            if (i >= end && !repeat) break;
        }
        if (!repeat) {
            if (s.Left() < 3) {
                s.Stop();
                break;
            }
            const uint32_t p = Pixel(s.at);
            s.at += 3;
            dest[i++] = p;
            repeat = p == last;
            last = p;
            if (!repeat) continue;
        }
        if (i < total) {
            uint32_t c;
            if (!ReadCount(s, c)) break;
            owed = c > 2 ? c - 2 : 0;
        }
    }
    stream = s;
    state = {last, any, owed};
    return i - start;
}

}  // namespace

void DecodeKanFullFrame(uint32_t* dest, const uint8_t* data, size_t size, int32_t w, int32_t h) {
    if (w <= 0 || h <= 0) return;
    const size_t total = size_t(w) * size_t(h);
    Cursor s{data, data + size};
    PixelRun run;
    CopyPixels(dest, 0, total, total, s, run, PathGroups());
}

void DecodeKanDeltaFrame(uint32_t* dest, const uint8_t* file, size_t fileSize, size_t dataOffset, int32_t w,
                         int32_t h) {
    if (w <= 0 || h <= 0 || dataOffset > fileSize || fileSize - dataOffset < 4) return;
    uint32_t rel;
    std::memcpy(&rel, file + dataOffset, 4);
    const size_t pixels = size_t(uint32_t(uint32_t(dataOffset) + rel));
    if (pixels >= fileSize) return;
    Cursor control{file + dataOffset + 4, file + fileSize};
    Cursor stream{file + pixels, file + fileSize};
    PixelRun run;
    const size_t total = size_t(w) * size_t(h);
    const GroupReader groups = PathGroups();
    size_t i = 0;
    bool copying = true;
    while (i < total) {
        uint32_t n;
        if (!ReadCount(control, n)) break;
        const size_t span = std::min<size_t>(n, total - i);
        if (copying) {
            const size_t got = CopyPixels(dest, i, span, total, stream, run, groups);
            i += got;
            if (got < span) break;
        } else {
            i += span;
        }
        copying = !copying;
    }
}
