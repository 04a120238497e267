#include "graphics/pixel_kernels_paths.h"

#if defined(__SSE2__)

#include <immintrin.h>

#include "graphics/pixel_rows.h"

// Only these functions may use AVX2: the rest of the program runs on processors
// without it, and the dispatcher calls in here only after the processor said yes.
#define TM_AVX2 __attribute__((target("avx2")))

namespace pixel_paths {

namespace {

// Eight pixels as (s e + d ie) >> 8 per byte, each pixel's weights in its two 16-bit
// lanes. Even and odd bytes are worked in two registers of 16-bit lanes, so the
// pixels need no unpacking; e + ie stays at most 256, so every sum is below 65536
// and exact in wrapping lanes. The bytes keepOdd marks come from the odd results, the
// rest from the even ones shifted down (a fourth byte taken so is 0), in one blend.
TM_AVX2 inline __m256i JoinHalves(__m256i even, __m256i odd, __m256i keepOdd) {
    return _mm256_blendv_epi8(_mm256_srli_epi16(even, 8), odd, keepOdd);
}

// s x e + d x ie on the even and on the odd bytes, joined.
TM_AVX2 inline __m256i Mix(__m256i sv, __m256i dv, __m256i e, __m256i ie, __m256i keepOdd) {
    const __m256i low = _mm256_set1_epi16(0x00FF);
    const __m256i even = _mm256_add_epi16(_mm256_mullo_epi16(_mm256_and_si256(sv, low), e),
                                          _mm256_mullo_epi16(_mm256_and_si256(dv, low), ie));
    const __m256i odd = _mm256_add_epi16(_mm256_mullo_epi16(_mm256_srli_epi16(sv, 8), e),
                                         _mm256_mullo_epi16(_mm256_srli_epi16(dv, 8), ie));
    return JoinHalves(even, odd, keepOdd);
}

TM_AVX2 inline void Weigh8(uint8_t* d, const uint8_t* s, __m256i e, __m256i ie, __m256i keepOdd) {
    __m256i* dp = reinterpret_cast<__m256i*>(d);
    const __m256i dv = _mm256_loadu_si256(dp);
    const __m256i sv = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s));
    _mm256_storeu_si256(dp, Mix(sv, dv, e, ie, keepOdd));
}

// Sixteen alpha bytes in both halves of a register, read without a shuffle.
TM_AVX2 inline __m256i LoadAlpha16(const uint8_t* alpha) {
    return _mm256_broadcastsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(alpha)));
}

// Pixel i's alpha in 16-bit lanes 2i and 2i + 1 of eight of the sixteen pixels (half 0:
// pixels 0 to 7, half 1: 8 to 15): the low half of the result takes four of them, the
// high half the next four.
template <int HALF>
TM_AVX2 inline __m256i SpreadAlpha8(__m256i alpha16) {
    constexpr char B = 8 * HALF;
    const __m256i spread =
        _mm256_setr_epi8(B, -1, B, -1, B + 1, -1, B + 1, -1, B + 2, -1, B + 2, -1, B + 3, -1, B + 3, -1,  //
                         B + 4, -1, B + 4, -1, B + 5, -1, B + 5, -1, B + 6, -1, B + 6, -1, B + 7, -1, B + 7, -1);
    return _mm256_shuffle_epi8(alpha16, spread);
}

// With a = 255 the formula is (d + 255 s) >> 8 = s + floor((d - s) / 256): s, less one where d < s.
TM_AVX2 inline void OpaqueBlend8(uint8_t* d, const uint8_t* s) {
    __m256i* dp = reinterpret_cast<__m256i*>(d);
    const __m256i sv = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s));
    const __m256i below = _mm256_min_epu8(_mm256_subs_epu8(sv, _mm256_loadu_si256(dp)), _mm256_set1_epi8(1));
    _mm256_storeu_si256(dp, _mm256_sub_epi8(sv, below));
}

}  // namespace

// Weights a and 256 - a: with a = 0 the pixel comes back as it was, so no per-pixel test is needed.
TM_AVX2 void Avx2AlphaBlend(uint8_t* d, const uint8_t* s, const uint8_t* alpha, size_t n) {
    const __m256i full = _mm256_set1_epi16(256);
    const __m256i all = _mm256_set1_epi16(short(0xFF00));
    const size_t head = PixelsToAlign(d, n, 32);
    if (head != 0) Sse2AlphaBlend(d, s, alpha, head);
    d += head * 4, s += head * 4, alpha += head, n -= head;
    // Walking by pointer keeps the loop's own work to a few additions.
    for (const uint8_t* end = alpha + n / 16 * 16; alpha != end; alpha += 16, d += 64, s += 64) {
        const AlphaRun run = ReadAlphaRun(alpha);
        if (run == AlphaRun::Clear) continue;
        PrefetchAhead(d, s);
        if (run == AlphaRun::Opaque) {
            OpaqueBlend8(d, s);
            OpaqueBlend8(d + 32, s + 32);
            continue;
        }
        const __m256i a16 = LoadAlpha16(alpha);
        const __m256i a0 = SpreadAlpha8<0>(a16), a1 = SpreadAlpha8<1>(a16);
        Weigh8(d, s, a0, _mm256_sub_epi16(full, a0), all);
        Weigh8(d + 32, s + 32, a1, _mm256_sub_epi16(full, a1), all);
    }
    if (n % 16 != 0) Sse2AlphaBlend(d, s, alpha, n % 16);
}

namespace {

// Weights of the constant blend: odd lanes hold green and the fourth byte, and
// weights 0 and 256 give the fourth byte back as it was.
struct ConstWeights {
    __m256i high, wo, wd, woOdd, wdOdd;
};

TM_AVX2 inline void ConstBlend8(uint8_t* d, const uint8_t* s, const ConstWeights& c) {
    __m256i* dp = reinterpret_cast<__m256i*>(d);
    const __m256i dv = _mm256_loadu_si256(dp);
    const __m256i sv = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s));
    // With a channel in the high byte of a lane, the high half of its product with w is (c w) >> 8,
    // so each product is shifted on its own. The sum never exceeds 65025 >> 8 = 254, so the
    // limit to 255 never applies here.
    const __m256i even = _mm256_add_epi16(_mm256_mulhi_epu16(_mm256_slli_epi16(sv, 8), c.wo),
                                          _mm256_mulhi_epu16(_mm256_slli_epi16(dv, 8), c.wd));
    const __m256i odd = _mm256_add_epi16(_mm256_mulhi_epu16(_mm256_and_si256(sv, c.high), c.woOdd),
                                         _mm256_mulhi_epu16(_mm256_and_si256(dv, c.high), c.wdOdd));
    _mm256_storeu_si256(dp, _mm256_or_si256(even, _mm256_slli_epi16(odd, 8)));
}

}  // namespace

TM_AVX2 void Avx2BlendConst(uint8_t* d, const uint8_t* s, size_t n, unsigned o) {
    const ConstWeights c{_mm256_set1_epi16(short(0xFF00)), _mm256_set1_epi16(short(o)),
                         _mm256_set1_epi16(short(255 - o)), _mm256_set1_epi32(int(o)),
                         _mm256_set1_epi32(int((256u << 16) | (255 - o)))};
    const size_t head = PixelsToAlign(d, n, 32);
    if (head != 0) Sse2BlendConst(d, s, head, o);
    d += head * 4, s += head * 4, n -= head;
    for (const uint8_t* end = s + n / 16 * 64; s != end; d += 64, s += 64) {
        PrefetchAhead(d, s);
        ConstBlend8(d, s, c);
        ConstBlend8(d + 32, s + 32, c);
    }
    if (n % 16 != 0) Sse2BlendConst(d, s, n % 16, o);
}

namespace {

// e = floor(a o / 255) for eight pixels from their spread alpha, as the high half of
// a ceil(65536 o / 255), exact for every a and every o below 255 (o = 255 gives
// e = a). The pixels are weighed by e and 255 - e, only green kept of the odd bytes so
// the fourth byte becomes 0; those with e = 0 then take their old bytes back whole, in
// one blend. No branch on e = 0: soft edges make it unpredictable.
template <bool FULL_OPACITY>
TM_AVX2 inline void WeighByAlpha8(uint8_t* d, const uint8_t* s, __m256i a, __m256i scale) {
    const __m256i green = _mm256_set1_epi32(0x0000FF00);
    const __m256i e = FULL_OPACITY ? a : _mm256_mulhi_epu16(a, scale);
    const __m256i ie = _mm256_sub_epi16(_mm256_set1_epi16(255), e);
    __m256i* dp = reinterpret_cast<__m256i*>(d);
    const __m256i dv = _mm256_loadu_si256(dp);
    const __m256i sv = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s));
    _mm256_storeu_si256(dp, _mm256_blendv_epi8(Mix(sv, dv, e, ie, green), dv,
                                               _mm256_cmpeq_epi16(e, _mm256_setzero_si256())));
}

template <bool FULL_OPACITY>
TM_AVX2 void Avx2BlendWeightedBy(uint8_t* d, const uint8_t* s, const uint8_t* alpha, size_t n, unsigned o) {
    const __m256i wo = _mm256_set1_epi16(short(o));
    const __m256i opaqueIe = _mm256_set1_epi16(short(255 - o));
    const __m256i green = _mm256_set1_epi32(0x0000FF00);
    const __m256i scale = _mm256_set1_epi16(short(FULL_OPACITY ? 0 : (o * 65536u + 254) / 255));
    const size_t head = PixelsToAlign(d, n, 32);
    if (head != 0) Sse2BlendWeighted(d, s, alpha, head, o);
    d += head * 4, s += head * 4, alpha += head, n -= head;
    for (const uint8_t* end = alpha + n / 16 * 16; alpha != end; alpha += 16, d += 64, s += 64) {
        const AlphaRun run = ReadAlphaRun(alpha);
        if (run == AlphaRun::Clear) continue;
        PrefetchAhead(d, s);
        if (run == AlphaRun::Opaque) {
            // Opaque pixels all weigh o.
            Weigh8(d, s, wo, opaqueIe, green);
            Weigh8(d + 32, s + 32, wo, opaqueIe, green);
            continue;
        }
        const __m256i a16 = LoadAlpha16(alpha);
        WeighByAlpha8<FULL_OPACITY>(d, s, SpreadAlpha8<0>(a16), scale);
        WeighByAlpha8<FULL_OPACITY>(d + 32, s + 32, SpreadAlpha8<1>(a16), scale);
    }
    if (n % 16 != 0) Sse2BlendWeighted(d, s, alpha, n % 16, o);
}

}  // namespace

TM_AVX2 void Avx2BlendWeighted(uint8_t* d, const uint8_t* s, const uint8_t* alpha, size_t n, unsigned o) {
    // A zero opacity gives every pixel weight 0.
    if (o == 0) return;
    if (o == 255) {
        Avx2BlendWeightedBy<true>(d, s, alpha, n, o);
    } else {
        Avx2BlendWeightedBy<false>(d, s, alpha, n, o);
    }
}

}  // namespace pixel_paths

#endif
