/*
 * Measures the layer for composed looks: widths add up within a button's row, and the rows'
 * heights add up over the buttons.
 */
#include "ui/menus/look_atlas.h"

#include <algorithm>

#include "graphics/surface.h"

LayerSize LookAtlasSize(const CSurface* sheet, const ButtonImageRec* buttons, int count) {
    LayerSize size{1, 1};
    if (!sheet) return size;
    int32_t height = 0;
    for (int b = 0; b < count; ++b) {
        int32_t width = 0, rowHeight = 0;
        for (const ButtonImageSource& look : buttons[b].source) {
            // A look left out takes no room: two of 40 by 20 beside one unset make a row of 80 by
            // 20.
            if (!look.set || look.cell < 0 || uint32_t(look.cell) >= sheet->CellCount()) continue;
            const SurfaceCell& cell = sheet->Cell(uint32_t(look.cell));
            width += std::max<int32_t>(cell.width, 0);
            rowHeight = std::max<int32_t>(rowHeight, cell.height);
        }
        size.width = std::max(size.width, width);
        height += rowHeight;
    }
    size.height = std::max<int32_t>(height, 1);
    return size;
}
