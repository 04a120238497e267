#include "graphics/text_glyph.h"

#include <algorithm>
#include <map>
#include <tuple>
#include <vector>

#include "graphics/font.h"
#include "graphics/surface.h"
#include "platform/font/fonts.h"

const uint8_t CoverageAlphaTable[5] = {0, 128, 170, 212, 255};

namespace {

int32_t RoundUp4(int32_t v) { return (std::max(v, 0) + 3) / 4 * 4; }

// How many of each cell pixel's 2x2 sub-pixels a double-size glyph covers, and
// the rows that have any. Worked out once per glyph and cell: a smoothed line
// drawn again costs only the blend.
struct CellCoverage {
    std::vector<uint8_t> counts;
    int32_t firstRow = 0, endRow = 0;
};

const CellCoverage& CoverageOf(const platform::GlyphBitmap& g, int32_t w, int32_t h) {
    // Glyphs live for the program's life, so their address names them.
    using Key = std::tuple<const platform::GlyphBitmap*, int32_t, int32_t>;
    static std::map<Key, CellCoverage> cache;
    auto [it, added] = cache.try_emplace(Key{&g, w, h});
    CellCoverage& cover = it->second;
    if (!added) return cover;
    cover.counts.assign(size_t(w) * size_t(h), 0);
    cover.firstRow = h;
    const auto covered = [&](int32_t sx, int32_t sy) -> uint8_t {
        const int32_t gx = sx - g.left, gy = sy - g.top;
        if (gx < 0 || gy < 0 || gx >= g.width || gy >= g.height) return 0;
        return g.bits[size_t(gy) * size_t(g.width) + size_t(gx)] ? 1 : 0;
    };
    for (int32_t py = 0; py < h; ++py) {
        for (int32_t px = 0; px < w; ++px) {
            const uint8_t n = uint8_t(covered(2 * px, 2 * py) + covered(2 * px + 1, 2 * py) +
                                      covered(2 * px, 2 * py + 1) + covered(2 * px + 1, 2 * py + 1));
            cover.counts[size_t(py) * size_t(w) + size_t(px)] = n;
            if (n) {
                cover.firstRow = std::min(cover.firstRow, py);
                cover.endRow = py + 1;
            }
        }
    }
    return cover;
}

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
        // Indexed from the row's start: a glyph left of the surface has no pointer of its own.
        auto* row = reinterpret_cast<uint32_t*>(surface.Row(int32_t(oy + gy)));
        const uint8_t* bits = g->bits.data() + size_t(gy) * size_t(g->width);
        for (int32_t gx = x0; gx < x1; ++gx)
            if (bits[gx]) row[ox + gx] = pixel;
    }
}

int DrawSmoothGlyph(CSurface& surface, const CFont& font, int32_t x, int32_t y, uint16_t code, ColorRef colour) {
    if (!font.IsCreated()) return -1;
    if (surface.BitsPerPixel() != 32) return 0;
    const int32_t w = RoundUp4(font.MeasureChar(code)), h = RoundUp4(font.Height());
    const CFont twice = font.Doubled();
    const platform::GlyphBitmap* g = twice.Glyph(code);
    if (!g || g->bits.empty()) return 0;
    const CellCoverage& cover = CoverageOf(*g, w, h);
    // Only the cell's pixels inside the surface change; a pixel keeps (4 - n) parts of
    // itself and takes n parts of the colour, n being its covered sub-pixels.
    // The cell's part inside the surface, in cell pixels; a cell left of or above the surface
    // is indexed from the surface's own rows, never through a pointer outside them.
    const int64_t cx = x, cy = y;
    const int32_t px0 = int32_t(std::clamp<int64_t>(-cx, 0, w));
    const int32_t px1 = int32_t(std::clamp<int64_t>(surface.Width() - cx, px0, w));
    const int32_t py0 = int32_t(std::clamp<int64_t>(std::max<int64_t>(-cy, cover.firstRow), 0, h));
    const int32_t py1 = int32_t(std::clamp<int64_t>(std::min<int64_t>(surface.Height() - cy, cover.endRow), py0, h));
    const uint32_t c[3] = {uint8_t(colour >> 16), uint8_t(colour >> 8), uint8_t(colour)};
    for (int32_t py = py0; py < py1; ++py) {
        uint8_t* row = surface.Row(int32_t(cy + py));
        const uint8_t* n = cover.counts.data() + size_t(py) * size_t(w);
        // Branch-free: an uncovered pixel takes four parts of itself.
        for (int32_t px = px0; px < px1; ++px) {
            const uint32_t k = n[px];
            uint8_t* p = row + size_t(cx + px) * 4;
            p[0] = uint8_t((k * c[0] + (4 - k) * p[0]) >> 2);
            p[1] = uint8_t((k * c[1] + (4 - k) * p[1]) >> 2);
            p[2] = uint8_t((k * c[2] + (4 - k) * p[2]) >> 2);
        }
    }
    return 0;
}
