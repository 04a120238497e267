/*
 * Paints boxes into an RGBA canvas and packs the results. Panel draws through Fill, which does the
 * clipping, so boxes may hang over the canvas edge. MenuScreenPicture and MenuMask work in the
 * same screen coordinates, so one box can serve for both a picture's cell and its hit area.
 */
#include "tools/menus/menu_canvas.h"

#include <algorithm>

#include "tools/images/kkd_writer.h"
#include "tools/images/kkp_writer.h"

namespace tools {

MenuCanvas::MenuCanvas(int w, int h, uint32_t rgb, uint8_t alpha) {
    image.width = w;
    image.height = h;
    // The size must be set before Fill, which clips against it.
    image.rgba.resize(size_t(w) * h * 4);
    Fill({0, 0, w, h}, rgb, alpha);
}

// Pixels are replaced, not blended, alpha included.
void MenuCanvas::Fill(const MenuBox& b, uint32_t rgb, uint8_t alpha) {
    for (int y = std::max(b.y, 0); y < std::min(b.y + b.h, image.height); ++y)
        for (int x = std::max(b.x, 0); x < std::min(b.x + b.w, image.width); ++x) {
            uint8_t* p = &image.rgba[(size_t(y) * image.width + x) * 4];
            p[0] = uint8_t(rgb >> 16);
            p[1] = uint8_t(rgb >> 8);
            p[2] = uint8_t(rgb);
            p[3] = alpha;
        }
}

void MenuCanvas::Panel(const MenuBox& b, uint32_t rgb) {
    // Halves each channel; the mask drops bits shifted in from the channel above. 0x30406a becomes
    // 0x182035.
    const uint32_t edge = (rgb >> 1) & 0x7f7f7f;
    Fill(b, edge);
    // A box of 4 pixels or less either way has no room inside the two-pixel frame and stays all
    // frame.
    if (b.w > 4 && b.h > 4) Fill({b.x + 2, b.y + 2, b.w - 4, b.h - 4}, rgb);
}

SurfaceCell MenuCell(const MenuBox& dest, int srcX, int srcY) {
    return SurfaceCell{int16_t(dest.x), int16_t(dest.y), int16_t(srcX), int16_t(srcY), int16_t(dest.w),
                       int16_t(dest.h)};
}

std::vector<uint8_t> MenuScreenPicture(const MenuCanvas& canvas, const std::vector<MenuBox>& cellBoxes) {
    // Cell 0 is the whole screen, so the box at index i becomes cell i + 1.
    std::vector<SurfaceCell> cells{MenuCell({0, 0, MENU_SCREEN_WIDTH, MENU_SCREEN_HEIGHT}, 0, 0)};
    for (const MenuBox& b : cellBoxes) cells.push_back(MenuCell(b, b.x, b.y));
    return WriteKkp(WritePng(canvas.image), cells);
}

std::vector<uint8_t> MenuMask(const std::vector<std::pair<MenuBox, int>>& boxes) {
    const int w = MENU_SCREEN_WIDTH, h = MENU_SCREEN_HEIGHT;
    std::vector<uint8_t> pixels(size_t(w) * h, 255);
    // Where boxes overlap, the later one keeps the pixel.
    for (const auto& [b, id] : boxes)
        for (int y = std::max(b.y, 0); y < std::min(b.y + b.h, h); ++y)
            for (int x = std::max(b.x, 0); x < std::min(b.x + b.w, w); ++x) pixels[size_t(y) * w + x] = uint8_t(id);
    return WriteKkd(w, h, GreyPalette(), LzssGreedy(pixels));
}

}  // namespace tools
