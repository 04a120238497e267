// Both ADPCM decoders over arbitrary blocks: byte 0 picks the codec and the
// channel count, bytes 1-2 the block size; MS ADPCM takes its predictor pairs
// from the next bytes.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/audio/adpcm.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 3) return 0;
    const bool ms = data[0] & 1;
    const uint16_t channels = uint16_t(1 + ((data[0] >> 1) & 3));  // 1..4, so bad counts are tried too
    const uint16_t blockAlign = uint16_t(data[1] | data[2] << 8);
    data += 3;
    size -= 3;
    if (!ms) {
        uint32_t per = platform::ImaSamplesPerBlock(channels, blockAlign);
        platform::DecodeImaAdpcm(data, size, {channels, blockAlign, uint16_t(per)});
        return 0;
    }
    if (size < 1) return 0;
    size_t pairs = data[0] % 9;
    data += 1;
    size -= 1;
    std::vector<int16_t> coefs;
    for (size_t i = 0; i < pairs * 2 && 2 * i + 1 < size; ++i) coefs.push_back(int16_t(data[2 * i] | data[2 * i + 1] << 8));
    size_t used = coefs.size() * 2;
    uint32_t per = platform::MsSamplesPerBlock(channels, blockAlign);
    platform::DecodeMsAdpcm(data + used, size - used, {channels, blockAlign, uint16_t(per)}, coefs);
    return 0;
}
