#include "graphics/pixel_kernels.h"

#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

bool g_bPlain = false;

void PlainAlphaBlend(uint8_t* d, const uint8_t* s, const uint8_t* alpha, size_t n) {
    for (size_t i = 0; i < n; ++i, d += 4, s += 4) {
        const unsigned a = alpha[i];
        if (a == 0) continue;
        for (int c = 0; c < 4; ++c) d[c] = uint8_t((d[c] * (256 - a) + s[c] * a) >> 8);
    }
}

void PlainOr(uint8_t* d, const uint8_t* s, size_t n) {
    for (size_t i = 0; i < n * 4; ++i) d[i] |= s[i];
}

void PlainFill(uint8_t* d, uint32_t pixel, size_t n) {
    for (size_t i = 0; i < n; ++i) std::memcpy(d + i * 4, &pixel, 4);
}

void PlainXor(uint8_t* d, uint32_t pixel, size_t n) {
    uint8_t p[4];
    std::memcpy(p, &pixel, 4);
    for (size_t i = 0; i < n * 4; ++i) d[i] ^= p[i & 3];
}

void PlainBlendConst(uint8_t* d, const uint8_t* s, size_t n, unsigned o) {
    for (size_t i = 0; i < n; ++i, d += 4, s += 4) {
        for (int c = 0; c < 3; ++c) {
            const unsigned v = ((s[c] * o) >> 8) + ((d[c] * (255 - o)) >> 8);
            d[c] = uint8_t(v > 255 ? 255 : v);
        }
    }
}

void PlainBlendWeighted(uint8_t* d, const uint8_t* s, const uint8_t* alpha, size_t n, unsigned o) {
    for (size_t i = 0; i < n; ++i, d += 4, s += 4) {
        const unsigned e = alpha[i] * o / 255;
        if (e == 0) continue;
        for (int c = 0; c < 3; ++c) d[c] = uint8_t((s[c] * e + d[c] * (255 - e)) >> 8);
        d[3] = 0;
    }
}

#if defined(__SSE2__)

// (d (256 - a) + s a) >> 8 written as ((d << 8) + (s - d) a) >> 8: the true sum lies
// in 0..65280, so wrapping 16-bit lanes give it exactly with one multiply. Even and
// odd bytes of four pixels are worked in two registers of 16-bit lanes, so the
// pixels need no unpacking; each pixel's alpha fills its two lanes.
inline void AlphaBlend4(uint8_t* d, const uint8_t* s, uint32_t a4) {
    const __m128i low = _mm_set1_epi16(0x00FF);
    const __m128i high = _mm_set1_epi16(short(0xFF00));
    const __m128i words = _mm_unpacklo_epi8(_mm_cvtsi32_si128(int(a4)), _mm_setzero_si128());
    const __m128i a = _mm_unpacklo_epi16(words, words);
    __m128i* dp = reinterpret_cast<__m128i*>(d);
    const __m128i dv = _mm_loadu_si128(dp);
    const __m128i sv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s));
    const __m128i de = _mm_and_si128(dv, low), se = _mm_and_si128(sv, low);
    const __m128i dodd = _mm_srli_epi16(dv, 8), sodd = _mm_srli_epi16(sv, 8);
    const __m128i even = _mm_add_epi16(_mm_slli_epi16(de, 8), _mm_mullo_epi16(_mm_sub_epi16(se, de), a));
    const __m128i odd = _mm_add_epi16(_mm_slli_epi16(dodd, 8), _mm_mullo_epi16(_mm_sub_epi16(sodd, dodd), a));
    // With a = 0 both give d, so no per-pixel test is needed.
    _mm_storeu_si128(dp, _mm_or_si128(_mm_srli_epi16(even, 8), _mm_and_si128(odd, high)));
}

// With a = 255 the formula is (d + 255 s) >> 8 = s + floor((d - s) / 256): s, less one where d < s.
inline void OpaqueBlend4(uint8_t* d, const uint8_t* s) {
    __m128i* dp = reinterpret_cast<__m128i*>(d);
    const __m128i sv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s));
    const __m128i below = _mm_min_epu8(_mm_subs_epu8(sv, _mm_loadu_si128(dp)), _mm_set1_epi8(1));
    _mm_storeu_si128(dp, _mm_sub_epi8(sv, below));
}

void Sse2AlphaBlend(uint8_t* d, const uint8_t* s, const uint8_t* alpha, size_t n) {
    size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        uint64_t a8;
        std::memcpy(&a8, alpha + i, 8);
        if (a8 == 0) continue;
        if (a8 == ~uint64_t(0)) {
            OpaqueBlend4(d + i * 4, s + i * 4);
            OpaqueBlend4(d + i * 4 + 16, s + i * 4 + 16);
            continue;
        }
        AlphaBlend4(d + i * 4, s + i * 4, uint32_t(a8));
        AlphaBlend4(d + i * 4 + 16, s + i * 4 + 16, uint32_t(a8 >> 32));
    }
    for (; i + 4 <= n; i += 4) {
        uint32_t a4;
        std::memcpy(&a4, alpha + i, 4);
        if (a4 != 0) AlphaBlend4(d + i * 4, s + i * 4, a4);
    }
    PlainAlphaBlend(d + i * 4, s + i * 4, alpha + i, n - i);
}

void Sse2Or(uint8_t* d, const uint8_t* s, size_t n) {
    size_t i = 0;
    for (; i + 4 <= n; i += 4) {
        __m128i* dp = reinterpret_cast<__m128i*>(d + i * 4);
        const __m128i sv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i * 4));
        _mm_storeu_si128(dp, _mm_or_si128(_mm_loadu_si128(dp), sv));
    }
    PlainOr(d + i * 4, s + i * 4, n - i);
}

void Sse2Fill(uint8_t* d, uint32_t pixel, size_t n) {
    const __m128i v = _mm_set1_epi32(int(pixel));
    size_t i = 0;
    for (; i + 4 <= n; i += 4) _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i * 4), v);
    PlainFill(d + i * 4, pixel, n - i);
}

void Sse2Xor(uint8_t* d, uint32_t pixel, size_t n) {
    const __m128i v = _mm_set1_epi32(int(pixel));
    size_t i = 0;
    for (; i + 4 <= n; i += 4) {
        __m128i* dp = reinterpret_cast<__m128i*>(d + i * 4);
        _mm_storeu_si128(dp, _mm_xor_si128(_mm_loadu_si128(dp), v));
    }
    PlainXor(d + i * 4, pixel, n - i);
}

void Sse2BlendConst(uint8_t* d, const uint8_t* s, size_t n, unsigned o) {
    const __m128i low = _mm_set1_epi16(0x00FF);
    const __m128i high = _mm_set1_epi16(short(0xFF00));
    const __m128i wo = _mm_set1_epi16(short(o));
    const __m128i wd = _mm_set1_epi16(short(255 - o));
    const __m128i fourth = _mm_set1_epi32(int(0xFF000000u));
    size_t i = 0;
    for (; i + 4 <= n; i += 4) {
        __m128i* dp = reinterpret_cast<__m128i*>(d + i * 4);
        const __m128i dv = _mm_loadu_si128(dp);
        const __m128i sv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i * 4));
        // With a channel in the high byte of a lane, the high half of its product with w is (c w) >> 8:
        // each product is shifted on its own, then the sum is limited to 255.
        auto lanes = [&](__m128i dh, __m128i sh) {
            return _mm_min_epi16(_mm_add_epi16(_mm_mulhi_epu16(sh, wo), _mm_mulhi_epu16(dh, wd)), low);
        };
        const __m128i even = lanes(_mm_slli_epi16(dv, 8), _mm_slli_epi16(sv, 8));
        const __m128i odd = lanes(_mm_and_si128(dv, high), _mm_and_si128(sv, high));
        const __m128i r = _mm_or_si128(even, _mm_slli_epi16(odd, 8));
        _mm_storeu_si128(dp, _mm_or_si128(_mm_and_si128(dv, fourth), _mm_andnot_si128(fourth, r)));
    }
    PlainBlendConst(d + i * 4, s + i * 4, n - i, o);
}

void Sse2BlendWeighted(uint8_t* d, const uint8_t* s, const uint8_t* alpha, size_t n, unsigned o) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i one = _mm_set1_epi16(1);
    const __m128i low = _mm_set1_epi16(0x00FF);
    const __m128i high = _mm_set1_epi16(short(0xFF00));
    const __m128i wo = _mm_set1_epi16(short(o));
    const __m128i colour = _mm_set1_epi32(0x00FFFFFF);
    size_t i = 0;
    for (; i + 4 <= n; i += 4) {
        uint32_t a4;
        std::memcpy(&a4, alpha + i, 4);
        if (a4 == 0) continue;
        // Opaque pixels all weigh o (a zero o changes nothing); others compute
        // e = floor(a o / 255) as (x + 1 + (x >> 8)) >> 8, exact for every a and o.
        const bool opaque = a4 == 0xFFFFFFFFu;
        if (opaque && o == 0) continue;
        __m128i e = wo;
        if (!opaque) {
            const __m128i words = _mm_unpacklo_epi8(_mm_cvtsi32_si128(int(a4)), zero);
            const __m128i a = _mm_unpacklo_epi16(words, words);
            const __m128i x = _mm_mullo_epi16(a, wo);
            e = _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(x, one), _mm_srli_epi16(x, 8)), 8);
        }
        __m128i* dp = reinterpret_cast<__m128i*>(d + i * 4);
        const __m128i dv = _mm_loadu_si128(dp);
        const __m128i sv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i * 4));
        // s e + d (255 - e) = 255 d + (s - d) e, at most 65025: exact in wrapping 16-bit lanes.
        auto lanes = [&](__m128i dh, __m128i sh) {
            return _mm_add_epi16(_mm_sub_epi16(_mm_slli_epi16(dh, 8), dh), _mm_mullo_epi16(_mm_sub_epi16(sh, dh), e));
        };
        const __m128i even = lanes(_mm_and_si128(dv, low), _mm_and_si128(sv, low));
        const __m128i odd = lanes(_mm_srli_epi16(dv, 8), _mm_srli_epi16(sv, 8));
        const __m128i r = _mm_and_si128(_mm_or_si128(_mm_srli_epi16(even, 8), _mm_and_si128(odd, high)), colour);
        if (opaque) {
            _mm_storeu_si128(dp, r);
            continue;
        }
        // Pixels whose weight is 0 keep every byte.
        const __m128i untouched = _mm_cmpeq_epi32(e, zero);
        _mm_storeu_si128(dp, _mm_or_si128(_mm_and_si128(untouched, dv), _mm_andnot_si128(untouched, r)));
    }
    PlainBlendWeighted(d + i * 4, s + i * 4, alpha + i, n - i, o);
}

#endif

}  // namespace

void SetPlainPixelKernels(bool plain) { g_bPlain = plain; }
bool PlainPixelKernels() {
#if defined(__SSE2__)
    return g_bPlain;
#else
    return true;
#endif
}

#if defined(__SSE2__)
#define TM_PICK(plain, sse2) (g_bPlain ? (plain) : (sse2))
#else
#define TM_PICK(plain, sse2) (plain)
#endif

void AlphaBlendRow(uint8_t* dst, const uint8_t* src, const uint8_t* alpha, size_t n) {
    TM_PICK(PlainAlphaBlend, Sse2AlphaBlend)(dst, src, alpha, n);
}
void OrRow(uint8_t* dst, const uint8_t* src, size_t n) { TM_PICK(PlainOr, Sse2Or)(dst, src, n); }
void FillRow(uint8_t* dst, uint32_t pixel, size_t n) { TM_PICK(PlainFill, Sse2Fill)(dst, pixel, n); }
void XorRow(uint8_t* dst, uint32_t pixel, size_t n) { TM_PICK(PlainXor, Sse2Xor)(dst, pixel, n); }
void BlendConstRow(uint8_t* dst, const uint8_t* src, size_t n, uint8_t opacity) {
    TM_PICK(PlainBlendConst, Sse2BlendConst)(dst, src, n, opacity);
}
void BlendWeightedRow(uint8_t* dst, const uint8_t* src, const uint8_t* alpha, size_t n, uint8_t opacity) {
    TM_PICK(PlainBlendWeighted, Sse2BlendWeighted)(dst, src, alpha, n, opacity);
}
