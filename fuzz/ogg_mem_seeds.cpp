/*
 * Encodes three sine tones as Ogg Vorbis, one of them with a false length.
 */
#include "fuzz/seeds.h"
#include "tools/sounds/ogg_writer.h"
#include "tools/sounds/wave_builder.h"

std::vector<FuzzSeed> TmFuzzSeeds() {
    auto stereo = sounds::EncodeOggVorbis(sounds::Sine(22050, 2, 6000, 440, 0.5), 2, 22050, 0.1f);
    auto mono = sounds::EncodeOggVorbis(sounds::Sine(11025, 1, 3000, 300, 0.5), 1, 11025, 0.0f);
    auto lying = sounds::EncodeOggVorbis(sounds::Sine(22050, 1, 9000, 200, 0.5), 1, 22050, 0.0f);
    // The last granule position gives a stream's length, so this one claims 30000 samples though
    // only 9000 went in.
    sounds::SetLastGranule(lying, 30000);
    return {{"stereo", stereo}, {"mono", mono}, {"long_claim", lying}};
}
