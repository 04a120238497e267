/*
 * Brings the stage's picture to the window. OnPaint decides what a repaint needs and hands Present
 * a slot rectangle with its place in the window; Present composes on m_pWork, copies the result to
 * the window surface and has ShowWindow put it on the screen. Present tries its sources in a fixed
 * order, and the first one running wins: fade picture, animation frame, transition, scroll, plain
 * slot. PaintRectTo, Snapshot and MakeThumbnail read the same slots but leave the window's pixels
 * alone. Adding m_ptView turns window coordinates into slot coordinates.
 */
#include <algorithm>
#include <cstring>

#include "graphics/screen.h"
#include "graphics/stage_window.h"

CSurface& CScreen::WindowSurface() {
    // The view is made on first use, once there is a window; until then callers get a surface that
    // is not created.
    if (!m_WindowView.IsCreated() && m_pWindow) {
        m_WindowView.CreateView(reinterpret_cast<uint8_t*>(m_pWindow->WindowPixels()), SCREEN_WIDTH, SCREEN_HEIGHT);
    }
    return m_WindowView;
}

void CScreen::ShowWindow(const Rect& windowRect) {
    const Rect r = IntersectRects(windowRect, theScreenRect);
    if (!r.IsEmpty() && m_pWindow) m_pWindow->ShowWindowRect(r);
}

void CScreen::OnPaint(const Rect* updateRect) {
    CSurface* shown = GetDisplaySurface();
    if (!m_bDisplayOn || !shown) {
        Rect all = theScreenRect;
        WindowSurface().FillRectRGB(all, 0, 0, 0);
        ShowWindow(theScreenRect);
        return;
    }
    // A moving quake takes over the paint, whatever the update rectangle says.
    if (m_bQuake && m_Quake.phase != QUAKE_STILL) {
        PaintQuake();
        return;
    }
    if (updateRect) {
        // The update rectangle is in window coordinates. With the view at x = 200, a left edge of
        // 10 is read from slot column 210 and still lands in window column 10.
        Present(OffsetRect(*updateRect, m_ptView.x, m_ptView.y), {updateRect->left, updateRect->top});
    } else {
        Present({m_ptView.x, m_ptView.y, m_ptView.x + SCREEN_WIDTH, m_ptView.y + SCREEN_HEIGHT}, {0, 0});
    }
}

void CScreen::Present(const Rect& sourceRect, Point destPoint) {
    CSurface* shown = GetDisplaySurface();
    if (!shown || !m_pWindow) return;
    Rect from = sourceRect;
    if (m_pFadeImage) {
        // A fade that runs beside the main loop keeps its picture in the window.
        ShowFadeImage();
        return;
    }
    // The part of the destination inside the window. The sums are made in 64 bits and clamped, so
    // a far-off corner cannot wrap round into view.
    const Rect w = IntersectRects({destPoint.x, destPoint.y, ClampToInt32(int64_t(destPoint.x) + from.Width()),
                                   ClampToInt32(int64_t(destPoint.y) + from.Height())},
                                  theScreenRect);
    const CSurface* frame = m_Kan.IsPlaying() ? m_Kan.ShownFrame() : nullptr;
    const CSurface* scrolled = m_bScrolling ? m_pSlots[m_Scroll.slot].get() : nullptr;
    if (frame && !w.IsEmpty()) {
        // The animation's frame takes the shown slot's place, in window coordinates.
        Point at{w.left, w.top};
        Rect part = w;
        m_pWork->Copy(at, *frame, part);
        if (m_pMsgWindows) m_pMsgWindows->DrawAll(*m_pWork, {w.left, w.top}, w);
        at = {w.left, w.top};
        part = w;
        WindowSurface().Copy(at, *m_pWork, part);
        ShowWindow(w);
        return;
    }
    if (m_bTransition) {
        // Transitions put the shown slot straight into the window.
        ShowWindow(WindowSurface().Copy(destPoint, *shown, from));
        return;
    }
    if (scrolled && !w.IsEmpty()) {
        // The viewport over the view. The shown slot goes under it first: the windows
        // drawn over what the last paint left there would be composed twice.
        m_pWork->Copy(destPoint, *shown, from);
        // Only the part of the view being painted is fetched. With the view at x = 100, the
        // viewport at x = 40 and a paint starting at x = 150, the shift is -60, so reading starts
        // at column 90, which is 50 into both.
        const Rect view = IntersectRects(w, m_Scroll.view);
        Point at{view.left, view.top};
        Rect viewport = OffsetRect(view, int64_t(m_Scroll.viewport.left) - m_Scroll.view.left,
                                   int64_t(m_Scroll.viewport.top) - m_Scroll.view.top);
        if (!view.IsEmpty()) m_pWork->Copy(at, *scrolled, viewport);
        if (m_pMsgWindows) m_pMsgWindows->DrawAll(*m_pWork, {w.left, w.top}, w);
        at = {w.left, w.top};
        Rect part = w;
        WindowSurface().Copy(at, *m_pWork, part);
        ShowWindow(w);
        return;
    }
    const Rect copied = m_pWork->Copy(destPoint, *shown, from);
    if (copied.IsEmpty()) return;
    if (m_pMsgWindows) m_pMsgWindows->DrawAll(*m_pWork, {copied.left, copied.top}, copied);
    // The corner and rectangle are set afresh, so the second copy does not depend on what the
    // first one left in its arguments.
    Point at{copied.left, copied.top};
    Rect again = copied;
    WindowSurface().Copy(at, *m_pWork, again);
    ShowWindow(copied);
}

// Takes a rectangle in window coordinates, as OnPaint does, but composes only the shown slot and a
// running scroll; message windows and animation frames are left out. With the display off the
// target area turns black.
void CScreen::PaintRectTo(const Rect& rect, CSurface& target, Point destPoint) {
    CSurface* shown = GetDisplaySurface();
    if (!m_bDisplayOn || !shown) {
        Rect black{destPoint.x, destPoint.y, ClampToInt32(int64_t(destPoint.x) + rect.Width()),
                   ClampToInt32(int64_t(destPoint.y) + rect.Height())};
        target.FillRectRGB(black, 0, 0, 0);
        return;
    }
    Rect from = OffsetRect(rect, m_ptView.x, m_ptView.y);
    target.Copy(destPoint, *shown, from);
    const CSurface* scrolled = m_bScrolling ? m_pSlots[m_Scroll.slot].get() : nullptr;
    const Rect inView = IntersectRects(rect, m_Scroll.view);
    if (!scrolled || inView.IsEmpty()) return;
    // The part under the view comes from the viewport.
    Point at{ClampToInt32(int64_t(destPoint.x) + inView.left - rect.left),
             ClampToInt32(int64_t(destPoint.y) + inView.top - rect.top)};
    Rect part = OffsetRect(inView, int64_t(m_Scroll.viewport.left) - m_Scroll.view.left,
                           int64_t(m_Scroll.viewport.top) - m_Scroll.view.top);
    target.Copy(at, *scrolled, part);
}

// The result covers the whole shown slot and is never smaller than the window. Null means the
// surface could not be created.
std::unique_ptr<CSurface> CScreen::Snapshot() {
    CSurface* shown = GetDisplaySurface();
    const int32_t w = shown ? std::max(SCREEN_WIDTH, shown->Width()) : SCREEN_WIDTH;
    const int32_t h = shown ? std::max(SCREEN_HEIGHT, shown->Height()) : SCREEN_HEIGHT;
    auto snap = std::make_unique<CSurface>();
    if (!snap->Create32Bit(w, h, false)) return nullptr;
    if (shown) {
        Point at{};
        Rect all = shown->Bounds();
        snap->Copy(at, *shown, all);
    }
    // A running scroll shows its viewport where the view lies in the slot.
    if (const CSurface* scrolled = m_bScrolling ? m_pSlots[m_Scroll.slot].get() : nullptr) {
        Point at{ClampToInt32(int64_t(m_Scroll.view.left) + m_ptView.x),
                 ClampToInt32(int64_t(m_Scroll.view.top) + m_ptView.y)};
        Rect viewport = m_Scroll.viewport;
        snap->Copy(at, *scrolled, viewport);
    }
    if (m_pMsgWindows) m_pMsgWindows->DrawAll(*snap, {0, 0}, snap->Bounds());
    return snap;
}

void CScreen::MakeThumbnail(uint8_t* buffer, int32_t slot, const char* thumbName) {
    // The buffer must hold THUMB_BYTES. It is cleared first, so each early return below leaves
    // zeros instead of old contents.
    std::memset(buffer, 0, THUMB_BYTES);
    std::unique_ptr<CSurface> named;
    if (thumbName && *thumbName && m_pWindow) named = m_pWindow->LoadImageFile(thumbName, true);
    // A named image wins; if it cannot be loaded the slot is used after all, where -1 stands for
    // the shown slot.
    const CSurface* source = named ? named.get() : slot == -1 ? GetDisplaySurface() : GetSlot(slot);
    if (!m_bDisplayOn || !source) return;
    CSurface thumb;
    if (!thumb.Create32Bit(THUMB_WIDTH, THUMB_HEIGHT, false)) return;
    thumb.StretchFrom(*source, source->Bounds(), thumb.Bounds());
    for (int32_t y = 0; y < THUMB_HEIGHT; ++y) {
        for (int32_t x = 0; x < THUMB_WIDTH; ++x) {
            // Rows are packed without padding: three bytes of each four-byte pixel are kept, in
            // their order in memory, and the fourth is dropped.
            std::memcpy(buffer + (size_t(y) * THUMB_WIDTH + size_t(x)) * 3, thumb.Row(y) + x * 4, 3);
        }
    }
}
