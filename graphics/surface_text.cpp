// The surface's text primitives.
#include <algorithm>
#include <vector>

#include "core/game_app.h"
#include "graphics/font.h"
#include "graphics/surface.h"
#include "graphics/text_advance.h"
#include "graphics/text_glyph.h"
#include "platform/font/fonts.h"

namespace {

// Calls draw(x, code) for each character and moves the pen by its advance plus spacing.
template <typename Draw>
int32_t ForEachChar(int32_t x, const CFont& font, int32_t size, std::string_view text, int32_t spacing, Draw draw) {
    // The width is summed apart from x, so the result does not depend on where the text starts.
    // Both are clamped instead of overflowing on very long text.
    int32_t sum = 0;
    for (size_t i = 0; i < text.size();) {
        const int n = SjisCharBytes(text, i);
        draw(x, SjisCharCode(text, i, n));
        // Spacing follows the last character too: three advances of 10 with spacing 2 return 36.
        const int32_t step = GetCharAdvance(&font, text.data() + i, n, size) + spacing;
        x = ClampToInt32(int64_t(x) + step);
        sum = ClampToInt32(int64_t(sum) + step);
        i += size_t(n);
    }
    return sum;
}

}  // namespace

int32_t CSurface::DrawText(int32_t x, int32_t y, ColorRef colour, const CFont& font, int32_t size,
                           std::string_view text, bool smooth) {
    return DrawTextSpaced(x, y, colour, font, size, text, smooth, 0);
}

int32_t CSurface::DrawTextSpaced(int32_t x, int32_t y, ColorRef colour, const CFont& font, int32_t size,
                                 std::string_view text, bool smooth, int32_t spacing) {
    return ForEachChar(x, font, size, text, spacing, [&](int32_t at, uint16_t code) {
        if (smooth) DrawSmoothGlyph(*this, font, at, y, code, colour);
        else DrawGlyph(*this, font, at, y, code, colour);
    });
}

int32_t CSurface::DrawTextShadow(int32_t x, int32_t y, ColorRef colour, ColorRef shadowColour, const CFont& font,
                                 int32_t size, std::string_view text, bool shadow) {
    return ForEachChar(x, font, size, text, 0, [&](int32_t at, uint16_t code) {
        // Each shadow is drawn just before its own character, so it can fall on the character to
        // its left but never on its own.
        if (shadow) DrawGlyph(*this, font, at + 2, y + 1, code, shadowColour);
        DrawGlyph(*this, font, at, y, code, colour);
    });
}

int32_t CSurface::DrawTextAA(int32_t x, int32_t y, ColorRef colour, ColorRef shadowColour, const CFont& font,
                             int32_t size, std::string_view text, bool shadow) {
    if (m_nBitsPerPixel != 32 || !m_pAlpha || !font.IsCreated()) return 0;
    const CFont twice = font.Doubled();
    // The characters at double resolution, each at twice its pen position; only the
    // box they cover is kept (clipped to the double-size picture), so the cost
    // follows the text, not the surface.
    struct Placed {
        // Positions here are in sub-pixels, two per pixel, and may be negative for a glyph that is
        // partly outside.
        const platform::GlyphBitmap* glyph;
        int64_t x, y;
    };
    std::vector<Placed> placed;
    const int64_t limitX = int64_t(m_nWidth) * 2, limitY = int64_t(m_nHeight) * 2;
    // The box starts inside out, so the first glyph placed sets all four edges.
    int64_t bx0 = limitX, by0 = limitY, bx1 = 0, by1 = 0;
    int32_t sum = 0;
    for (size_t i = 0; i < text.size();) {
        const int n = SjisCharBytes(text, i);
        const platform::GlyphBitmap* g = twice.Glyph(SjisCharCode(text, i, n));
        // The sum stays in whole pixels and is doubled here, while the glyph's own offsets are
        // already double size: x 10, sum 7 and left 1 give 35.
        const int64_t gx = 2 * int64_t(x) + int64_t(sum) * 2 + g->left, gy = 2 * int64_t(y) + g->top;
        // Glyphs without bits or wholly outside the picture are left out, but their advance below
        // still counts.
        if (!g->bits.empty() && gx < limitX && gy < limitY && gx + g->width > 0 && gy + g->height > 0) {
            placed.push_back({g, gx, gy});
            bx0 = std::min(bx0, std::max<int64_t>(gx, 0));
            by0 = std::min(by0, std::max<int64_t>(gy, 0));
            bx1 = std::max(bx1, std::min(gx + g->width, limitX));
            by1 = std::max(by1, std::min(gy + g->height, limitY));
        }
        // In language 1 the advance is measured with the double-size font.
        int32_t step = GetCharAdvance(&twice, text.data() + i, n, size);
        if (theLanguage == 1 && theFixedAdvance == 0) step /= 2;
        sum = ClampToInt32(int64_t(sum) + step);
        i += size_t(n);
    }
    // Leaves before the box is used, because with no glyph placed its edges are still inside out.
    if (placed.empty()) return sum;
    // Whole pixels: the box grows to even sub-pixel edges.
    bx0 &= ~int64_t(1);
    // The low edges round down and the high ones up: 35 to 34, 41 to 42. The limits are even, so
    // the box stays inside the picture, and the loop below can read sub-pixels in pairs.
    by0 &= ~int64_t(1);
    bx1 = (bx1 + 1) & ~int64_t(1);
    by1 = (by1 + 1) & ~int64_t(1);
    const size_t boxW = size_t(bx1 - bx0), boxH = size_t(by1 - by0);
    std::vector<uint8_t> cover(boxW * boxH, 0);
    for (const Placed& p : placed) {
        for (int32_t gy = 0; gy < p.glyph->height; ++gy) {
            const int64_t sy = p.y + gy;
            if (sy < by0 || sy >= by1) continue;
            const uint8_t* bits = p.glyph->bits.data() + size_t(gy) * size_t(p.glyph->width);
            uint8_t* row = cover.data() + size_t(sy - by0) * boxW;
            for (int32_t gx = 0; gx < p.glyph->width; ++gx) {
                const int64_t sx = p.x + gx;
                // Set to 1 rather than added, so overlapping glyphs count once and a pixel's count
                // cannot pass 4.
                if (bits[gx] && sx >= bx0 && sx < bx1) row[sx - bx0] = 1;
            }
        }
    }
    const uint32_t textPixel = ColourPixel(colour), shadowPixel = ColourPixel(shadowColour);
    // Row by row from the top, left to right: a later text pixel covers an earlier shadow.
    for (size_t cy = 0; cy < boxH; cy += 2) {
        // Both terms are even, so the division is exact.
        const int32_t py = int32_t((by0 + int64_t(cy)) / 2);
        const uint8_t* r0 = cover.data() + cy * boxW;
        const uint8_t* r1 = r0 + boxW;
        for (size_t cx = 0; cx < boxW; cx += 2) {
            const int count = r0[cx] + r0[cx + 1] + r1[cx] + r1[cx + 1];
            if (count == 0) continue;
            const int32_t px = int32_t((bx0 + int64_t(cx)) / 2);
            // Only the right and bottom edges need a test, since px and py are never negative.
            if (shadow && px + 2 < m_nWidth && py + 2 < m_nHeight) {
                reinterpret_cast<uint32_t*>(Row(py + 2))[px + 2] = shadowPixel;
                // The shadow's alpha is fixed, whatever part of the pixel the glyph covers.
                m_pAlpha[size_t(py + 2) * size_t(m_nWidth) + size_t(px + 2)] = 128;
            }
            // The text colour replaces the pixel in full even where coverage is partial; the soft
            // edge exists only in the alpha plane, indexed by a count of 1 to 4.
            reinterpret_cast<uint32_t*>(Row(py))[px] = textPixel;
            m_pAlpha[size_t(py) * size_t(m_nWidth) + size_t(px)] = CoverageAlphaTable[count];
        }
    }
    return sum;
}
