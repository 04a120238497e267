/*
 * Turns elapsed time into a weight from 0 to 255 and blends a stored picture with one colour at
 * that weight. Prepare must succeed first: it fills the picture and leaves the frame of weight 0
 * in the work picture. Frame then rewrites one checkerboard half at a time over what earlier
 * frames left.
 */
#include "graphics/effect_colour_fade.h"

#include "graphics/effect_kernels.h"
#include "graphics/screen.h"

unsigned FadeAlpha(uint32_t elapsed, int32_t duration) {
    if (duration <= 0) return 255;
    const uint64_t a = uint64_t(elapsed) * 255 / uint64_t(duration);
    return unsigned(a > 255 ? 255 : a);
}

uint32_t FadeAlphaAfter(unsigned alpha, int32_t duration) {
    if (duration <= 0) return 0;
    // Rounding up finds the first whole millisecond of the next weight: for alpha 0 and duration
    // 1000, 1254 / 255 is 4, and 4 ms gives weight 1 where 3 ms gives 0.
    return uint32_t((uint64_t(alpha + 1) * uint64_t(duration) + 254) / 255);
}

bool CColourFade::Prepare(const CSurface* from, Point origin, bool fadeIn, uint8_t r, uint8_t g, uint8_t b,
                          int32_t duration) {
    if (!m_Work.Create32Bit(SCREEN_WIDTH, SCREEN_HEIGHT, false) ||
        !m_Picture.Create32Bit(SCREEN_WIDTH, SCREEN_HEIGHT, false))
        return false;
    if (from) {
        Point at{};
        Rect area{origin.x, origin.y, ClampToInt32(int64_t(origin.x) + SCREEN_WIDTH),
                  ClampToInt32(int64_t(origin.y) + SCREEN_HEIGHT)};
        m_Picture.Copy(at, *from, area);
    }
    m_bFadeIn = fadeIn;
    m_Colour[0] = b;
    m_Colour[1] = g;
    m_Colour[2] = r;
    m_nDuration = duration;
    m_nAlpha = 0;
    m_nParity = 0;
    if (fadeIn) {
        m_Work.Clear(r, g, b);
    } else {
        Point at{};
        Rect all = m_Picture.Bounds();
        m_Work.Copy(at, m_Picture, all);
    }
    return true;
}

uint32_t CColourFade::NextFrameAt() const { return FadeAlphaAfter(m_nAlpha, m_nDuration); }

bool CColourFade::Frame(uint32_t elapsed) {
    const unsigned a = FadeAlpha(elapsed, m_nDuration);
    // Returning before the parity flips makes the halves alternate over drawn frames only.
    if (a == m_nAlpha) return false;
    m_nAlpha = a;
    const unsigned w = m_bFadeIn ? a : 255 - a;
    for (int32_t y = 0; y < SCREEN_HEIGHT; ++y)
        FadeColourRow(m_Work.Row(y), m_Picture.Row(y), size_t(SCREEN_WIDTH), unsigned(y) + m_nParity, m_Colour, w);
    m_nParity = 1 - m_nParity;
    return true;
}
