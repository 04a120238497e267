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

// Sixteen alpha bytes (the register's first), pixel i's in both of its 16-bit lanes, in
// one byte permute.
TM_AVX512 inline __m512i SpreadAlpha16(__m512i sixteen) {
    const __m512i byPixel = _mm512_set_epi8(15, 15, 15, 15, 14, 14, 14, 14, 13, 13, 13, 13, 12, 12, 12, 12, 11, 11, 11,
                                            11, 10, 10, 10, 10, 9, 9, 9, 9, 8, 8, 8, 8, 7, 7, 7, 7, 6, 6, 6, 6, 5, 5, 5,
                                            5, 4, 4, 4, 4, 3, 3, 3, 3, 2, 2, 2, 2, 1, 1, 1, 1, 0, 0, 0, 0);
    return _mm512_maskz_permutexvar_epi8(0x5555555555555555ull, byPixel, sixteen);
}

// The pixels of a group cut short, count of them, by the mixed form unless all clear,
// under masks that leave the bytes beyond them unread and unwritten.
template <class Blend>
TM_AVX512 void BlendPart(uint8_t* d, const uint8_t* s, const uint8_t* alpha, size_t count, const Blend& blend) {
    const __m512i a = _mm512_maskz_loadu_epi8((uint64_t(1) << count) - 1, alpha);
    if (_mm512_test_epi8_mask(a, a) == 0) return;
    const __mmask64 bytes = (uint64_t(1) << (count * 4)) - 1;
    const __m512i dv = _mm512_maskz_loadu_epi8(bytes, d), sv = _mm512_maskz_loadu_epi8(bytes, s);
    _mm512_mask_storeu_epi8(d, bytes, blend.Mixed(sv, dv, SpreadAlpha16(a)));
}

// Walks a row in groups of sixteen pixels from d's first 64-byte boundary: clear groups
// are passed over, opaque and mixed ones take the blend's own forms; the pixels before
// the boundary and after the last whole group are parts. Mixed groups ask for no bytes
// ahead: there the requests cost more than they save.
template <class Blend>
TM_AVX512 void BlendRow(uint8_t* d, const uint8_t* s, const uint8_t* alpha, size_t n, const Blend& blend) {
    const size_t head = PixelsToAlign(d, n, 64);
    if (head != 0) BlendPart(d, s, alpha, head, blend);
    d += head * 4, s += head * 4, alpha += head, n -= head;
    for (const uint8_t* end = alpha + n / 16 * 16; alpha != end; alpha += 16, d += 64, s += 64) {
        const AlphaRun run = ReadAlphaRun(alpha);
        if (run == AlphaRun::Clear) continue;
        const __m512i dv = Load(d), sv = Load(s);
        if (run == AlphaRun::Opaque) {
            PrefetchAhead(d, s);
            Store(d, blend.Opaque(sv, dv));
            continue;
        }
        Store(d, blend.Mixed(sv, dv, SpreadAlpha16(_mm512_castsi128_si512(_mm_loadu_si128(
                                         reinterpret_cast<const __m128i*>(alpha))))));
    }
    if (n % 16 != 0) BlendPart(d, s, alpha, n % 16, blend);
}

// Weights a and 256 - a: with a = 0 the pixel comes back as it was, so the mixed form
// serves every group. With a = 255 the formula is s, less one where d < s.
struct ByAlpha {
    TM_AVX512 __m512i Opaque(__m512i sv, __m512i dv) const {
        return _mm512_sub_epi8(sv, _mm512_min_epu8(_mm512_subs_epu8(sv, dv), _mm512_set1_epi8(1)));
    }
    TM_AVX512 __m512i Mixed(__m512i sv, __m512i dv, __m512i a) const {
        return Mix(sv, dv, a, _mm512_sub_epi16(_mm512_set1_epi16(256), a), ODD_BYTES);
    }
};

// e = floor(a o / 255) as the high half of a ceil(65536 o / 255) (o = 255 gives e = a);
// weights e and 255 - e, green alone kept of the odd bytes so the fourth byte becomes 0.
// Pixels with e = 0 then take their old bytes back whole, by a mask rather than a
// branch: soft edges make e = 0 unpredictable. Opaque pixels all weigh o, as the mixed
// form weighs them too.
template <bool FULL_OPACITY>
struct ByWeightedAlpha {
    unsigned o;
    TM_AVX512 __m512i Opaque(__m512i sv, __m512i dv) const {
        return Mix(sv, dv, _mm512_set1_epi16(short(o)), _mm512_set1_epi16(short(255 - o)), GREEN_BYTES);
    }
    TM_AVX512 __m512i Mixed(__m512i sv, __m512i dv, __m512i a) const {
        const __m512i e = FULL_OPACITY ? a : _mm512_mulhi_epu16(a, _mm512_set1_epi16(short((o * 65536u + 254) / 255)));
        const __m512i mixed = Mix(sv, dv, e, _mm512_sub_epi16(_mm512_set1_epi16(255), e), GREEN_BYTES);
        return _mm512_mask_blend_epi16(_mm512_cmpeq_epi16_mask(e, _mm512_setzero_si512()), mixed, dv);
    }
};

}  // namespace

TM_AVX512 void Avx512AlphaBlend(uint8_t* d, const uint8_t* s, const uint8_t* alpha, size_t n) {
    BlendRow(d, s, alpha, n, ByAlpha{});
}

TM_AVX512 void Avx512BlendWeighted(uint8_t* d, const uint8_t* s, const uint8_t* alpha, size_t n, unsigned o) {
    // A zero opacity gives every pixel weight 0.
    if (o == 0) return;
    if (o == 255) {
        BlendRow(d, s, alpha, n, ByWeightedAlpha<true>{o});
    } else {
        BlendRow(d, s, alpha, n, ByWeightedAlpha<false>{o});
    }
}

}  // namespace pixel_paths

#endif
