#pragma once
// The kernels' paths, for the dispatcher in pixel_kernels.cpp. The SIMD paths finish
// their rows' tails with the plain one.
#include <cstddef>
#include <cstdint>

namespace pixel_paths {

void PlainAlphaBlend(uint8_t* d, const uint8_t* s, const uint8_t* alpha, size_t n);
void PlainOr(uint8_t* d, const uint8_t* s, size_t n);
void PlainFill(uint8_t* d, uint32_t pixel, size_t n);
void PlainXor(uint8_t* d, uint32_t pixel, size_t n);
void PlainBlendConst(uint8_t* d, const uint8_t* s, size_t n, unsigned o);
void PlainBlendWeighted(uint8_t* d, const uint8_t* s, const uint8_t* alpha, size_t n, unsigned o);

#if defined(__SSE2__)
void Sse2AlphaBlend(uint8_t* d, const uint8_t* s, const uint8_t* alpha, size_t n);
void Sse2Or(uint8_t* d, const uint8_t* s, size_t n);
void Sse2Fill(uint8_t* d, uint32_t pixel, size_t n);
void Sse2Xor(uint8_t* d, uint32_t pixel, size_t n);
void Sse2BlendConst(uint8_t* d, const uint8_t* s, size_t n, unsigned o);
void Sse2BlendWeighted(uint8_t* d, const uint8_t* s, const uint8_t* alpha, size_t n, unsigned o);

// Only called once the processor is known to run AVX2.
void Avx2AlphaBlend(uint8_t* d, const uint8_t* s, const uint8_t* alpha, size_t n);
void Avx2BlendConst(uint8_t* d, const uint8_t* s, size_t n, unsigned o);
void Avx2BlendWeighted(uint8_t* d, const uint8_t* s, const uint8_t* alpha, size_t n, unsigned o);

// Only called once the processor is known to run AVX-512 (foundation, byte and word, byte permutes).
void Avx512AlphaBlend(uint8_t* d, const uint8_t* s, const uint8_t* alpha, size_t n);
void Avx512BlendWeighted(uint8_t* d, const uint8_t* s, const uint8_t* alpha, size_t n, unsigned o);
#endif

}  // namespace pixel_paths
