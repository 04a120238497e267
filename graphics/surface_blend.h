#pragma once
// The stage's two slot blends, shared by the live stage and the log's replay.
#include "graphics/surface.h"

// Constant opacity o: channels ((s o) >> 8) + ((d (255 - o)) >> 8), limited to 255.
// Clips the point and rectangle in place; false when either surface is not 32-bit.
bool BlendSurface(CSurface& dst, Point& destPoint, const CSurface& src, Rect& sourceRect, uint8_t opacity);
// By the source's alpha plane times o: e = (a o) / 255, e = 0 leaves the pixel.
// Draws nothing without a source alpha plane, but still clips and succeeds.
bool BlendSurfaceAlpha(CSurface& dst, Point& destPoint, const CSurface& src, Rect& sourceRect, uint8_t opacity);
