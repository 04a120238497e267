/*
 * Sets up a surface's pixel storage and copies rectangles between surfaces of either depth. One
 * successful Create call must come first, since the copies work from the size, stride and bits
 * pointer it sets. Copy lets ClipRects trim the caller's point and rectangle in place, and
 * CopyPixels then runs on the trimmed values without bounds checks of its own. CopyWithAlpha
 * reuses those same trimmed values to move the alpha plane after the colours.
 */
#include "graphics/surface.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace {

bool SizeAllowed(int32_t width, int32_t height) {
    // Both limits count: 16384 x 4096 is exactly the largest total and passes, while 16384 x 4097
    // is refused although each side fits.
    return width > 0 && height > 0 && width <= SURFACE_MAX_SIDE && height <= SURFACE_MAX_SIDE &&
           uint64_t(width) * uint64_t(height) <= SURFACE_MAX_PIXELS;
}

// The palette entry nearest to a colour, as a conversion to 8 bits would pick it.
uint8_t NearestIndex(const uint8_t* palette, const uint8_t* bgr) {
    int best = 0;
    // Larger than the greatest possible distance, 3 x 255 x 255 = 195075, so entry 0 is always
    // taken first. The strict comparison below keeps the lowest index among equal distances.
    int bestDistance = 1 << 30;
    for (int i = 0; i < 256; ++i) {
        const uint8_t* p = palette + i * 4;
        const int db = p[0] - bgr[0], dg = p[1] - bgr[1], dr = p[2] - bgr[2];
        const int distance = db * db + dg * dg + dr * dr;
        if (distance < bestDistance) {
            bestDistance = distance;
            best = i;
            if (distance == 0) break;
        }
    }
    return uint8_t(best);
}

}  // namespace

bool CSurface::Create32Bit(int32_t width, int32_t height, bool hasAlpha) {
    if (IsCreated() || !SizeAllowed(width, height)) return false;
    try {
        // The only step that can throw, so it runs before any field is set: after a failure
        // IsCreated() still answers false.
        m_Storage.assign(size_t(width) * size_t(height) * 4, 0);
    } catch (const std::bad_alloc&) {
        return false;
    }
    m_nWidth = width;
    m_nHeight = height;
    m_nStride = size_t(width) * 4;
    m_pBits = m_Storage.data();
    m_bHasAlpha = hasAlpha ? 1 : 0;
    m_nBitsPerPixel = 32;
    return true;
}

bool CSurface::CreateView(uint8_t* bits, int32_t width, int32_t height) {
    if (IsCreated() || !bits || !SizeAllowed(width, height)) return false;
    m_nWidth = width;
    m_nHeight = height;
    m_nStride = size_t(width) * 4;
    // m_Storage stays empty here, so the caller must keep these pixels alive for as long as the
    // surface uses them.
    m_pBits = bits;
    m_nBitsPerPixel = 32;
    return true;
}

bool CSurface::Create8Bit(int32_t width, int32_t height, const uint8_t* palette) {
    if (IsCreated() || !SizeAllowed(width, height)) return false;
    try {
        // Rows are padded to 4 bytes: a width of 5 takes 8 bytes per row.
        m_Storage.assign(Stride8(width) * size_t(height), 0);
    } catch (const std::bad_alloc&) {
        return false;
    }
    for (int i = 0; i < 256; ++i) {
        std::memcpy(&m_Palette[size_t(i) * 4], palette + i * 4, 3);
        m_Palette[size_t(i) * 4 + 3] = 0;
    }
    m_nWidth = width;
    m_nHeight = height;
    m_nStride = Stride8(width);
    m_pBits = m_Storage.data();
    m_nBitsPerPixel = 8;
    return true;
}

bool CSurface::CreateAlphaPlane(int32_t width, int32_t height, bool zeroFill) {
    // The old plane goes first, so a refused size or failed allocation leaves the surface with
    // none. Rows are unpadded, one byte per pixel, and the copies index them by m_nWidth, so the
    // size passed must be the surface's own.
    m_AlphaStorage.reset();
    m_pAlpha = nullptr;
    if (!SizeAllowed(width, height)) return false;
    const size_t n = size_t(width) * size_t(height);
    m_AlphaStorage.reset(zeroFill ? new (std::nothrow) uint8_t[n]() : new (std::nothrow) uint8_t[n]);
    m_pAlpha = m_AlphaStorage.get();
    return m_pAlpha != nullptr;
}

void CSurface::SetCells(const SurfaceCell* cells, size_t count) {
    m_nCellCount = uint32_t(std::min<size_t>(count, SURFACE_MAX_CELLS));
    std::copy(cells, cells + m_nCellCount, m_Cells.begin());
}

// Trims against both pictures and keeps the pixels paired. Example: source 64x64, destination
// 100x100, point (50,60), rectangle (-10,0)-(90,50). The source cut gives (0,0)-(64,50) and moves
// the point to (60,60); the destination cut leaves 40x40, so the rectangle ends as (0,0)-(40,40).
void CSurface::ClipRects(Point& destPoint, const CSurface& source, Rect& sourceRect) const {
    const Rect r = NormalizeRect(sourceRect);
    Rect a = IntersectRects(r, source.Bounds());
    const int64_t px = int64_t(destPoint.x) + (int64_t(a.left) - r.left);
    const int64_t py = int64_t(destPoint.y) + (int64_t(a.top) - r.top);
    const Rect b = IntersectRects({ClampToInt32(px), ClampToInt32(py), ClampToInt32(px + a.Width()),
                                   ClampToInt32(py + a.Height())},
                                  Bounds());
    // What the destination's left or top edge cuts off is skipped in the source too: a point at x
    // = -8 moves the source's left edge 8 to the right.
    a.left = ClampToInt32(a.left + (int64_t(b.left) - px));
    a.top = ClampToInt32(a.top + (int64_t(b.top) - py));
    const int32_t width = int32_t(std::max<int64_t>(0, std::min<int64_t>(int64_t(a.right) - a.left, b.Width())));
    const int32_t height = int32_t(std::max<int64_t>(0, std::min<int64_t>(int64_t(a.bottom) - a.top, b.Height())));
    destPoint = {b.left, b.top};
    sourceRect = {a.left, a.top, ClampToInt32(int64_t(a.left) + width), ClampToInt32(int64_t(a.top) + height)};
}

bool CSurface::BothCarryAlpha(const CSurface& source) const {
    return m_bHasAlpha == 1 && source.m_bHasAlpha == 1 && m_pAlpha && source.m_pAlpha;
}

void CSurface::CopyPixels(Point at, const CSurface& source, const Rect& from) {
    const int32_t w = from.Width(), h = from.Height();
    // A copy within one surface that moves down walks the rows bottom-up so it never reads what it wrote.
    const bool upward = &source == this && at.y > from.top;
    for (int32_t k = 0; k < h; ++k) {
        const int32_t i = upward ? h - 1 - k : k;
        const uint8_t* s = source.Row(from.top + i);
        uint8_t* d = Row(at.y + i);
        if (m_nBitsPerPixel == source.m_nBitsPerPixel) {
            const size_t bpp = m_nBitsPerPixel / 8;
            // memmove rather than memcpy, because a sideways copy within one surface overlaps
            // inside the row.
            std::memmove(d + size_t(at.x) * bpp, s + size_t(from.left) * bpp, size_t(w) * bpp);
        } else if (m_nBitsPerPixel == 32) {
            for (int32_t x = 0; x < w; ++x) {
                uint8_t* px = d + size_t(at.x + x) * 4;
                std::memcpy(px, source.Palette() + size_t(s[from.left + x]) * 4, 3);
                px[3] = 0;
            }
        } else {
            // Searches the palette again for every pixel, up to 256 entries each, which makes this
            // the slowest of the three paths.
            for (int32_t x = 0; x < w; ++x) d[at.x + x] = NearestIndex(Palette(), s + size_t(from.left + x) * 4);
        }
    }
}

Rect CSurface::Copy(Point& destPoint, const CSurface& source, Rect& sourceRect) {
    if (!IsCreated() || !source.IsCreated()) return {};
    ClipRects(destPoint, source, sourceRect);
    const Rect covered{destPoint.x, destPoint.y, destPoint.x + sourceRect.Width(),
                       destPoint.y + sourceRect.Height()};
    // An empty result still returns a rectangle of no area at the trimmed point.
    if (!sourceRect.IsEmpty()) CopyPixels(destPoint, source, sourceRect);
    return covered;
}

void CSurface::CopyWithAlpha(Point& destPoint, const CSurface& source, Rect& sourceRect) {
    Copy(destPoint, source, sourceRect);
    if (sourceRect.IsEmpty() || !BothCarryAlpha(source)) return;
    for (int32_t i = 0; i < sourceRect.Height(); ++i) {
        std::memmove(m_pAlpha + size_t(destPoint.y + i) * size_t(m_nWidth) + size_t(destPoint.x),
                     source.m_pAlpha + size_t(sourceRect.top + i) * size_t(source.m_nWidth) + size_t(sourceRect.left),
                     size_t(sourceRect.Width()));
    }
}
