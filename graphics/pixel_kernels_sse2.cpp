#include "graphics/pixel_kernels_paths.h"

#if defined(__SSE2__)

#include <emmintrin.h>

#include <cstring>

namespace pixel_paths {

namespace {

// Four pixels as (s e + d ie) >> 8 per byte, each pixel's weights in its two 16-bit
// lanes. Even and odd bytes are worked in two registers of 16-bit lanes, so the
// pixels need no unpacking; e + ie stays at most 256, so every sum is below 65536
// and exact in wrapping lanes. keepOdd selects which odd bytes are stored.
inline void Weigh4(uint8_t* d, const uint8_t* s, __m128i e, __m128i ie, __m128i keepOdd) {
    const __m128i low = _mm_set1_epi16(0x00FF);
    __m128i* dp = reinterpret_cast<__m128i*>(d);
    const __m128i dv = _mm_loadu_si128(dp);
    const __m128i sv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s));
    const __m128i even =
        _mm_add_epi16(_mm_mullo_epi16(_mm_and_si128(sv, low), e), _mm_mullo_epi16(_mm_and_si128(dv, low), ie));
    const __m128i odd =
        _mm_add_epi16(_mm_mullo_epi16(_mm_srli_epi16(sv, 8), e), _mm_mullo_epi16(_mm_srli_epi16(dv, 8), ie));
    _mm_storeu_si128(dp, _mm_or_si128(_mm_srli_epi16(even, 8), _mm_and_si128(odd, keepOdd)));
}

// Spreads the words of up to four pixels (low half) or the next four (high half) over two lanes each.
inline __m128i LanesLow(__m128i words) { return _mm_unpacklo_epi16(words, words); }
inline __m128i LanesHigh(__m128i words) { return _mm_unpackhi_epi16(words, words); }

// With a = 255 the formula is (d + 255 s) >> 8 = s + floor((d - s) / 256): s, less one where d < s.
inline void OpaqueBlend4(uint8_t* d, const uint8_t* s) {
    __m128i* dp = reinterpret_cast<__m128i*>(d);
    const __m128i sv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s));
    const __m128i below = _mm_min_epu8(_mm_subs_epu8(sv, _mm_loadu_si128(dp)), _mm_set1_epi8(1));
    _mm_storeu_si128(dp, _mm_sub_epi8(sv, below));
}

}  // namespace

// Weights a and 256 - a: with a = 0 the pixel comes back as it was, so no per-pixel test is needed.
void Sse2AlphaBlend(uint8_t* d, const uint8_t* s, const uint8_t* alpha, size_t n) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i full = _mm_set1_epi16(256);
    const __m128i all = _mm_set1_epi16(short(0xFF00));
    size_t i = 0;
    // Two groups per pass: the loop's own tests are a fair share of a group's work.
#pragma GCC unroll 2
    for (; i + 8 <= n; i += 8) {
        uint64_t a8;
        std::memcpy(&a8, alpha + i, 8);
        if (a8 == 0) continue;
        if (a8 == ~uint64_t(0)) {
            OpaqueBlend4(d + i * 4, s + i * 4);
            OpaqueBlend4(d + i * 4 + 16, s + i * 4 + 16);
            continue;
        }
        const __m128i a = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(alpha + i)), zero);
        const __m128i ia = _mm_sub_epi16(full, a);
        Weigh4(d + i * 4, s + i * 4, LanesLow(a), LanesLow(ia), all);
        Weigh4(d + i * 4 + 16, s + i * 4 + 16, LanesHigh(a), LanesHigh(ia), all);
    }
    for (; i + 4 <= n; i += 4) {
        uint32_t a4;
        std::memcpy(&a4, alpha + i, 4);
        if (a4 == 0) continue;
        const __m128i a = _mm_unpacklo_epi8(_mm_cvtsi32_si128(int(a4)), zero);
        Weigh4(d + i * 4, s + i * 4, LanesLow(a), LanesLow(_mm_sub_epi16(full, a)), all);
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
    const __m128i high = _mm_set1_epi16(short(0xFF00));
    const __m128i wo = _mm_set1_epi16(short(o));
    const __m128i wd = _mm_set1_epi16(short(255 - o));
    // Odd lanes hold green and the fourth byte; weights 0 and 256 give the fourth byte back as it was.
    const __m128i woOdd = _mm_set1_epi32(int(o));
    const __m128i wdOdd = _mm_set1_epi32(int((256u << 16) | (255 - o)));
    size_t i = 0;
    for (; i + 4 <= n; i += 4) {
        __m128i* dp = reinterpret_cast<__m128i*>(d + i * 4);
        const __m128i dv = _mm_loadu_si128(dp);
        const __m128i sv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i * 4));
        // With a channel in the high byte of a lane, the high half of its product with w is (c w) >> 8,
        // so each product is shifted on its own. The sum never exceeds 65025 >> 8 = 254, so the
        // limit to 255 never applies here.
        const __m128i even = _mm_add_epi16(_mm_mulhi_epu16(_mm_slli_epi16(sv, 8), wo),
                                           _mm_mulhi_epu16(_mm_slli_epi16(dv, 8), wd));
        const __m128i odd = _mm_add_epi16(_mm_mulhi_epu16(_mm_and_si128(sv, high), woOdd),
                                          _mm_mulhi_epu16(_mm_and_si128(dv, high), wdOdd));
        _mm_storeu_si128(dp, _mm_or_si128(even, _mm_slli_epi16(odd, 8)));
    }
    PlainBlendConst(d + i * 4, s + i * 4, n - i, o);
}

namespace {

// Weights of up to eight pixels from their alpha words, spread over each pixel's two
// lanes (four pixels in each half): e = floor(a o / 255), taken as the high half of
// a ceil(65536 o / 255), exact for every a and every o below 255 (o = 255 gives
// e = a); ie = 255 - e, or 256 where e = 0 so that such pixels come back unchanged.
// keep holds the odd bytes stored: green always, the fourth byte (set to 0) only
// where e = 0.
struct Weights {
    __m128i e[2], ie[2], keep[2];
};

template <bool FULL_OPACITY>
inline Weights WeighAlpha(__m128i a, __m128i scale) {
    const __m128i green = _mm_set1_epi32(0x0000FF00);
    const __m128i most = _mm_set1_epi16(255);
    const __m128i e = FULL_OPACITY ? a : _mm_mulhi_epu16(a, scale);
    const __m128i none = _mm_cmpeq_epi16(e, _mm_setzero_si128());
    Weights w;
    w.e[0] = LanesLow(e);
    w.e[1] = LanesHigh(e);
    if (_mm_movemask_epi8(none) == 0) {
        w.ie[0] = _mm_sub_epi16(most, w.e[0]);
        w.ie[1] = _mm_sub_epi16(most, w.e[1]);
        w.keep[0] = w.keep[1] = green;
        return w;
    }
    const __m128i high = _mm_set1_epi16(short(0xFF00));
    const __m128i ie = _mm_sub_epi16(_mm_sub_epi16(most, e), none);
    w.ie[0] = LanesLow(ie);
    w.ie[1] = LanesHigh(ie);
    w.keep[0] = _mm_or_si128(_mm_and_si128(LanesLow(none), high), green);
    w.keep[1] = _mm_or_si128(_mm_and_si128(LanesHigh(none), high), green);
    return w;
}

template <bool FULL_OPACITY>
void Sse2BlendWeightedBy(uint8_t* d, const uint8_t* s, const uint8_t* alpha, size_t n, unsigned o) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i wo = _mm_set1_epi16(short(o));
    const __m128i opaqueIe = _mm_set1_epi16(short(255 - o));
    const __m128i green = _mm_set1_epi32(0x0000FF00);
    const __m128i scale = _mm_set1_epi16(short(FULL_OPACITY ? 0 : (o * 65536u + 254) / 255));
    size_t i = 0;
    // Two groups per pass: the loop's own tests are a fair share of a group's work.
#pragma GCC unroll 2
    for (; i + 8 <= n; i += 8) {
        uint64_t a8;
        std::memcpy(&a8, alpha + i, 8);
        if (a8 == 0) continue;
        if (a8 == ~uint64_t(0)) {
            // Opaque pixels all weigh o.
            Weigh4(d + i * 4, s + i * 4, wo, opaqueIe, green);
            Weigh4(d + i * 4 + 16, s + i * 4 + 16, wo, opaqueIe, green);
            continue;
        }
        const Weights w = WeighAlpha<FULL_OPACITY>(
            _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(alpha + i)), zero), scale);
        Weigh4(d + i * 4, s + i * 4, w.e[0], w.ie[0], w.keep[0]);
        Weigh4(d + i * 4 + 16, s + i * 4 + 16, w.e[1], w.ie[1], w.keep[1]);
    }
    for (; i + 4 <= n; i += 4) {
        uint32_t a4;
        std::memcpy(&a4, alpha + i, 4);
        if (a4 == 0) continue;
        const Weights w = WeighAlpha<FULL_OPACITY>(_mm_unpacklo_epi8(_mm_cvtsi32_si128(int(a4)), zero), scale);
        Weigh4(d + i * 4, s + i * 4, w.e[0], w.ie[0], w.keep[0]);
    }
    PlainBlendWeighted(d + i * 4, s + i * 4, alpha + i, n - i, o);
}

}  // namespace

void Sse2BlendWeighted(uint8_t* d, const uint8_t* s, const uint8_t* alpha, size_t n, unsigned o) {
    // A zero opacity gives every pixel weight 0.
    if (o == 0) return;
    if (o == 255) {
        Sse2BlendWeightedBy<true>(d, s, alpha, n, o);
    } else {
        Sse2BlendWeightedBy<false>(d, s, alpha, n, o);
    }
}

}  // namespace pixel_paths

#endif
