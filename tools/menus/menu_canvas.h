#pragma once
// What every menu picture writer draws with: a full-colour canvas, sprite cells,
// a screen picture whose cells lie where they stand on screen, and a hit mask.
#include <cstdint>
#include <utility>
#include <vector>

#include "graphics/surface.h"
#include "tools/images/png_writer.h"
#include "tools/menus/menu_images.h"

namespace tools {

inline constexpr int MENU_SCREEN_WIDTH = 800, MENU_SCREEN_HEIGHT = 600;

struct MenuCanvas {
    MenuCanvas(int w, int h, uint32_t rgb = 0, uint8_t alpha = 0);
    void Fill(const MenuBox& b, uint32_t rgb, uint8_t alpha = 255);
    // A panel: the colour with a darker frame, so a look shows its edges.
    void Panel(const MenuBox& b, uint32_t rgb);
    PngImage image;
};

SurfaceCell MenuCell(const MenuBox& dest, int srcX, int srcY);
// An 800x600 picture whose cells 1 and up cut out the given boxes in place.
std::vector<uint8_t> MenuScreenPicture(const MenuCanvas& canvas, const std::vector<MenuBox>& cellBoxes);
// An 800x600 hit mask: 255 everywhere but in the boxes, which carry their ids.
std::vector<uint8_t> MenuMask(const std::vector<std::pair<MenuBox, int>>& boxes);

}  // namespace tools
