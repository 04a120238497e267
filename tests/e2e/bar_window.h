#pragma once
// Message window 0 with its whole button bar, for games the tests make: a
// frame of one colour, the button sheet (each cell a block of its own colour
// at its button's place in the frame), the indicator sheet and the hit mask,
// and the scenario lines that set the window up at the foot of the picture.
#include <cstdint>
#include <string>
#include <vector>

#include "graphics/surface.h"
#include "tools/images/kkd_writer.h"
#include "tools/images/kkp_writer.h"
#include "tools/images/png_writer.h"
#include "tools/menus/menu_images.h"
#include "tools/packs/pack_writer.h"

namespace bar_window {

constexpr int X = 0, Y = 520, FRAME_W = 400, FRAME_H = 60;
constexpr int CELL = 32, BUTTON_Y = 10;
constexpr uint8_t FRAME_R = 10, FRAME_G = 20, FRAME_B = 30;
enum : int { BUTTON_QUIT = 0, BUTTON_TITLE = 1 };

inline int ButtonX(int b) { return 8 + 40 * b; }
// Where button b lies on the 800x600 picture.
inline tools::MenuBox ButtonBox(int b) { return {X + ButtonX(b), Y + BUTTON_Y, CELL, CELL}; }
// A point of the frame that neither a button nor text covers.
inline int ProbeX() { return X + FRAME_W - 4; }
inline int ProbeY() { return Y + FRAME_H - 4; }
// Whether a pixel of the shown picture (blue, green, red, X) is the frame's:
// drawn through a blend, a channel may come out one step below.
inline bool IsFrame(uint32_t p) {
    const auto near = [](uint32_t got, uint8_t want) { return got == want || got + 1 == want; };
    return near(p >> 16 & 0xFF, FRAME_R) && near(p >> 8 & 0xFF, FRAME_G) && near(p & 0xFF, FRAME_B);
}

// A sheet of cells side by side, cell c of colour rgb(c), placed at spot(c) in the frame.
template <typename Rgb, typename Spot>
std::vector<uint8_t> Sheet(int cells, int size, Rgb rgb, Spot spot) {
    PngImage png;
    png.width = size * cells;
    png.height = size;
    png.rgba.resize(size_t(png.width) * size_t(png.height) * 4);
    std::vector<SurfaceCell> table;
    for (int c = 0; c < cells; ++c) {
        const uint32_t v = rgb(c);
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) {
                uint8_t* p = &png.rgba[(size_t(y) * size_t(png.width) + size_t(c * size + x)) * 4];
                p[0] = uint8_t(v >> 16), p[1] = uint8_t(v >> 8), p[2] = uint8_t(v), p[3] = 255;
            }
        const auto at = spot(c);
        table.push_back({int16_t(at.first), int16_t(at.second), int16_t(c * size), 0, int16_t(size), int16_t(size)});
    }
    return WriteKkp(WritePng(png), table);
}

inline std::vector<tools::PackFile> Files() {
    // Look cells 1 + 4b + look and highlight cells 33 + b lie on button b.
    const auto buttonOf = [](int c) { return c >= 33 ? c - 33 : (c - 1) / 4; };
    std::vector<uint8_t> mask(800 * 600, 255);
    for (int b = 0; b < 8; ++b) {
        const tools::MenuBox box = ButtonBox(b);
        for (int y = box.y; y < box.y + box.h; ++y)
            for (int x = box.x; x < box.x + box.w; ++x) mask[size_t(y) * 800 + size_t(x)] = uint8_t(b);
    }
    return {
        {"FRAME.kkp", WriteKkp(WritePng(SolidPng(FRAME_W, FRAME_H, FRAME_R, FRAME_G, FRAME_B, 255)))},
        {"BAR.kkp", Sheet(41, CELL, [](int c) { return uint32_t(200) << 16 | uint32_t(c) << 8 | 0x40; },
                          [&](int c) { return std::pair<int, int>{ButtonX(buttonOf(c)), BUTTON_Y}; })},
        {"IND.kkp", Sheet(7, 16, [](int c) { return uint32_t(90) << 16 | uint32_t(c) << 8 | 0x11; },
                          [](int) { return std::pair<int, int>{360, 40}; })},
        {"MASK.KKD", WriteKkd(800, 600, GreyPalette(), LzssLiteralOnly(mask))},
    };
}

// Window 0 set up with the bar, at its place, with a small text area.
inline std::string SetupLines() {
    return "setup_msg_window 0, 0, \"FRAME.kkp\", \"BAR.kkp\", \"IND.kkp\", \"MASK.KKD\"\n"
           "move_msg_window 0, " + std::to_string(X) + ", " + std::to_string(Y) + ", 0, 0, 0\n"
           "set_text_rect 0, 8, 44, 300, 14\n"
           "set_text_speed 0, 0\n";
}

}  // namespace bar_window
