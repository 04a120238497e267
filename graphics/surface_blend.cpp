/*
 * Blends one 32-bit surface onto another row by row, either with one opacity or weighted by the
 * source's alpha plane. Both functions first pass through Clip, which checks the depths and trims
 * the caller's point and rectangle, and then hand each row to a pixel kernel.
 */
#include "graphics/surface_blend.h"

#include <cstring>
#include <vector>

#include "graphics/pixel_kernels.h"

namespace {

bool Clip(CSurface& dst, Point& destPoint, const CSurface& src, Rect& sourceRect) {
    // The row addresses below assume 4 bytes per pixel. On a refusal the point and rectangle are
    // left as they came.
    if (dst.BitsPerPixel() != 32 || src.BitsPerPixel() != 32) return false;
    dst.ClipRects(destPoint, src, sourceRect);
    return true;
}

}  // namespace

bool BlendSurface(CSurface& dst, Point& destPoint, const CSurface& src, Rect& sourceRect, uint8_t opacity) {
    if (!Clip(dst, destPoint, src, sourceRect)) return false;
    // Onto itself, each source row is taken before it changes, so both kernel paths agree.
    std::vector<uint8_t> scratch(&src == &dst ? size_t(sourceRect.Width()) * 4 : 0);
    for (int32_t i = 0; i < sourceRect.Height(); ++i) {
        const uint8_t* s = src.Row(sourceRect.top + i) + size_t(sourceRect.left) * 4;
        // memcpy returns its destination, so s now points at the scratch row instead of the
        // surface.
        if (!scratch.empty()) s = static_cast<const uint8_t*>(std::memcpy(scratch.data(), s, scratch.size()));
        BlendConstRow(dst.Row(destPoint.y + i) + size_t(destPoint.x) * 4, s, size_t(sourceRect.Width()), opacity);
    }
    return true;
}

bool BlendSurfaceAlpha(CSurface& dst, Point& destPoint, const CSurface& src, Rect& sourceRect, uint8_t opacity) {
    if (!Clip(dst, destPoint, src, sourceRect)) return false;
    const uint8_t* alpha = src.AlphaPlane();
    if (!alpha) return true;
    std::vector<uint8_t> scratch(&src == &dst ? size_t(sourceRect.Width()) * 4 : 0);
    for (int32_t i = 0; i < sourceRect.Height(); ++i) {
        const uint8_t* s = src.Row(sourceRect.top + i) + size_t(sourceRect.left) * 4;
        if (!scratch.empty()) s = static_cast<const uint8_t*>(std::memcpy(scratch.data(), s, scratch.size()));
        // The alpha row is found by width, one byte per pixel, not by stride. It needs no scratch
        // copy, since the kernel writes only to the destination's colour row.
        BlendWeightedRow(dst.Row(destPoint.y + i) + size_t(destPoint.x) * 4, s,
                         alpha + size_t(sourceRect.top + i) * size_t(src.Width()) + size_t(sourceRect.left),
                         size_t(sourceRect.Width()), opacity);
    }
    return true;
}
