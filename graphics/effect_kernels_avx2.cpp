#include "graphics/effect_kernels_paths.h"

#if defined(__SSE2__)

#include <immintrin.h>

#include <cstring>

#include "graphics/effect_kernels.h"

// Only these functions may use AVX2: the dispatcher calls in here only after the
// processor said yes.
#define TM_AVX2 __attribute__((target("avx2")))

namespace effect_paths {

namespace {

// Eight pixels are worked as even bytes (blue, red) and odd bytes (green, fourth) in
// 16-bit lanes, so nothing is unpacked or packed: an even result is shifted down into
// its lane's low byte, an odd one is kept in the high byte.
TM_AVX2 inline __m256i EvenBytes(__m256i v) { return _mm256_and_si256(v, _mm256_set1_epi16(0x00FF)); }
TM_AVX2 inline __m256i OddBytes(__m256i v) { return _mm256_srli_epi16(v, 8); }
TM_AVX2 inline __m256i Join(__m256i evenLow, __m256i oddHigh) {
    return _mm256_blendv_epi8(evenLow, oddHigh, _mm256_set1_epi16(short(0xFF00)));
}

// The colour bytes of the pixels a checkerboard half writes (pixels 1, 3, 5, 7 of a group
// for an even phase): the fourth bytes and the other half keep what the row held.
TM_AVX2 inline __m256i HalfMask(unsigned phase) {
    constexpr int c = 0x00FFFFFF;
    return phase % 2 == 0 ? _mm256_setr_epi32(0, c, 0, c, 0, c, 0, c) : _mm256_setr_epi32(c, 0, c, 0, c, 0, c, 0);
}

TM_AVX2 inline __m256i Load(const uint8_t* p) { return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p)); }

TM_AVX2 inline void StoreHalf(uint8_t* dst, __m256i fresh, __m256i mask) {
    auto* out = reinterpret_cast<__m256i*>(dst);
    _mm256_storeu_si256(out, _mm256_blendv_epi8(_mm256_loadu_si256(out), fresh, mask));
}

// (x + 1 + ((x + 1) >> 8)) >> 8 is x / 255 for every x up to 65025; xPlus1 is x + 1, the
// shift left to the caller (down for even lanes, none for odd ones).
TM_AVX2 inline __m256i Div255Unshifted(__m256i xPlus1) { return _mm256_add_epi16(xPlus1, _mm256_srli_epi16(xPlus1, 8)); }

TM_AVX2 inline __m256i CrossMix(__m256i o, __m256i v, __m256i scale) {
    return _mm256_add_epi16(_mm256_sub_epi16(o, _mm256_mulhi_epu16(o, scale)), _mm256_mulhi_epu16(v, scale));
}

}  // namespace

TM_AVX2 size_t Avx2FadeColour(uint8_t* dst, const uint8_t* picture, size_t n, unsigned phase, const uint8_t colour[3],
                              unsigned w) {
    if (w > 255) return 0;
    const unsigned k = 255 - w;
    // The colour's part, plus the 1 of the division: blue and red in the even lanes, green in the odd.
    const __m256i baseEven = _mm256_set1_epi32(int((colour[0] * k + 1) | (colour[2] * k + 1) << 16));
    const __m256i baseOdd = _mm256_set1_epi32(int(colour[1] * k + 1));
    const __m256i weight = _mm256_set1_epi16(short(w));
    const __m256i mask = HalfMask(phase);
    size_t x = 0;
    for (; x + 8 <= n; x += 8) {
        const __m256i p = Load(picture + x * 4);
        const __m256i even = Div255Unshifted(_mm256_add_epi16(_mm256_mullo_epi16(EvenBytes(p), weight), baseEven));
        const __m256i odd = Div255Unshifted(_mm256_add_epi16(_mm256_mullo_epi16(OddBytes(p), weight), baseOdd));
        StoreHalf(dst + x * 4, Join(_mm256_srli_epi16(even, 8), odd), mask);
    }
    return x;
}

// old - old a / 255 + new a / 255 stays within a byte: old - old a / 255 is at most 255 - a.
// c a / 255 is the high half of c ceil(65536 a / 255), exact for every byte c and a below
// 255; a = 255 gives the new picture.
TM_AVX2 size_t Avx2Crossfade(uint8_t* dst, const uint8_t* oldRow, const uint8_t* newRow, size_t n, unsigned phase,
                             unsigned alpha) {
    if (alpha > 255) return 0;
    const __m256i mask = HalfMask(phase);
    size_t x = 0;
    if (alpha == 255) {
        for (; x + 8 <= n; x += 8) StoreHalf(dst + x * 4, Load(newRow + x * 4), mask);
        return x;
    }
    const __m256i scale = _mm256_set1_epi16(short((alpha * 65536u + 254) / 255));
    for (; x + 8 <= n; x += 8) {
        const __m256i o = Load(oldRow + x * 4), v = Load(newRow + x * 4);
        const __m256i even = CrossMix(EvenBytes(o), EvenBytes(v), scale), odd = CrossMix(OddBytes(o), OddBytes(v), scale);
        StoreHalf(dst + x * 4, Join(even, _mm256_slli_epi16(odd, 8)), mask);
    }
    return x;
}

namespace {

// Table entry a for four pixels, then entry b for four.
TM_AVX2 inline __m256i TwoEntries(const uint64_t* table, uint8_t a, uint8_t b) {
    return _mm256_inserti128_si256(_mm256_castsi128_si256(_mm_set1_epi64x(int64_t(table[a]))),
                                   _mm_set1_epi64x(int64_t(table[b])), 1);
}

// The weights of eight pixels by their mask values, each in both 16-bit lanes of its pixel.
// A mask scaled up to the window repeats each value over runs of pixels, so groups of four
// or eight alike are the common case: they read the tables' entries whole, each already
// four times over. Any other group takes one load of both weights per pixel.
TM_AVX2 inline void WeightsOf8(const RuleWeights& weights, const uint8_t* m, __m256i& wn, __m256i& wo) {
    uint32_t lo, hi;
    std::memcpy(&lo, m, 4);
    std::memcpy(&hi, m + 4, 4);
    if (lo == (lo & 0xFF) * 0x01010101u && hi == (hi & 0xFF) * 0x01010101u) {
        wn = TwoEntries(weights.lanesNew, m[0], m[4]);
        wo = TwoEntries(weights.lanesOld, m[0], m[4]);
        return;
    }
    // Two pixels' words are joined in a general register, so the vector side takes one
    // move per pair; each weight's word is then copied to both lanes of its pixel in one
    // shuffle.
    const uint32_t* b = weights.both;
    auto pair = [&](int i) { return int64_t(b[m[i]] | uint64_t(b[m[i + 1]]) << 32); };
    const __m128i low = _mm_insert_epi64(_mm_cvtsi64_si128(pair(0)), pair(2), 1);
    const __m128i high = _mm_insert_epi64(_mm_cvtsi64_si128(pair(4)), pair(6), 1);
    const __m256i w = _mm256_inserti128_si256(_mm256_castsi128_si256(low), high, 1);
    wn = _mm256_shuffle_epi8(w, _mm256_setr_epi8(0, 1, 0, 1, 4, 5, 4, 5, 8, 9, 8, 9, 12, 13, 12, 13,  //
                                                 0, 1, 0, 1, 4, 5, 4, 5, 8, 9, 8, 9, 12, 13, 12, 13));
    wo = _mm256_shuffle_epi8(w, _mm256_setr_epi8(2, 3, 2, 3, 6, 7, 6, 7, 10, 11, 10, 11, 14, 15, 14, 15,  //
                                                 2, 3, 2, 3, 6, 7, 6, 7, 10, 11, 10, 11, 14, 15, 14, 15));
}

// Bytes 8 half .. 8 half + 3 of v spread over the low lane's four pixels, the next four over
// the high lane's: each byte once per 16-bit lane of its pixel, as that lane's low byte.
TM_AVX2 inline __m256i WordsOfPixels(__m256i v, int half) {
    const char a = char(8 * half);
    const char z = char(0x80);
    return _mm256_shuffle_epi8(v, _mm256_setr_epi8(a, z, a, z, char(a + 1), z, char(a + 1), z, char(a + 2), z,
                                                   char(a + 2), z, char(a + 3), z, char(a + 3), z, char(a + 4), z,
                                                   char(a + 4), z, char(a + 5), z, char(a + 5), z, char(a + 6), z,
                                                   char(a + 6), z, char(a + 7), z, char(a + 7), z));
}

// The same, each byte over all four bytes of its pixel.
TM_AVX2 inline __m256i BytesOfPixels(__m256i v, int half) {
    const char a = char(8 * half);
    return _mm256_shuffle_epi8(
        v, _mm256_setr_epi8(a, a, a, a, char(a + 1), char(a + 1), char(a + 1), char(a + 1), char(a + 2), char(a + 2),
                            char(a + 2), char(a + 2), char(a + 3), char(a + 3), char(a + 3), char(a + 3), char(a + 4),
                            char(a + 4), char(a + 4), char(a + 4), char(a + 5), char(a + 5), char(a + 5), char(a + 5),
                            char(a + 6), char(a + 6), char(a + 6), char(a + 6), char(a + 7), char(a + 7), char(a + 7),
                            char(a + 7)));
}

TM_AVX2 inline __m128i LoadMask(const uint8_t* m) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(m)); }

TM_AVX2 inline void MixEight(uint8_t* dst, const uint8_t* oldRow, const uint8_t* newRow, __m256i wn, __m256i wo) {
    const __m256i o = Load(oldRow), v = Load(newRow);
    const __m256i even = _mm256_add_epi16(_mm256_mullo_epi16(EvenBytes(v), wn), _mm256_mullo_epi16(EvenBytes(o), wo));
    const __m256i odd = _mm256_add_epi16(_mm256_mullo_epi16(OddBytes(v), wn), _mm256_mullo_epi16(OddBytes(o), wo));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst), Join(_mm256_srli_epi16(even, 8), odd));
}

// The soft edge's weights of sixteen pixels in bytes, by saturating byte arithmetic; mask
// value 0 keeps the old picture.
TM_AVX2 size_t SoftEdge(uint8_t* dst, const uint8_t* oldRow, const uint8_t* newRow, const uint8_t* mask, size_t n,
                        const RuleWeights& weights) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i raise = _mm_set1_epi8(char(weights.raise)), lower = _mm_set1_epi8(char(weights.lower));
    const __m256i full = _mm256_set1_epi16(255);
    size_t x = 0;
    for (; x + 16 <= n; x += 16) {
        const __m128i m = LoadMask(mask + x);
        const __m128i order = weights.invert ? _mm_sub_epi8(zero, m) : m;
        const __m128i q = _mm_andnot_si128(_mm_cmpeq_epi8(m, zero), _mm_subs_epu8(_mm_adds_epu8(order, raise), lower));
        const __m256i both = _mm256_broadcastsi128_si256(q);
        for (int half = 0; half < 2; ++half) {
            const __m256i wn = WordsOfPixels(both, half);
            const size_t at = (x + 8 * size_t(half)) * 4;
            MixEight(dst + at, oldRow + at, newRow + at, wn, _mm256_sub_epi16(full, wn));
        }
    }
    return x;
}

// The hard edge: a weight of 256 takes the new pixel whole and 0 the old one, so each pixel
// is one or the other.
TM_AVX2 size_t HardEdge(uint8_t* dst, const uint8_t* oldRow, const uint8_t* newRow, const uint8_t* mask, size_t n,
                        const RuleWeights& weights) {
    const __m128i from = _mm_set1_epi8(char(weights.from)), span = _mm_set1_epi8(char(weights.span));
    size_t x = 0;
    for (; x + 16 <= n; x += 16) {
        const __m128i d = _mm_sub_epi8(LoadMask(mask + x), from);
        const __m256i fresh = _mm256_broadcastsi128_si256(_mm_cmpeq_epi8(_mm_min_epu8(d, span), d));
        for (int half = 0; half < 2; ++half) {
            const size_t at = (x + 8 * size_t(half)) * 4;
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + at),
                                _mm256_blendv_epi8(Load(oldRow + at), Load(newRow + at), BytesOfPixels(fresh, half)));
        }
    }
    return x;
}

}  // namespace

// With the two weights at most 256 in all, every sum fits in 16 bits.
TM_AVX2 size_t Avx2RuleBlend(uint8_t* dst, const uint8_t* oldRow, const uint8_t* newRow, const uint8_t* mask, size_t n,
                             const RuleWeights& weights) {
    size_t x = 0;
    if (weights.form == RuleWeights::Form::Soft) x = SoftEdge(dst, oldRow, newRow, mask, n, weights);
    if (weights.form == RuleWeights::Form::Hard) x = HardEdge(dst, oldRow, newRow, mask, n, weights);
    for (; x + 8 <= n; x += 8) {
        __m256i wn, wo;
        WeightsOf8(weights, mask + x, wn, wo);
        MixEight(dst + x * 4, oldRow + x * 4, newRow + x * 4, wn, wo);
    }
    return x;
}

}  // namespace effect_paths

#endif
