#pragma once
// The frames of a colour fade: an 800x600 picture blended toward or away from a
// colour, half of the pixels (a checkerboard) per frame.
#include <cstdint>

#include "graphics/surface.h"

class CColourFade {
public:
    // The picture is the 800x600 at origin of from (black where from has none, or without it).
    // Fading in the work picture starts as the colour, fading out as the picture. False when
    // the pictures cannot be made.
    bool Prepare(const CSurface* from, Point origin, bool fadeIn, uint8_t r, uint8_t g, uint8_t b, int32_t duration);
    // The frame at elapsed ms from the start; false when its weight is the last frame's.
    bool Frame(uint32_t elapsed);
    // Milliseconds from the start at which the next frame falls due.
    uint32_t NextFrameAt() const;
    bool IsAtEnd() const { return m_nAlpha == 255; }
    CSurface& Work() { return m_Work; }
    const CSurface& Picture() const { return m_Picture; }
    bool FadesIn() const { return m_bFadeIn; }
    uint8_t Red() const { return m_Colour[2]; }
    uint8_t Green() const { return m_Colour[1]; }
    uint8_t Blue() const { return m_Colour[0]; }

private:
    CSurface m_Work;
    CSurface m_Picture;
    bool m_bFadeIn = false;
    uint8_t m_Colour[3] = {};  // blue, green, red
    int32_t m_nDuration = 0;
    unsigned m_nAlpha = 0;
    unsigned m_nParity = 0;
};

// alpha = elapsed x 255 / duration, at most 255 (255 at once for no duration).
unsigned FadeAlpha(uint32_t elapsed, int32_t duration);
// The first elapsed time at which FadeAlpha exceeds alpha.
uint32_t FadeAlphaAfter(unsigned alpha, int32_t duration);
