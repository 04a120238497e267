/*
 * Runs the timed changes from a source slot to the shown slot. Transition clips the rectangles,
 * stores them with the pixel pointers in the m_...Trans... members and calls the effect for the
 * type. The effects rely on that shared state, so they must not run before it is set. They write
 * into the shown slot, present what changed and pace themselves by the platform clock, while input
 * still comes in through the window. Once the effect returns, Transition records the result in the
 * draw log and has the window repainted.
 */
#include <algorithm>
#include <cstring>

#include "graphics/screen.h"
#include "graphics/stage_window.h"
#include "platform/clock.h"
#include "platform/random.h"

namespace {

uint32_t Now() { return platform::NowMs(); }

}  // namespace

// Returns true once the deadline is reached and false when the window's wait reports that the
// effect must stop. Callers treat false as the end of their steps.
bool CScreen::WaitUntil(uint32_t deadline) {
    // Every wait goes through the platform clock, so the headless clock drives transitions, and
    // through the window at least once, so input reaches a transition that runs late.
    for (;;) {
        // The signed difference stays right when the 32-bit clock wraps: with the clock 5 ms
        // before the wrap and a deadline of 5, it gives 10. A deadline already past gives 0, and
        // long waits are cut into slices of at most 10 ms.
        const int32_t left = std::clamp(int32_t(deadline - Now()), 0, 10);
        if (!m_pWindow) platform::SleepMs(uint32_t(left));
        else if (!m_pWindow->WaitInEffect(uint32_t(left))) return false;
        if (int32_t(deadline - Now()) <= 0) return true;
    }
}

void CScreen::PresentTransRect(const Rect& slotRect) {
    // Slot to window coordinates: with the view at x = 200, slot column 250 is shown at window
    // column 50.
    Present(slotRect, {slotRect.left - m_ptView.x, slotRect.top - m_ptView.y});
}

// A rectangle relative to the transition's corner, copied and then presented.
void CScreen::CopyTransRect(const Rect& rel) {
    for (int32_t y = rel.top; y < rel.bottom; ++y) {
        for (int32_t x = rel.left; x < rel.right; ++x) CopyTransPixel(x, y);
    }
    PresentTransRect(OffsetRect(rel, m_ptTransDest.x, m_ptTransDest.y));
}

void CScreen::Transition(int32_t srcSlot, int32_t x, int32_t y, int32_t w, int32_t h, int32_t dx, int32_t dy,
                         int32_t duration, int32_t p1, int32_t p2, int32_t p3, int32_t p4, int32_t type) {
    // A period or strip below 1 would never end or divide by nothing.
    p1 = std::max(p1, 1);
    p2 = std::max(p2, 1);
    const int speed = m_pWindow ? m_pWindow->EffectSpeed() : 0;
    // The effect speed is a percentage taken off the duration: speed 50 turns 1000 ms into 500,
    // and 100 leaves 0. Strict skipping forces 0 as well.
    int64_t scaled = int64_t(100 - speed) * duration / 100;
    if (m_pWindow && m_pWindow->IsStrictSkipping()) scaled = 0;
    const int32_t d = int32_t(std::clamp<int64_t>(scaled, 0, INT32_MAX));

    uint32_t src;
    CSurface* shown = GetDisplaySurface();
    // Nothing of the transition state has been set yet, so this exit has nothing to undo. The
    // engine is resumed and the window repainted, unless it is closing.
    if (!WrappedSlot(srcSlot, src) || !m_pSlots[src] || !shown || !m_bDisplayOn) {
        if (m_pWindow) {
            m_pWindow->ResumeEngine();
            if (!m_pWindow->IsClosing()) m_pWindow->Repaint(nullptr);
        }
        return;
    }
    m_nTransSlot = int32_t(src);
    m_rcTransSource = {x, y, ClampToInt32(int64_t(x) + w), ClampToInt32(int64_t(y) + h)};
    m_ptTransDest = {dx, dy};
    // From here until the flag is cleared, Present copies the shown slot straight to the window,
    // without the message windows.
    m_bTransition = 1;
    m_nTransSourceBytes = m_pSlots[src]->BitsPerPixel() == 8 ? 1 : 4;
    shown->ClipRects(m_ptTransDest, *m_pSlots[src], m_rcTransSource);
    m_nTransWidth = m_rcTransSource.Width();
    m_nTransHeight = m_rcTransSource.Height();
    // The pitches, palette and bit pointers are taken once for the whole run, so neither slot's
    // surface may be replaced while an effect is using them.
    const CSurface& source = *m_pSlots[src];
    m_nTransSourcePitch = source.Stride();
    m_nTransDestPitch = shown->Stride();
    m_pTransPalette = source.Palette();
    // Width and height were read after the clip and can be zero. In that case no pixel pointer is
    // formed and the rectangle effects are skipped.
    const bool drawable = m_nTransWidth > 0 && m_nTransHeight > 0;
    m_pTransSourceBits = drawable ? source.Row(m_rcTransSource.top) + size_t(m_rcTransSource.left) * m_nTransSourceBytes
                                  : nullptr;
    m_pTransDestBits = drawable ? shown->Row(m_ptTransDest.y) + size_t(m_ptTransDest.x) * 4 : nullptr;
    const Rect whole{0, 0, m_nTransWidth, m_nTransHeight};

    // These flags choose the log entry written after the switch: a black fill, a whole-slot
    // transition, the caller's rectangle, or nothing.
    bool logged = true;
    bool loggedBlack = false;
    // The effect objects change the whole shown slot, whatever the rectangle.
    bool wholeSlot = false;
    switch (type) {
        case TRANS_DISSOLVE: if (drawable) Dissolve(d); break;
        case TRANS_WIPE_RIGHT: if (drawable) Wipe(d, true, true); break;
        case TRANS_WIPE_LEFT: if (drawable) Wipe(d, false, true); break;
        case TRANS_WIPE_DOWN: if (drawable) Wipe(d, true, false); break;
        case TRANS_WIPE_UP: if (drawable) Wipe(d, false, false); break;
        case TRANS_SANDWIPE_RIGHT: if (drawable) SandWipe(d, true, true); break;
        case TRANS_SANDWIPE_LEFT: if (drawable) SandWipe(d, false, true); break;
        case TRANS_SANDWIPE_DOWN: if (drawable) SandWipe(d, true, false); break;
        case TRANS_SANDWIPE_UP: if (drawable) SandWipe(d, false, false); break;
        case TRANS_MOSAIC_IN:
        case TRANS_MOSAIC_IN_CENTER:
            if (drawable) {
                MosaicIn(d, type == TRANS_MOSAIC_IN_CENTER);
                // MosaicIn stops at blocks of two pixels, or sooner on a press, so this copy is
                // what completes the picture. Copies of the corner and rectangle are passed, which
                // keeps the members intact for the repaint below.
                Point at = m_ptTransDest;
                Rect from = m_rcTransSource;
                shown->Copy(at, *m_pSlots[src], from);
                const Rect r = OffsetRect(OffsetRect(whole, m_ptTransDest.x, m_ptTransDest.y), -int64_t(m_ptView.x),
                                          -int64_t(m_ptView.y));
                if (m_pWindow) m_pWindow->Repaint(&r);
            }
            break;
        case TRANS_MOSAIC_OUT:
        case TRANS_MOSAIC_OUT_CENTER:
            if (drawable) MosaicOut(d, type == TRANS_MOSAIC_OUT_CENTER);
            // The picture ends black, so that is what a loaded save must show.
            loggedBlack = true;
            break;
        case TRANS_CROSSFADE:
            // With no time to run, the crossfade becomes a plain slot copy with the caller's
            // unclipped values. The flag is cleared first, so a repaint during the copy composes
            // the message windows as usual. No transition is recorded here.
            if (d == 0) {
                m_bTransition = 0;
                CopySlot(int32_t(src), x, y, w, h, int32_t(m_nDisplayedSlot), dx, dy);
                logged = false;
                break;
            }
            // Without its pictures the crossfade cuts to the new one, which the log then shows.
            if (drawable && !Crossfade(d)) CopyTransRect(whole);
            break;
        case TRANS_BLINDS_ROWS:
        case TRANS_BLINDS_COLUMNS:
            if (drawable) Blinds(d, p1, p2, type == TRANS_BLINDS_ROWS);
            break;
        case TRANS_BLOCKS_ROWS:
        case TRANS_BLOCKS_COLUMNS:
            if (drawable) BlockSweep(d, p1, p2, type == TRANS_BLOCKS_ROWS);
            break;
        case TRANS_SLIDE_H:
        case TRANS_SPLIT_H:
        case TRANS_SLIDE_V:
        case TRANS_SPLIT_V:
            // The type is passed as its distance from TRANS_SLIDE_H.
            RunSplitTransition(d, type - TRANS_SLIDE_H);
            wholeSlot = true;
            break;
        case TRANS_STRIPES_A:
        case TRANS_STRIPES_B:
            RunWipeTransition(d, p2, p3, p4);
            wholeSlot = true;
            break;
        default: logged = false; break;
    }
    // Must come before the repaint below; otherwise Present would still take the transition path
    // and leave out the message windows.
    m_bTransition = 0;
    if (loggedBlack) {
        if (drawable) {
            // The fill is logged with the clipped rectangle, the one MosaicOut really blackens,
            // while an ordinary transition is logged with the caller's values.
            m_DrawLog.RecordFillRect(m_nDisplayedSlot, m_ptTransDest.x, m_ptTransDest.y, m_nTransWidth,
                                     m_nTransHeight, 0, 0, 0);
        }
    } else if (wholeSlot) {
        m_DrawLog.RecordTransition(m_nDisplayedSlot, 0, 0, shown->Width(), shown->Height(), src, 0, 0);
    } else if (logged) {
        m_DrawLog.RecordTransition(m_nDisplayedSlot, dx, dy, w, h, src, x, y);
    }
    if (m_pWindow && !m_pWindow->IsClosing()) {
        m_pWindow->Repaint(nullptr);
        m_pWindow->ShowNow();
    }
}

// Spreads the new picture over an 8 by 8 grid of pixel positions in random order. Each step fills
// one position in every cell of the grid; 63 steps do this, and the final full copy supplies the
// last position.
void CScreen::Dissolve(int32_t d) {
    // The 64 numbers come first: the sequence is shared with the scenario's random values.
    int c[64];
    // At step k there are 64 - k positions still free, and c[k] says which of them to take,
    // counted from 1. That keeps the search below inside used[].
    for (int k = 0; k < 64; ++k) c[k] = platform::Random() % (64 - k) + 1;
    bool used[64] = {};
    const Rect dest = OffsetRect({0, 0, m_nTransWidth, m_nTransHeight}, m_ptTransDest.x, m_ptTransDest.y);
    const uint32_t t0 = Now();
    for (int i = 0; i < 63; ++i) {
        // Step i is due i/64 of the way through: with d = 640, step 10 starts at 100 ms.
        if (!WaitUntil(t0 + uint32_t(int64_t(i) * d / 64))) break;
        int q = 0;
        for (int seen = 0;; ++q) {
            if (!used[q] && ++seen == c[i]) break;
        }
        used[q] = true;
        // q gives the row and column within the grid: if c[0] is 10, the tenth free position is q
        // = 9, so row 1 and column 1 of each cell are copied.
        for (int32_t y = q / 8; y < m_nTransHeight; y += 8) {
            for (int32_t x = q % 8; x < m_nTransWidth; x += 8) CopyTransPixel(x, y);
        }
        PresentTransRect(dest);
        if (m_pWindow && m_pWindow->IsAdvanceRequested()) break;
    }
    // A click ends the steps, not the wait: the call keeps to its timetable (a close ends both).
    WaitUntil(t0 + uint32_t(int64_t(63) * d / 64));
    CSurface& shown = *GetDisplaySurface();
    Point at = m_ptTransDest;
    Rect from = m_rcTransSource;
    shown.Copy(at, *m_pSlots[m_nTransSlot], from);
    PresentTransRect(dest);
}

// Columns sweep horizontally, rows vertically.
void CScreen::Wipe(int32_t d, bool forward, bool columns) {
    const uint32_t e = uint32_t(columns ? m_nTransWidth : m_nTransHeight);
    // A zero duration is treated as 1 ms to avoid dividing by zero, so all lines are due after the
    // first millisecond.
    const uint64_t span = d == 0 ? 1 : uint64_t(d);
    const uint32_t t0 = Now();
    uint32_t p = 0;
    auto target = [&] { return uint32_t(std::min<uint64_t>(uint64_t(Now() - t0) * e / span, e)); };
    while (p < e) {
        const uint32_t v = target();
        // However late a pass is, it moves at most 8 lines.
        uint32_t n = p + 8 < v ? p + 8 : target();
        bool open = true;
        if (n > p) {
            n = std::min(n, e);
            const int32_t from = int32_t(forward ? p : e - n), to = int32_t(forward ? n : e - p);
            CopyTransRect(columns ? Rect{from, 0, to, m_nTransHeight} : Rect{0, from, m_nTransWidth, to});
            p = n;
        } else if (m_pWindow) {
            // One wait, ended by the player's first press, which the test below then sees down.
            open = m_pWindow->WaitInEffect(1);
        } else {
            platform::SleepMs(1);
        }
        // A press or a close finishes the picture at once with a full copy, so the slot never
        // stays half wiped.
        if (!open || (m_pWindow && m_pWindow->IsAdvanceRequested())) {
            CopyTransRect({0, 0, m_nTransWidth, m_nTransHeight});
            break;
        }
    }
    const Rect r = OffsetRect({0, 0, m_nTransWidth, m_nTransHeight}, int64_t(m_ptTransDest.x) - m_ptView.x,
                              int64_t(m_ptTransDest.y) - m_ptView.y);
    if (m_pWindow) m_pWindow->Repaint(&r);
}

// Lines are columns (horizontal sweep) or rows; a 16-line band sweeps across and every line in it
// gets one more of its 16 phases per step.
void CScreen::SandWipe(int32_t d, bool forward, bool columns) {
    const int32_t e = columns ? m_nTransWidth : m_nTransHeight;
    const int32_t lineLength = columns ? m_nTransHeight : m_nTransWidth;
    int count[16] = {};
    bool used[16][16] = {};
    const uint32_t t0 = Now();
    int64_t a = 0;
    for (int32_t s = -16; s < e; ++s) {
        const int32_t from = forward ? std::max(s, 0) : std::max(e - s - 16, 0);
        const int32_t to = forward ? std::min(e, s + 16) : std::min(e, e - s);
        for (int32_t l = from; l < to; ++l) {
            const int k = l % 16;
            // m = 0 and m = 1 both take the first free phase.
            const int m = platform::Random() % (16 - count[k]);
            int j = 0;
            for (int seen = 0;; ++j) {
                if (!used[k][j] && (++seen >= m)) break;
            }
            used[k][j] = true;
            for (int32_t i = j; i < lineLength; i += 16) {
                if (columns) CopyTransPixel(l, i);
                else CopyTransPixel(i, l);
            }
            if (++count[k] == 16) {
                count[k] = 0;
                std::fill(std::begin(used[k]), std::end(used[k]), false);
            }
        }
        if (from < to) {
            const Rect band = columns ? Rect{from, 0, to, m_nTransHeight} : Rect{0, from, m_nTransWidth, to};
            PresentTransRect(OffsetRect(band, m_ptTransDest.x, m_ptTransDest.y));
        }
        // No input cuts a sandy wipe short; only a close does.
        if (!WaitUntil(t0 + uint32_t(a / (int64_t(e) + 32)))) break;
        a += d;
    }
    // Completes the picture when a close ended the loop early.
    CopyTransRect({0, 0, m_nTransWidth, m_nTransHeight});
    const Rect r = OffsetRect({0, 0, m_nTransWidth, m_nTransHeight}, int64_t(m_ptTransDest.x) - m_ptView.x,
                              int64_t(m_ptTransDest.y) - m_ptView.y);
    if (m_pWindow) m_pWindow->Repaint(&r);
}

// Fills the destination with blocks of b by b pixels, each in one colour sampled from the source
// slot. Blocks at the right and bottom edges are cut to the rectangle. The source is not changed,
// so levels can be drawn in any order.
void CScreen::DrawMosaicLevel(int32_t b, bool centre) {
    const CSurface& src = *m_pSlots[m_nTransSlot];
    CSurface& dst = *GetDisplaySurface();
    const int32_t w = m_nTransWidth, h = m_nTransHeight;
    // Takes coordinates relative to the clipped source and returns a four-byte pixel; an 8-bit
    // source is looked up in its palette, which has four bytes per entry.
    auto sample = [&](int64_t sx, int64_t sy) {
        uint32_t v;
        const uint8_t* row = src.Row(m_rcTransSource.top + int32_t(sy));
        const int32_t x = m_rcTransSource.left + int32_t(sx);
        std::memcpy(&v, m_nTransSourceBytes == 1 ? src.Palette() + size_t(row[x]) * 4 : row + size_t(x) * 4, 4);
        return v;
    };
    for (int64_t j = 0; j * b < h; ++j) {
        const int32_t y0 = int32_t(j * b), y1 = int32_t(std::min<int64_t>(y0 + int64_t(b), h));
        uint8_t* first = dst.Row(m_ptTransDest.y + y0) + size_t(m_ptTransDest.x) * 4;
        for (int64_t i = 0; i * b < w; ++i) {
            // Corner sampling uses the block numbers as coordinates, so coarse levels magnify the corner.
            const uint32_t v = centre ? sample(std::min<int64_t>(i * b + b / 2, w - 1), std::min<int64_t>(j * b + b / 2, h - 1))
                                      : sample(i, j);
            const int32_t x0 = int32_t(i * b), x1 = int32_t(std::min<int64_t>(x0 + int64_t(b), w));
            for (int32_t x = x0; x < x1; ++x) std::memcpy(first + size_t(x) * 4, &v, 4);
        }
        // Only a block row's first line is computed; the others are copies of it.
        for (int32_t y = y0 + 1; y < y1; ++y) {
            std::memcpy(dst.Row(m_ptTransDest.y + y) + size_t(m_ptTransDest.x) * 4, first, size_t(w) * 4);
        }
    }
}

namespace {

// Finds the smallest count, at least 1, for which 2 to that power reaches the longer side: 640 by
// 480 gives 10, since 512 is too small and 1024 is enough, while a longer side of 512 gives 9.
int MosaicLevels(int32_t w, int32_t h) {
    int levels = 1;
    for (int32_t n = std::max(w, h) - 1; n > 1; n /= 2) ++levels;
    return levels;
}

}  // namespace

// Goes from one block over the whole rectangle down to blocks of two pixels, halving each time.
// With d = 1000 and 10 levels, each level is shown for 100 ms. It returns at once on a press or a
// close and leaves the sharp picture to Transition.
void CScreen::MosaicIn(int32_t d, bool centre) {
    const int levels = MosaicLevels(m_nTransWidth, m_nTransHeight);
    const int32_t step = d / levels;
    const Rect dest = OffsetRect({0, 0, m_nTransWidth, m_nTransHeight}, m_ptTransDest.x, m_ptTransDest.y);
    int64_t b = int64_t(1) << levels;
    int k = 0;
    const uint32_t t0 = Now();
    while (b > 1) {
        if (m_pWindow && m_pWindow->IsAdvanceRequested()) return;
        DrawMosaicLevel(int32_t(b), centre);
        b /= 2;
        ++k;
        PresentTransRect(dest);
        if (!WaitUntil(t0 + uint32_t(int64_t(k) * step))) return;
    }
}

// The reverse of MosaicIn: blocks double from two pixels until one covers both sides. Each level
// is drawn after its wait, not before, so the first step still shows the picture as it was.
void CScreen::MosaicOut(int32_t d, bool centre) {
    const int levels = MosaicLevels(m_nTransWidth, m_nTransHeight);
    const int32_t step = d / levels;
    const Rect dest = OffsetRect({0, 0, m_nTransWidth, m_nTransHeight}, m_ptTransDest.x, m_ptTransDest.y);
    int64_t b = 1;
    uint32_t t = Now();
    if (!(m_pWindow && m_pWindow->IsAdvanceRequested())) {
        for (;;) {
            // Deadlines advance from the previous deadline instead of the current time, so a slow
            // level is made up for by shorter waits later.
            t += uint32_t(step);
            if (!WaitUntil(t)) break;
            b *= 2;
            DrawMosaicLevel(int32_t(b), centre);
            PresentTransRect(dest);
            if ((b >= m_nTransWidth && b >= m_nTransHeight) || (m_pWindow && m_pWindow->IsAdvanceRequested())) break;
        }
    }
    // Reached on every path, including a press before the first level, because Transition logs a
    // black rectangle whatever happened here. The fill is not presented here; Transition's repaint
    // shows it.
    Rect black = dest;
    GetDisplaySurface()->FillRectRGB(black, 0, 0, 0);
}
