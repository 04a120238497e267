#pragma once
// The layer of a message window that owns its pictures and its text settings:
// the frame image (faces are drawn into it), the text surface the printer
// draws on, the window's place, its font, three colours, 256 string slots
// that messages insert, and the face shown in the frame.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "graphics/font.h"
#include "graphics/rect.h"
#include "graphics/surface.h"
#include "ui/message/button_bar.h"

constexpr int MSG_STRING_SLOTS = 256;
constexpr int32_t MSG_DEFAULT_FONT_SIZE = 16;
constexpr int32_t MSG_FACE_MAX = 4095;

enum : int { MSG_COLOUR_TEXT = 0, MSG_COLOUR_SHADOW = 1, MSG_COLOUR_THIRD = 2 };
enum : int { MSG_STYLE_BOLD = 0, MSG_STYLE_ITALIC = 1, MSG_STYLE_SHADOW = 2 };

class CMsgText : public CSysButtonBar {
public:
    CMsgText(CUiWindow& window, CMsgHost& host);

    // Names may be null except the frame's; true once the images are loaded.
    bool Setup(const char* frameName, const char* buttonsName, const char* indicatorName, const char* maskName);
    void Show();
    void Hide();
    void MoveTo(int32_t x, int32_t y);

    // On the text surface with the window's font, colours and shadow; the drawn width.
    int32_t DrawText(int32_t x, int32_t y, const char* text);
    void SetColor(int slot, ColorRef colour);
    void SetColor(int slot, uint8_t r, uint8_t g, uint8_t b) { SetColor(slot, MakeRgb(r, g, b)); }
    void SetStyleFlag(int which, bool value, bool rebuild);
    void SetFontSize(int32_t size);
    void SetFontStyle(uint32_t bits);
    bool RebuildFont();
    void SetStringSlot(int slot, const char* text);
    const char* StringSlot(int slot) const;

    void ShowFace(int32_t face, bool redraw);
    bool LoadFace(int32_t face, int32_t x, int32_t y, CSurface* target, bool redraw);
    void SetFacePosition(int32_t x, int32_t y) { m_ptFace = {x, y}; }

    // Composes the window onto a stage surface: the area (window-independent,
    // placed at destPoint) clipped to the window's rectangle.
    void Draw(CSurface& dest, Point destPoint, const Rect& area);

    // Repaints a rectangle in window coordinates at once.
    void Invalidate(const Rect& rect);
    void InvalidateAll() { Invalidate({0, 0, m_nWidth, m_nHeight}); }

    // Every bar draws into window 0's frame: before window 0 is set up again
    // the set closes the other windows' open bars, and reopens them after.
    void CloseBar();
    // Opens the bar again over the current frames when the window is shown.
    void ReopenBar();

    bool IsSetUp() const { return m_bSetUp != 0; }
    bool IsShown() const { return m_bShown != 0; }
    bool IsVisible() const { return m_bVisible != 0; }
    Point Position() const { return m_ptPos; }
    Point HomePosition() const { return m_ptHome; }
    int32_t Width() const { return m_nWidth; }
    int32_t Height() const { return m_nHeight; }
    Rect ScreenRect() const { return {m_ptPos.x, m_ptPos.y, m_ptPos.x + m_nWidth, m_ptPos.y + m_nHeight}; }
    CSurface* FrameSurface() { return m_pFrame.get(); }
    CSurface* TextSurface() { return m_pText.get(); }
    const CFont& Font() const { return m_Font; }
    int32_t FontSize() const { return m_nFontSize; }
    bool IsBold() const { return m_bBold != 0; }
    bool IsItalic() const { return m_bItalic != 0; }
    bool HasShadow() const { return m_bShadow != 0; }
    ColorRef Colour(int slot) const;
    int32_t LastFace() const { return m_nLastFace; }

protected:
    std::unique_ptr<CSurface> m_pFrame;
    std::unique_ptr<CSurface> m_pText;
    std::unique_ptr<CSurface> m_pButtons;
    std::unique_ptr<CSurface> m_pIndicator;

    uint8_t m_bSetUp = 0;
    uint8_t m_bShown = 0;
    uint8_t m_bVisible = 0;
    // Set by the window while it slides: a window the player hid is drawn until its slide ends.
    uint8_t m_bSliding = 0;

    Point m_ptPos;
    Point m_ptHome;
    int32_t m_nWidth = 0;
    int32_t m_nHeight = 0;

    CFont m_Font;
    int32_t m_nFontSize = MSG_DEFAULT_FONT_SIZE;
    uint8_t m_bBold = 1;
    uint8_t m_bItalic = 0;
    uint8_t m_bShadow = 1;

    ColorRef m_crText = 0xFFFFFF;
    ColorRef m_crShadow = 0;
    ColorRef m_crThird = 0;

    std::optional<std::string> m_Strings[MSG_STRING_SLOTS];

    Point m_ptFace;
    int32_t m_nLastFace = 0;

private:
    void FreeSurfaces();
};
