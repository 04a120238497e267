/*
 * Keeps the stage's pictures in numbered slots and draws into them: creating, loading, filling,
 * copying, blending, stretching, and choosing which one the window shows. A drawing call first
 * turns its slot number into an index, then changes the surface, then adds an entry to the drawing
 * log where the operation is one the log keeps, and last asks the window to repaint if the shown
 * slot was touched. The log works in the other direction through the overrides at the end, which
 * hand it surfaces and rebuild slots for a replay. Init has to succeed before the two start-up
 * slots and the work surface exist.
 */
#include "graphics/screen.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "graphics/effect_colour_fade.h"
#include "graphics/stage_window.h"
#include "graphics/surface_blend.h"
#include "resources/file_names.h"

const Rect theScreenRect{0, 0, SCREEN_WIDTH, SCREEN_HEIGHT};

namespace {

std::unique_ptr<CSurface> BlackSurface(int32_t w, int32_t h) {
    auto s = std::make_unique<CSurface>();
    if (!s->Create32Bit(w, h, false)) return nullptr;
    return s;
}

// Clamping comes before the narrowing cast: 300 becomes 255 and -5 becomes 0, where a bare cast
// would turn 256 into 0, fully opaque into invisible.
uint8_t OpacityByte(int32_t opacity) { return uint8_t(std::clamp(opacity, 0, 255)); }

}  // namespace

CScreen::CScreen(CStageWindow* window) : m_pWindow(window) { m_DrawLog.SetStage(this); }

// Defined here because the header only forward-declares CColourFade, and destroying the unique_ptr
// that holds one needs the complete type.
CScreen::~CScreen() = default;

bool CScreen::Init() {
    // Slots 0 and 1 exist from start-up and are not recorded.
    for (uint32_t i = 0; i < 2; ++i) {
        m_pSlots[i] = BlackSurface(SCREEN_WIDTH, SCREEN_HEIGHT);
        if (!m_pSlots[i]) return false;
    }
    m_pWork = BlackSurface(SCREEN_WIDTH, SCREEN_HEIGHT);
    return m_pWork != nullptr;
}

// On refusal out is left unset, so callers test the result before they read the index; the same
// holds for WrappedSlot.
bool CScreen::StrictSlot(int32_t slot, uint32_t& out) {
    if (slot < 0 || slot >= int32_t(SCREEN_SLOT_COUNT)) return false;
    out = uint32_t(slot);
    return true;
}

// Slot 130 becomes 2 here, while the strict form refuses it. Negative numbers are refused before
// the cast, which would otherwise turn them into large valid-looking values.
bool CScreen::WrappedSlot(int32_t slot, uint32_t& out) {
    if (slot < 0) return false;
    out = uint32_t(slot) % SCREEN_SLOT_COUNT;
    return true;
}

CSurface* CScreen::GetSlot(int32_t slot) {
    uint32_t s;
    return WrappedSlot(slot, s) ? m_pSlots[s].get() : nullptr;
}

// Answers the slot last shown even while the display is off, and null once that slot has been
// deleted.
CSurface* CScreen::GetDisplaySurface() { return m_pSlots[m_nDisplayedSlot % SCREEN_SLOT_COUNT].get(); }

void CScreen::RepaintSlotRect(uint32_t slot, const Rect& rect) {
    if (!m_bDisplayOn || slot != m_nDisplayedSlot || !m_pWindow) return;
    // Slot coordinates become window coordinates by subtracting the view offset: with the view at
    // (100, 50), slot rectangle {120, 60, 140, 80} is repainted as {20, 10, 40, 30}. The offset is
    // widened before it is negated, since the negative of INT32_MIN does not fit in 32 bits.
    const Rect r = IntersectRects(OffsetRect(rect, -int64_t(m_ptView.x), -int64_t(m_ptView.y)), theScreenRect);
    if (!r.IsEmpty()) m_pWindow->Repaint(&r);
}

// Does not look at m_bDisplayOn, because HideDisplay calls it after clearing that flag to get the
// picture taken off the window.
void CScreen::RepaintAll() {
    if (m_pWindow) m_pWindow->Repaint(nullptr);
}

// A width or height of zero or less only deletes the slot and still counts as success. False means
// a bad slot number or a surface that could not be made; in the latter case the old one is already
// gone and its deletion logged.
bool CScreen::CreateSlot(int32_t slot, int32_t w, int32_t h) {
    uint32_t s;
    if (!StrictSlot(slot, s)) return false;
    // A plain black surface of the same size is what a new one would be: it is
    // cleared in place, so a replayed log costs no fresh memory for it.
    std::unique_ptr<CSurface> reused;
    if (m_pSlots[s]) {
        const CSurface& old = *m_pSlots[s];
        if (w > 0 && h > 0 && old.Width() == w && old.Height() == h && old.BitsPerPixel() == 32 &&
            !old.HasAlphaFlag() && !old.AlphaPlane()) {
            reused = std::move(m_pSlots[s]);
            reused->Clear(0, 0, 0);
        }
        m_pSlots[s].reset();
        m_DrawLog.RecordDelete(s);
    }
    bool ok = true;
    if (w > 0 && h > 0) {
        m_pSlots[s] = reused ? std::move(reused) : BlackSurface(w, h);
        ok = m_pSlots[s] != nullptr;
        if (ok) m_DrawLog.RecordCreate(s, w, h);
    }
    if (m_bDisplayOn && s == m_nDisplayedSlot) RepaintAll();
    return ok;
}

// The slot ends up with the larger of both sizes on each axis: an 800x600 slot given a 1000x300
// image becomes 1000x600. The slot is assigned only once the new surface is complete, and image
// must not be null.
bool CScreen::PlaceImage(uint32_t slot, std::unique_ptr<CSurface> image) {
    auto& current = m_pSlots[slot];
    if (!current || (current->Width() <= image->Width() && current->Height() <= image->Height())) {
        current = std::move(image);
        return true;
    }
    // A larger slot keeps its size: the image goes to its top-left corner over black.
    const int32_t w = std::max(current->Width(), image->Width()), h = std::max(current->Height(), image->Height());
    auto big = std::make_unique<CSurface>();
    if (!big->Create32Bit(w, h, image->HasAlphaFlag())) return false;
    if (image->HasAlphaFlag() && !big->CreateAlphaPlane(w, h, true)) return false;
    Point at{};
    Rect all = image->Bounds();
    big->CopyWithAlpha(at, *image, all);
    current = std::move(big);
    return true;
}

bool CScreen::LoadImage(int32_t slot, const char* name) {
    uint32_t s;
    if (!WrappedSlot(slot, s) || !name || !m_pWindow) return false;
    std::string file = name;
    AppendDefaultExt(file, ".kkp");
    // An 8-bit slot is dropped before loading, so its size does not count in PlaceImage. The
    // deletion is logged at once because it stands even if the load then fails.
    if (m_pSlots[s] && m_pSlots[s]->BitsPerPixel() == 8) {
        m_pSlots[s].reset();
        m_DrawLog.RecordDelete(s);
    }
    auto image = m_pWindow->LoadImageFile(file.c_str(), false);
    if (!image) return false;
    const bool had = m_pSlots[s] != nullptr;
    if (!PlaceImage(s, std::move(image))) return false;
    // Logged only after the image is in place, so a failed load leaves no deletion in the log for
    // a slot that still has its picture.
    if (had) m_DrawLog.RecordDelete(s);
    // The log keeps 15 characters: a name that its extension would push past them is kept as given,
    // and a name without extension finds the image all the same.
    const std::string& logged = file.size() <= 15 ? file : std::string(name);
    const CSurface& now = *m_pSlots[s];
    m_DrawLog.RecordImage(s, logged.c_str(), now.Width(), now.Height());
    RepaintSlotRect(s, now.Bounds());
    return true;
}

void CScreen::FillSlot(int32_t slot, uint8_t r, uint8_t g, uint8_t b) {
    uint32_t s;
    if (!StrictSlot(slot, s) || !m_pSlots[s]) return;
    m_pSlots[s]->Clear(r, g, b);
    m_DrawLog.RecordFill(s, r, g, b);
    if (m_bDisplayOn && s == m_nDisplayedSlot) RepaintAll();
}

void CScreen::FillSlotRect(int32_t slot, uint8_t r, uint8_t g, uint8_t b, int32_t x, int32_t y, int32_t w, int32_t h,
                           bool xorFill) {
    uint32_t s;
    if (!WrappedSlot(slot, s) || !m_pSlots[s]) return;
    // A negative width or height extends left or up: x 50 with w -20 covers 30 to 50.
    const Rect asked = NormalizeRect({x, y, ClampToInt32(int64_t(x) + w), ClampToInt32(int64_t(y) + h)});
    Rect rect = asked;
    if (xorFill) {
        m_pSlots[s]->XorFillRect(rect, r, g, b);
    } else {
        m_pSlots[s]->FillRectRGB(rect, r, g, b);
        // The log gets the rectangle as asked for, the repaint gets rect as the fill leaves it.
        // XOR fills are not logged.
        m_DrawLog.RecordFillRect(s, asked.left, asked.top, asked.Width(), asked.Height(), r, g, b);
    }
    RepaintSlotRect(s, rect);
}

// The result is what the caller must repaint: empty when the slot is not shown, and {-1, -1, -1,
// -1}, which also counts as empty, when there is no surface.
Rect CScreen::CopyToSlot(int32_t dst, Point destPoint, const CSurface& source, Rect sourceRect) {
    uint32_t d;
    if (!WrappedSlot(dst, d) || !m_pSlots[d]) return {-1, -1, -1, -1};
    const Rect covered = m_pSlots[d]->Copy(destPoint, source, sourceRect);
    return m_bDisplayOn && d == m_nDisplayedSlot ? covered : Rect{};
}

void CScreen::CopyWithAlphaToSlot(int32_t dst, Point destPoint, const CSurface& source, Rect sourceRect) {
    uint32_t d;
    if (WrappedSlot(dst, d) && m_pSlots[d]) m_pSlots[d]->CopyWithAlpha(destPoint, source, sourceRect);
}

void CScreen::CopySlot(int32_t src, int32_t x, int32_t y, int32_t w, int32_t h, int32_t dst, int32_t dx, int32_t dy) {
    uint32_t s, d;
    if (!WrappedSlot(src, s) || !WrappedSlot(dst, d) || !m_pSlots[s] || !m_pSlots[d]) return;
    const Rect from{x, y, ClampToInt32(int64_t(x) + w), ClampToInt32(int64_t(y) + h)};
    const Rect covered = CopyToSlot(int32_t(d), {dx, dy}, *m_pSlots[s], from);
    m_DrawLog.RecordCopy(d, dx, dy, w, h, s, x, y);
    if (!covered.IsEmpty()) RepaintSlotRect(d, covered);
}

void CScreen::BlitSlot(int32_t src, int32_t x, int32_t y, int32_t w, int32_t h, int32_t dst, int32_t dx, int32_t dy) {
    uint32_t s, d;
    if (!WrappedSlot(src, s) || !WrappedSlot(dst, d) || !m_pSlots[s] || !m_pSlots[d]) return;
    const Rect from{x, y, ClampToInt32(int64_t(x) + w), ClampToInt32(int64_t(y) + h)};
    const Rect covered = m_pSlots[d]->DrawTransparent({dx, dy}, *m_pSlots[s], from);
    m_DrawLog.RecordBlit(d, dx, dy, w, h, s, x, y);
    RepaintSlotRect(d, covered);
}

void CScreen::BlendSlot(int32_t src, int32_t x, int32_t y, int32_t w, int32_t h, int32_t dst, int32_t dx, int32_t dy,
                        int32_t opacity) {
    BlendSlotWith(false, src, x, y, w, h, dst, dx, dy, opacity);
}

void CScreen::BlendSlotAlpha(int32_t src, int32_t x, int32_t y, int32_t w, int32_t h, int32_t dst, int32_t dx,
                             int32_t dy, int32_t opacity) {
    BlendSlotWith(true, src, x, y, w, h, dst, dx, dy, opacity);
}

void CScreen::BlendSlotWith(bool alpha, int32_t src, int32_t x, int32_t y, int32_t w, int32_t h, int32_t dst,
                            int32_t dx, int32_t dy, int32_t opacity) {
    uint32_t s, d;
    if (!StrictSlot(src, s) || !StrictSlot(dst, d) || !m_pSlots[s] || !m_pSlots[d]) return;
    Point at{dx, dy};
    Rect from{x, y, ClampToInt32(int64_t(x) + w), ClampToInt32(int64_t(y) + h)};
    const uint8_t o = OpacityByte(opacity);
    // The log and the repaint below use at and from as they stand after this call, not the
    // original arguments. When it answers false, nothing is logged or repainted.
    if (!(alpha ? BlendSurfaceAlpha : BlendSurface)(*m_pSlots[d], at, *m_pSlots[s], from, o)) return;
    if (alpha) m_DrawLog.RecordBlendAlpha(d, at.x, at.y, from.Width(), from.Height(), s, from.left, from.top, opacity);
    else m_DrawLog.RecordBlend(d, at.x, at.y, from.Width(), from.Height(), s, from.left, from.top, opacity);
    RepaintSlotRect(d, {at.x, at.y, at.x + from.Width(), at.y + from.Height()});
}

bool CScreen::StretchSlot(int32_t mode, int32_t src, const Rect& srcRect, int32_t dst, const Rect& dstRect) {
    uint32_t s, d;
    if (!WrappedSlot(src, s) || !WrappedSlot(dst, d) || !m_pSlots[s] || !m_pSlots[d]) return false;
    if (mode == 0) {
        m_pSlots[d]->StretchFrom(*m_pSlots[s], srcRect, dstRect);
    } else if (mode == 1) {
        // Scaling goes through a temporary surface of the destination's size, so that transparency
        // is applied to the scaled pixels.
        const Rect to = NormalizeRect(dstRect);
        auto temp = BlackSurface(to.Width(), to.Height());
        if (!temp) return true;
        temp->StretchFrom(*m_pSlots[s], srcRect, temp->Bounds());
        m_pSlots[d]->DrawTransparent({to.left, to.top}, *temp, temp->Bounds());
    } else {
        return false;
    }
    RepaintSlotRect(d, NormalizeRect(dstRect));
    return true;
}

void CScreen::ShowSlot(int32_t slot, int32_t x, int32_t y) {
    uint32_t s;
    if (!StrictSlot(slot, s)) return;
    // Showing the same slot at the same offset again costs no repaint. After HideDisplay the test
    // fails, so the same call brings the picture back.
    if (m_bDisplayOn && m_nDisplayedSlot == s && m_ptView == Point{x, y}) return;
    if (!m_pSlots[s] || m_pSlots[s]->BitsPerPixel() != 32) return;
    m_bDisplayOn = 1;
    m_nDisplayedSlot = s;
    m_ptView = {x, y};
    RepaintAll();
}

void CScreen::HideDisplay() {
    if (!m_bDisplayOn) return;
    m_bDisplayOn = 0;
    RepaintAll();
}

// False only means an unusable slot; missing or short data leaves the slot unchanged and answers
// true.
bool CScreen::LoadThumbnail(const uint8_t* thumbnail, size_t size, int32_t slot, int32_t x, int32_t y) {
    uint32_t s;
    if (!WrappedSlot(slot, s) || !m_pSlots[s]) return false;
    if (!thumbnail || size < THUMB_BYTES) return true;
    auto temp = BlackSurface(THUMB_WIDTH, THUMB_HEIGHT);
    if (!temp) return true;
    for (int32_t row = 0; row < THUMB_HEIGHT; ++row) {
        uint8_t* d = temp->Row(row);
        const uint8_t* p = thumbnail + size_t(row) * THUMB_WIDTH * 3;
        // Widens 3-byte pixels to 4: pixel 10 of row 2 is read at byte 2 * 336 + 30 = 702 and
        // written at byte 40 of its row.
        for (int32_t i = 0; i < THUMB_WIDTH; ++i) std::memcpy(d + i * 4, p + i * 3, 3);
    }
    Point at{x, y};
    Rect all = temp->Bounds();
    m_pSlots[s]->Copy(at, *temp, all);
    return true;
}

// The log's view of the slots.
CSurface* CScreen::SlotSurface(uint32_t slot) {
    return slot < SCREEN_SLOT_COUNT ? m_pSlots[slot].get() : nullptr;
}

bool CScreen::RecreateSlot(uint32_t slot, int32_t w, int32_t h) { return CreateSlot(int32_t(slot), w, h); }

// Unlike LoadImage, this adds no extension, writes no log entry and repaints nothing.
bool CScreen::LoadSlotImage(uint32_t slot, const char* name) {
    auto image = ReadImage(name);
    return image && PlaceImage(slot, std::move(image));
}

std::unique_ptr<CSurface> CScreen::ReadImage(const char* name) {
    return m_pWindow ? m_pWindow->LoadImageFile(name, false) : nullptr;
}
