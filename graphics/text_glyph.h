#pragma once
// Drawing single characters into surfaces.
#include <cstdint>

#include "graphics/rect.h"

class CFont;
class CSurface;

// The alpha of a pixel whose 2x2 sub-pixels are covered 0 to 4 times.
extern const uint8_t CoverageAlphaTable[5];

// A colour value as a 32-bit pixel (blue in the low byte).
inline uint32_t ColourPixel(ColorRef c) {
    return uint32_t(uint8_t(c >> 16)) | uint32_t(uint8_t(c >> 8)) << 8 | uint32_t(uint8_t(c)) << 16;
}

// One character, bi-level, in one colour; pixels outside the surface are skipped.
void DrawGlyph(CSurface& surface, const CFont& font, int32_t x, int32_t y, uint16_t code, ColorRef colour);
// One character drawn at double resolution over the picture and averaged down
// over its measured cell (width and height rounded up to multiples of 4).
// 0, or -1 without a font.
int DrawSmoothGlyph(CSurface& surface, const CFont& font, int32_t x, int32_t y, uint16_t code, ColorRef colour);
