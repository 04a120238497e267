#pragma once
// The shape of the samples in one audio buffer: integer PCM, 8-bit unsigned or
// 16-bit signed little-endian, one or two interleaved channels, any rate.
#include <cstddef>
#include <cstdint>

namespace platform {

struct PcmFormat {
    uint32_t rate = 0;
    uint16_t channels = 0;
    uint16_t bits = 0;

    uint32_t BlockAlign() const { return uint32_t(channels) * bits / 8; }
    uint32_t BytesPerSecond() const { return BlockAlign() * rate; }
    // What the mixer can play: 8 or 16 bits, 1 or 2 channels, 1 Hz to 384 kHz.
    bool IsPlayable() const {
        return (bits == 8 || bits == 16) && (channels == 1 || channels == 2) && rate > 0 && rate <= 384000;
    }
    bool operator==(const PcmFormat&) const = default;
};

// The largest audio buffer we create, as the sound card drivers of old allowed.
constexpr size_t AUDIO_MAX_BUFFER_BYTES = 0x0FFFFFFF;

}  // namespace platform
