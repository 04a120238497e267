#pragma once
// The AVX-512 blends' shared step, for the files compiled for it: sixteen pixels weighed
// in even and odd bytes. Only functions marked TM_AVX512 may use it, and only once the
// processor said it runs the foundation, byte and word, and byte-permute instructions.
#include <immintrin.h>

#include <cstdint>

#define TM_AVX512 __attribute__((target("avx512f,avx512bw,avx512vbmi")))

namespace avx512 {

// Bytes of the join: every odd byte (green and the fourth byte), or green alone.
constexpr __mmask64 ODD_BYTES = 0xAAAAAAAAAAAAAAAAull;
constexpr __mmask64 GREEN_BYTES = 0x2222222222222222ull;

TM_AVX512 inline __m512i Load(const uint8_t* p) { return _mm512_loadu_si512(p); }
TM_AVX512 inline void Store(uint8_t* p, __m512i v) { _mm512_storeu_si512(p, v); }

// (s e + d ie) >> 8 per byte, each pixel's weights in both of its 16-bit lanes. Even and
// odd bytes are worked in 16-bit lanes, so nothing is unpacked; with e + ie at most 256
// every sum is below 65536. The odd bytes keepOdd names come from the odd sums, the rest
// from the even ones shifted down, so a fourth byte taken so is 0.
TM_AVX512 inline __m512i Mix(__m512i sv, __m512i dv, __m512i e, __m512i ie, __mmask64 keepOdd) {
    const __m512i low = _mm512_set1_epi16(0x00FF);
    const __m512i even = _mm512_add_epi16(_mm512_mullo_epi16(_mm512_and_si512(sv, low), e),
                                          _mm512_mullo_epi16(_mm512_and_si512(dv, low), ie));
    const __m512i odd = _mm512_add_epi16(_mm512_mullo_epi16(_mm512_srli_epi16(sv, 8), e),
                                         _mm512_mullo_epi16(_mm512_srli_epi16(dv, 8), ie));
    return _mm512_mask_blend_epi8(keepOdd, _mm512_srli_epi16(even, 8), odd);
}

}  // namespace avx512
