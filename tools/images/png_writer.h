#pragma once
// Plain PNG files in memory, in every colour type and depth the readers must
// take or refuse.
#include <cstdint>
#include <vector>

struct PngImage {
    int width = 0, height = 0;
    // Red, green, blue, alpha, 8 bits each, rows from the top.
    std::vector<uint8_t> rgba;
    // 0 grey, 2 RGB, 3 palette, 4 grey with alpha, 6 RGBA (the PNG colour types).
    int colourType = 6;
    int bitDepth = 8;  // 8 or 16
    bool interlaced = false;
};

// A solid image of the given colour.
PngImage SolidPng(int width, int height, uint8_t r, uint8_t g, uint8_t b, uint8_t a, int colourType = 6);

// Grey takes the red channel; a palette image uses the red channel as its index
// into a grey ramp; 16-bit samples are the 8-bit ones times 257.
std::vector<uint8_t> WritePng(const PngImage& image);
