#pragma once
// The scrambled-PNG container with its optional cell table, and the malformed
// layouts the reader must refuse.
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "graphics/surface.h"

struct KkpLayout {
    std::array<uint8_t, 8> key{0x13, 0x57, 0x9B, 0xDF, 0x24, 0x68, 0xAC, 0xE0};
    // Set to write the flag and the table even with no cells.
    bool cellFlag = false;
    // Bytes appended to the cell table (a length that is no multiple of 12).
    size_t cellPadding = 0;
    // Header fields written as given instead of as laid out.
    std::optional<uint32_t> payloadOffset, payloadLength, cellsOffset, cellsLength;
};

std::vector<uint8_t> WriteKkp(const std::vector<uint8_t>& png, const std::vector<SurfaceCell>& cells = {},
                              const KkpLayout& layout = {});
