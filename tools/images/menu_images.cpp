/*
 * Draws button rectangles twice over: as numbers in a screen-sized 8-bit mask, and as solid blocks
 * in a sheet whose cells lead back to the screen. Both number buttons by their place in the list,
 * so the two calls need the same order.
 */
#include "tools/images/menu_images.h"

#include <algorithm>

#include "graphics/surface.h"
#include "tools/images/kkd_writer.h"
#include "tools/images/kkp_writer.h"
#include "tools/images/png_writer.h"

std::vector<uint8_t> WriteHitMask(const std::vector<Rect>& buttons) {
    constexpr int W = 800, H = 600;
    std::vector<uint8_t> pixels(size_t(W) * H, 255);
    for (size_t i = 0; i < buttons.size(); ++i) {
        // Clipping to the screen keeps the row fills below inside the pixel buffer. Where buttons
        // overlap, the later one wins.
        const Rect r = IntersectRects(buttons[i], {0, 0, W, H});
        for (int y = r.top; y < r.bottom; ++y)
            std::fill_n(pixels.begin() + ptrdiff_t(y) * W + r.left, r.Width(), uint8_t(i));
    }
    return WriteKkd(W, H, GreyPalette(), LzssGreedy(pixels));
}

std::vector<uint8_t> WriteButtonSheet(const std::vector<Rect>& buttons, const std::vector<LookColour>& looks) {
    // Starting from 1, with the minimum height below, lets an empty button list still give a valid
    // 1x1 sheet.
    int cellWidth = 1, height = 0;
    for (const Rect& r : buttons) {
        cellWidth = std::max(cellWidth, r.Width());
        height += r.Height();
    }
    PngImage sheet;
    sheet.width = cellWidth * int(std::max<size_t>(looks.size(), 1));
    sheet.height = std::max(height, 1);
    sheet.rgba.assign(size_t(sheet.width) * size_t(sheet.height) * 4, 0);
    std::vector<SurfaceCell> cells;
    int top = 0;
    for (const Rect& r : buttons) {
        for (size_t look = 0; look < looks.size(); ++look) {
            // Columns are as wide as the widest button: at 140 pixels, look 2 starts at 280, and
            // narrower buttons leave transparent pixels.
            const int left = cellWidth * int(look);
            for (int y = top; y < top + r.Height(); ++y)
                for (int x = left; x < left + r.Width(); ++x)
                    std::copy(looks[look].begin(), looks[look].end(),
                              sheet.rgba.begin() + (ptrdiff_t(y) * sheet.width + x) * 4);
            cells.push_back({int16_t(r.left), int16_t(r.top), int16_t(left), int16_t(top), int16_t(r.Width()),
                             int16_t(r.Height())});
        }
        top += r.Height();
    }
    return WriteKkp(WritePng(sheet), cells);
}
