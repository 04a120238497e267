#pragma once
// One cross-fade of a picture into a rectangle of another, frame by frame: each
// frame mixes the new and the old picture at one alpha into one checkerboard
// half of the target, the other half keeping the previous frame's mix.
#include <cstdint>

#include "graphics/rect.h"
#include "graphics/surface.h"

class CLayerFade {
public:
    // The new picture is source's rectangle, the old one what target holds at
    // dest; both are clipped to the two surfaces. False when nothing is left
    // to fade or the copies cannot be made.
    bool Begin(const CSurface& source, Rect sourceRect, CSurface& target, Point dest);
    // Channels become old - old x alpha / 255 + new x alpha / 255 on the pixels
    // whose x + y (from the rectangle's corner) is odd for parity 0, even for 1;
    // the fourth byte stays.
    void Frame(uint32_t alpha, int parity);
    // The new picture, whole, into the target.
    void Finish();
    // Where the fade draws, in the target's coordinates.
    Rect TargetRect() const { return m_rcTarget; }

private:
    CSurface m_New, m_Old;
    CSurface* m_pTarget = nullptr;
    Rect m_rcTarget;
};
