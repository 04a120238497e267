#pragma once
// Per-row pixel kernels behind every blend, fill and transparent copy. Pixels are
// 4 bytes: blue, green, red and a fourth byte. Each kernel has a plain path (the
// reference) and SIMD paths that give identical bytes.
#include <cstddef>
#include <cstdint>

// The kernels' implementations, slowest first. AVX2 widens the blends and AVX-512 the
// alpha-weighted ones; a kernel without a form of its own on a path runs the one
// below it.
enum class PixelPath { Plain, Sse2, Avx2, Avx512 };

// The fastest path the processor runs; the kernels use it unless told otherwise.
PixelPath FastestPixelPath();
// A path beyond the processor's falls back to the fastest it runs.
void SetPixelPath(PixelPath path);
PixelPath CurrentPixelPath();
// Forces the plain path everywhere (tests, benchmarks), or goes back to the fastest one.
void SetPlainPixelKernels(bool plain);

// d = (d (256 - a) + s a) >> 8 on all four bytes; a = 0 leaves d as it was.
void AlphaBlendRow(uint8_t* dst, const uint8_t* src, const uint8_t* alpha, size_t n);
// d |= s on all four bytes.
void OrRow(uint8_t* dst, const uint8_t* src, size_t n);
void FillRow(uint8_t* dst, uint32_t pixel, size_t n);
void XorRow(uint8_t* dst, uint32_t pixel, size_t n);
// Colour channels: min(255, ((s o) >> 8) + ((d (255 - o)) >> 8)); the fourth byte stays.
void BlendConstRow(uint8_t* dst, const uint8_t* src, size_t n, uint8_t opacity);
// e = (a opacity) / 255: e = 0 leaves d; else channels (s e + d (255 - e)) >> 8 and fourth byte 0.
void BlendWeightedRow(uint8_t* dst, const uint8_t* src, const uint8_t* alpha, size_t n, uint8_t opacity);
