#include "ui/layer/layer_fade.h"

#include <cstring>

#include "graphics/pixel_kernels.h"

#if defined(__SSE2__)
#include <immintrin.h>
#endif

namespace {

// v / 255 in both 16-bit lanes of a word, exact for v up to 255 x 255.
inline uint32_t Div255Lanes(uint32_t v) {
    return ((v + 0x00010001u + ((v >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
}

// The colour bytes of old - old a / 255 + new a / 255, two channels a lane; the
// sum never leaves its byte, so the lanes do not carry into each other.
inline uint32_t Mix(uint32_t n, uint32_t o, uint32_t a) {
    const uint32_t nrb = n & 0x00FF00FFu, ng = (n >> 8) & 0xFFu;
    const uint32_t orb = o & 0x00FF00FFu, og = (o >> 8) & 0xFFu;
    const uint32_t rb = orb - Div255Lanes(orb * a) + Div255Lanes(nrb * a);
    const uint32_t g = og - Div255Lanes(og * a) + Div255Lanes(ng * a);
    return (rb & 0x00FF00FFu) | (g & 0xFFu) << 8;
}

// The pixels from first on, every second one; n, o and d point at the row's start.
void MixRowPlain(const uint8_t* n, const uint8_t* o, uint8_t* d, int32_t first, int32_t w, uint32_t alpha) {
    for (int32_t x = first; x < w; x += 2) {
        uint32_t np, op, dp;
        std::memcpy(&np, n + size_t(x) * 4, 4);
        std::memcpy(&op, o + size_t(x) * 4, 4);
        std::memcpy(&dp, d + size_t(x) * 4, 4);
        dp = (dp & 0xFF000000u) | Mix(np, op, alpha);
        std::memcpy(d + size_t(x) * 4, &dp, 4);
    }
}

#if defined(__SSE2__)
// Only these functions may use AVX2; they are called once the processor has said it runs it.
#define TM_AVX2 __attribute__((target("avx2")))

// Eight pixels a step. Even and odd bytes are worked in two registers of
// 16-bit lanes, so nothing needs unpacking; x / 255 is (x 0x8081) >> 23, exact
// up to 255 x 255. The mask keeps the colour bytes of the half being
// refreshed and the fourth byte of every pixel.
TM_AVX2 inline __m256i Div255x16(__m256i x) {
    return _mm256_srli_epi16(_mm256_mulhi_epu16(x, _mm256_set1_epi16(int16_t(0x8081))), 7);
}

TM_AVX2 inline __m256i MixLanes16(__m256i n, __m256i o, __m256i a) {
    return _mm256_add_epi16(_mm256_sub_epi16(o, Div255x16(_mm256_mullo_epi16(o, a))),
                            Div255x16(_mm256_mullo_epi16(n, a)));
}

TM_AVX2 void MixRowAvx2(const uint8_t* n, const uint8_t* o, uint8_t* d, int32_t first, int32_t w, uint32_t alpha) {
    const __m256i low = _mm256_set1_epi16(0x00FF);
    const __m256i a = _mm256_set1_epi16(int16_t(alpha));
    const __m256i take = first == 0 ? _mm256_set1_epi64x(0x00FFFFFF)
                                    : _mm256_set1_epi64x(int64_t(0x00FFFFFF) << 32);
    int32_t x = 0;
    for (; x + 8 <= w; x += 8) {
        const __m256i nv = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(n + size_t(x) * 4));
        const __m256i ov = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(o + size_t(x) * 4));
        __m256i* dp = reinterpret_cast<__m256i*>(d + size_t(x) * 4);
        const __m256i even = MixLanes16(_mm256_and_si256(nv, low), _mm256_and_si256(ov, low), a);
        const __m256i odd = MixLanes16(_mm256_srli_epi16(nv, 8), _mm256_srli_epi16(ov, 8), a);
        const __m256i mixed = _mm256_or_si256(even, _mm256_slli_epi16(odd, 8));
        _mm256_storeu_si256(dp, _mm256_or_si256(_mm256_and_si256(mixed, take),
                                                _mm256_andnot_si256(take, _mm256_loadu_si256(dp))));
    }
    MixRowPlain(n, o, d, x + ((first - x) & 1), w, alpha);
}

// The same four pixels a step.
inline __m128i Div255x8(__m128i x) { return _mm_srli_epi16(_mm_mulhi_epu16(x, _mm_set1_epi16(int16_t(0x8081))), 7); }

inline __m128i MixLanes8(__m128i n, __m128i o, __m128i a) {
    return _mm_add_epi16(_mm_sub_epi16(o, Div255x8(_mm_mullo_epi16(o, a))), Div255x8(_mm_mullo_epi16(n, a)));
}

void MixRowSse2(const uint8_t* n, const uint8_t* o, uint8_t* d, int32_t first, int32_t w, uint32_t alpha) {
    const __m128i low = _mm_set1_epi16(0x00FF);
    const __m128i a = _mm_set1_epi16(int16_t(alpha));
    const __m128i take = first == 0 ? _mm_set1_epi64x(0x00FFFFFF) : _mm_set1_epi64x(int64_t(0x00FFFFFF) << 32);
    int32_t x = 0;
    for (; x + 4 <= w; x += 4) {
        const __m128i nv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(n + size_t(x) * 4));
        const __m128i ov = _mm_loadu_si128(reinterpret_cast<const __m128i*>(o + size_t(x) * 4));
        __m128i* dp = reinterpret_cast<__m128i*>(d + size_t(x) * 4);
        const __m128i even = MixLanes8(_mm_and_si128(nv, low), _mm_and_si128(ov, low), a);
        const __m128i odd = MixLanes8(_mm_srli_epi16(nv, 8), _mm_srli_epi16(ov, 8), a);
        const __m128i mixed = _mm_or_si128(even, _mm_slli_epi16(odd, 8));
        _mm_storeu_si128(dp, _mm_or_si128(_mm_and_si128(mixed, take), _mm_andnot_si128(take, _mm_loadu_si128(dp))));
    }
    MixRowPlain(n, o, d, x + ((first - x) & 1), w, alpha);
}

void MixRow(const uint8_t* n, const uint8_t* o, uint8_t* d, int32_t first, int32_t w, uint32_t alpha) {
    switch (CurrentPixelPath()) {
        case PixelPath::Avx512:
        case PixelPath::Avx2: MixRowAvx2(n, o, d, first, w, alpha); break;
        case PixelPath::Sse2: MixRowSse2(n, o, d, first, w, alpha); break;
        case PixelPath::Plain: MixRowPlain(n, o, d, first, w, alpha); break;
    }
}
#else
void MixRow(const uint8_t* n, const uint8_t* o, uint8_t* d, int32_t first, int32_t w, uint32_t alpha) {
    MixRowPlain(n, o, d, first, w, alpha);
}
#endif

bool CopyOut(CSurface& to, const CSurface& from, const Rect& rect) {
    if (!to.Create32Bit(rect.Width(), rect.Height(), false)) return false;
    Point at{};
    Rect r = rect;
    to.Copy(at, from, r);
    return true;
}

}  // namespace

bool CLayerFade::Begin(const CSurface& source, Rect sourceRect, CSurface& target, Point dest) {
    if (target.BitsPerPixel() != 32) return false;
    target.ClipRects(dest, source, sourceRect);
    if (sourceRect.IsEmpty()) return false;
    m_rcTarget = {dest.x, dest.y, dest.x + sourceRect.Width(), dest.y + sourceRect.Height()};
    if (!CopyOut(m_New, source, sourceRect) || !CopyOut(m_Old, target, m_rcTarget)) return false;
    m_pTarget = &target;
    return true;
}

void CLayerFade::Frame(uint32_t alpha, int parity) {
    if (!m_pTarget) return;
    const int32_t w = m_rcTarget.Width(), h = m_rcTarget.Height();
    for (int32_t y = 0; y < h; ++y) {
        const uint8_t* n = m_New.Row(y);
        const uint8_t* o = m_Old.Row(y);
        uint8_t* d = m_pTarget->Row(m_rcTarget.top + y) + size_t(m_rcTarget.left) * 4;
        MixRow(n, o, d, (y + 1 + parity) & 1, w, alpha);
    }
}

void CLayerFade::Finish() {
    if (!m_pTarget) return;
    Point at{m_rcTarget.left, m_rcTarget.top};
    Rect all = m_New.Bounds();
    m_pTarget->Copy(at, m_New, all);
}
