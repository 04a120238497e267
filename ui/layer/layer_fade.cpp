#include "ui/layer/layer_fade.h"

#include <cstring>

namespace {

// v / 255 in both 16-bit lanes of a word, exact for v up to 255 x 255.
inline uint32_t Div255Lanes(uint32_t v) {
    return ((v + 0x00010001u + ((v >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
}

// The colour bytes of old - old a / 255 + new a / 255, two channels a lane; the
// sum never leaves its byte, so the lanes do not carry into each other.
inline uint32_t Mix(uint32_t n, uint32_t o, uint32_t a) {
    const uint32_t nrb = n & 0x00FF00FFu, ng = (n >> 8) & 0xFFu;
    const uint32_t orb = o & 0x00FF00FFu, og = (o >> 8) & 0xFFu;
    const uint32_t rb = orb - Div255Lanes(orb * a) + Div255Lanes(nrb * a);
    const uint32_t g = og - Div255Lanes(og * a) + Div255Lanes(ng * a);
    return (rb & 0x00FF00FFu) | (g & 0xFFu) << 8;
}

bool CopyOut(CSurface& to, const CSurface& from, const Rect& rect) {
    if (!to.Create32Bit(rect.Width(), rect.Height(), false)) return false;
    Point at{};
    Rect r = rect;
    to.Copy(at, from, r);
    return true;
}

}  // namespace

bool CLayerFade::Begin(const CSurface& source, Rect sourceRect, CSurface& target, Point dest) {
    if (target.BitsPerPixel() != 32) return false;
    target.ClipRects(dest, source, sourceRect);
    if (sourceRect.IsEmpty()) return false;
    m_rcTarget = {dest.x, dest.y, dest.x + sourceRect.Width(), dest.y + sourceRect.Height()};
    if (!CopyOut(m_New, source, sourceRect) || !CopyOut(m_Old, target, m_rcTarget)) return false;
    m_pTarget = &target;
    return true;
}

void CLayerFade::Frame(uint32_t alpha, int parity) {
    if (!m_pTarget) return;
    const int32_t w = m_rcTarget.Width(), h = m_rcTarget.Height();
    for (int32_t y = 0; y < h; ++y) {
        const uint8_t* n = m_New.Row(y);
        const uint8_t* o = m_Old.Row(y);
        uint8_t* d = m_pTarget->Row(m_rcTarget.top + y) + size_t(m_rcTarget.left) * 4;
        for (int32_t x = (y + 1 + parity) & 1; x < w; x += 2) {
            uint32_t np, op, dp;
            std::memcpy(&np, n + size_t(x) * 4, 4);
            std::memcpy(&op, o + size_t(x) * 4, 4);
            std::memcpy(&dp, d + size_t(x) * 4, 4);
            dp = (dp & 0xFF000000u) | Mix(np, op, alpha);
            std::memcpy(d + size_t(x) * 4, &dp, 4);
        }
    }
}

void CLayerFade::Finish() {
    if (!m_pTarget) return;
    Point at{m_rcTarget.left, m_rcTarget.top};
    Rect all = m_New.Bounds();
    m_pTarget->Copy(at, m_New, all);
}
