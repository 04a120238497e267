#pragma once
// A CD audio device: plays a stretch of a disc's tracks digitally into our
// mixer on the CD line, pauses where it stands, resumes, and reports where it
// is. Sectors stream through a short looping buffer refilled as its cursor
// passes each quarter, so nothing but the sound output drives it.
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "platform/audio/audio_mixer.h"
#include "platform/cd/cd_drive.h"

namespace platform {

// A time on the disc, 75 frames a second: relative to a track's start, or
// with track 0 from the start of the disc (the 2-second lead-in included).
struct CdTime {
    int track = 0;
    int minutes = 0, seconds = 0, frames = 0;
};

class CdPlayer {
public:
    CdPlayer(AudioMixer& mixer, std::unique_ptr<CdDrive> drive);
    ~CdPlayer();
    CdPlayer(const CdPlayer&) = delete;
    CdPlayer& operator=(const CdPlayer&) = delete;

    // From the track's start to the next track's start; nullopt for no such track.
    std::optional<CdTime> TrackLength(int track) const;
    // Plays from `from` (nullopt: where it stands) to `to` (nullopt: the last
    // track's end). False when a time is not on the disc, the start is on a
    // data track, the stretch is empty, or the mixer refuses the buffer.
    bool Play(std::optional<CdTime> from, std::optional<CdTime> to);
    // Stops where it stands; a Play from nullopt continues there.
    void Pause();
    // The track under the current position; nullopt before the first track.
    std::optional<int> CurrentTrack() const;
    CdTime Position() const;  // relative to the current track
    CdTime DiscPosition() const;
    uint32_t PositionMs() const;  // from the start of the disc
    // True once after a play reached its end by itself.
    bool TakeFinished();

private:
    static constexpr uint32_t SEGMENTS = 4;
    static constexpr uint32_t SEGMENT_SECTORS = 32;
    static constexpr uint32_t SEGMENT_BYTES = SEGMENT_SECTORS * CD_SECTOR_BYTES;

    std::optional<uint64_t> FrameOf(const CdTime& t) const;  // in sample frames from sector 0
    void FillSegment(uint32_t segment);                        // m_lock held
    void OnSegmentReached(size_t index);
    uint64_t CurrentFrame() const;                             // m_lock held
    CdTime ToTrackTime(uint64_t frame) const;

    AudioMixer& m_mixer;
    std::unique_ptr<CdDrive> m_drive;
    AudioBufferId m_buffer = 0;
    mutable std::mutex m_lock;
    bool m_streaming = false;     // the buffer plays a stretch
    uint64_t m_frame = 0;         // where it stands while not streaming
    uint64_t m_endFrame = 0;      // the stretch's end
    int64_t m_nextSector = 0;     // the next sector to put in the buffer
    int64_t m_segmentSector[SEGMENTS] = {};  // the first sector each segment holds
    bool m_endMarked = false;     // the buffer knows where the stretch ends
    std::vector<uint8_t> m_scratch;
};

}  // namespace platform
