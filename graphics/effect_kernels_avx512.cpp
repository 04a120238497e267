#include "graphics/effect_kernels_paths.h"

#if defined(__SSE2__)

#include "graphics/avx512_mix.h"
#include "graphics/effect_kernels.h"

namespace effect_paths {

namespace {

// One of the weights' byte tables, whole, in four registers of 64 entries.
struct ByteTable {
    __m512i part[4];
    TM_AVX512 explicit ByteTable(const uint8_t* table) {
        for (int i = 0; i < 4; ++i) part[i] = avx512::Load(table + 64 * i);
    }
    // The entries of 64 mask values: each two-register permute reads 128 entries by the
    // value's low seven bits, and the top bit picks the half.
    TM_AVX512 __m512i Of(__m512i m, __mmask64 top) const {
        return _mm512_mask_blend_epi8(top, _mm512_permutex2var_epi8(part[0], m, part[1]),
                                      _mm512_permutex2var_epi8(part[2], m, part[3]));
    }
};

// Where the 16-bit weights of pixels 16 group .. 16 group + 15 of a block are, each in
// both lanes of its pixel: the low byte among the low entries (the permute's first
// register), the high byte among the high ones (its second).
TM_AVX512 inline __m512i GroupsBytes(int group) {
    alignas(64) uint8_t at[64];
    for (int b = 0; b < 64; ++b) at[b] = uint8_t(16 * group + b / 4 + (b % 2 == 1 ? 64 : 0));
    return _mm512_load_si512(at);
}

}  // namespace

// Blocks of 64 pixels: their mask values are looked up in the byte tables at once, so a
// mask of noise costs what a smooth one does. The soft and hard edges' weights are
// quicker worked out than looked up, as the AVX2 path does.
TM_AVX512 size_t Avx512RuleBlend(uint8_t* dst, const uint8_t* oldRow, const uint8_t* newRow, const uint8_t* mask,
                                 size_t n, const RuleWeights& weights) {
    if (weights.form != RuleWeights::Form::Table) return Avx2RuleBlend(dst, oldRow, newRow, mask, n, weights);
    const ByteTable newLow(weights.newLow), newHigh(weights.newHigh), oldLow(weights.oldLow),
        oldHigh(weights.oldHigh);
    const __m512i groups[4] = {GroupsBytes(0), GroupsBytes(1), GroupsBytes(2), GroupsBytes(3)};
    size_t x = 0;
    for (; x + 64 <= n; x += 64) {
        const __m512i m = avx512::Load(mask + x);
        const __mmask64 top = _mm512_movepi8_mask(m);
        const __m512i nl = newLow.Of(m, top), nh = newHigh.Of(m, top), ol = oldLow.Of(m, top),
                      oh = oldHigh.Of(m, top);
        for (int group = 0; group < 4; ++group) {
            const size_t at = (x + 16 * size_t(group)) * 4;
            const __m512i mixed = avx512::Mix(avx512::Load(newRow + at), avx512::Load(oldRow + at),
                                              _mm512_permutex2var_epi8(nl, groups[group], nh),
                                              _mm512_permutex2var_epi8(ol, groups[group], oh),
                                              avx512::ODD_BYTES);
            avx512::Store(dst + at, mixed);
        }
    }
    return x + Avx2RuleBlend(dst + x * 4, oldRow + x * 4, newRow + x * 4, mask + x, n - x, weights);
}

}  // namespace effect_paths

#endif
