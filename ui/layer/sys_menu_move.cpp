// Timed moves of layer pictures over the background picture, linear in the
// game clock. Each mover saves the background it sweeps once, at its start,
// and every step restores those patches before drawing the movers again.
#include "graphics/surface.h"
#include "ui/layer/sys_menu.h"
#include "ui/ui_window.h"

#include <algorithm>
#include <cstdlib>

namespace {

// From start towards the end by the share of the time that has passed; truncated towards the start.
int32_t Along(int32_t start, int32_t distance, uint32_t elapsed, uint32_t duration) {
    const uint64_t offset = uint64_t(std::llabs(distance)) * elapsed / duration;
    return ClampToInt32(distance < 0 ? int64_t(start) - int64_t(offset) : int64_t(start) + int64_t(offset));
}

}  // namespace

int CSysMenu::FindFreeMover() const {
    for (int i = 0; i < MOVER_COUNT; ++i)
        if (!m_Movers[i].active) return i;
    return MOVER_NONE;
}

void CSysMenu::StopMover(int index) {
    if (index < 0 || index >= MOVER_COUNT) return;
    m_Movers[index].saved.reset();
    m_Movers[index].active = 0;
}

bool CSysMenu::StartMover(int layer, const Rect* source, const LayerSize* size, const Point* start, const Point* end,
                          uint32_t duration, uint32_t delay) {
    CSurface* background = m_window.MenuBackground();
    const int index = FindFreeMover();
    if (!GetLayer(layer) || !source || !size || !start || !end || index == MOVER_NONE || !background) return false;
    LayerMover& m = m_Movers[index];
    m.layer = layer;
    m.source = *source;
    m.size = *size;
    m.dx = ClampToInt32(int64_t(end->x) - start->x);
    m.dy = ClampToInt32(int64_t(end->y) - start->y);
    m.start = *start;
    m.end = *end;
    m.current = *start;
    m.duration = duration;
    m.startTime = m_dwNow + delay;
    // The sprite sweeps the union of where it starts and where it ends, so
    // that whole area is saved; what lies off the picture needs no restoring.
    const Rect from{start->x, start->y, ClampToInt32(int64_t(start->x) + size->width),
                    ClampToInt32(int64_t(start->y) + size->height)};
    const Rect to = OffsetRect(from, m.dx, m.dy);
    const Rect sweep = IntersectRects(
        {std::min(from.left, to.left), std::min(from.top, to.top), std::max(from.right, to.right),
         std::max(from.bottom, to.bottom)},
        background->Bounds());
    if (!sweep.IsEmpty()) {
        auto saved = std::make_unique<CSurface>();
        // Moving without the saved background would leave a trail: refused.
        if (!saved->Create32Bit(sweep.Width(), sweep.Height(), false)) return false;
        Point at{};
        Rect area = sweep;
        saved->Copy(at, *background, area);
        m.saved = std::move(saved);
        m.savedAt = {sweep.left, sweep.top};
    }
    m.active = 1;
    m_bMoving = 1;
    return true;
}

bool CSysMenu::StartMove(int layer, int sx, int sy, int width, int height, int startX, int startY, int endX, int endY,
                         uint32_t duration, uint32_t delay) {
    const Rect source{sx, sy, ClampToInt32(int64_t(sx) + width), ClampToInt32(int64_t(sy) + height)};
    const LayerSize size{width, height};
    const Point start{startX, startY}, end{endX, endY};
    StartMover(layer, &source, &size, &start, &end, duration, delay);
    return true;
}

void CSysMenu::AdvanceMovers() {
    for (const LayerMover& m : m_Movers) {
        if (!m.saved) continue;
        const Rect all = m.saved->Bounds();
        DrawLayerAt(&m.savedAt, m.saved.get(), &all, BLIT_OPAQUE, false);
    }
    bool running = false;
    for (LayerMover& m : m_Movers) {
        const CSurface* picture = GetLayer(m.layer);
        if (!m.active || !picture) continue;
        const int32_t early = int32_t(m_dwNow - m.startTime);
        Point at = m.end;
        if (early < 0) {
            at = m.start;
            running = true;
        } else if (uint32_t(early) < m.duration) {
            at = {Along(m.start.x, m.dx, uint32_t(early), m.duration), Along(m.start.y, m.dy, uint32_t(early), m.duration)};
            m.current = at;
            running = true;
        }
        DrawLayerAt(&at, picture, &m.source, BLIT_TRANSPARENT, false);
    }
    if (!running)
        for (int i = 0; i < MOVER_COUNT; ++i) StopMover(i);
    Flush();
    m_bMoving = running ? 1 : 0;
}

void CSysMenu::FinishMovers() {
    for (LayerMover& m : m_Movers) {
        m.duration = 0;
        m.startTime = m_dwNow;
    }
    AdvanceMovers();
}
