#include "tools/menus/bar_images.h"

#include <algorithm>
#include <utility>

#include "graphics/surface.h"
#include "tools/images/kkp_writer.h"
#include "tools/images/png_writer.h"
#include "tools/menus/menu_canvas.h"
#include "tools/menus/menu_label_pen.h"

namespace tools {
namespace {

constexpr int BUTTONS = 8, LOOKS = 4;
constexpr int BUTTON_W = 66, BUTTON_H = 28, BUTTON_STEP = 70, ROW_LEFT = 150, ROW_TOP = 124;
// The order a player reads them in, left to right.
constexpr int SHOWN_ORDER[BUTTONS] = {7, 6, 2, 3, 4, 5, 1, 0};
const char* const LABELS[BUTTONS] = {"終了", "タイトル", "設定", "履歴", "スキップ", "オート", "ロード", "セーブ"};
const MenuBox INDICATOR{ROW_LEFT + BUTTON_STEP * BUTTONS + 6, ROW_TOP + 4, 20, 20};
constexpr uint32_t HIGHLIGHT_COLOUR = 0xFFF0A0;

// Cells side by side in one row, each placed at its own box.
std::vector<uint8_t> Row(const std::vector<std::pair<MenuBox, MenuCanvas>>& cells) {
    int width = 0, height = 1;
    for (const auto& [box, canvas] : cells) {
        width += box.w;
        height = std::max(height, box.h);
    }
    MenuCanvas sheet(std::max(width, 1), height);
    std::vector<SurfaceCell> table{MenuCell({0, 0, sheet.image.width, sheet.image.height}, 0, 0)};
    int x = 0;
    for (const auto& [box, canvas] : cells) {
        for (int y = 0; y < box.h; ++y)
            std::copy_n(&canvas.image.rgba[size_t(y) * size_t(box.w) * 4], size_t(box.w) * 4,
                        &sheet.image.rgba[(size_t(y) * size_t(sheet.image.width) + size_t(x)) * 4]);
        table.push_back(MenuCell(box, x, 0));
        x += box.w;
    }
    return WriteKkp(WritePng(sheet.image), table);
}

}  // namespace

MenuBox BarButtonBox(int button) {
    const int at = int(std::find(SHOWN_ORDER, SHOWN_ORDER + BUTTONS, button) - SHOWN_ORDER);
    return {ROW_LEFT + BUTTON_STEP * at, ROW_TOP, BUTTON_W, BUTTON_H};
}

MenuBox BarButtonScreenBox(int button) {
    MenuBox b = BarButtonBox(button);
    b.x += BAR_WINDOW_X;
    b.y += BAR_WINDOW_Y;
    return b;
}

uint32_t BarLookColour(int button, int look) {
    const uint32_t tint = uint32_t(button) * 6;
    switch (look) {
    case 1: return uint32_t(0x60 + tint) << 16 | 0x90 << 8 | 0xE0;  // hover: lighter
    case 2: return uint32_t(0xD0) << 16 | uint32_t(0x80 + tint) << 8 | 0x30;  // pressed, or on
    case 3: return 0x38 << 16 | 0x3C << 8 | uint32_t(0x40 + button);  // disabled: dim grey
    default: return uint32_t(0x28 + tint) << 16 | 0x48 << 8 | 0x90;
    }
}

std::vector<PackFile> BarImageFiles(const MenuLabelPen* pen) {
    std::vector<std::pair<MenuBox, MenuCanvas>> cells;
    for (int b = 0; b < BUTTONS; ++b)
        for (int look = 0; look < LOOKS; ++look) {
            MenuCanvas cell(BUTTON_W, BUTTON_H);
            const MenuBox whole{0, 0, BUTTON_W, BUTTON_H};
            cell.Panel(whole, BarLookColour(b, look));
            if (pen) pen->Write(cell, whole, LABELS[b], BarLookColour(b, look), MenuLabelPen::CENTRE, look == 3);
            cells.push_back({BarButtonBox(b), std::move(cell)});
        }
    // The highlights: a bright edge drawn over the hovered button, its inside clear.
    for (int b = 0; b < BUTTONS; ++b) {
        MenuCanvas edge(BUTTON_W, BUTTON_H);
        edge.Fill({0, 0, BUTTON_W, BUTTON_H}, HIGHLIGHT_COLOUR);
        edge.Fill({2, 2, BUTTON_W - 4, BUTTON_H - 4}, 0, 0);
        cells.push_back({BarButtonBox(b), std::move(edge)});
    }
    // The indicator: dark when idle, then a light that swells and fades while the game waits.
    std::vector<std::pair<MenuBox, MenuCanvas>> marks;
    for (int c = 1; c <= 6; ++c) {
        MenuCanvas mark(INDICATOR.w, INDICATOR.h, 0x303848, 255);
        if (c > 1) {
            const int r = 2 + 2 * (c - 2);
            const uint32_t level = uint32_t(0x80 + 0x18 * (c - 2));
            mark.Fill({INDICATOR.w / 2 - r, INDICATOR.h / 2 - r, 2 * r, 2 * r}, level << 16 | level << 8 | 0x40);
        }
        marks.push_back({INDICATOR, std::move(mark)});
    }
    std::vector<std::pair<MenuBox, int>> mask;
    for (int b = 0; b < BUTTONS; ++b) mask.push_back({BarButtonScreenBox(b), b});
    return {{"bar.kkp", Row(cells)}, {"bar_i.kkp", Row(marks)}, {"bar_s.KKD", MenuMask(mask)}};
}

}  // namespace tools
