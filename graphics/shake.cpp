// Screen shakes: the picture shifted left and up, right and down, in turn, the
// uncovered bands black, until the cycles are done.
#include <algorithm>

#include "graphics/screen.h"
#include "graphics/stage_window.h"

// Shakes the picture by showing the slot in two shifted positions in turn. StartQuake resets
// m_Quake and takes over the tick, QuakeTick switches the phase and asks for a repaint, and
// PaintQuake draws from the phase and bands the tick left behind. After the last cycle, QuakeTick
// gives up the tick and resumes the engine.
bool CScreen::StartQuake(int32_t count, int32_t dx, int32_t dy, int32_t duration) {
    if (count < 1 || duration < 1 || (dx < 1 && dy < 1)) return false;
    m_Quake = QuakeState{};
    m_Quake.count = count;
    m_Quake.dx = dx;
    m_Quake.dy = dy;
    m_Quake.duration = duration;
    m_bQuake = 1;
    m_nTickMode = TICK_QUAKE;
    return true;
}

void CScreen::QuakeTick(uint32_t now) {
    QuakeState& q = m_Quake;
    if (q.phase != QUAKE_STILL && int32_t(now - q.nextStep) < 0) return;
    // A cycle has two steps, so 1000 ms with a count of 5 gives 100 ms a step.
    q.nextStep = now + uint32_t(int64_t(q.duration) / (int64_t(q.count) * 2));
    // A cycle counts when its left and up half ends; the first tick, coming from QUAKE_STILL,
    // takes the other branch.
    if (q.phase == QUAKE_LEFT_UP) {
        ++q.cycles;
        q.bandX = q.bandY = 0;
        q.phase = QUAKE_RIGHT_DOWN;
    } else {
        q.bandX = ClampToInt32(int64_t(SCREEN_WIDTH) - q.dx);
        q.bandY = ClampToInt32(int64_t(SCREEN_HEIGHT) - q.dy);
        q.phase = QUAKE_LEFT_UP;
    }
    if (q.cycles < q.count) {
        if (m_pWindow) m_pWindow->Repaint(&theScreenRect);
        return;
    }
    m_bQuake = 0;
    q.phase = QUAKE_STILL;
    if (m_nTickMode == TICK_QUAKE) m_nTickMode = TICK_NONE;
    if (m_pWindow) {
        m_pWindow->Repaint(&theScreenRect);
        m_pWindow->ResumeEngine();
    }
}

void CScreen::PaintQuake() {
    const QuakeState& q = m_Quake;
    const int64_t vx = m_ptView.x, vy = m_ptView.y;
    // Reading the slot dx and dy further in moves the picture left and up, which uncovers the
    // right and bottom edges where QuakeTick put the bands.
    if (q.phase == QUAKE_LEFT_UP) {
        Present({ClampToInt32(vx + q.dx), ClampToInt32(vy + q.dy), ClampToInt32(vx + SCREEN_WIDTH),
                 ClampToInt32(vy + SCREEN_HEIGHT)},
                {0, 0});
    } else {
        Present({ClampToInt32(vx), ClampToInt32(vy), ClampToInt32(vx + SCREEN_WIDTH - q.dx),
                 ClampToInt32(vy + SCREEN_HEIGHT - q.dy)},
                {q.dx, q.dy});
    }
    Rect bands[2] = {{q.bandX, 0, ClampToInt32(int64_t(q.bandX) + q.dx), SCREEN_HEIGHT},
                     {0, q.bandY, SCREEN_WIDTH, ClampToInt32(int64_t(q.bandY) + q.dy)}};
    for (Rect& band : bands) {
        band = IntersectRects(band, theScreenRect);
        if (band.IsEmpty()) continue;
        WindowSurface().FillRectRGB(band, 0, 0, 0);
        ShowWindow(band);
    }
}
