#pragma once
// The one picture type: 32-bit (blue, green, red, a meaningless fourth byte) or
// 8-bit palettised pixels in top-down rows, an optional separate alpha plane
// and a table of sprite cells.
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "graphics/rect.h"

class CFont;

// A rectangle of the image together with its default position on the screen.
struct SurfaceCell {
    int16_t destX, destY, srcX, srcY, width, height;
};
static_assert(sizeof(SurfaceCell) == 12);

inline constexpr uint32_t SURFACE_MAX_CELLS = 512;
// Sizes come from game data; a side or a total beyond these is refused.
inline constexpr int32_t SURFACE_MAX_SIDE = 16384;
inline constexpr uint64_t SURFACE_MAX_PIXELS = uint64_t(64) << 20;

class CSurface {
public:
    CSurface() = default;
    virtual ~CSurface() = default;
    CSurface(const CSurface&) = delete;
    CSurface& operator=(const CSurface&) = delete;

    bool Create32Bit(int32_t width, int32_t height, bool hasAlpha);
    // palette: 256 entries of blue, green, red, reserved.
    bool Create8Bit(int32_t width, int32_t height, const uint8_t* palette);
    bool CreateAlphaPlane(int32_t width, int32_t height, bool zeroFill);
    // A 32-bit surface over pixels it does not own (the window's picture), stride width x 4.
    bool CreateView(uint8_t* bits, int32_t width, int32_t height);

    void Clear(uint8_t r, uint8_t g, uint8_t b);
    void FillRect(Rect& rect, ColorRef colour);
    void FillRectRGB(Rect& rect, uint8_t r, uint8_t g, uint8_t b) { FillRect(rect, MakeRgb(r, g, b)); }
    void XorFillRect(Rect& rect, uint8_t r, uint8_t g, uint8_t b);

    void ClipRects(Point& destPoint, const CSurface& source, Rect& sourceRect) const;
    Rect Copy(Point& destPoint, const CSurface& source, Rect& sourceRect);
    void CopyRect(Point destPoint, const CSurface& source, Rect sourceRect) { Copy(destPoint, source, sourceRect); }
    void CopyWithAlpha(Point& destPoint, const CSurface& source, Rect& sourceRect);
    Rect DrawTransparent(Point destPoint, const CSurface& source, Rect sourceRect);
    void AlphaBlend(int32_t destX, int32_t destY, int32_t width, int32_t height, const CSurface* source,
                    int32_t srcX, int32_t srcY);
    void StretchFrom(const CSurface& source, Rect sourceRect, Rect destRect);

    // Text, character by character with the cell's top-left corner at the pen;
    // the pen moves by GetCharAdvance at size, and each answers the sum of the
    // advances. Only DrawTextAA changes the alpha plane.
    int32_t DrawText(int32_t x, int32_t y, ColorRef colour, const CFont& font, int32_t size, std::string_view text,
                     bool smooth);
    int32_t DrawText(int32_t x, int32_t y, uint8_t r, uint8_t g, uint8_t b, const CFont& font, int32_t size,
                     std::string_view text, bool smooth) {
        return DrawText(x, y, MakeRgb(r, g, b), font, size, text, smooth);
    }
    // spacing pixels after every character.
    int32_t DrawTextSpaced(int32_t x, int32_t y, ColorRef colour, const CFont& font, int32_t size,
                           std::string_view text, bool smooth, int32_t spacing);
    int32_t DrawTextSpaced(int32_t x, int32_t y, uint8_t r, uint8_t g, uint8_t b, const CFont& font, int32_t size,
                           std::string_view text, bool smooth, int32_t spacing) {
        return DrawTextSpaced(x, y, MakeRgb(r, g, b), font, size, text, smooth, spacing);
    }
    // With shadow, each character first in the shadow colour 2 right and 1 down.
    int32_t DrawTextShadow(int32_t x, int32_t y, ColorRef colour, ColorRef shadowColour, const CFont& font,
                           int32_t size, std::string_view text, bool shadow);
    // Anti-aliased into colour and alpha: 2x2 sub-pixels per pixel, the covered
    // count giving the alpha; with shadow, a half-transparent shadow 2 right and
    // 2 down. 0 without an alpha plane or a font.
    int32_t DrawTextAA(int32_t x, int32_t y, ColorRef colour, ColorRef shadowColour, const CFont& font, int32_t size,
                       std::string_view text, bool shadow);

    bool IsCreated() const { return m_nBitsPerPixel != 0; }
    uint8_t BitsPerPixel() const { return m_nBitsPerPixel; }
    int32_t Width() const { return m_nWidth; }
    int32_t Height() const { return m_nHeight; }
    size_t Stride() const { return m_nStride; }
    Rect Bounds() const { return {0, 0, m_nWidth, m_nHeight}; }
    uint8_t* Bits() { return m_pBits; }
    const uint8_t* Bits() const { return m_pBits; }
    uint8_t* Row(int32_t y) { return m_pBits + size_t(y) * m_nStride; }
    const uint8_t* Row(int32_t y) const { return m_pBits + size_t(y) * m_nStride; }
    const uint8_t* Palette() const { return m_Palette.data(); }

    bool HasAlphaFlag() const { return m_bHasAlpha != 0; }
    void SetHasAlphaFlag(bool on) { m_bHasAlpha = on ? 1 : 0; }
    uint8_t* AlphaPlane() { return m_pAlpha; }
    const uint8_t* AlphaPlane() const { return m_pAlpha; }

    uint32_t CellCount() const { return m_nCellCount; }
    const SurfaceCell& Cell(uint32_t i) const { return m_Cells[i]; }
    // Copies at most SURFACE_MAX_CELLS cells.
    void SetCells(const SurfaceCell* cells, size_t count);

private:
    // Whether the alpha planes of both surfaces take part in a transfer.
    bool BothCarryAlpha(const CSurface& source) const;
    void CopyPixels(Point at, const CSurface& source, const Rect& from);
    // A 32-bit copy of a rectangle with its alpha plane, for drawing a surface onto itself.
    std::unique_ptr<CSurface> CloneRect(const Rect& rect) const;

    uint8_t m_nBitsPerPixel = 0;
    int32_t m_nWidth = 0;
    int32_t m_nHeight = 0;
    size_t m_nStride = 0;
    std::vector<uint8_t> m_Storage;
    uint8_t* m_pBits = nullptr;
    std::array<uint8_t, 1024> m_Palette{};
    uint8_t m_bHasAlpha = 0;
    std::unique_ptr<uint8_t[]> m_AlphaStorage;
    uint8_t* m_pAlpha = nullptr;
    uint32_t m_nCellCount = 0;
    std::array<SurfaceCell, SURFACE_MAX_CELLS> m_Cells{};
};

// Bytes per row of an 8-bit surface: the width rounded up to a multiple of 4.
inline size_t Stride8(int32_t width) { return (size_t(width - 1) / 4 + 1) * 4; }
