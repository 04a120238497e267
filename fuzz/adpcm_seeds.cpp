/*
 * Encodes sine tones into valid inputs for the ADPCM decoders' fuzz target, in the byte layout
 * that target takes apart: three header bytes, the predictor table for MS ADPCM only, then the
 * encoded blocks.
 */
#include "fuzz/seeds.h"
#include "tools/sounds/wave_builder.h"

namespace {

// Bit 0 of mode selects MS ADPCM and bits 1 and 2 hold the channel count less one, so 3 is MS
// stereo. A blockAlign of 512 goes out low byte first, as 0, 2.
std::vector<uint8_t> Seed(uint8_t mode, uint16_t blockAlign, const std::vector<uint8_t>& prefix,
                          const std::vector<uint8_t>& blocks) {
    std::vector<uint8_t> out = {mode, uint8_t(blockAlign), uint8_t(blockAlign >> 8)};
    out.insert(out.end(), prefix.begin(), prefix.end());
    out.insert(out.end(), blocks.begin(), blocks.end());
    return out;
}

}  // namespace

std::vector<FuzzSeed> TmFuzzSeeds() {
    auto mono = sounds::Sine(22050, 1, 1200, 440, 0.7);
    auto stereo = sounds::Sine(22050, 2, 900, 660, 0.7);
    // The pair count leads the table; the target takes it modulo 9, so 7 stays 7 and 14
    // little-endian values are read.
    std::vector<uint8_t> coefs = {7};
    for (int16_t c : sounds::MsStandardCoefs()) {
        coefs.push_back(uint8_t(c));
        coefs.push_back(uint8_t(uint16_t(c) >> 8));
    }
    auto ima2 = sounds::EncodeImaAdpcm(stereo, 2, 256);
    ima2.resize(ima2.size() - 37);  // a partial last block
    return {
        {"ima_mono", Seed(0, 256, {}, sounds::EncodeImaAdpcm(mono, 1, 256))},
        {"ima_stereo_partial", Seed(2, 256, {}, ima2)},
        {"ms_mono", Seed(1, 256, coefs, sounds::EncodeMsAdpcm(mono, 1, 256))},
        {"ms_stereo", Seed(3, 512, coefs, sounds::EncodeMsAdpcm(stereo, 2, 512))},
    };
}
