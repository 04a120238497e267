#pragma once
// The pictures a menu is made of: its 800x600 hit mask (an 8-bit image whose
// pixels are button numbers) and a sheet of button looks whose cells stand at
// the buttons' places on the screen.
#include <array>
#include <cstdint>
#include <vector>

#include "graphics/rect.h"

// Red, green, blue, alpha.
using LookColour = std::array<uint8_t, 4>;

// The rectangle of button i holds i; every other pixel 255 (no button).
std::vector<uint8_t> WriteHitMask(const std::vector<Rect>& buttons);

// One row of cells per button, one cell per look, each a solid colour the size
// of the button: cell number button x looks + look, its screen position the
// button's corner. Written as the scrambled-PNG container with its cell table.
std::vector<uint8_t> WriteButtonSheet(const std::vector<Rect>& buttons, const std::vector<LookColour>& looks);
