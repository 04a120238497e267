/*
 * Scales a rectangle of one surface into a rectangle of a 32-bit surface by averaging. Spans works
 * out once per axis which source columns and rows each destination index covers, and StretchFrom
 * averages the block where the two spans meet. The alpha plane is not touched.
 */
#include "graphics/surface.h"

#include <algorithm>
#include <vector>

namespace {

// The source span [first, last) that destination index i of n covers in a source extent of m.
struct Span {
    int32_t first, last;
};

std::vector<Span> Spans(int32_t origin, int32_t m, int32_t n, int32_t lo, int32_t hi) {
    std::vector<Span> spans(static_cast<size_t>(n));
    for (int32_t i = 0; i < n; ++i) {
        // Neighbouring spans share their edges when shrinking: 10 source pixels over 4 give 0-2,
        // 2-5, 5-7 and 7-10.
        const int64_t a = origin + int64_t(i) * m / n;
        int64_t b = origin + int64_t(i + 1) * m / n;
        // When enlarging, a span can come out empty and is widened to one pixel: 2 over 4 gives
        // source pixels 0, 0, 1, 1.
        if (b <= a) b = a + 1;
        // A span wholly outside the source collapses to first == last, and the caller leaves that
        // destination pixel unchanged.
        spans[size_t(i)] = {int32_t(std::clamp<int64_t>(a, lo, hi)), int32_t(std::clamp<int64_t>(b, lo, hi))};
    }
    return spans;
}

}  // namespace

// Halftone stretch: each destination pixel is the average of the source pixels it covers.
void CSurface::StretchFrom(const CSurface& source, Rect sourceRect, Rect destRect) {
    if (m_nBitsPerPixel != 32 || !source.IsCreated()) return;
    sourceRect = NormalizeRect(sourceRect);
    destRect = NormalizeRect(destRect);
    if (sourceRect.IsEmpty() || destRect.IsEmpty()) return;
    if (&source == this) {
        const Rect inside = IntersectRects(sourceRect, Bounds());
        if (inside.IsEmpty()) return;
        const auto copy = CloneRect(inside);
        // Only the part inside the surface is copied, but the full rectangle is passed on, shifted
        // to the copy's origin, so the scale stays the same.
        if (copy) StretchFrom(*copy, OffsetRect(sourceRect, -inside.left, -inside.top), destRect);
        return;
    }
    const Rect target = IntersectRects(destRect, Bounds());
    if (target.IsEmpty()) return;
    // Measured over the whole destination rectangle, not the clipped one, so clipping does not
    // change the scale.
    const auto xs = Spans(sourceRect.left, sourceRect.Width(), destRect.Width(), 0, source.m_nWidth);
    const auto ys = Spans(sourceRect.top, sourceRect.Height(), destRect.Height(), 0, source.m_nHeight);
    const bool paletted = source.m_nBitsPerPixel == 8;
    for (int32_t y = target.top; y < target.bottom; ++y) {
        const Span sy = ys[size_t(y - destRect.top)];
        if (sy.last <= sy.first) continue;
        uint8_t* d = Row(y);
        for (int32_t x = target.left; x < target.right; ++x) {
            const Span sx = xs[size_t(x - destRect.left)];
            if (sx.last <= sx.first) continue;
            // 64 bits, since 255 times the largest allowed pixel count exceeds 32 bits.
            uint64_t sum[3] = {0, 0, 0};
            for (int32_t v = sy.first; v < sy.last; ++v) {
                const uint8_t* row = source.Row(v);
                for (int32_t u = sx.first; u < sx.last; ++u) {
                    const uint8_t* p = paletted ? source.Palette() + size_t(row[u]) * 4 : row + size_t(u) * 4;
                    sum[0] += p[0];
                    sum[1] += p[1];
                    sum[2] += p[2];
                }
            }
            const uint64_t count = uint64_t(sy.last - sy.first) * uint64_t(sx.last - sx.first);
            uint8_t* px = d + size_t(x) * 4;
            // Adding half the count rounds to nearest: a sum of 5 over 2 pixels gives 3.
            for (int c = 0; c < 3; ++c) px[c] = uint8_t((sum[c] + count / 2) / count);
            px[3] = 0;
        }
    }
}
