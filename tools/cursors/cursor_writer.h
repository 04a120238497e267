#pragma once
// Writes cursor and icon files (a directory of bitmaps with colour rows and a
// transparency mask, rows bottom-up) for tests and the demo.
#include <cstdint>
#include <vector>

namespace tools {

struct CursorPicture {
    int width = 32, height = 32;
    int hotX = 0, hotY = 0;
    int bitsPerPixel = 32;        // 1, 8, 24 or 32
    std::vector<uint8_t> rgba;    // width x height x 4, top-down; alpha 0 is transparent
    bool alphaInColour = true;    // 32-bit: keep the alpha in the colour rows (else 0 there)
};

// A cursor file (type 2) or, with icon set, an icon file (type 1).
std::vector<uint8_t> WriteCursorFile(const std::vector<CursorPicture>& pictures, bool icon = false);

// A picture of one colour with a transparent left half.
CursorPicture MakeHalfCursor(int width, int height, uint8_t r, uint8_t g, uint8_t b, int bitsPerPixel);

}  // namespace tools
