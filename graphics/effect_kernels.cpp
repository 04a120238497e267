#include "graphics/effect_kernels.h"

#include <algorithm>

#include "graphics/effect_kernels_paths.h"
#include "graphics/pixel_kernels.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// x / 255 for 0 <= x <= 65025, exact.
inline unsigned Div255(unsigned x) { return (x + 1 + (x >> 8)) >> 8; }


#if defined(__SSE2__)

// Works in unsigned 16-bit lanes: the largest input, 65025, gives 65025 + 1 + 254 = 65280, which
// still fits. The shifts must be logical, since lanes above 32767 would count as negative in an
// arithmetic one.
inline __m128i Div255(__m128i x) {
    const __m128i one = _mm_set1_epi16(1);
    return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(x, one), _mm_srli_epi16(x, 8)), 8);
}

// The colour bytes of the pixels of a group of four that a checkerboard half writes: 1 and 3
// for an even phase. The fourth bytes stay as they were, as on the plain path.
inline __m128i HalfMask(unsigned phase) {
    constexpr int c = 0x00FFFFFF;
    // The arguments run from the highest pixel down to the lowest. Groups start at multiples of
    // four, so a pixel's parity within its group is also the parity of x.
    return phase % 2 == 0 ? _mm_set_epi32(c, 0, c, 0) : _mm_set_epi32(0, c, 0, c);
}

inline __m128i Merge(__m128i mask, __m128i fresh, __m128i kept) {
    return _mm_or_si128(_mm_and_si128(mask, fresh), _mm_andnot_si128(mask, kept));
}

size_t Sse2FadeColour(uint8_t* dst, const uint8_t* picture, size_t n, unsigned phase, const uint8_t colour[3],
                      unsigned w) {
    const __m128i zero = _mm_setzero_si128();
    const unsigned k = 255 - w;
    // The colour's share is the same for the whole row, so it is computed once. The casts to short
    // keep the low 16 bits, and colour x k + picture x w is at most 255 x 255, so no lane
    // overflows.
    const __m128i base = _mm_set_epi16(0, short(colour[2] * k), short(colour[1] * k), short(colour[0] * k), 0,
                                       short(colour[2] * k), short(colour[1] * k), short(colour[0] * k));
    const __m128i weight = _mm_set1_epi16(short(w));
    const __m128i mask = HalfMask(phase);
    size_t x = 0;
    for (; x + 4 <= n; x += 4) {
        const __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(picture + x * 4));
        const __m128i lo = Div255(_mm_add_epi16(base, _mm_mullo_epi16(_mm_unpacklo_epi8(p, zero), weight)));
        const __m128i hi = Div255(_mm_add_epi16(base, _mm_mullo_epi16(_mm_unpackhi_epi8(p, zero), weight)));
        __m128i* out = reinterpret_cast<__m128i*>(dst + x * 4);
        // The target is read back so that the other checkerboard half and the fourth bytes are
        // stored unchanged.
        _mm_storeu_si128(out, Merge(mask, _mm_packus_epi16(lo, hi), _mm_loadu_si128(out)));
    }
    return x;
}

size_t Sse2Crossfade(uint8_t* dst, const uint8_t* oldRow, const uint8_t* newRow, size_t n, unsigned phase,
                     unsigned alpha) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i a = _mm_set1_epi16(short(alpha));
    const __m128i mask = HalfMask(phase);
    auto mix = [&](__m128i o, __m128i v) {
        // The two products are divided separately because the plain path truncates each of them.
        // For o = 1, v = 0 and alpha 128 this gives 1 - 0 + 0 = 1, where one division of the
        // summed products would give 0. The terms are at most 255 - alpha and alpha, so the sum
        // stays within a byte.
        return _mm_add_epi16(_mm_sub_epi16(o, Div255(_mm_mullo_epi16(o, a))), Div255(_mm_mullo_epi16(v, a)));
    };
    size_t x = 0;
    for (; x + 4 <= n; x += 4) {
        const __m128i o = _mm_loadu_si128(reinterpret_cast<const __m128i*>(oldRow + x * 4));
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(newRow + x * 4));
        const __m128i lo = mix(_mm_unpacklo_epi8(o, zero), _mm_unpacklo_epi8(v, zero));
        const __m128i hi = mix(_mm_unpackhi_epi8(o, zero), _mm_unpackhi_epi8(v, zero));
        __m128i* out = reinterpret_cast<__m128i*>(dst + x * 4);
        _mm_storeu_si128(out, Merge(mask, _mm_packus_epi16(lo, hi), _mm_loadu_si128(out)));
    }
    return x;
}

size_t Sse2RuleBlend(uint8_t* dst, const uint8_t* oldRow, const uint8_t* newRow, const uint8_t* mask, size_t n,
                     const RuleWeights& weights) {
    const __m128i zero = _mm_setzero_si128();
    auto lanes = [](const uint64_t* table, uint8_t m0, uint8_t m1) {
        // Each table entry holds one weight four times, so two entries side by side weight the
        // eight channels of two pixels.
        return _mm_unpacklo_epi64(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(table + m0)),
                                  _mm_loadl_epi64(reinterpret_cast<const __m128i*>(table + m1)));
    };
    auto mix = [&](__m128i o, __m128i v, uint8_t m0, uint8_t m1) {
        // With weights that add up to at most 256 the sum is at most 255 x 256 = 65280 and fits an
        // unsigned lane.
        const __m128i sum = _mm_add_epi16(_mm_mullo_epi16(v, lanes(weights.lanesNew, m0, m1)),
                                          _mm_mullo_epi16(o, lanes(weights.lanesOld, m0, m1)));
        return _mm_srli_epi16(sum, 8);
    };
    size_t x = 0;
    for (; x + 4 <= n; x += 4) {
        const __m128i o = _mm_loadu_si128(reinterpret_cast<const __m128i*>(oldRow + x * 4));
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(newRow + x * 4));
        const __m128i lo = mix(_mm_unpacklo_epi8(o, zero), _mm_unpacklo_epi8(v, zero), mask[x], mask[x + 1]);
        const __m128i hi = mix(_mm_unpackhi_epi8(o, zero), _mm_unpackhi_epi8(v, zero), mask[x + 2], mask[x + 3]);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + x * 4), _mm_packus_epi16(lo, hi));
    }
    return x;
}

#endif

}  // namespace

void FadeColourRow(uint8_t* dst, const uint8_t* picture, size_t n, unsigned phase, const uint8_t colour[3],
                   unsigned w) {
    size_t x = 0;
#if defined(__SSE2__)
    switch (CurrentPixelPath()) {
        case PixelPath::Avx512:
        case PixelPath::Avx2: x = effect_paths::Avx2FadeColour(dst, picture, n, phase, colour, w); break;
        case PixelPath::Sse2: x = Sse2FadeColour(dst, picture, n, phase, colour, w); break;
        case PixelPath::Plain: break;
    }
#endif
    for (x += (x + phase + 1) % 2; x < n; x += 2) {
        for (int c = 0; c < 3; ++c) dst[x * 4 + c] = uint8_t(Div255(colour[c] * (255 - w) + picture[x * 4 + c] * w));
    }
}

void CrossfadeRow(uint8_t* dst, const uint8_t* oldRow, const uint8_t* newRow, size_t n, unsigned phase,
                  unsigned alpha) {
    size_t x = 0;
#if defined(__SSE2__)
    switch (CurrentPixelPath()) {
        case PixelPath::Avx512:
        case PixelPath::Avx2: x = effect_paths::Avx2Crossfade(dst, oldRow, newRow, n, phase, alpha); break;
        case PixelPath::Sse2: x = Sse2Crossfade(dst, oldRow, newRow, n, phase, alpha); break;
        case PixelPath::Plain: break;
    }
#endif
    for (x += (x + phase + 1) % 2; x < n; x += 2) {
        for (int c = 0; c < 3; ++c) {
            const unsigned o = oldRow[x * 4 + c], v = newRow[x * 4 + c];
            dst[x * 4 + c] = uint8_t(o - Div255(o * alpha) + Div255(v * alpha));
        }
    }
}

void RuleBlendRow(uint8_t* dst, const uint8_t* oldRow, const uint8_t* newRow, const uint8_t* mask, size_t n,
                  const RuleWeights& weights) {
    size_t x = 0;
#if defined(__SSE2__)
    switch (CurrentPixelPath()) {
        case PixelPath::Avx512: x = effect_paths::Avx512RuleBlend(dst, oldRow, newRow, mask, n, weights); break;
        case PixelPath::Avx2: x = effect_paths::Avx2RuleBlend(dst, oldRow, newRow, mask, n, weights); break;
        case PixelPath::Sse2: x = Sse2RuleBlend(dst, oldRow, newRow, mask, n, weights); break;
        case PixelPath::Plain: break;
    }
#endif
    for (; x < n; ++x) {
        const unsigned wn = unsigned(weights.lanesNew[mask[x]] & 0xFFFF), wo = unsigned(weights.lanesOld[mask[x]] & 0xFFFF);
        for (int c = 0; c < 4; ++c) dst[x * 4 + c] = uint8_t((newRow[x * 4 + c] * wn + oldRow[x * 4 + c] * wo) >> 8);
    }
}

void SetRuleWeights(RuleWeights& weights, int32_t variant, int64_t acc, int64_t t1, bool invert, int64_t t2) {
    const int64_t span = std::max<int64_t>(t1, 1);
    const int64_t soft = std::min<int64_t>(acc * 1024 / span - 512, 255);
    const int64_t hard = std::clamp<int64_t>(acc * 256 / span, 0, 255);
    weights.form = RuleWeights::Form::Table;
    weights.invert = invert;
    if (variant == 0) {
        weights.form = RuleWeights::Form::Soft;
        weights.raise = uint8_t(std::max<int64_t>(soft, 0));
        weights.lower = uint8_t(std::clamp<int64_t>(-soft, 0, 255));
    } else if (variant == 1 && hard >= 2) {
        // New for order 1 to hard - 1: m from 257 - hard up, or inverted m from 1 up.
        weights.form = RuleWeights::Form::Hard;
        weights.from = uint8_t(invert ? 1 : 257 - hard);
        weights.span = uint8_t(hard - 2);
    }
    for (unsigned m = 0; m < 256; ++m) {
        if (variant == 0) {
            const int64_t q = m == 0 ? 0 : std::clamp<int64_t>((invert ? 256 - m : m) + soft, 0, 255);
            weights.Set(m, unsigned(q), 255 - unsigned(q));
            continue;
        }
        // Without inversion the high values go first: they count as 256 - m.
        const int64_t order = !invert && m > 0 ? 256 - m : m;
        if (variant == 1) {
            const bool fresh = order > 0 && order < hard;
            weights.Set(m, fresh ? 256 : 0, fresh ? 0 : 256);
            continue;
        }
        const int64_t e = acc - t2 * order;
        if (e < 0) {
            weights.Set(m, 0, 256);
        } else if (e < t1) {
            const unsigned q = unsigned(std::min<int64_t>(255, e * 255 / t1));
            weights.Set(m, q, 255 - q);
        } else {
            weights.Set(m, 256, 0);
        }
    }
}
