#pragma once
// Our decoders of the two ADPCM wave formats, standing in for the system's
// compression codecs. Output is interleaved 16-bit PCM in the source's channel
// count and rate.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace platform {

struct AdpcmLayout {
    uint16_t channels = 0;
    uint16_t blockAlign = 0;
    uint16_t samplesPerBlock = 0;
};

// Samples per channel that a block of blockAlign bytes holds, or 0 when such a
// block cannot hold even its header.
uint32_t ImaSamplesPerBlock(uint16_t channels, uint16_t blockAlign);
uint32_t MsSamplesPerBlock(uint16_t channels, uint16_t blockAlign);

// Whole blocks, then a trailing partial block as far as it holds whole groups.
// Nullopt when the layout is impossible (channels not 1 or 2, a block smaller
// than its header, samplesPerBlock not what the block holds). A step index above
// 88 in a block header starts that block at 0.
std::optional<std::vector<int16_t>> DecodeImaAdpcm(const uint8_t* data, size_t size, const AdpcmLayout& layout);

// coefs holds the predictor pairs of the format (at least one pair). A predictor
// index beyond them uses pair 0.
std::optional<std::vector<int16_t>> DecodeMsAdpcm(const uint8_t* data, size_t size, const AdpcmLayout& layout,
                                                  const std::vector<int16_t>& coefs);

// Whether the ADPCM codecs answer as installed. On by default; tests turn it off
// to play a system without them.
bool IsAdpcmCodecAvailable();
void SetAdpcmCodecAvailable(bool available);

}  // namespace platform
