#include "fuzz/seeds.h"
#include "tools/cd/cd_image_writer.h"

namespace {

std::vector<uint8_t> Bytes(const std::string& s) { return {s.begin(), s.end()}; }

}  // namespace

std::vector<FuzzSeed> TmFuzzSeeds() {
    using Tone = tools::CdToneTrack;
    std::vector<FuzzSeed> seeds;
    seeds.push_back({"one_track", Bytes(tools::CdCueSheet("f.bin", {Tone{200}}))});
    seeds.push_back({"three_tracks", Bytes(tools::CdCueSheet("f.bin", {Tone{80}, Tone{70}, Tone{50}}))});
    seeds.push_back({"past_the_file", Bytes(tools::CdCueSheet("f.bin", {Tone{150}, Tone{150}}))});
    seeds.push_back({"pregap_and_data",
                     Bytes("FILE \"f.bin\" BINARY\n  TRACK 01 MODE1/2352\n    INDEX 01 00:00:00\n"
                           "  TRACK 02 AUDIO\n    PREGAP 00:02:00\n    INDEX 00 00:01:00\n    INDEX 01 00:01:50\n"
                           "  TRACK 03 AUDIO\n    FLAGS DCP\n    INDEX 01 00:02:10\n")});
    Tone data{80};
    data.data = true;
    seeds.push_back({"mixed_mode", Bytes(tools::CdCueSheet("f.bin", {data, Tone{70}}))});
    seeds.push_back({"missing_file", Bytes("FILE \"b.bin\" BINARY\n  TRACK 01 AUDIO\n    INDEX 01 00:00:00\n")});
    return seeds;
}
