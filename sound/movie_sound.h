#pragma once
// A movie's sound in our mixer: a looping buffer of a few seconds that a
// thread of its own refills from the movie's sound stream a segment at a time
// as the cursor passes into the next, so no movie's sound is held whole. An
// output stepped by hand (the headless host's) waits for each refill it asked
// for before it mixes on, so what it mixes follows its own clock alone.
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace platform {
class AudioMixer;
class MovieSoundStream;
}  // namespace platform

class CMovieSound {
public:
    static constexpr uint32_t SEGMENTS = 4;
    static constexpr uint32_t SEGMENT_FRAMES = 44100;  // a second each

    CMovieSound(platform::AudioMixer& mixer, platform::MovieSoundStream& stream);
    ~CMovieSound();
    CMovieSound(const CMovieSound&) = delete;
    CMovieSound& operator=(const CMovieSound&) = delete;

    // Fills the buffer and plays it at the attenuation; false when the mixer refuses it.
    bool Start(int32_t attenuation);
    // Stops where the cursor stands; Resume plays on from there. Pause gives
    // whether it was playing (a sound that had ended stays ended).
    bool Pause();
    void Resume();
    // The sound's length in milliseconds, once its end has been read.
    std::optional<uint32_t> EndMs() const;
    size_t BufferBytes() const { return m_segmentBytes * SEGMENTS; }

private:
    void FillSegment(uint32_t segment);
    void OnSegmentReached(size_t index);
    void RefillThreadProc();
    void WaitForRefills();

    platform::AudioMixer& m_mixer;
    platform::MovieSoundStream& m_stream;
    uint32_t m_frameBytes;
    size_t m_segmentBytes;
    uint32_t m_buffer = 0;
    std::vector<int16_t> m_scratch;
    bool m_endMarked = false;             // the buffer knows where the sound ends; the filler's own
    std::optional<uint64_t> m_endFrames;  // the sound's length, once read; under m_lock

    mutable std::mutex m_lock;
    std::condition_variable m_wake;
    std::condition_variable m_idle;
    uint32_t m_pending = 0;  // bit per segment to refill
    bool m_serving = false;
    bool m_stop = false;
    std::thread m_thread;
};
