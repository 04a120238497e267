#pragma once
// A wave format as the files store it: the 16 base bytes, the size of the
// extension and the extension's bytes.
#include <cstdint>
#include <vector>

#include "resources/byte_reader.h"

enum : uint16_t {
    WAVE_FORMAT_PCM = 1,
    WAVE_FORMAT_ADPCM = 2,
    WAVE_FORMAT_IEEE_FLOAT = 3,
    WAVE_FORMAT_OKI_ADPCM = 16,
    WAVE_FORMAT_IMA_ADPCM = 17,
    WAVE_FORMAT_MEDIASPACE_ADPCM = 18,
    WAVE_FORMAT_SIERRA_ADPCM = 19,
    WAVE_FORMAT_G723_ADPCM = 20,
    WAVE_FORMAT_YAMAHA_ADPCM = 32,
    WAVE_FORMAT_G721_ADPCM = 64,
    WAVE_FORMAT_CREATIVE_ADPCM = 512,
};

struct WaveFormat {
    uint16_t wFormatTag = 0;
    uint16_t nChannels = 0;
    uint32_t nSamplesPerSec = 0;
    uint32_t nAvgBytesPerSec = 0;
    uint16_t nBlockAlign = 0;
    uint16_t wBitsPerSample = 0;
    uint16_t cbSize = 0;
    std::vector<uint8_t> extra;  // cbSize bytes

    static WaveFormat Pcm(uint16_t channels, uint32_t rate, uint16_t bits) {
        WaveFormat f;
        f.wFormatTag = WAVE_FORMAT_PCM;
        f.nChannels = channels;
        f.nSamplesPerSec = rate;
        f.nBlockAlign = uint16_t(channels * bits / 8);
        f.nAvgBytesPerSec = f.nBlockAlign * rate;
        f.wBitsPerSample = bits;
        return f;
    }
};

// Sets the six base fields from the first 16 stored bytes; cbSize and extra stay as they are.
inline void ReadWaveFormatBase(const uint8_t* p, WaveFormat& f) {
    f.wFormatTag = ReadLe16(p);
    f.nChannels = ReadLe16(p + 2);
    f.nSamplesPerSec = ReadLe32(p + 4);
    f.nAvgBytesPerSec = ReadLe32(p + 8);
    f.nBlockAlign = ReadLe16(p + 12);
    f.wBitsPerSample = ReadLe16(p + 14);
}
