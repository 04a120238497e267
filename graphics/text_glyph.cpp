#include "graphics/text_glyph.h"

#include <algorithm>

#include "graphics/font.h"
#include "graphics/surface.h"
#include "platform/font/font.h"

const uint8_t CoverageAlphaTable[5] = {0, 128, 170, 212, 255};

namespace {

int32_t RoundUp4(int32_t v) { return (std::max(v, 0) + 3) / 4 * 4; }

}  // namespace

void DrawGlyph(CSurface& surface, const CFont& font, int32_t x, int32_t y, uint16_t code, ColorRef colour) {
    const platform::GlyphBitmap* g = font.Glyph(code);
    if (!g || g->bits.empty() || surface.BitsPerPixel() != 32) return;
    const int64_t ox = int64_t(x) + g->left, oy = int64_t(y) + g->top;
    const int32_t x0 = int32_t(std::max<int64_t>(0, -ox));
    const int32_t x1 = int32_t(std::min<int64_t>(g->width, surface.Width() - ox));
    const int32_t y0 = int32_t(std::max<int64_t>(0, -oy));
    const int32_t y1 = int32_t(std::min<int64_t>(g->height, surface.Height() - oy));
    const uint32_t pixel = ColourPixel(colour);
    for (int32_t gy = y0; gy < y1; ++gy) {
        auto* row = reinterpret_cast<uint32_t*>(surface.Row(int32_t(oy + gy))) + ox;
        const uint8_t* bits = g->bits.data() + size_t(gy) * size_t(g->width);
        for (int32_t gx = x0; gx < x1; ++gx)
            if (bits[gx]) row[gx] = pixel;
    }
}

int DrawSmoothGlyph(CSurface& surface, const CFont& font, int32_t x, int32_t y, uint16_t code, ColorRef colour) {
    if (!font.IsCreated()) return -1;
    if (surface.BitsPerPixel() != 32) return 0;
    const int32_t w = RoundUp4(font.MeasureChar(code)), h = RoundUp4(font.Height());
    const CFont twice = font.Doubled();
    const platform::GlyphBitmap* g = twice.Glyph(code);
    if (!g || g->bits.empty()) return 0;
    // Only the cell's pixels inside the surface change; a pixel keeps (4 - n) parts of
    // itself and takes n parts of the colour, n being its covered sub-pixels.
    const int32_t px0 = std::max(0, -x), px1 = std::min(w, surface.Width() - x);
    const int32_t py0 = std::max(0, -y), py1 = std::min(h, surface.Height() - y);
    const uint8_t c[3] = {uint8_t(colour >> 16), uint8_t(colour >> 8), uint8_t(colour)};
    auto covered = [&](int32_t sx, int32_t sy) -> int {
        const int32_t gx = sx - g->left, gy = sy - g->top;
        if (gx < 0 || gy < 0 || gx >= g->width || gy >= g->height) return 0;
        return g->bits[size_t(gy) * size_t(g->width) + size_t(gx)];
    };
    for (int32_t py = py0; py < py1; ++py) {
        uint8_t* row = surface.Row(y + py);
        for (int32_t px = px0; px < px1; ++px) {
            const int n = covered(2 * px, 2 * py) + covered(2 * px + 1, 2 * py) + covered(2 * px, 2 * py + 1) +
                          covered(2 * px + 1, 2 * py + 1);
            if (n == 0) continue;
            uint8_t* p = row + size_t(x + px) * 4;
            for (int k = 0; k < 3; ++k) p[k] = uint8_t((n * c[k] + (4 - n) * p[k]) / 4);
        }
    }
    return 0;
}
