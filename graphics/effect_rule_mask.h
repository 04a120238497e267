#pragma once
// Rule masks: 8-bit bitmap files whose pixel values say when each pixel of a
// rule transition changes, scaled to the 800x600 window.
#include <cstddef>
#include <cstdint>
#include <vector>

inline constexpr size_t RULE_MASK_HEADER = 1078;
inline constexpr int32_t RULE_MASK_MAX_SIDE = 4096;

// Reads the mask and scales it by nearest neighbour to 800x600 values, rows from the
// top. False for a file shorter than its headers, a width outside 1..4096 or a height
// above 4096; a height of 0 or below reads no rows. Rows the file does not hold read as 0.
bool ReadRuleMask(const uint8_t* data, size_t size, std::vector<uint8_t>& mask);
