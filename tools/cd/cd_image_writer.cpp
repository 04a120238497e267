#include "tools/cd/cd_image_writer.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <numbers>

namespace tools {

int16_t CdToneSample(const CdToneTrack& track, uint64_t frame) {
    // At 441 Hz one wave takes 100 frames, so frame 25 is the positive peak.
    const double phase = 2.0 * std::numbers::pi * track.frequency * double(frame) / 44100.0;
    return int16_t(std::lround(track.amplitude * std::sin(phase)));
}

std::string CdCueSheet(const std::string& binName, const std::vector<CdToneTrack>& tracks) {
    std::string sheet = "FILE \"" + binName + "\" BINARY\n";
    uint32_t at = 0;
    for (size_t i = 0; i < tracks.size(); ++i) {
        char line[96];
        std::snprintf(line, sizeof line, "  TRACK %02zu %s\n    INDEX 01 %02u:%02u:%02u\n", i + 1,
                      tracks[i].data ? "MODE1/2352" : "AUDIO", at / 75 / 60, at / 75 % 60, at % 75);
        sheet += line;
        at += tracks[i].sectors;
    }
    return sheet;
}

std::string WriteCdImage(const std::string& dir, const std::string& name, const std::vector<CdToneTrack>& tracks) {
    std::ofstream bin(dir + "/" + name + ".bin", std::ios::binary);
    for (const CdToneTrack& track : tracks) {
        std::vector<uint8_t> bytes(size_t(track.sectors) * 2352);
        // Data: bytes that look like nothing, as compressed files do.
        uint32_t seed = 12345;
        for (size_t b = 0; track.data && b < bytes.size(); ++b) {
            seed = seed * 1103515245u + 12345u;
            bytes[b] = uint8_t(seed >> 24);
        }
        for (size_t f = 0; !track.data && f < bytes.size() / 4; ++f) {
            const auto l = uint16_t(CdToneSample(track, f));
            const auto r = uint16_t(-CdToneSample(track, f));
            bytes[4 * f] = uint8_t(l);
            bytes[4 * f + 1] = uint8_t(l >> 8);
            bytes[4 * f + 2] = uint8_t(r);
            bytes[4 * f + 3] = uint8_t(r >> 8);
        }
        bin.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }
    std::ofstream cue(dir + "/" + name + ".cue");
    cue << CdCueSheet(name + ".bin", tracks);
    if (!bin || !cue) return "";
    return dir + "/" + name + ".cue";
}

}  // namespace tools
