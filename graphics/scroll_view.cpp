// Scroll views: a viewport of the scroll slot shown in a rectangle of the window,
// moved from a start to an end point over a time or dragged by the player, and
// written into the shown slot when it starts and when it ends.
#include <algorithm>
#include <cstdlib>

#include "graphics/screen.h"
#include "graphics/stage_window.h"

namespace {

// Moves a viewport over a slot's picture and shows it in a rectangle of the window, with m_Scroll
// as the state shared by all steps. StartScroll clips and stores the request; OnTick then drives
// the timed modes through ScrollTick, while OnScrollClick and OnScrollDrag take the player's
// input. Movement goes through ScrollStep, which only repaints on the way and writes to the shown
// slot and the log at the start and the end. EndScroll closes the view and resumes the engine.
// OnTick and TickWaitMs serve the shake as well, since both effects share m_nTickMode.
constexpr uint32_t LONGEST_SCROLL_STEP_MS = 200;
constexpr unsigned LEFT_BUTTON_ONLY = 1;
constexpr int64_t SCROLL_WAKE_MS = 8;

// v limited to lo..hi; the upper limit wins when the range is empty.
int32_t Limit(int64_t v, int64_t lo, int64_t hi) { return ClampToInt32(std::min(std::max(v, lo), hi)); }

bool Inside(const Rect& r, Point p) { return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom; }

}  // namespace

// Limits the top left corner so that the viewport stays inside the bounds: with bounds from 0 to
// 1000 and a view 640 wide, x may run from 0 to 360.
Point CScreen::ClampToBounds(Point p) const {
    const Rect& b = m_Scroll.bounds;
    return {Limit(p.x, b.left, int64_t(b.right) - m_Scroll.viewWidth),
            Limit(p.y, b.top, int64_t(b.bottom) - m_Scroll.viewHeight)};
}

// On false, m_Scroll still holds its former state and nothing has been drawn. On true, the first
// picture is already in the shown slot and the log.
bool CScreen::StartScroll(int32_t mode, int32_t slot, const Rect& sourceRect, const Rect& viewRect, Point start,
                          Point end, int32_t duration) {
    ScrollState s;
    // Only the low seven bits are kept, so 130 means slot 2.
    s.slot = uint8_t(slot & 127);
    s.mode = mode < 0 || mode > SCROLL_STILL ? uint8_t(SCROLL_TIMED) : uint8_t(mode);
    // At least 1, because ScrollTick divides by it.
    s.duration = std::max(duration, 1);
    if (m_pWindow && m_pWindow->IsAdvanceRequested()) s.duration = 1;
    const CSurface* source = m_pSlots[s.slot].get();
    if (!source) return false;
    s.bounds = {std::max(sourceRect.left, 0), std::max(sourceRect.top, 0), std::min(sourceRect.right, source->Width()),
                std::min(sourceRect.bottom, source->Height())};
    s.view = {std::clamp(viewRect.left, 0, SCREEN_WIDTH), std::clamp(viewRect.top, 0, SCREEN_HEIGHT),
              std::clamp(viewRect.right, 0, SCREEN_WIDTH), std::clamp(viewRect.bottom, 0, SCREEN_HEIGHT)};
    s.viewWidth = s.view.Width();
    s.viewHeight = s.view.Height();
    // An empty view has nothing to show.
    if (s.view.IsEmpty()) return false;
    // Refused only when the source fits the view both ways; one longer side is enough to scroll.
    if (s.bounds.Width() <= s.viewWidth && s.bounds.Height() <= s.viewHeight) return false;
    m_Scroll = s;
    // ClampToBounds reads the bounds and view size from m_Scroll, so the new state must be stored
    // before this.
    m_Scroll.start = ClampToBounds(start);
    m_Scroll.end = ClampToBounds(end);
    const Point& p = m_Scroll.start;
    m_Scroll.viewport = {p.x, p.y, ClampToInt32(int64_t(p.x) + s.viewWidth), ClampToInt32(int64_t(p.y) + s.viewHeight)};
    m_Scroll.distance = {ClampToInt32(int64_t(m_Scroll.end.x) - p.x), ClampToInt32(int64_t(m_Scroll.end.y) - p.y)};
    // The drag and still modes get no tick here; SCROLL_DRAG_MOVE gets one with the click that
    // starts its move.
    if (m_Scroll.mode <= SCROLL_STOP) m_nTickMode = TICK_SCROLL;
    if (m_pWindow) m_Scroll.lastPointer = m_pWindow->CursorPosition();
    ScrollStep(0, 0, true);
    if (m_pWindow) m_pWindow->Repaint(&m_Scroll.view);
    m_bScrolling = 1;
    m_Scroll.elapsed = 0;
    // ScrollTick subtracts this from its own time, so OnTick must be given times from the same
    // clock.
    m_Scroll.lastStep = m_pWindow ? m_pWindow->GameClock() : 0;
    return true;
}

// Shifts the viewport by dx and dy. A commit copies and logs the picture but does not repaint, so
// the callers that commit ask for the repaint themselves.
void CScreen::ScrollStep(int32_t dx, int32_t dy, bool commit) {
    m_Scroll.viewport = OffsetRect(m_Scroll.viewport, dx, dy);
    if (!commit) {
        // Only the view changes, so only the view is painted.
        if (m_pWindow) m_pWindow->Repaint(&m_Scroll.view);
        return;
    }
    CSurface* shown = GetDisplaySurface();
    const CSurface* source = m_pSlots[m_Scroll.slot].get();
    if (!shown || !source) return;
    // The view is kept in window coordinates, so the view's place in the slot is added to find
    // where to copy.
    Point at{ClampToInt32(int64_t(m_Scroll.view.left) + m_ptView.x), ClampToInt32(int64_t(m_Scroll.view.top) + m_ptView.y)};
    Rect from = m_Scroll.viewport;
    const Rect asked = from;
    shown->Copy(at, *source, from);
    // Logged like any slot copy, so a loaded save shows where the scroll stopped.
    m_DrawLog.RecordCopy(m_nDisplayedSlot, at.x, at.y, asked.Width(), asked.Height(), uint32_t(m_Scroll.slot),
                         asked.left, asked.top);
}

// Commits the viewport where it stands, which need not be the end point.
void CScreen::EndScroll() {
    ScrollStep(0, 0, true);
    m_bScrolling = 0;
    if (m_pWindow) m_pWindow->Repaint(&m_Scroll.view);
    // Cleared only if it is still the scroll's, so a shake that has taken over the tick goes on.
    if (m_nTickMode == TICK_SCROLL) m_nTickMode = TICK_NONE;
    if (m_pWindow) m_pWindow->ResumeEngine();
}

// The offset is worked out from the start each time and only its difference from the applied
// offset is moved, so rounding does not add up. For a distance of 100 over 300 ms, the offset is
// 16 at 50 ms and 33 at 100 ms, giving steps of 16 and 17.
void CScreen::ScrollTick(uint32_t now) {
    ScrollState& s = m_Scroll;
    const uint32_t d = std::min(now - s.lastStep, LONGEST_SCROLL_STEP_MS);
    s.lastStep = now;
    s.elapsed = int32_t(std::min<int64_t>(int64_t(s.elapsed) + d, s.duration));
    const int32_t ox = Limit(int64_t(s.distance.x) * s.elapsed / s.duration, int64_t(s.bounds.left) - s.start.x,
                             int64_t(s.bounds.right) - s.start.x);
    const int32_t oy = Limit(int64_t(s.distance.y) * s.elapsed / s.duration, int64_t(s.bounds.top) - s.start.y,
                             int64_t(s.bounds.bottom) - s.start.y);
    if (ox != s.applied.x || oy != s.applied.y) {
        ScrollStep(ClampToInt32(int64_t(ox) - s.applied.x), ClampToInt32(int64_t(oy) - s.applied.y), false);
        s.applied = {ox, oy};
    }
    // Tested even when this tick moved nothing, so a scroll that already stands at its end can
    // finish.
    const bool arrived = s.viewport.left == s.end.x && s.viewport.top == s.end.y;
    if (arrived || (m_pWindow && m_pWindow->IsAdvanceRequested())) EndScroll();
}

// Only the first click acts. It also shuts out later dragging, since OnScrollDrag returns once
// clicked is set.
void CScreen::OnScrollClick() {
    ScrollState& s = m_Scroll;
    if (!m_bScrolling || s.clicked) return;
    s.clicked = 1;
    switch (s.mode) {
        case SCROLL_HURRY:
        case SCROLL_DRAG_MOVE: {
            const Point from{s.viewport.left, s.viewport.top};
            if (s.mode == SCROLL_DRAG_MOVE) {
                // The time is cut to the share of the way left, both axes added. With 400 pixels
                // in 2000 ms and 200 left, 2000 / 400 * 200 gives 1000 ms. The minimum of 1 keeps
                // the division from meeting zero.
                const int64_t whole = std::max<int64_t>(std::llabs(s.distance.x) + std::llabs(s.distance.y), 1);
                const int64_t left = std::max<int64_t>(
                    std::llabs(int64_t(s.end.x) - from.x) + std::llabs(int64_t(s.end.y) - from.y), 1);
                s.duration = int32_t(std::clamp<int64_t>(s.duration / whole * left, 1, INT32_MAX));
            } else {
                // With 600 of 3000 ms gone, the remaining 2400 become 800.
                s.duration = std::max((s.duration - s.elapsed) / 3, 1);
            }
            s.start = from;
            // The applied offset is relative to the start, so it must go back to zero when the
            // start moves, or the next tick would step by the wrong amount.
            s.applied = {};
            s.viewport = {from.x, from.y, ClampToInt32(int64_t(from.x) + s.viewWidth),
                          ClampToInt32(int64_t(from.y) + s.viewHeight)};
            s.distance = {ClampToInt32(int64_t(s.end.x) - from.x), ClampToInt32(int64_t(s.end.y) - from.y)};
            s.elapsed = 0;
            s.lastStep = m_pWindow ? m_pWindow->GameClock() : 0;
            m_nTickMode = TICK_SCROLL;
            break;
        }
        // A still view ends on a click too, or nothing but a close could end it.
        case SCROLL_STOP:
        case SCROLL_DRAG_STOP:
        case SCROLL_STILL: EndScroll(); break;
        default: break;
    }
}

// Call this when the button goes down: OnScrollDrag only clears the dragging mark and never sets
// it.
bool CScreen::BeginScrollDrag(Point point) {
    m_Scroll.dragging = Inside(m_Scroll.view, point) ? 1 : 0;
    return m_Scroll.dragging != 0;
}

void CScreen::OnScrollDrag(unsigned buttons, Point point) {
    ScrollState& s = m_Scroll;
    if (!m_bScrolling || s.clicked || (s.mode != SCROLL_DRAG_MOVE && s.mode != SCROLL_DRAG_STOP)) return;
    if (buttons == LEFT_BUTTON_ONLY) {
        if (Inside(s.view, point) && s.dragging) {
            // The viewport moves against the pointer so that the picture follows it: a pointer
            // going from 100 to 110 takes 10 off the left edge.
            const Point want{ClampToInt32(int64_t(s.viewport.left) + s.lastPointer.x - point.x),
                             ClampToInt32(int64_t(s.viewport.top) + s.lastPointer.y - point.y)};
            const Point to = ClampToBounds(want);
            ScrollStep(ClampToInt32(int64_t(to.x) - s.viewport.left), ClampToInt32(int64_t(to.y) - s.viewport.top),
                       false);
        } else {
            // Once the pointer leaves the view, coming back does not resume the drag;
            // BeginScrollDrag has to mark it again.
            s.dragging = 0;
        }
    }
    // Noted even when nothing was dragged, so the next drag does not jump by the distance moved in
    // between.
    s.lastPointer = point;
}

void CScreen::OnTick(uint32_t now) {
    if (m_nTickMode == TICK_SCROLL && m_bScrolling) ScrollTick(now);
    else if (m_nTickMode == TICK_QUAKE && m_bQuake) QuakeTick(now);
}

// Returns 0 when nothing is ticking and at least 1 otherwise, even for a step that is overdue.
uint32_t CScreen::TickWaitMs(uint32_t now) const {
    if (m_nTickMode == TICK_SCROLL && m_bScrolling) {
        // Twice a display frame is smooth enough, and the step that ends the scroll comes on time.
        const int64_t left = int64_t(m_Scroll.duration) - m_Scroll.elapsed - int64_t(now - m_Scroll.lastStep);
        return uint32_t(std::clamp<int64_t>(left, 1, SCROLL_WAKE_MS));
    }
    if (m_nTickMode != TICK_QUAKE || !m_bQuake) return 0;
    // A shake that has not taken its first step has no valid nextStep yet, so it is ticked as soon
    // as possible.
    if (m_Quake.phase == QUAKE_STILL) return 1;
    return uint32_t(std::max<int32_t>(int32_t(m_Quake.nextStep - now), 1));
}
