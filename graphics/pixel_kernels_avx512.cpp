#include "graphics/pixel_kernels_paths.h"

#if defined(__SSE2__)

#include "graphics/avx512_mix.h"
#include "graphics/pixel_rows.h"

namespace pixel_paths {

namespace {

using avx512::GREEN_BYTES;
using avx512::Load;
using avx512::Mix;
using avx512::ODD_BYTES;
using avx512::Store;

// Sixteen alpha bytes, pixel i's in both of its 16-bit lanes, in one byte permute.
TM_AVX512 inline __m512i SpreadAlpha16(const uint8_t* alpha) {
    const __m512i byPixel = _mm512_set_epi8(15, 15, 15, 15, 14, 14, 14, 14, 13, 13, 13, 13, 12, 12, 12, 12, 11, 11, 11,
                                            11, 10, 10, 10, 10, 9, 9, 9, 9, 8, 8, 8, 8, 7, 7, 7, 7, 6, 6, 6, 6, 5, 5, 5,
                                            5, 4, 4, 4, 4, 3, 3, 3, 3, 2, 2, 2, 2, 1, 1, 1, 1, 0, 0, 0, 0);
    const __m512i sixteen = _mm512_castsi128_si512(_mm_loadu_si128(reinterpret_cast<const __m128i*>(alpha)));
    return _mm512_maskz_permutexvar_epi8(0x5555555555555555ull, byPixel, sixteen);
}

// As on the AVX2 path: the blends do enough work per line that the processor's own
// prefetching leaves them waiting on memory.
TM_AVX512 inline void PrefetchAhead(const uint8_t* d, const uint8_t* s) {
    constexpr size_t AHEAD = 3072;
    _mm_prefetch(reinterpret_cast<const char*>(d + AHEAD), _MM_HINT_T0);
    _mm_prefetch(reinterpret_cast<const char*>(s + AHEAD), _MM_HINT_T0);
}

// With a = 255 the formula is s, less one where d < s.
TM_AVX512 inline __m512i OpaqueBlend(__m512i sv, __m512i dv) {
    return _mm512_sub_epi8(sv, _mm512_min_epu8(_mm512_subs_epu8(sv, dv), _mm512_set1_epi8(1)));
}

}  // namespace

// Weights a and 256 - a: with a = 0 the pixel comes back as it was.
TM_AVX512 void Avx512AlphaBlend(uint8_t* d, const uint8_t* s, const uint8_t* alpha, size_t n) {
    const __m512i full = _mm512_set1_epi16(256);
    const size_t head = PixelsToAlign(d, n, 64);
    if (head != 0) Avx2AlphaBlend(d, s, alpha, head);
    d += head * 4, s += head * 4, alpha += head, n -= head;
    for (const uint8_t* end = alpha + n / 16 * 16; alpha != end; alpha += 16, d += 64, s += 64) {
        const AlphaRun run = ReadAlphaRun(alpha);
        if (run == AlphaRun::Clear) continue;
        const __m512i dv = Load(d), sv = Load(s);
        if (run == AlphaRun::Opaque) {
            PrefetchAhead(d, s);
            Store(d, OpaqueBlend(sv, dv));
            continue;
        }
        const __m512i a = SpreadAlpha16(alpha);
        Store(d, Mix(sv, dv, a, _mm512_sub_epi16(full, a), ODD_BYTES));
    }
    if (n % 16 != 0) Avx2AlphaBlend(d, s, alpha, n % 16);
}

namespace {

// e = floor(a o / 255) as the high half of a ceil(65536 o / 255) (o = 255 gives e = a);
// weights e and 255 - e, green alone kept of the odd bytes so the fourth byte becomes 0.
// Pixels with e = 0 then take their old bytes back whole, by a mask rather than a
// branch: soft edges make e = 0 unpredictable.
template <bool FULL_OPACITY>
TM_AVX512 void Avx512BlendWeightedBy(uint8_t* d, const uint8_t* s, const uint8_t* alpha, size_t n, unsigned o) {
    const __m512i wo = _mm512_set1_epi16(short(o));
    const __m512i opaqueIe = _mm512_set1_epi16(short(255 - o));
    const __m512i most = _mm512_set1_epi16(255);
    const __m512i scale = _mm512_set1_epi16(short(FULL_OPACITY ? 0 : (o * 65536u + 254) / 255));
    const size_t head = PixelsToAlign(d, n, 64);
    if (head != 0) Avx2BlendWeighted(d, s, alpha, head, o);
    d += head * 4, s += head * 4, alpha += head, n -= head;
    for (const uint8_t* end = alpha + n / 16 * 16; alpha != end; alpha += 16, d += 64, s += 64) {
        const AlphaRun run = ReadAlphaRun(alpha);
        if (run == AlphaRun::Clear) continue;
        const __m512i dv = Load(d), sv = Load(s);
        if (run == AlphaRun::Opaque) {
            PrefetchAhead(d, s);
            Store(d, Mix(sv, dv, wo, opaqueIe, GREEN_BYTES));
            continue;
        }
        const __m512i a = SpreadAlpha16(alpha);
        const __m512i e = FULL_OPACITY ? a : _mm512_mulhi_epu16(a, scale);
        const __m512i mixed = Mix(sv, dv, e, _mm512_sub_epi16(most, e), GREEN_BYTES);
        Store(d, _mm512_mask_blend_epi16(_mm512_cmpeq_epi16_mask(e, _mm512_setzero_si512()), mixed, dv));
    }
    if (n % 16 != 0) Avx2BlendWeighted(d, s, alpha, n % 16, o);
}

}  // namespace

TM_AVX512 void Avx512BlendWeighted(uint8_t* d, const uint8_t* s, const uint8_t* alpha, size_t n, unsigned o) {
    // A zero opacity gives every pixel weight 0.
    if (o == 0) return;
    if (o == 255) {
        Avx512BlendWeightedBy<true>(d, s, alpha, n, o);
    } else {
        Avx512BlendWeightedBy<false>(d, s, alpha, n, o);
    }
}

}  // namespace pixel_paths

#endif
