#pragma once
// An audio CD as a table of tracks and raw 2352-byte sectors of 44.1 kHz 16-bit
// stereo: a real drive or a BIN/CUE image, read through libcdio.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform {

constexpr uint32_t CD_SECTOR_BYTES = 2352;
constexpr uint32_t CD_FRAMES_PER_SECTOR = CD_SECTOR_BYTES / 4;  // sample frames
constexpr uint32_t CD_SECTORS_PER_SECOND = 75;
constexpr uint32_t CD_SAMPLE_RATE = 44100;

struct CdTrack {
    int number = 0;
    int32_t start = 0;     // first sector (logical, 0 at the first track's pregap end)
    uint32_t sectors = 0;  // up to the next track's start
    bool audio = false;
};

class CdDrive {
public:
    virtual ~CdDrive() = default;
    // Ascending track numbers; never empty for an opened drive.
    virtual const std::vector<CdTrack>& Tracks() const = 0;
    // count sectors from lsn into out (count * CD_SECTOR_BYTES bytes).
    virtual bool ReadSectors(int32_t lsn, uint32_t count, uint8_t* out) = 0;
};

// The drive the CD music comes from. TESSARAMUNE_CD names a BIN/CUE image
// (a .cue file) or a drive's device, or "none"; unset, the system's default
// drive is used when there is one. Windows drive letters have no meaning here.
std::string CdSourceFromEnvironment();

// Opens the source: a path ending in ".cue" (any case) as an image (its
// sectors are read from the file of the same name ending in ".bin"), "" as the
// default drive, anything else as a device. Null when nothing opens, when no
// disc is in the drive, or when the disc holds no track.
std::unique_ptr<CdDrive> OpenCdDrive(const std::string& source);

}  // namespace platform
