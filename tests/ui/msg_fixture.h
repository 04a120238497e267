#pragma once
// A game folder with a message window's pictures, the stage and the fakes the
// message-window layers are made over.
//   FRAME.kkp  400x60 frame, every pixel FRAME_RGB
//   BAR.kkp    the button sheet: cell c is a 32x32 block of colour CellRgb(c),
//              placed at button c's spot (look and highlight cells alike)
//   IND.kkp    the indicator sheet: cell c a 16x16 block of IndicatorRgb(c) at (360, 10)
//   MASK.KKD   buttons b at (8 + 40b, 10), 32x32, in screen coordinates
//   FW000, FW005, FW012, FW012A faces of 20x20 (FW000 the blank one)
#include <cstdint>
#include <memory>
#include <vector>

#include "fake_msg_host.h"
#include "fake_ui_window.h"
#include "graphics/screen.h"
#include "resources/image_file_set.h"
#include "tests/graphics/stage_fixture.h"
#include "tests/support/text_globals.h"
#include "tools/images/kkd_writer.h"
#include "tools/images/kkp_writer.h"
#include "tools/images/png_writer.h"
#include "tools/testgame/temp_game.h"

#include <gtest/gtest.h>

constexpr int FRAME_W = 400, FRAME_H = 60;
constexpr uint8_t FRAME_RGB[3] = {10, 20, 30};
constexpr int BAR_CELL = 32;

inline int ButtonX(int b) { return 8 + 40 * b; }
// A sheet cell's colour tells its number; the fourth byte of the surface is not read.
inline uint32_t CellRgb(int cell) { return uint32_t(200) << 16 | uint32_t(cell) << 8 | 0x40; }
inline uint32_t IndicatorRgb(int cell) { return uint32_t(90) << 16 | uint32_t(cell) << 8 | 0x11; }

// The cell a sprite-sheet cell number stands for on the bar: look cells
// 1 + 4b + look and highlight cells 33 + b lie at button b's spot.
inline int CellButton(int cell) { return cell >= 33 ? cell - 33 : (cell - 1) / 4; }

inline std::vector<uint8_t> SheetKkp(int cells, int cellSize, uint32_t (*rgb)(int), Point (*spot)(int),
                                     uint8_t alpha) {
    PngImage png;
    png.width = cellSize * cells;
    png.height = cellSize;
    png.rgba.resize(size_t(png.width) * png.height * 4);
    std::vector<SurfaceCell> table;
    for (int c = 0; c < cells; ++c) {
        const uint32_t v = rgb(c);
        for (int y = 0; y < cellSize; ++y) {
            for (int x = 0; x < cellSize; ++x) {
                uint8_t* p = &png.rgba[(size_t(y) * png.width + size_t(c * cellSize + x)) * 4];
                p[0] = uint8_t(v >> 16);
                p[1] = uint8_t(v >> 8);
                p[2] = uint8_t(v);
                p[3] = alpha;
            }
        }
        const Point at = spot(c);
        table.push_back({int16_t(at.x), int16_t(at.y), int16_t(c * cellSize), 0, int16_t(cellSize),
                         int16_t(cellSize)});
    }
    return WriteKkp(WritePng(png), table);
}

inline std::vector<uint8_t> SolidKkp(int w, int h, uint8_t r, uint8_t g, uint8_t b) {
    return WriteKkp(WritePng(SolidPng(w, h, r, g, b, 255)));
}

struct MsgFixture {
    MsgFixture() : screen(&stageWindow) {
        stageWindow.m_pScreen = &screen;
        window.stage = &screen;
        std::vector<uint8_t> mask(size_t(HIT_MAP_WIDTH) * HIT_MAP_HEIGHT, uint8_t(MENU_NO_BUTTON));
        for (int b = 0; b < 8; ++b)
            for (int y = 10; y < 10 + BAR_CELL; ++y)
                for (int x = ButtonX(b); x < ButtonX(b) + BAR_CELL; ++x) mask[size_t(y) * HIT_MAP_WIDTH + x] = uint8_t(b);
        game.AddFolderPart(
            "KKD",
            {
                {"FRAME.kkp", SolidKkp(FRAME_W, FRAME_H, FRAME_RGB[0], FRAME_RGB[1], FRAME_RGB[2])},
                {"BAR.kkp", SheetKkp(41, BAR_CELL, CellRgb, [](int c) { return Point{ButtonX(CellButton(c)), 10}; },
                                     255)},
                {"IND.kkp", SheetKkp(7, 16, IndicatorRgb, [](int) { return Point{360, 10}; }, 255)},
                {"MASK.KKD", WriteKkd(HIT_MAP_WIDTH, HIT_MAP_HEIGHT, GreyPalette(), LzssLiteralOnly(mask))},
                {"FW000", SolidKkp(20, 20, 1, 1, 1)},
                {"FW005", SolidKkp(20, 20, 5, 5, 5)},
                {"FW012A", SolidKkp(20, 20, 12, 12, 12)},
                {"FW012", SolidKkp(20, 20, 112, 112, 112)},
            });
        EXPECT_TRUE(set.Open(game.Path("KKD"), 0, 0));
        window.imageSet = &set;
    }

    TextGlobals globals;
    tools::TempGame game;
    CImageFileSet set;
    FakeStageWindow stageWindow;
    CScreen screen;
    FakeUiWindow window;
    FakeMsgHost host;
};
