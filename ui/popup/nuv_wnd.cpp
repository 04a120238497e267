/*
 * Keeps a popup's position, size and pictures in step with each other. Create loads an image and
 * either uses it whole, taking its size, or treats it as a skin from which BuildFrame composes a
 * frame at the current size. Resize then rebuilds a skinned frame, keeps a single image's size, or
 * just records the size when there is no picture. The position is tied to the home point unless
 * free placement is on.
 */
#include "ui/popup/nuv_wnd.h"

#include <algorithm>

#include "graphics/image_file_loader.h"
#include "graphics/surface.h"
#include "ui/ui_window.h"

namespace {

// A skinned frame is built from whole tiles: 16 pixels across, 20 down, three by two at least.
constexpr int32_t TILE_WIDTH = 16;
constexpr int32_t TILE_HEIGHT = 20;
constexpr int32_t MIN_SKIN_WIDTH = 48;
constexpr int32_t MIN_SKIN_HEIGHT = 40;

// Rounds down to whole tiles, then applies the minimum: 100 gives 96, while 30 gives 16 and is
// raised to 48.
int32_t SkinWidth(int32_t w) { return std::max(w / TILE_WIDTH * TILE_WIDTH, MIN_SKIN_WIDTH); }
int32_t SkinHeight(int32_t h) { return std::max(h / TILE_HEIGHT * TILE_HEIGHT, MIN_SKIN_HEIGHT); }

// Copies source's part `from` over `to` of dest, repeated where `to` is larger.
void Tile(CSurface& dest, const CSurface& source, const Rect& from, const Rect& to) {
    // An empty part would make a loop step zero and never end; a skin under three pixels wide or
    // high has such parts.
    if (from.IsEmpty()) return;
    for (int32_t y = to.top; y < to.bottom; y += from.Height()) {
        for (int32_t x = to.left; x < to.right; x += from.Width()) {
            const Rect part{from.left, from.top, from.left + std::min(from.Width(), to.right - x),
                            from.top + std::min(from.Height(), to.bottom - y)};
            dest.CopyRect({x, y}, source, part);
        }
    }
}

// The skin's nine parts (corners, edges, middle) laid over the whole picture.
void DrawFrame(CSurface& dest, const CSurface& skin) {
    // The middle takes what the division leaves over: a 50-pixel skin is cut at 0, 16, 34 and 50.
    const int32_t cw = skin.Width() / 3, ch = skin.Height() / 3;
    const int32_t w = dest.Width(), h = dest.Height();
    const int32_t sx[4] = {0, cw, skin.Width() - cw, skin.Width()};
    const int32_t sy[4] = {0, ch, skin.Height() - ch, skin.Height()};
    // Clamping to the half keeps the corners from crossing on a small picture: with w 40 and cw 30
    // the cuts are 0, 20, 20, 40, and the middle column vanishes.
    const int32_t dx[4] = {0, std::min(cw, w / 2), std::max(w - cw, w / 2), w};
    const int32_t dy[4] = {0, std::min(ch, h / 2), std::max(h - ch, h / 2), h};
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            Tile(dest, skin, {sx[c], sy[r], sx[c + 1], sy[r + 1]}, {dx[c], dy[r], dx[c + 1], dy[r + 1]});
}

}  // namespace

CNUVWnd::CNUVWnd(CUiWindow& window) : m_Window(window) {}

CNUVWnd::~CNUVWnd() = default;

void CNUVWnd::SetFreePlacement(bool on) {
    m_bFreePlacement = on;
    if (!on && !(m_ptPos == m_ptHome)) MoveTo(m_ptHome.x, m_ptHome.y);
}

void CNUVWnd::SetHomePos(Point point) {
    // Stored before MoveTo, which without free placement accepts no point but the home one.
    m_ptHome = point;
    if (!m_bFreePlacement && !(m_ptPos == m_ptHome)) MoveTo(m_ptHome.x, m_ptHome.y);
}

void CNUVWnd::MoveTo(int32_t x, int32_t y) {
    const Point to{x, y};
    if (m_bFreePlacement || to == m_ptHome) m_ptPos = to;
}

void CNUVWnd::Resize(int32_t width, int32_t height) {
    switch (m_nKind) {
        case PICTURE_NONE:
            m_nWidth = width;
            m_nHeight = height;
            break;
        case PICTURE_SINGLE:
            break;
        case PICTURE_SKIN:
            m_nWidth = SkinWidth(width);
            m_nHeight = SkinHeight(height);
            // A failed rebuild drops the skin too and sets the kind to PICTURE_NONE, so later
            // calls to Resize just record the size.
            if (!BuildFrame()) FreePictures();
            break;
    }
}

// The size is kept on purpose of the callers' flow: a skinned Create frees first and then builds
// at the size still recorded.
void CNUVWnd::FreePictures() {
    m_pSkin.reset();
    m_pBackground.reset();
    m_pComposition.reset();
    m_pDesktopBitmap.reset();
    m_nKind = PICTURE_NONE;
}

// Needs m_pSkin to be set. The new surfaces are held in locals until all are made, so a failure
// leaves the members as they were and the caller decides what to free.
bool CNUVWnd::BuildFrame() {
    auto background = std::make_unique<CSurface>();
    // An 8-bit skin needs a background with its own palette, or the copied indexes would show
    // other colours.
    const bool made = m_pSkin->BitsPerPixel() == 8 ? background->Create8Bit(m_nWidth, m_nHeight, m_pSkin->Palette())
                                                   : background->Create32Bit(m_nWidth, m_nHeight, false);
    if (!made) return false;
    DrawFrame(*background, *m_pSkin);
    auto composition = std::make_unique<CSurface>();
    auto desktop = std::make_unique<CSurface>();
    if (!composition->Create32Bit(m_nWidth, m_nHeight, false) || !desktop->Create32Bit(m_nWidth, m_nHeight, false))
        return false;
    composition->CopyRect({0, 0}, *background, background->Bounds());
    m_pBackground = std::move(background);
    m_pComposition = std::move(composition);
    m_pDesktopBitmap = std::move(desktop);
    return true;
}

bool CNUVWnd::Create(bool skinned, const std::string& name) {
    FreePictures();
    CImageFileSet* images = m_Window.ImageSet();
    if (!images) return false;
    auto image = LoadImageFile(*images, name, false, [this](const std::string& text) { m_Window.ShowNotice(text); });
    if (!image) return false;
    if (skinned) {
        m_pSkin = std::move(image);
        // The size comes from an earlier Resize, not from the image: a recorded 200 by 90 becomes
        // 192 by 80.
        m_nWidth = SkinWidth(m_nWidth);
        m_nHeight = SkinHeight(m_nHeight);
        if (!BuildFrame()) {
            FreePictures();
            return false;
        }
        m_nKind = PICTURE_SKIN;
        return true;
    }
    m_nWidth = image->Width();
    m_nHeight = image->Height();
    auto composition = std::make_unique<CSurface>();
    auto desktop = std::make_unique<CSurface>();
    if (!composition->Create32Bit(m_nWidth, m_nHeight, false) || !desktop->Create32Bit(m_nWidth, m_nHeight, false))
        return false;
    // Must come before the move below, which leaves image null.
    composition->CopyRect({0, 0}, *image, image->Bounds());
    m_pBackground = std::move(image);
    m_pComposition = std::move(composition);
    m_pDesktopBitmap = std::move(desktop);
    m_nKind = PICTURE_SINGLE;
    return true;
}
