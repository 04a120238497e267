#pragma once
// A small audio CD as a BIN/CUE image: each track a few seconds of one known
// tone, so a test can tell from the samples which track plays and where. A
// track may be a data track instead (a mixed-mode disc), whose bytes played as
// sound would be loud noise.
#include <cstdint>
#include <string>
#include <vector>

namespace tools {

struct CdToneTrack {
    uint32_t sectors = 75;  // 75 a second
    double frequency = 441.0;
    int16_t amplitude = 8000;
    bool data = false;  // raw 2352-byte data sectors, not sound
};

// The left channel of frame `frame` of an audio track; the right one is its negation.
int16_t CdToneSample(const CdToneTrack& track, uint64_t frame);

// The sheet for one binary file holding the tracks back to back.
std::string CdCueSheet(const std::string& binName, const std::vector<CdToneTrack>& tracks);

// Writes DIR/NAME.bin and DIR/NAME.cue; gives the sheet's path, "" when a file could not be written.
std::string WriteCdImage(const std::string& dir, const std::string& name, const std::vector<CdToneTrack>& tracks);

}  // namespace tools
