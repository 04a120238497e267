#pragma once
// Turns a compressed wave's data into 16-bit PCM through our own decoders, as
// the system's stock codecs did: IMA ADPCM and MS ADPCM. Other compressed
// formats had no stock codec and are refused.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "sound/wave_format.h"

struct PcmSound {
    WaveFormat format;             // 16-bit PCM, the source's channels and rate
    std::vector<uint8_t> samples;  // little-endian
};

// Nullopt when the tag has no codec, the codecs are not available, or the
// format's layout is impossible.
std::optional<PcmSound> ConvertToPcm(const WaveFormat& source, const uint8_t* data, size_t size);

// Whether the tag is one of the compressed formats a wave may be converted from.
bool IsConvertedTag(uint16_t tag);
