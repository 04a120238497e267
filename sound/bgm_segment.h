#pragma once
// One segment of a streamed track (an intro played once or the loop): a
// private handle on its resource entry, the byte range of its samples inside
// that entry, the read position and, for Ogg Vorbis, the decoder.
#include <cstdint>
#include <memory>
#include <string>

#include "resources/file_stream.h"

struct OggVorbis_File;

// What the music player's open callback fills for each named segment.
struct BgmSegmentRecord {
    std::string name;
    std::unique_ptr<CFileStream> handle;
    uint64_t start = 0;
    uint64_t end = 0;
};

struct BgmSegment {
    BgmSegment();
    ~BgmSegment();
    BgmSegment(const BgmSegment&) = delete;
    BgmSegment& operator=(const BgmSegment&) = delete;

    std::unique_ptr<CFileStream> handle;
    uint64_t start = 0;
    uint64_t end = 0;
    uint64_t readPos = 0;
    std::unique_ptr<OggVorbis_File> vf;  // open only for Ogg Vorbis segments
    bool vfOpen = false;
};
