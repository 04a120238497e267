#include "graphics/pixel_kernels.h"

#include <cstring>

#include "graphics/pixel_kernels_paths.h"
#include "platform/cpu_features.h"

namespace pixel_paths {

void PlainAlphaBlend(uint8_t* d, const uint8_t* s, const uint8_t* alpha, size_t n) {
    for (size_t i = 0; i < n; ++i, d += 4, s += 4) {
        const unsigned a = alpha[i];
        if (a == 0) continue;
        // Alpha stops at 255, so d keeps a weight of at least 1: s = 255 over d = 0 at full alpha
        // gives 65025 >> 8 = 254.
        for (int c = 0; c < 4; ++c) d[c] = uint8_t((d[c] * (256 - a) + s[c] * a) >> 8);
    }
}

void PlainOr(uint8_t* d, const uint8_t* s, size_t n) {
    for (size_t i = 0; i < n * 4; ++i) d[i] |= s[i];
}

void PlainFill(uint8_t* d, uint32_t pixel, size_t n) {
    for (size_t i = 0; i < n; ++i) std::memcpy(d + i * 4, &pixel, 4);
}

void PlainXor(uint8_t* d, uint32_t pixel, size_t n) {
    uint8_t p[4];
    std::memcpy(p, &pixel, 4);
    for (size_t i = 0; i < n * 4; ++i) d[i] ^= p[i & 3];
}

void PlainBlendConst(uint8_t* d, const uint8_t* s, size_t n, unsigned o) {
    for (size_t i = 0; i < n; ++i, d += 4, s += 4) {
        for (int c = 0; c < 3; ++c) {
            // Each product is shifted on its own, as in the SIMD versions; shifting the sum could
            // give one more. With s = d = 255 and o = 128 this is 127 + 126 = 253, not 254.
            const unsigned v = ((s[c] * o) >> 8) + ((d[c] * (255 - o)) >> 8);
            d[c] = uint8_t(v > 255 ? 255 : v);
        }
    }
}

void PlainBlendWeighted(uint8_t* d, const uint8_t* s, const uint8_t* alpha, size_t n, unsigned o) {
    for (size_t i = 0; i < n; ++i, d += 4, s += 4) {
        // The division can round a weak alpha to nothing: alpha 1 at opacity 128 gives e = 0, and
        // the pixel then keeps its fourth byte as well.
        const unsigned e = alpha[i] * o / 255;
        if (e == 0) continue;
        for (int c = 0; c < 3; ++c) d[c] = uint8_t((s[c] * e + d[c] * (255 - e)) >> 8);
        d[3] = 0;
    }
}

}  // namespace pixel_paths

using namespace pixel_paths;

namespace {

PixelPath& Current() {
    static PixelPath path = FastestPixelPath();
    return path;
}

}  // namespace

PixelPath FastestPixelPath() {
#if defined(__SSE2__)
    static const PixelPath fastest = platform::HasAvx512() ? PixelPath::Avx512
                                     : platform::HasAvx2() ? PixelPath::Avx2
                                                           : PixelPath::Sse2;
    return fastest;
#else
    return PixelPath::Plain;
#endif
}

void SetPixelPath(PixelPath path) { Current() = path < FastestPixelPath() ? path : FastestPixelPath(); }
PixelPath CurrentPixelPath() { return Current(); }
void SetPlainPixelKernels(bool plain) { SetPixelPath(plain ? PixelPath::Plain : FastestPixelPath()); }

#if defined(__SSE2__)
#define TM_PICK_AVX512(name)                                                                  \
    (Current() == PixelPath::Avx512 ? Avx512##name                                            \
     : Current() == PixelPath::Avx2 ? Avx2##name                                              \
     : Current() == PixelPath::Sse2 ? Sse2##name                                              \
                                    : Plain##name)
#define TM_PICK(name) \
    (Current() >= PixelPath::Avx2 ? Avx2##name : Current() == PixelPath::Sse2 ? Sse2##name : Plain##name)
#define TM_PICK_SSE2(name) (Current() == PixelPath::Plain ? Plain##name : Sse2##name)
#else
#define TM_PICK_AVX512(name) Plain##name
#define TM_PICK(name) Plain##name
#define TM_PICK_SSE2(name) Plain##name
#endif

void AlphaBlendRow(uint8_t* dst, const uint8_t* src, const uint8_t* alpha, size_t n) {
    TM_PICK_AVX512(AlphaBlend)(dst, src, alpha, n);
}
void OrRow(uint8_t* dst, const uint8_t* src, size_t n) { TM_PICK_SSE2(Or)(dst, src, n); }
void FillRow(uint8_t* dst, uint32_t pixel, size_t n) { TM_PICK_SSE2(Fill)(dst, pixel, n); }
void XorRow(uint8_t* dst, uint32_t pixel, size_t n) { TM_PICK_SSE2(Xor)(dst, pixel, n); }
void BlendConstRow(uint8_t* dst, const uint8_t* src, size_t n, uint8_t opacity) {
    TM_PICK(BlendConst)(dst, src, n, opacity);
}
void BlendWeightedRow(uint8_t* dst, const uint8_t* src, const uint8_t* alpha, size_t n, uint8_t opacity) {
    TM_PICK_AVX512(BlendWeighted)(dst, src, alpha, n, opacity);
}
