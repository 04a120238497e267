/*
 * Fills rectangles and draws one surface over another with transparency. DrawTransparent clips
 * first and then picks the method from the source: its alpha plane, a plain copy, or a combination
 * in which black changes nothing. A surface drawn onto itself is first copied by CloneRect, and
 * the same method is then called once more with the copy as its source.
 */
#include "graphics/surface.h"

#include <cstring>

#include "graphics/pixel_kernels.h"

namespace {

// Blue sits in the lowest byte, to match the pixel order in memory on a little-endian machine: r
// 0x11, g 0x22, b 0x33 give 0x00112233, stored as 33 22 11 00.
uint32_t PixelOf(uint8_t r, uint8_t g, uint8_t b) { return uint32_t(b) | uint32_t(g) << 8 | uint32_t(r) << 16; }

}  // namespace

// The rectangle must already lie inside the surface, because the alpha rows are read without
// clipping. An empty rectangle or a failed allocation gives null. The copy's pixel (0,0) is the
// rectangle's top-left corner.
std::unique_ptr<CSurface> CSurface::CloneRect(const Rect& rect) const {
    auto copy = std::make_unique<CSurface>();
    if (!copy->Create32Bit(rect.Width(), rect.Height(), m_bHasAlpha != 0)) return nullptr;
    if (m_pAlpha && !copy->CreateAlphaPlane(rect.Width(), rect.Height(), true)) return nullptr;
    Point origin{};
    Rect from = rect;
    // Copy changes both arguments, hence the local ones. It also turns 8-bit pixels into 32-bit
    // through the palette.
    copy->Copy(origin, *this, from);
    for (int32_t i = 0; m_pAlpha && i < rect.Height(); ++i) {
        std::memcpy(copy->m_pAlpha + size_t(i) * size_t(rect.Width()),
                    m_pAlpha + size_t(rect.top + i) * size_t(m_nWidth) + size_t(rect.left), size_t(rect.Width()));
    }
    return copy;
}

void CSurface::Clear(uint8_t r, uint8_t g, uint8_t b) {
    if (m_nBitsPerPixel != 32) return;
    // One run can cover the whole picture because 32-bit rows have no padding between them.
    FillRow(m_pBits, PixelOf(r, g, b), size_t(m_nWidth) * size_t(m_nHeight));
    if (m_bHasAlpha && m_pAlpha) {
        // Black clears to transparent and any other colour to opaque: (1,0,0) already sets the
        // plane to 255.
        std::memset(m_pAlpha, (r | g | b) ? 0xFF : 0, size_t(m_nWidth) * size_t(m_nHeight));
    }
}

void CSurface::FillRect(Rect& rect, ColorRef colour) {
    if (m_nBitsPerPixel != 32) return;
    Point at{rect.left, rect.top};
    // With the surface as its own source and the point at the rectangle's corner, this clips to
    // the bounds. The caller's rectangle keeps the clipped values.
    ClipRects(at, *this, rect);
    // A ColorRef holds red in its lowest byte, the reverse of a pixel: 0x0000FF becomes
    // 0x00FF0000.
    const uint32_t pixel = PixelOf(uint8_t(colour), uint8_t(colour >> 8), uint8_t(colour >> 16));
    for (int32_t y = rect.top; y < rect.bottom; ++y) FillRow(Row(y) + size_t(rect.left) * 4, pixel, size_t(rect.Width()));
}

void CSurface::XorFillRect(Rect& rect, uint8_t r, uint8_t g, uint8_t b) {
    if (m_nBitsPerPixel != 32) return;
    Point at{rect.left, rect.top};
    ClipRects(at, *this, rect);
    for (int32_t y = rect.top; y < rect.bottom; ++y) {
        XorRow(Row(y) + size_t(rect.left) * 4, PixelOf(r, g, b), size_t(rect.Width()));
    }
}

void CSurface::AlphaBlend(int32_t destX, int32_t destY, int32_t width, int32_t height, const CSurface* source,
                          int32_t srcX, int32_t srcY) {
    // A source without an alpha plane has nothing to blend by.
    if (!source || m_nBitsPerPixel != 32 || source->m_nBitsPerPixel != 32 || !source->m_pAlpha) return;
    Point at{destX, destY};
    Rect from{srcX, srcY, ClampToInt32(int64_t(srcX) + width), ClampToInt32(int64_t(srcY) + height)};
    // Clipping comes before the test for the same surface, since CloneRect needs a rectangle
    // inside the bounds.
    ClipRects(at, *source, from);
    if (from.IsEmpty()) return;
    if (source == this) {
        // Blending a surface onto itself reads from a copy, so the result does not depend on the row order.
        const auto copy = CloneRect(from);
        // The copy is a different object, so this call goes on to the row loop and does not
        // recurse again. Without a copy nothing is drawn.
        if (copy) AlphaBlend(at.x, at.y, from.Width(), from.Height(), copy.get(), 0, 0);
        return;
    }
    for (int32_t i = 0; i < from.Height(); ++i) {
        AlphaBlendRow(Row(at.y + i) + size_t(at.x) * 4, source->Row(from.top + i) + size_t(from.left) * 4,
                      source->m_pAlpha + size_t(from.top + i) * size_t(source->m_nWidth) + size_t(from.left),
                      size_t(from.Width()));
    }
}

Rect CSurface::DrawTransparent(Point destPoint, const CSurface& source, Rect sourceRect) {
    if (!IsCreated() || !source.IsCreated()) return {};
    ClipRects(destPoint, source, sourceRect);
    const Rect covered{destPoint.x, destPoint.y, destPoint.x + sourceRect.Width(),
                       destPoint.y + sourceRect.Height()};
    if (sourceRect.IsEmpty()) return covered;
    if (&source == this) {
        const auto copy = CloneRect(sourceRect);
        if (copy) DrawTransparent(destPoint, *copy, copy->Bounds());
        return covered;
    }
    if (source.m_bHasAlpha && source.m_pAlpha) {
        AlphaBlend(destPoint.x, destPoint.y, sourceRect.Width(), sourceRect.Height(), &source, sourceRect.left,
                   sourceRect.top);
    } else if (source.m_bHasAlpha || m_nBitsPerPixel != 32 || source.m_nBitsPerPixel != 32) {
        // Taken for a source flagged as having alpha but without a plane, and when either surface
        // is not 32-bit; CopyPixels converts between depths.
        CopyPixels(destPoint, source, sourceRect);
    } else {
        // Black source pixels leave the destination as it was.
        for (int32_t i = 0; i < sourceRect.Height(); ++i) {
            OrRow(Row(destPoint.y + i) + size_t(destPoint.x) * 4,
                  source.Row(sourceRect.top + i) + size_t(sourceRect.left) * 4, size_t(sourceRect.Width()));
        }
    }
    if (BothCarryAlpha(source)) {
        for (int32_t i = 0; i < sourceRect.Height(); ++i) {
            uint8_t* d = m_pAlpha + size_t(destPoint.y + i) * size_t(m_nWidth) + size_t(destPoint.x);
            const uint8_t* s =
                source.m_pAlpha + size_t(sourceRect.top + i) * size_t(source.m_nWidth) + size_t(sourceRect.left);
            // Alpha values are joined bit by bit, so the destination's alpha is never lowered:
            // 0x80 with 0x40 gives 0xC0.
            for (int32_t x = 0; x < sourceRect.Width(); ++x) d[x] |= s[x];
        }
    }
    return covered;
}
