// The transitions that run as effect objects, the region transitions (blinds,
// block sweep) and the crossfade.
#include <algorithm>
#include <cstring>
#include <tuple>
#include <vector>

#include "graphics/effect_colour_fade.h"
#include "graphics/effect_kernels.h"
#include "graphics/effect_objects.h"
#include "graphics/screen.h"
#include "graphics/stage_window.h"
#include "platform/clock.h"

namespace {

uint32_t Now() { return platform::NowMs(); }

bool IsDue(uint32_t at) { return int32_t(Now() - at) >= 0; }

// Bands that meet along a whole side become one, so the bands of steps drawn together are
// copied as wide as they lie rather than one narrow band at a time.
void MergeBands(std::vector<Rect>& bands) {
    std::erase_if(bands, [](const Rect& b) { return b.IsEmpty(); });
    for (const bool sideBySide : {true, false}) {
        std::sort(bands.begin(), bands.end(), [&](const Rect& x, const Rect& y) {
            return sideBySide ? std::tie(x.top, x.bottom, x.left) < std::tie(y.top, y.bottom, y.left)
                              : std::tie(x.left, x.right, x.top) < std::tie(y.left, y.right, y.top);
        });
        size_t n = 0;
        for (size_t k = 0; k < bands.size(); ++k) {
            const Rect b = bands[k];
            Rect* m = n ? &bands[n - 1] : nullptr;
            if (m && sideBySide && m->top == b.top && m->bottom == b.bottom && b.left <= m->right) {
                m->right = std::max(m->right, b.right);
            } else if (m && !sideBySide && m->left == b.left && m->right == b.right && b.top <= m->bottom) {
                m->bottom = std::max(m->bottom, b.bottom);
            } else {
                bands[n++] = b;
            }
        }
        bands.resize(n);
    }
}

}  // namespace

bool CScreen::IsAdvanceRequested() { return m_pWindow && m_pWindow->IsAdvanceRequested(); }

void CScreen::ShowFadeImage() {
    if (!m_pFadeImage || !m_pWindow) return;
    Point at{m_rcFade.left, m_rcFade.top};
    Rect all = m_pFadeImage->Bounds();
    ShowWindow(WindowSurface().Copy(at, *m_pFadeImage, all));
}

void CScreen::CopyTransBand(const Rect& rel) {
    const Rect band = IntersectRects(rel, {0, 0, m_nTransWidth, m_nTransHeight});
    if (band.IsEmpty()) return;
    Point at{m_ptTransDest.x + band.left, m_ptTransDest.y + band.top};
    Rect from = OffsetRect(band, m_rcTransSource.left, m_rcTransSource.top);
    GetDisplaySurface()->Copy(at, *m_pSlots[m_nTransSlot], from);
    PresentTransRect(OffsetRect(band, m_ptTransDest.x, m_ptTransDest.y));
}

// The bands of one step, row by row across all of them (narrow column bands copied one
// at a time would walk the pictures column-wise), into the slot and the window alike.
void CScreen::CopyTransBands(std::vector<Rect>& bands) {
    for (Rect& b : bands) b = IntersectRects(b, {0, 0, m_nTransWidth, m_nTransHeight});
    MergeBands(bands);
    Rect bound{};
    for (const Rect& b : bands) {
        bound = bound.IsEmpty() ? b
                                : Rect{std::min(bound.left, b.left), std::min(bound.top, b.top),
                                       std::max(bound.right, b.right), std::max(bound.bottom, b.bottom)};
    }
    if (bound.IsEmpty()) return;
    CSurface* window = m_pWindow ? &WindowSurface() : nullptr;
    const int64_t dx = int64_t(m_ptTransDest.x) - m_ptView.x, dy = int64_t(m_ptTransDest.y) - m_ptView.y;
    for (int32_t y = bound.top; y < bound.bottom; ++y) {
        uint8_t* slotRow = m_pTransDestBits + size_t(y) * m_nTransDestPitch;
        const int64_t wy = dy + y;
        uint8_t* windowRow = window && wy >= 0 && wy < SCREEN_HEIGHT ? window->Row(int32_t(wy)) : nullptr;
        for (const Rect& b : bands) {
            if (y < b.top || y >= b.bottom) continue;
            if (m_nTransSourceBytes == 4) {
                std::memcpy(slotRow + size_t(b.left) * 4, m_pTransSourceBits + size_t(y) * m_nTransSourcePitch + size_t(b.left) * 4,
                            size_t(b.Width()) * 4);
            } else {
                for (int32_t x = b.left; x < b.right; ++x) CopyTransPixel(x, y);
            }
            if (!windowRow) continue;
            const int64_t x0 = std::max<int64_t>(dx + b.left, 0), x1 = std::min<int64_t>(dx + b.right, SCREEN_WIDTH);
            if (x0 < x1)
                std::memcpy(windowRow + size_t(x0) * 4, slotRow + size_t(x0 - dx) * 4, size_t(x1 - x0) * 4);
        }
    }
    ShowWindow(OffsetRect(bound, dx, dy));
}

void CScreen::RunEffect(CEffect& effect) {
    // The message windows stay composed over the picture while these effects run.
    m_bTransition = 0;
    CSurface& shown = *GetDisplaySurface();
    const CSurface& source = *m_pSlots[m_nTransSlot];
    auto cut = [&] {
        Point at{};
        Rect all = shown.Bounds();
        shown.Copy(at, source, all);
    };
    if (!effect.Setup()) {
        // The log shows the new picture, so the window must too.
        cut();
        return;
    }
    uint32_t t0 = Now();
    while (!effect.IsDone()) {
        // The time a frame takes to draw counts toward the next one, so the effect keeps its duration.
        const uint32_t now = Now();
        if (effect.Update(now - t0)) {
            effect.Draw();
            t0 = now;
            if (effect.IsDone()) break;
        }
        if (!WaitUntil(Now() + 1)) {
            cut();
            break;
        }
    }
    effect.Release();
}

void CScreen::RunWipeTransition(int32_t d, int32_t p2, int32_t p3, int32_t p4) {
    CStripeWipe wipe({this, m_pSlots[m_nTransSlot].get(), GetDisplaySurface(), d, p2, p4, p3});
    RunEffect(wipe);
}

void CScreen::RunSplitTransition(int32_t d, int index) {
    const EffectDesc desc{this, d, m_pSlots[m_nTransSlot].get(), GetDisplaySurface(), GetDisplaySurface()};
    switch (index) {
        case 0: { CSlideEffectH e(desc); RunEffect(e); break; }
        case 1: { CSplitEffectH e(desc); RunEffect(e); break; }
        case 2: { CSlideEffectV e(desc); RunEffect(e); break; }
        case 3: { CSplitEffectV e(desc); RunEffect(e); break; }
        default: break;
    }
}

// Every step reveals the next slice of every blind. Steps past the extent draw nothing;
// their time is waited in one go.
void CScreen::Blinds(int32_t d, int32_t p1, int32_t p2, bool rows) {
    const int64_t e = rows ? m_nTransHeight : m_nTransWidth;
    if (p1 < p2) p2 = 1;
    const int64_t steps = (int64_t(p1) + p2 - 1) / p2;
    const int64_t stepTime = d / steps;
    const uint32_t t0 = Now();
    const int64_t drawn = std::min(steps, (e + p2 - 1) / p2);
    bool open = true;
    std::vector<Rect> bands;
    for (int64_t k = 0; open && k < drawn;) {
        // The steps already due by now are drawn together and shown once.
        int64_t next = k + 1;
        while (next < drawn && IsDue(t0 + uint32_t(next * stepTime))) ++next;
        bands.clear();
        for (; k < next; ++k) {
            for (int64_t o = k * p2; o < e; o += p1) {
                const int64_t len = o + p2 > e ? e - o : (k + 1) * p2 > p1 ? p1 - k * p2 : p2;
                const int32_t a = int32_t(o), b = int32_t(std::min(o + len, e));
                bands.push_back(rows ? Rect{0, a, m_nTransWidth, b} : Rect{a, 0, b, m_nTransHeight});
            }
        }
        CopyTransBands(bands);
        open = WaitUntil(t0 + uint32_t(k * stepTime));
    }
    if (open && drawn < steps) WaitUntil(t0 + uint32_t(steps * stepTime));
    CopyTransBand({0, 0, m_nTransWidth, m_nTransHeight});
}

// Each block fills with strips from both of its ends toward its middle; a forward strip
// moves from the first block to the last while its mirrored partner moves back.
void CScreen::BlockSweep(int32_t d, int32_t p1, int32_t p2, bool rows) {
    const int64_t e = rows ? m_nTransHeight : m_nTransWidth;
    if (p2 > p1) p2 = 1;
    const int64_t strips = (int64_t(p1) + p2 - 1) / p2;
    const int64_t blocks = (e + p1 - 1) / p1;
    const int64_t passes = strips - strips / 2;
    const int64_t stepTime = d / (blocks * passes);
    const uint32_t t0 = Now();
    auto band = [&](int64_t o) {
        const int32_t a = int32_t(std::clamp<int64_t>(o, 0, e)), b = int32_t(std::clamp<int64_t>(o + p2, 0, e));
        return rows ? Rect{0, a, m_nTransWidth, b} : Rect{a, 0, b, m_nTransHeight};
    };
    // A pass whose strips all lie outside the extent draws nothing.
    auto outside = [&](int64_t pass) {
        const int64_t a = pass * p2, mirrored = blocks * p1 - a - p2;
        return a >= e && mirrored - (blocks - 1) * p1 >= e;
    };
    const int64_t steps = passes * blocks;
    bool open = true;
    std::vector<Rect> bands;
    for (int64_t s = 0; open && s < steps;) {
        if (s % blocks == 0 && outside(s / blocks)) {
            // Skip to the first pass whose mirrored strip comes back into the extent, keeping the timetable.
            const int64_t next = std::max(s / blocks + 1, (int64_t(p1) - e) / p2 - 2);
            s = std::min(next, passes) * blocks;
            open = WaitUntil(t0 + uint32_t(s * stepTime));
            continue;
        }
        // The steps already due by now are drawn together and shown once, up to a pass that draws nothing.
        int64_t next = s + 1;
        while (next < steps && !(next % blocks == 0 && outside(next / blocks)) && IsDue(t0 + uint32_t(next * stepTime)))
            ++next;
        bands.clear();
        for (; s < next; ++s) {
            const int64_t a = s / blocks * p2, j = s % blocks;
            const int64_t mirrored = blocks * p1 - a - p2;
            bands.push_back(band(a + j * p1));
            bands.push_back(band(mirrored - j * p1));
        }
        CopyTransBands(bands);
        open = WaitUntil(t0 + uint32_t(s * stepTime));
    }
    CopyTransBand({0, 0, m_nTransWidth, m_nTransHeight});
}

bool CScreen::Crossfade(int32_t d) {
    const int32_t w = m_nTransWidth, h = m_nTransHeight;
    CSurface work, oldPicture, newPicture;
    if (!work.Create32Bit(w, h, false)) {
        if (m_pWindow) m_pWindow->ShowError("ワークの作成に失敗しました。\nメモリ不足の可能性があります。");
        return false;
    }
    if (!oldPicture.Create32Bit(w, h, false) || !newPicture.Create32Bit(w, h, false)) {
        if (m_pWindow) m_pWindow->ShowError("メモリ不足の為、フェードインの実行ができません。");
        return false;
    }
    CSurface& shown = *GetDisplaySurface();
    // Both pictures show the message windows where they stand in the window.
    const Rect inWindow =
        OffsetRect({0, 0, w, h}, int64_t(m_ptTransDest.x) - m_ptView.x, int64_t(m_ptTransDest.y) - m_ptView.y);
    Point at{};
    Rect from = m_rcTransSource;
    newPicture.Copy(at, *m_pSlots[m_nTransSlot], from);
    if (m_pMsgWindows) m_pMsgWindows->DrawAll(newPicture, {0, 0}, inWindow);
    at = {};
    from = OffsetRect({0, 0, w, h}, m_ptTransDest.x, m_ptTransDest.y);
    oldPicture.Copy(at, shown, from);
    if (m_pMsgWindows) m_pMsgWindows->DrawAll(oldPicture, {0, 0}, inWindow);
    at = {};
    Rect all = oldPicture.Bounds();
    work.Copy(at, oldPicture, all);

    m_pFadeImage = &work;
    m_rcFade = inWindow;
    const uint32_t t0 = Now();
    unsigned prev = 0, parity = 0;
    for (;;) {
        if (!WaitUntil(t0 + FadeAlphaAfter(prev, d))) break;
        const unsigned alpha = FadeAlpha(Now() - t0, d);
        if (alpha == prev) continue;
        prev = alpha;
        for (int32_t y = 0; y < h; ++y)
            CrossfadeRow(work.Row(y), oldPicture.Row(y), newPicture.Row(y), size_t(w), unsigned(y) + parity, alpha);
        ShowFadeImage();
        parity = 1 - parity;
        if (alpha == 255 || IsAdvanceRequested()) break;
    }
    m_pFadeImage = nullptr;
    m_bTransition = 0;
    at = m_ptTransDest;
    from = m_rcTransSource;
    shown.Copy(at, *m_pSlots[m_nTransSlot], from);
    if (m_pWindow && !m_pWindow->IsClosing()) m_pWindow->Repaint(&m_rcFade);
    return true;
}
