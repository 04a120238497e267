#include "platform/cd/cd_player.h"

#include <algorithm>
#include <cstring>

namespace platform {
namespace {

constexpr int64_t LEAD_IN_SECTORS = 2 * CD_SECTORS_PER_SECOND;

// Minutes are not carried into hours. 4530 sectors are 60 seconds and 30 left over, so 1 minute, 0
// seconds, 30 frames.
CdTime FromSectors(int track, int64_t sectors) {
    CdTime t;
    t.track = track;
    t.frames = int(sectors % CD_SECTORS_PER_SECOND);
    t.seconds = int(sectors / CD_SECTORS_PER_SECOND % 60);
    t.minutes = int(sectors / CD_SECTORS_PER_SECOND / 60);
    return t;
}

int64_t ToSectors(const CdTime& t) {
    return (int64_t(t.minutes) * 60 + t.seconds) * CD_SECTORS_PER_SECOND + t.frames;
}

}  // namespace

CdPlayer::CdPlayer(AudioMixer& mixer, std::unique_ptr<CdDrive> drive)
    : m_mixer(mixer), m_drive(std::move(drive)), m_scratch(SEGMENT_BYTES) {
    AudioBufferDesc desc;
    desc.format = {CD_SAMPLE_RATE, 2, 16};
    desc.bytes = SEGMENT_BYTES * SEGMENTS;
    desc.line = AudioLine::Cd;
    m_buffer = m_mixer.Create(desc);
    if (!m_buffer) return;
    std::vector<size_t> marks;
    // One mark at each segment's start, so a notification's index is also the segment's number.
    for (uint32_t s = 0; s < SEGMENTS; ++s) marks.push_back(size_t(s) * SEGMENT_BYTES);
    m_mixer.SetNotifications(m_buffer, marks, [this](size_t index) { OnSegmentReached(index); });
}

CdPlayer::~CdPlayer() {
    // Release waits for a running notification, whose callback uses this object.
    if (m_buffer) m_mixer.Release(m_buffer);
}

std::optional<CdTime> CdPlayer::TrackLength(int track) const {
    for (const CdTrack& t : m_drive->Tracks())
        if (t.number == track) return FromSectors(0, t.sectors);
    return std::nullopt;
}

// Track 0 means time on the whole disc, lead-in included; other numbers count from that track's
// start. Disc time 0:02:10 is 160 - 150 = sector 10, frame 5880. A time exactly at the end is
// accepted, since it can close a stretch; an unknown track leaves the sector at -1 and gives
// nullopt.
std::optional<uint64_t> CdPlayer::FrameOf(const CdTime& t) const {
    if (t.minutes < 0 || t.seconds < 0 || t.frames < 0) return std::nullopt;
    int64_t sector = -1;
    if (t.track == 0) {
        const CdTrack& last = m_drive->Tracks().back();
        sector = ToSectors(t) - LEAD_IN_SECTORS;
        if (sector > int64_t(last.start) + last.sectors) return std::nullopt;
    } else {
        for (const CdTrack& track : m_drive->Tracks()) {
            if (track.number != t.track) continue;
            if (ToSectors(t) > int64_t(track.sectors)) return std::nullopt;
            sector = track.start + ToSectors(t);
        }
    }
    if (sector < 0) return std::nullopt;
    return uint64_t(sector) * CD_FRAMES_PER_SECTOR;
}

bool CdPlayer::Play(std::optional<CdTime> from, std::optional<CdTime> to) {
    if (!m_buffer) return false;
    const CdTrack& last = m_drive->Tracks().back();
    const std::optional<uint64_t> end =
        to ? FrameOf(*to) : std::optional<uint64_t>((uint64_t(last.start) + last.sectors) * CD_FRAMES_PER_SECTOR);
    std::optional<uint64_t> start;
    if (from) {
        start = FrameOf(*from);
    } else {
        std::lock_guard lock(m_lock);
        start = m_streaming ? CurrentFrame() : m_frame;
    }
    if (!start || !end) return false;
    // A data track is no sound: a drive refuses to play one.
    const int64_t startSector = int64_t(*start / CD_FRAMES_PER_SECTOR);
    for (const CdTrack& t : m_drive->Tracks())
        if (!t.audio && startSector >= t.start && startSector < int64_t(t.start) + t.sectors) return false;
    if (*end <= *start) return false;

    // The buffer is refilled from the output's thread: no refill of the old
    // stretch may run into the new one.
    m_mixer.Stop(m_buffer);
    m_mixer.WaitForNotifications();
    std::lock_guard lock(m_lock);
    m_endFrame = *end;
    m_nextSector = int64_t(*start / CD_FRAMES_PER_SECTOR);
    m_endMarked = false;
    m_mixer.SetEndMark(m_buffer, std::nullopt);
    for (uint32_t s = 0; s < SEGMENTS; ++s) FillSegment(s);
    m_mixer.SetPosition(m_buffer, size_t(*start % CD_FRAMES_PER_SECTOR) * 4);
    m_streaming = m_mixer.Play(m_buffer, true);
    m_frame = *start;
    return m_streaming;
}

// The caller holds m_lock. Whatever lies past the end of the stretch is filled with silence, and
// the first segment not completely filled sets the end mark, once. A stretch ending exactly with a
// segment gets its mark from the next fill, whose count is 0.
void CdPlayer::FillSegment(uint32_t segment) {
    m_segmentSector[segment] = m_nextSector;
    const int64_t endSector = int64_t(m_endFrame / CD_FRAMES_PER_SECTOR);
    auto count = uint32_t(std::clamp<int64_t>(endSector - m_nextSector, 0, SEGMENT_SECTORS));
    std::memset(m_scratch.data(), 0, m_scratch.size());
    // A sector that cannot be read ends the stretch there, as a scratched disc would.
    if (count > 0 && !m_drive->ReadSectors(int32_t(m_nextSector), count, m_scratch.data())) {
        std::memset(m_scratch.data(), 0, m_scratch.size());
        m_endFrame = uint64_t(m_nextSector) * CD_FRAMES_PER_SECTOR;
        count = 0;
    }
    m_nextSector += count;
    m_mixer.Write(m_buffer, size_t(segment) * SEGMENT_BYTES, m_scratch.data(), m_scratch.size());
    if (count < SEGMENT_SECTORS && !m_endMarked) {
        m_mixer.SetEndMark(m_buffer, size_t(segment) * SEGMENT_BYTES + size_t(count) * CD_SECTOR_BYTES);
        m_endMarked = true;
    }
}

void CdPlayer::OnSegmentReached(size_t index) {
    std::lock_guard lock(m_lock);
    // Reaching a segment frees the one before it for what follows the last one filled.
    if (m_streaming) FillSegment(uint32_t((index + SEGMENTS - 1) % SEGMENTS));
}

// The caller holds m_lock. With a segment starting at sector 100 and the cursor 2400 bytes into
// it, the result is 58800 + 600 = 59400.
uint64_t CdPlayer::CurrentFrame() const {
    if (!m_streaming) return m_frame;
    const size_t cursor = m_mixer.GetPosition(m_buffer);
    const size_t segment = std::min<size_t>(cursor / SEGMENT_BYTES, SEGMENTS - 1);
    const uint64_t frame =
        uint64_t(m_segmentSector[segment]) * CD_FRAMES_PER_SECTOR + (cursor - segment * SEGMENT_BYTES) / 4;
    return std::min(frame, m_endFrame);
}

void CdPlayer::Pause() {
    m_mixer.Stop(m_buffer);
    std::lock_guard lock(m_lock);
    // Read while m_streaming is still set; otherwise CurrentFrame would return the old m_frame.
    m_frame = CurrentFrame();
    m_streaming = false;
}

bool CdPlayer::TakeFinished() {
    std::lock_guard lock(m_lock);
    if (!m_streaming || (m_mixer.GetStatus(m_buffer) & AUDIO_STATUS_PLAYING)) return false;
    // Cleared so that one end is reported once.
    m_streaming = false;
    m_frame = m_endFrame;
    return true;
}

std::optional<int> CdPlayer::CurrentTrack() const {
    std::lock_guard lock(m_lock);
    const int64_t sector = int64_t(CurrentFrame() / CD_FRAMES_PER_SECTOR);
    std::optional<int> track;
    for (const CdTrack& t : m_drive->Tracks())
        if (sector >= t.start) track = t.number;
    return track;
}

CdTime CdPlayer::ToTrackTime(uint64_t frame) const {
    const int64_t sector = int64_t(frame / CD_FRAMES_PER_SECTOR);
    CdTime time;
    for (const CdTrack& t : m_drive->Tracks())
        if (sector >= t.start) time = FromSectors(t.number, sector - t.start);
    return time;
}

CdTime CdPlayer::Position() const {
    std::lock_guard lock(m_lock);
    return ToTrackTime(CurrentFrame());
}

CdTime CdPlayer::DiscPosition() const {
    std::lock_guard lock(m_lock);
    return FromSectors(0, int64_t(CurrentFrame() / CD_FRAMES_PER_SECTOR) + LEAD_IN_SECTORS);
}

uint32_t CdPlayer::PositionMs() const {
    std::lock_guard lock(m_lock);
    const uint64_t frame = CurrentFrame() + uint64_t(LEAD_IN_SECTORS) * CD_FRAMES_PER_SECTOR;
    // The product needs 64 bits. Frame 0 gives 2000 ms, because the lead-in counts.
    return uint32_t(frame * 1000 / CD_SAMPLE_RATE);
}

}  // namespace platform
