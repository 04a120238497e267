#pragma once
// The skinned popup's data: where it stands, its size, and the picture it
// would show (one image, or a frame built from a skin). No window is ever made
// for it, so nothing here draws on the screen or takes input.
#include <cstdint>
#include <memory>
#include <string>

#include "graphics/rect.h"

class CSurface;
class CUiWindow;

class CNUVWnd {
public:
    enum PictureKind : uint8_t { PICTURE_SINGLE = 0, PICTURE_SKIN = 1, PICTURE_NONE = 2 };

    explicit CNUVWnd(CUiWindow& window);
    virtual ~CNUVWnd();

    void SetFreePlacement(bool on);
    void SetHomePos(Point point);
    void MoveTo(int32_t x, int32_t y);
    void Resize(int32_t width, int32_t height);
    // False when an image cannot be read or a surface made; nothing then remains of it.
    bool Create(bool skinned, const std::string& name);

    PictureKind Kind() const { return m_nKind; }
    int32_t Width() const { return m_nWidth; }
    int32_t Height() const { return m_nHeight; }
    Point Position() const { return m_ptPos; }
    Point HomePos() const { return m_ptHome; }
    const CSurface* Background() const { return m_pBackground.get(); }
    const CSurface* Composition() const { return m_pComposition.get(); }

protected:
    CUiWindow& m_Window;

private:
    void FreePictures();
    // The background and composition surfaces of a skinned frame at the current size.
    bool BuildFrame();

    PictureKind m_nKind = PICTURE_NONE;
    int32_t m_nWidth = 0;
    int32_t m_nHeight = 0;
    Point m_ptPos{0, 0};
    Point m_ptHome{0, 0};
    bool m_bFreePlacement = false;
    std::unique_ptr<CSurface> m_pSkin;
    std::unique_ptr<CSurface> m_pBackground;
    std::unique_ptr<CSurface> m_pComposition;
    std::unique_ptr<CSurface> m_pDesktopBitmap;
};
