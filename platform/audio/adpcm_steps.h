#pragma once
// The step rules of the two ADPCM formats, shared by our decoders and the
// encoders that write test and demo sounds, so both reconstruct alike.
#include <algorithm>
#include <cstdint>

namespace platform {

inline constexpr int IMA_STEP_MAX = 88;
inline constexpr int16_t IMA_STEPS[IMA_STEP_MAX + 1] = {
    7,     8,     9,     10,    11,    12,    13,    14,    16,    17,    19,    21,    23,    25,    28,
    31,    34,    37,    41,    45,    50,    55,    60,    66,    73,    80,    88,    97,    107,   118,
    130,   143,   157,   173,   190,   209,   230,   253,   279,   307,   337,   371,   408,   449,   494,
    544,   598,   658,   724,   796,   876,   963,   1060,  1166,  1282,  1411,  1552,  1707,  1878,  2066,
    2272,  2499,  2749,  3024,  3327,  3660,  4026,  4428,  4871,  5358,  5894,  6484,  7132,  7845,  8630,
    9493,  10442, 11487, 12635, 13899, 15289, 16818, 18500, 20350, 22385, 24623, 27086, 29794, 32767};
// Indexed by the code's magnitude bits.
inline constexpr int IMA_INDEX_ADJUST[8] = {-1, -1, -1, -1, 2, 4, 6, 8};

// Moves one IMA channel's sample and step index on by a 4-bit code.
inline void ImaAdvance(int& value, int& index, int code) {
    const int step = IMA_STEPS[index];
    int diff = step >> 3;
    if (code & 4) diff += step;
    if (code & 2) diff += step >> 1;
    if (code & 1) diff += step >> 2;
    value = (code & 8) ? std::max(value - diff, -32768) : std::min(value + diff, 32767);
    index = std::clamp(index + IMA_INDEX_ADJUST[code & 7], 0, IMA_STEP_MAX);
}

// Indexed by the whole 4-bit code.
inline constexpr int MS_STEP_ADJUST[16] = {230, 230, 230, 230, 307, 409, 512, 614,
                                           768, 614, 512, 409, 307, 230, 230, 230};

}  // namespace platform
