#include "sound/movie_sound.h"

#include <algorithm>

#include "platform/audio/audio_mixer.h"
#include "platform/movie/movie_sound_stream.h"

CMovieSound::CMovieSound(platform::AudioMixer& mixer, platform::MovieSoundStream& stream)
    : m_mixer(mixer), m_stream(stream), m_frameBytes(uint32_t(stream.Channels()) * 2),
      m_segmentBytes(size_t(SEGMENT_FRAMES) * m_frameBytes), m_scratch(size_t(SEGMENT_FRAMES) * stream.Channels()) {}

CMovieSound::~CMovieSound() {
    // After Release no notification asks for a refill any more; then the thread may go.
    if (m_buffer) m_mixer.Release(m_buffer);
    {
        std::lock_guard lock(m_lock);
        m_stop = true;
    }
    m_wake.notify_all();
    m_idle.notify_all();
    if (m_thread.joinable()) m_thread.join();
}

bool CMovieSound::Start(int32_t attenuation) {
    platform::AudioBufferDesc desc;
    desc.format = {platform::MOVIE_SOUND_RATE, m_stream.Channels(), 16};
    desc.bytes = m_segmentBytes * SEGMENTS;
    m_buffer = m_mixer.Create(desc);
    if (!m_buffer) return false;
    for (uint32_t s = 0; s < SEGMENTS; ++s) FillSegment(s);
    m_thread = std::thread([this] { RefillThreadProc(); });
    std::vector<size_t> marks;
    for (uint32_t s = 0; s < SEGMENTS; ++s) marks.push_back(size_t(s) * m_segmentBytes);
    m_mixer.SetNotifications(
        m_buffer, marks, [this](size_t index) { OnSegmentReached(index); }, [this] { WaitForRefills(); });
    m_mixer.SetVolume(m_buffer, attenuation);
    return m_mixer.Play(m_buffer, true);
}

// Only one thread fills at a time: the caller of Start, then the refill thread.
void CMovieSound::FillSegment(uint32_t segment) {
    const size_t got = m_endMarked ? 0 : m_stream.Read(m_scratch.data(), SEGMENT_FRAMES);
    std::fill(m_scratch.begin() + std::ptrdiff_t(got * m_stream.Channels()), m_scratch.end(), int16_t(0));
    if (got < SEGMENT_FRAMES && !m_endMarked) {
        std::lock_guard lock(m_lock);
        m_endFrames = m_stream.FramesRead();
    }
    const size_t at = size_t(segment) * m_segmentBytes;
    m_mixer.Write(m_buffer, at, m_scratch.data(), m_segmentBytes);
    if (got < SEGMENT_FRAMES && !m_endMarked) {
        m_mixer.SetEndMark(m_buffer, at + got * m_frameBytes);
        m_endMarked = true;
    }
}

// On the mixing thread: reaching a segment frees the one before it for what follows.
void CMovieSound::OnSegmentReached(size_t index) {
    {
        std::lock_guard lock(m_lock);
        m_pending |= 1u << ((index + SEGMENTS - 1) % SEGMENTS);
    }
    m_wake.notify_all();
}

void CMovieSound::RefillThreadProc() {
    std::unique_lock lock(m_lock);
    for (;;) {
        m_wake.wait(lock, [this] { return m_stop || m_pending != 0; });
        if (m_stop) break;
        const uint32_t segment = uint32_t(__builtin_ctz(m_pending));
        m_pending &= ~(1u << segment);
        m_serving = true;
        // Decoding runs unlocked, so the mixing thread never waits for it.
        lock.unlock();
        FillSegment(segment);
        lock.lock();
        m_serving = false;
        m_idle.notify_all();
    }
}

void CMovieSound::WaitForRefills() {
    std::unique_lock lock(m_lock);
    m_idle.wait(lock, [this] { return m_stop || (m_pending == 0 && !m_serving); });
}

bool CMovieSound::Pause() {
    const bool playing = m_mixer.GetStatus(m_buffer) & platform::AUDIO_STATUS_PLAYING;
    if (playing) m_mixer.Stop(m_buffer);
    return playing;
}

void CMovieSound::Resume() { m_mixer.Play(m_buffer, true); }

std::optional<uint32_t> CMovieSound::EndMs() const {
    std::lock_guard lock(m_lock);
    if (!m_endFrames) return std::nullopt;
    return uint32_t(*m_endFrames * 1000 / platform::MOVIE_SOUND_RATE);
}
