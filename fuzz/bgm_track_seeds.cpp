/*
 * Small tone tracks for the wave-music fuzz target. Both WAVE seeds come to 16000 bytes a second
 * (8000 * 2), the highest rate that target still plays rather than only opens.
 */
#include "fuzz/seeds.h"
#include "tools/sounds/ogg_writer.h"
#include "tools/sounds/wave_builder.h"

std::vector<FuzzSeed> TmFuzzSeeds() {
    auto tone = sounds::Sine(8000, 1, 2000, 300, 0.5);
    return {
        {"pcm", sounds::MakePcmWave(1, 8000, 16, sounds::Pcm16Bytes(tone))},
        {"pcm8_stereo", sounds::MakePcmWave(2, 8000, 8, sounds::Pcm8Bytes(sounds::Sine(8000, 2, 1000, 300, 0.5)))},
        {"ogg", sounds::EncodeOggVorbis(tone, 1, 8000, 0.0f)},
    };
}
