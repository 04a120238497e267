#pragma once
// The RIFF WAVE parse of a whole sound file held in memory.
#include <cstddef>
#include <cstdint>

#include "sound/wave_format.h"

enum RiffError : int {
    RIFF_OK = 0,
    RIFF_NO_FORMAT = 1,   // no "fmt " chunk
    RIFF_MALFORMED = 6,   // a chunk outside the RIFF or the file, or a compressed format without "fact"
};

struct WaveParseInfo {
    WaveFormat format;
    bool hasData = false;
    size_t dataOffset = 0;
    uint32_t dataSize = 0;
    int64_t sampleCount = -1;
};

// Fills info from the file's chunks; every chunk must lie inside both the RIFF
// chunk's declared size and the bytes present.
RiffError ParseRiff(const uint8_t* data, size_t size, WaveParseInfo& info);
