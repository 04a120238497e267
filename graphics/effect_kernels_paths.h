#pragma once
// The effect kernels' AVX2 and AVX-512 paths, for the dispatcher in effect_kernels.cpp.
// Each takes whole groups of pixels from the row's start and returns how many it wrote;
// the plain path finishes the row.
#include <cstddef>
#include <cstdint>

struct RuleWeights;

namespace effect_paths {

#if defined(__SSE2__)
// Only called once the processor is known to run AVX2.
size_t Avx2FadeColour(uint8_t* dst, const uint8_t* picture, size_t n, unsigned phase, const uint8_t colour[3],
                      unsigned w);
size_t Avx2Crossfade(uint8_t* dst, const uint8_t* oldRow, const uint8_t* newRow, size_t n, unsigned phase,
                     unsigned alpha);
size_t Avx2RuleBlend(uint8_t* dst, const uint8_t* oldRow, const uint8_t* newRow, const uint8_t* mask, size_t n,
                     const RuleWeights& weights);
// Only called once the processor is known to run AVX-512 (foundation, byte and word, byte permutes).
size_t Avx512RuleBlend(uint8_t* dst, const uint8_t* oldRow, const uint8_t* newRow, const uint8_t* mask, size_t n,
                       const RuleWeights& weights);
#endif

}  // namespace effect_paths
