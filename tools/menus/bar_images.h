#pragma once
// The button bar of the demo's message window: the button sheet (the four
// looks of each of the eight buttons and their highlights), the indicator
// sheet and the hit mask, drawn for the demo and its tests.
#include <cstdint>
#include <vector>

#include "tools/menus/menu_images.h"
#include "tools/packs/pack_writer.h"

namespace tools {

// Where the demo puts message window 0 on the screen (demo/scenario/window.txt).
constexpr int BAR_WINDOW_X = 20, BAR_WINDOW_Y = 420;

// Button b (0 quit, 1 title, 2 configuration, 3 backlog, 4 skip, 5 auto,
// 6 load, 7 save) inside the window's frame, and on the screen.
MenuBox BarButtonBox(int button);
MenuBox BarButtonScreenBox(int button);
// The colour (red, green, blue) of a button's look: 0 normal, 1 hover,
// 2 pressed (skip and auto on), 3 disabled.
uint32_t BarLookColour(int button, int look);

std::vector<PackFile> BarImageFiles(const MenuLabelPen* pen = nullptr);

}  // namespace tools
