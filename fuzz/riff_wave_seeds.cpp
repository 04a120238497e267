/*
 * Builds WAVE files in PCM, IMA ADPCM and MS ADPCM from two short sine tones, for the formats the
 * sound target loads.
 */
#include "fuzz/seeds.h"
#include "tools/sounds/wave_builder.h"

std::vector<FuzzSeed> TmFuzzSeeds() {
    auto mono = sounds::Sine(22050, 1, 700, 440, 0.6);
    auto stereo = sounds::Sine(22050, 2, 600, 440, 0.6);
    // The ADPCM calls repeat the tones' lengths, 700 and 600, because whole blocks can hold more
    // samples than were encoded. The LIST chunk keeps the data from directly following the format.
    return {
        {"pcm16", sounds::MakePcmWave(2, 22050, 16, sounds::Pcm16Bytes(stereo))},
        {"pcm8_list", sounds::WaveBuilder()
                          .PcmFmt(1, 11025, 8)
                          .Chunk("LIST", std::vector<uint8_t>(30, 'a'))
                          .Data(sounds::Pcm8Bytes(mono))
                          .Build()},
        {"ima", sounds::MakeImaAdpcmWave(1, 22050, 256, sounds::EncodeImaAdpcm(mono, 1, 256), 700)},
        {"ms", sounds::MakeMsAdpcmWave(2, 22050, 512, sounds::EncodeMsAdpcm(stereo, 2, 512), 600)},
        {"ms_nofact", sounds::MakeMsAdpcmWave(1, 22050, 256, sounds::EncodeMsAdpcm(mono, 1, 256), 700,
                                              sounds::MsStandardCoefs(), false)},
    };
}
