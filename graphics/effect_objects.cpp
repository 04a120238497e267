/*
 * Runs transitions as small clocked objects that copy parts of a source picture into a target and
 * present them through the stage. Setup resets the clock and must come before the first Update.
 * Update advances the time, works out what to show and marks the object dirty; Draw copies and
 * presents that state once and clears the mark. At the end of its duration each effect copies the
 * whole source, whatever its intermediate frames covered.
 */
#include "graphics/effect_objects.h"

#include <algorithm>

#include "graphics/screen.h"
#include "graphics/surface.h"

namespace {

// The shown slot's rectangle, presented through the view offset.
void PresentSlotRect(CScreen& stage, const Rect& r) {
    if (r.IsEmpty()) return;
    const Point view = stage.ViewOffset();
    // Subtracts in 64 bits and then clamps, so extreme coordinates cannot wrap.
    stage.Present(r, {ClampToInt32(int64_t(r.left) - view.x), ClampToInt32(int64_t(r.top) - view.y)});
}

Rect PieceRect(const EffectPiece& p) {
    return {p.to.x, p.to.y, ClampToInt32(int64_t(p.to.x) + p.w), ClampToInt32(int64_t(p.to.y) + p.h)};
}

void DrawPiece(CSurface& target, const CSurface& from, const EffectPiece& p) {
    if (!p.shown || p.w <= 0 || p.h <= 0) return;
    Point at = p.to;
    Rect src{p.from.x, p.from.y, ClampToInt32(int64_t(p.from.x) + p.w), ClampToInt32(int64_t(p.from.y) + p.h)};
    target.Copy(at, from, src);
}

EffectPiece Piece(int64_t fromX, int64_t fromY, int64_t toX, int64_t toY, int64_t w, int64_t h) {
    return {{int32_t(fromX), int32_t(fromY)}, {int32_t(toX), int32_t(toY)}, int32_t(w), int32_t(h), true};
}

// An effect's own clock: false when no time passed; an advance the player asked for ends it.
bool StepClock(int64_t& t, uint32_t elapsed, const EffectDesc& desc) {
    if (elapsed == 0) return false;
    t += elapsed;
    if (desc.stage->IsAdvanceRequested()) t = desc.duration;
    return true;
}

}  // namespace

// Splits the duration into staggered starts and one common running time. Mode 0 with thickness 20,
// duration 1000 and stagger 600 gives 30 strips, a step of 20 ms and 400 ms for each strip. The
// strip count never drops below 1, so it can divide the stagger.
bool CStripeWipe::Setup() {
    const int32_t thickness = std::max(m_Desc.thickness, 1);
    m_nLines = m_Desc.mode == 0 || m_Desc.mode == 1 ? 600 : 800;
    m_nStrips = thickness > m_nLines ? 1 : m_nLines / thickness;
    m_nStep = m_Desc.stagger / m_nStrips;
    m_nStripTime = int64_t(m_Desc.duration) - m_Desc.stagger;
    m_bForward = m_Desc.mode == 0 || m_Desc.mode == 2;
    m_t = m_tPrev = 0;
    return true;
}

bool CStripeWipe::Update(uint32_t elapsed) {
    if (elapsed == 0) return false;
    // Set before the elapsed time is added, so the clock passes the duration and this update is
    // the last one.
    if (m_Desc.stage->IsAdvanceRequested()) m_t = m_Desc.duration;
    m_tPrev = m_t;
    m_t += elapsed;
    if (m_t >= m_Desc.duration) m_bDone = 1;
    m_bDirty = true;
    return true;
}

// Copies just the lines that the strips' edges crossed since the previous update. The 200 ms limit
// shortens the clock itself, so a stall lengthens the wipe instead of making it jump, while a done
// flag already set by Update stays set. When the stagger uses up the whole duration there is no
// strip time: the loop is skipped and the source appears only with the final copy.
void CStripeWipe::Draw() {
    if (!m_bDirty) return;
    // A stalled frame moves the strips by 200 ms at most.
    if (m_t - m_tPrev > 200) m_t = m_tPrev + 200;
    CSurface& target = *m_Desc.target;
    const bool rows = m_nLines == 600;
    const int32_t thickness = std::max(m_Desc.thickness, 1);
    int32_t first = m_nLines, last = -1;
    for (int32_t i = 0; m_nStripTime > 0 && i < m_nLines; ++i) {
        const int64_t q = m_bForward ? i : m_nLines - i;
        const int64_t k = q / thickness;
        // Higher strips start sooner. With 30 strips and a step of 20 ms, strip 29 waits 20 ms and
        // strip 0 waits 600 ms.
        const int64_t delay = (m_nStrips - k) * m_nStep;
        const int64_t tk = std::max<int64_t>(m_t - delay, 0), pk = std::max<int64_t>(m_tPrev - delay, 0);
        const int64_t cur = k * thickness + tk * thickness / m_nStripTime;
        const int64_t prev = k * thickness + pk * thickness / m_nStripTime;
        if (prev > q || q > cur || prev == cur) continue;
        Point at = rows ? Point{0, i} : Point{i, 0};
        Rect line = rows ? Rect{0, i, target.Width(), i + 1} : Rect{i, 0, i + 1, target.Height()};
        target.Copy(at, *m_Desc.source, line);
        first = std::min(first, i);
        last = i;
    }
    const Rect all = target.Bounds();
    if (m_bDone) {
        Point at{};
        Rect from = all;
        target.Copy(at, *m_Desc.source, from);
        PresentSlotRect(*m_Desc.stage, all);
    } else if (last >= 0) {
        // One rectangle spans the first to the last copied line, including untouched lines between
        // them.
        PresentSlotRect(*m_Desc.stage, IntersectRects(rows ? Rect{0, first, all.right, last + 1}
                                                           : Rect{first, 0, last + 1, all.bottom},
                                                      all));
    }
    m_bDirty = false;
}

bool CSplitEffect::Setup() {
    m_t = 0;
    m_bDirty = false;
    return true;
}

bool CSplitEffect::Update(uint32_t elapsed) {
    if (!StepClock(m_t, elapsed, m_Desc)) return false;
    const int64_t w = m_Desc.target->Width(), h = m_Desc.target->Height();
    if (m_t < m_Desc.duration) {
        const int64_t half = (m_bVertical ? h : w) / 2;
        // On a width of 800 with duration 1000, 250 ms gives m = 100: source columns 300 to 399 go
        // to the left edge and 400 to 499 to the right edge. Each half thus enters with its inner
        // side first. The clock is above 0 here, so the duration below cannot be 0.
        const int64_t m = half * m_t / m_Desc.duration;
        if (m_bVertical) {
            m_Pieces[0] = Piece(0, half - m, 0, 0, w, m);
            m_Pieces[1] = Piece(0, half, 0, h - m, w, m);
        } else {
            m_Pieces[0] = Piece(half - m, 0, 0, 0, m, h);
            m_Pieces[1] = Piece(half, 0, w - m, 0, m, h);
        }
    } else {
        m_Pieces[0] = Piece(0, 0, 0, 0, w, h);
        // The last frame's second piece would repeat the whole copy one pixel up and left.
        m_Pieces[1].shown = false;
        m_bDone = 1;
    }
    m_bDirty = true;
    return true;
}

// The pieces grow from the edges and cover those of earlier frames, so nothing has to be restored
// first.
void CSplitEffect::Draw() {
    if (!m_bDirty) return;
    for (const EffectPiece& p : m_Pieces) {
        if (!p.shown) continue;
        DrawPiece(*m_Desc.target, *m_Desc.source, p);
        PresentSlotRect(*m_Desc.stage, IntersectRects(PieceRect(p), m_Desc.target->Bounds()));
    }
    m_bDirty = false;
}

// Takes a private copy of the current picture, so later changes to that picture do not show in the
// sliding halves. The copy replaces an older one only when it is complete; on failure the effect
// keeps its previous state.
bool CSlideEffect::Setup() {
    const CSurface& current = *m_Desc.current;
    auto snapshot = std::make_unique<CSurface>();
    if (!snapshot->Create32Bit(current.Width(), current.Height(), false)) return false;
    Point at{};
    Rect all = current.Bounds();
    snapshot->Copy(at, current, all);
    m_pSnapshot = std::move(snapshot);
    m_t = 0;
    m_bDirty = false;
    return true;
}

// Draw does nothing after this until Setup has made a new snapshot.
void CSlideEffect::Release() { m_pSnapshot.reset(); }

bool CSlideEffect::Update(uint32_t elapsed) {
    if (!StepClock(m_t, elapsed, m_Desc)) return false;
    const int64_t w = m_Desc.target->Width(), h = m_Desc.target->Height();
    if (m_t < m_Desc.duration) {
        const int64_t half = (m_bVertical ? h : w) / 2;
        // On a width of 800 with duration 1000, 250 ms gives m = 100 and r = 300. Old columns 100
        // to 399 land at 0, old columns 400 to 699 at 500, and the new picture fills 300 to 499 in
        // place, so the three pieces tile the target.
        const int64_t m = m_t * half / m_Desc.duration, r = half - m;
        if (m_bVertical) {
            m_Pieces[0] = Piece(0, m, 0, 0, w, r);
            m_Pieces[1] = Piece(0, half, 0, h - r, w, r);
            m_Pieces[2] = Piece(0, r, 0, r, w, h - 2 * r);
        } else {
            m_Pieces[0] = Piece(m, 0, 0, 0, r, h);
            m_Pieces[1] = Piece(half, 0, w - r, 0, r, h);
            m_Pieces[2] = Piece(r, 0, r, 0, w - 2 * r, h);
        }
    } else {
        m_Pieces[0].shown = m_Pieces[1].shown = false;
        m_Pieces[2] = Piece(0, 0, 0, 0, w, h);
        m_bDone = 1;
    }
    m_bDirty = true;
    return true;
}

void CSlideEffect::Draw() {
    if (!m_bDirty || !m_pSnapshot) return;
    DrawPiece(*m_Desc.target, *m_pSnapshot, m_Pieces[0]);
    DrawPiece(*m_Desc.target, *m_pSnapshot, m_Pieces[1]);
    DrawPiece(*m_Desc.target, *m_Desc.source, m_Pieces[2]);
    PresentSlotRect(*m_Desc.stage, m_Desc.target->Bounds());
    m_bDirty = false;
}
