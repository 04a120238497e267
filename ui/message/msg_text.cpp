#include "ui/message/msg_text.h"

#include "core/game_app.h"
#include "graphics/image_file_loader.h"
#include "graphics/surface.h"
#include "resources/image_file_set.h"
#include "ui/ui_window.h"

#include <algorithm>

// Weight and slant match the starting values of m_bBold and m_bItalic.
CMsgText::CMsgText(CUiWindow& window, CMsgHost& host) : CSysButtonBar(window, host) {
    m_Font.Create(MSG_DEFAULT_FONT_SIZE, FW_HEAVY, false, theApp.GetFontRec());
}

// m_bShown stays as it is, which is how ReopenBar knows whether to open the bar again.
void CMsgText::CloseBar() {
    if (IsActive()) CSysButtonBar::OnClosed();
}

void CMsgText::ReopenBar() {
    if (m_bShown && Open()) OnOpening();
}

void CMsgText::FreeSurfaces() {
    CloseBar();
    // The bar was given bare pointers to the images, so they are taken back before the images are
    // freed.
    CSysButtonBar::Setup(nullptr, nullptr, 0, 0, nullptr, nullptr, nullptr);
    m_pFrame.reset();
    m_pText.reset();
    m_pButtons.reset();
    m_pIndicator.reset();
    // Whatever needs the images waits for the next successful setup.
    m_bSetUp = m_bShown = m_bVisible = 0;
}

bool CMsgText::Setup(const char* frameName, const char* buttonsName, const char* indicatorName,
                     const char* maskName) {
    // Read before FreeSurfaces clears the flags; the rectangle is taken now as well, because place
    // and size change below.
    const bool repaint = m_bSetUp && m_bShown && m_bVisible;
    const Rect old = ScreenRect();
    FreeSurfaces();

    // A window that was on screen is gone either way, so its place is repainted.
    const auto fail = [&] {
        FreeSurfaces();
        if (repaint) m_window.Repaint(old);
        return false;
    };
    CImageFileSet* set = m_window.ImageSet();
    if (!set || !frameName) return fail();
    const ImageMessageFn show = [this](const std::string& text) { m_window.ShowNotice(text); };
    m_pFrame = LoadImageFile(*set, frameName, false, show);
    if (!m_pFrame) return fail();
    // A null name leaves the picture out, but a named one that does not load fails the whole
    // setup.
    if (buttonsName && !(m_pButtons = LoadImageFile(*set, buttonsName, false, show))) return fail();
    if (indicatorName && !(m_pIndicator = LoadImageFile(*set, indicatorName, false, show))) return fail();

    // The window does not keep its place over a new setup; the caller has to move it and show it
    // again.
    m_ptPos = m_ptHome = Point{};
    m_nWidth = m_pFrame->Width();
    m_nHeight = m_pFrame->Height();
    m_pText = std::make_unique<CSurface>();
    if (!m_pText->Create32Bit(m_nWidth, m_nHeight, true) || !m_pText->CreateAlphaPlane(m_nWidth, m_nHeight, true))
        return fail();
    m_pText->Clear(0, 0, 0);
    if (repaint) m_window.Repaint(old);

    CSysButtonBar::Setup(frameName, m_pFrame.get(), m_nWidth, m_nHeight, m_pButtons.get(), maskName,
                         m_pIndicator.get());
    m_bSetUp = 1;
    return true;
}

void CMsgText::Show() {
    if (!m_bSetUp || m_bShown) return;
    m_bShown = m_bVisible = 1;
    // A window without a bar (no sheets, or one that failed to load) shows without it.
    if (Open()) OnOpening();
    InvalidateAll();
}

void CMsgText::Hide() {
    // The flags go first, so that Draw already leaves the window out when its place is repainted.
    m_bShown = m_bVisible = 0;
    CSysButtonBar::OnClosed();
    InvalidateAll();
}

void CMsgText::MoveTo(int32_t x, int32_t y) {
    if (!m_bSetUp) return;
    const Rect old = ScreenRect();
    m_ptPos = m_ptHome = Point{x, y};
    const Rect now = ScreenRect();
    // One repaint covers both places: a 100 by 50 window moved from 0,0 to 30,20 repaints 0,0 to
    // 130,70.
    const Rect both{std::min(old.left, now.left), std::min(old.top, now.top), std::max(old.right, now.right),
                    std::max(old.bottom, now.bottom)};
    const Rect shown = IntersectRects(both, Rect{0, 0, HIT_MAP_WIDTH, HIT_MAP_HEIGHT});
    if (!shown.IsEmpty()) m_window.Repaint(shown);
    SetPosition(x, y);
}

void CMsgText::Invalidate(const Rect& rect) { m_window.Repaint(OffsetRect(rect, m_ptPos.x, m_ptPos.y)); }

// Nothing is repainted here; the caller has to invalidate what it drew.
int32_t CMsgText::DrawText(int32_t x, int32_t y, const char* text) {
    if (!m_pText || !text) return 0;
    return m_pText->DrawTextAA(x, y, m_crText, m_crShadow, m_Font, m_nFontSize, text, m_bShadow != 0);
}

void CMsgText::SetColor(int slot, ColorRef colour) {
    switch (slot) {
    case MSG_COLOUR_TEXT: m_crText = colour; break;
    case MSG_COLOUR_SHADOW: m_crShadow = colour; break;
    case MSG_COLOUR_THIRD: m_crThird = colour; break;
    default: break;
    }
}

ColorRef CMsgText::Colour(int slot) const {
    switch (slot) {
    case MSG_COLOUR_TEXT: return m_crText;
    case MSG_COLOUR_SHADOW: return m_crShadow;
    case MSG_COLOUR_THIRD: return m_crThird;
    default: return 0;
    }
}

// With rebuild false several flags can be changed for a single font build. The shadow is not part
// of the font: DrawText reads its flag on each call.
void CMsgText::SetStyleFlag(int which, bool value, bool rebuild) {
    uint8_t* flag = which == MSG_STYLE_BOLD ? &m_bBold
                  : which == MSG_STYLE_ITALIC ? &m_bItalic
                  : which == MSG_STYLE_SHADOW ? &m_bShadow
                                              : nullptr;
    if (!flag) return;
    *flag = value ? 1 : 0;
    if (rebuild) RebuildFont();
}

void CMsgText::SetFontSize(int32_t size) {
    if (!m_bSetUp) return;
    m_nFontSize = size;
    RebuildFont();
}

// Each call sets all three flags: 5 gives bold and shadow and turns italic off.
void CMsgText::SetFontStyle(uint32_t bits) {
    if (!m_bSetUp) return;
    m_bBold = bits & 1 ? 1 : 0;
    m_bItalic = bits & 2 ? 1 : 0;
    m_bShadow = bits & 4 ? 1 : 0;
    RebuildFont();
}

bool CMsgText::RebuildFont() {
    // Built aside, so a failed Create leaves the font in use as it was.
    CFont font;
    if (!font.Create(m_nFontSize, m_bBold ? FW_HEAVY : FW_NORMAL, m_bItalic != 0, theApp.GetFontRec())) return false;
    m_Font = font;
    return true;
}

void CMsgText::SetStringSlot(int slot, const char* text) {
    if (!m_bSetUp || slot < 0 || slot >= MSG_STRING_SLOTS) return;
    std::optional<std::string>& kept = m_Strings[slot];
    if (!text) {
        kept.reset();
        return;
    }
    if (kept && *kept == text) return;
    // The new string is made before the old one goes, so text may point into this very slot.
    kept = std::string(text);
}

// The pointer holds only until the slot is given other text or cleared.
const char* CMsgText::StringSlot(int slot) const {
    if (slot < 0 || slot >= MSG_STRING_SLOTS || !m_Strings[slot]) return nullptr;
    return m_Strings[slot]->c_str();
}

void CMsgText::Draw(CSurface& dest, Point destPoint, const Rect& area) {
    if (!m_bSetUp || !m_bShown || (!m_bVisible && !m_bSliding)) return;
    const Rect part = IntersectRects(area, ScreenRect());
    if (part.IsEmpty()) return;
    // The area's top-left lands on destPoint.
    const Point at{ClampToInt32(int64_t(destPoint.x) + part.left - area.left),
                   ClampToInt32(int64_t(destPoint.y) + part.top - area.top)};
    // With the window at x 150, an area from x 100 and destPoint.x 0, column 0 of the frame lands
    // at 50.
    const Rect source = OffsetRect(part, -int64_t(m_ptPos.x), -int64_t(m_ptPos.y));
    dest.DrawTransparent(at, *m_pFrame, source);
    dest.DrawTransparent(at, *m_pText, source);
}
