// Text into layers and the cross-fade of a layer onto the background picture.
// The fade holds the window's thread: it waits through the window between
// frames, so the window stays alive and the player's click can end it.
#include "graphics/screen.h"
#include "graphics/surface.h"
#include "platform/clock.h"
#include "ui/layer/layer_fade.h"
#include "ui/layer/sys_menu.h"
#include "ui/ui_window.h"

#include <algorithm>

void CSysMenu::DrawLayerText(int layer, int x, int y, const char* text, int size, uint32_t colour, bool smooth,
                             bool bold) {
    CSurface* surface = GetLayer(layer);
    CScreen* stage = m_window.Stage();
    Rect covered;
    if (!surface || !stage || !stage->DrawTextAt(surface, x, y, text, smooth, &covered, size, colour, bold)) return;
    // Grows the area without making it due: the text shows with the next flush
    // that other drawing calls for.
    const uint8_t due = m_bDirty;
    AddDirtyRect(covered.left, covered.top, covered.right, covered.bottom);
    m_bDirty = due;
}

bool CSysMenu::FadeInLayer(int layer, int sx, int sy, int width, int height, int dx, int dy, uint32_t duration,
                           bool noSkip) {
    const CSurface* source = GetLayer(layer);
    if (!source) return false;
    // The speed comes from the save header or a scenario variable; beyond 100
    // it would turn (100 - speed) into a fade of days.
    const uint32_t speed = uint32_t(std::clamp(m_window.EffectSpeed(), 0, 100));
    const uint32_t t = uint32_t(uint64_t(100 - speed) * duration / 100);
    if (t == 0) {
        CopyLayer(BLIT_OPAQUE, layer, sx, sy, width, height, 0, dx, dy);
        Flush();
        return true;
    }
    CSurface* background = m_window.MenuBackground();
    if (!background) return false;
    CLayerFade fade;
    const Rect from{sx, sy, ClampToInt32(int64_t(sx) + width), ClampToInt32(int64_t(sy) + height)};
    if (!fade.Begin(*source, from, *background, {dx, dy})) return true;
    const Rect shown = fade.TargetRect();
    const uint32_t t0 = platform::NowMs();
    uint32_t prev = 0;
    int parity = 0;
    for (;;) {
        const uint32_t elapsed = platform::NowMs() - t0;
        const uint32_t alpha = elapsed >= t ? 255 : uint32_t(uint64_t(elapsed) * 255 / t);
        if (alpha == prev) {
            // Until the time of the next alpha step.
            const uint32_t next = uint32_t((uint64_t(prev + 1) * t + 254) / 255);
            if (!m_window.WaitInEffect(std::max<uint32_t>(next - elapsed, 1))) break;
            continue;
        }
        prev = alpha;
        fade.Frame(alpha, parity);
        m_window.Repaint(shown);
        parity = 1 - parity;
        if (alpha == 255 || (!noSkip && m_window.IsAdvanceRequested())) break;
    }
    fade.Finish();
    m_window.Repaint(shown);
    return true;
}
