#pragma once
#include <cstddef>
#include <cstdint>

// Unpacks the 4096-byte-ring LZSS stream of the 8-bit images into exactly
// total bytes of out. Stops at total even inside a match; false when the input
// ends before total bytes are out.
bool DecodeLzss256(const uint8_t* in, size_t size, uint8_t* out, size_t total);
