#pragma once
// Our software mixer: buffers of PCM in their own format, each with its own
// cursor, status and volume, resampled and summed into 16-bit stereo at the
// output rate. Every call is thread-safe; rendering runs on the output's thread.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "platform/audio/pcm_format.h"

namespace platform {

// Virtual mixer lines: levels inside this program that scale our own output.
// The system's own mixer is never touched.
enum class AudioLine { Master, Wave, Synth, Cd };
constexpr uint32_t AUDIO_LINE_MAX = 65535;

// Volumes are attenuations in hundredths of a decibel; this one is exact silence.
constexpr int32_t AUDIO_SILENCE = -10000;

// Status bits of a buffer.
constexpr uint32_t AUDIO_STATUS_PLAYING = 1;
constexpr uint32_t AUDIO_STATUS_LOOPING = 4;

using AudioBufferId = uint32_t;  // 0 is no buffer

struct AudioBufferDesc {
    PcmFormat format;
    size_t bytes = 0;
    // Keeps sounding while the application is inactive; other buffers are muted then.
    bool stickyFocus = false;
    AudioLine line = AudioLine::Wave;
};

class AudioMixer {
public:
    // Called on the rendering thread, outside the mixer's lock, with the index
    // of the notification position the cursor reached. It may call the mixer,
    // but not Release or SetNotifications (they wait for it).
    using Notify = std::function<void(size_t index)>;
    using Settler = std::function<void()>;

    AudioMixer();
    ~AudioMixer();
    AudioMixer(const AudioMixer&) = delete;
    AudioMixer& operator=(const AudioMixer&) = delete;

    // A silent, stopped buffer; 0 when the format is not playable or the size is
    // 0, not whole frames, or above AUDIO_MAX_BUFFER_BYTES.
    AudioBufferId Create(const AudioBufferDesc& desc);
    // A new buffer over the same sample data, with its own cursor, status and volume.
    AudioBufferId Duplicate(AudioBufferId id);
    // After Release returns, no notification of the buffer runs any more.
    void Release(AudioBufferId id);

    // Copies bytes into the buffer's sample data (shared with its duplicates).
    bool Write(AudioBufferId id, size_t offset, const void* data, size_t n);
    bool Play(AudioBufferId id, bool loop);
    void Stop(AudioBufferId id);
    bool SetPosition(AudioBufferId id, size_t byteOffset);
    size_t GetPosition(AudioBufferId id) const;
    uint32_t GetStatus(AudioBufferId id) const;
    // The statuses of n buffers under one look.
    void GetStatuses(const AudioBufferId* ids, uint32_t* statuses, size_t n) const;
    // Moves whenever a buffer is made, released, played or stopped, or stops by
    // itself: a caller may keep statuses it read until this moves.
    uint64_t StatusGeneration() const { return m_generation.load(std::memory_order_acquire); }
    // Output frames still to be mixed until the first playing buffer stops by
    // itself (its end, or its end mark); none while no buffer will.
    std::optional<uint64_t> FramesUntilNextEnd() const;
    // Called on the rendering thread, outside the lock, after a Render in which a
    // buffer stopped by itself, so that whoever waits for an end need not poll.
    void SetEndListener(std::function<void()> listener);
    bool SetVolume(AudioBufferId id, int32_t hundredthsDb);
    int32_t GetVolume(AudioBufferId id) const;
    std::optional<PcmFormat> GetFormat(AudioBufferId id) const;
    size_t GetSize(AudioBufferId id) const;
    // The buffer stops when its cursor reaches this byte offset, looping or not;
    // nullopt removes the mark. An offset of 0 or the size stops at the wrap.
    bool SetEndMark(AudioBufferId id, std::optional<size_t> byteOffset);
    // Positions (byte offsets) whose reaching by the cursor calls notify. settle,
    // when given, returns once the work the notifications asked for is done.
    bool SetNotifications(AudioBufferId id, std::vector<size_t> byteOffsets, Notify notify, Settler settle = {});
    // Runs every buffer's settle function. An output that mixes on its caller's
    // thread calls it between blocks, so what it mixes never depends on how fast
    // another thread answered a notification.
    void Settle();
    // Returns once no notification is running: after a Stop, none of that buffer comes any more.
    void WaitForNotifications();

    // Work timed on the platform clock whose effect must land between the right
    // frames (the music fades). due gives the next time in milliseconds of the
    // platform clock, none while idle; run(now) does the work due at now and moves
    // the next time past it. Only a stepped mixer has them: its output's caller
    // runs them as it mixes past each time, so what it mixes never depends on
    // when a thread woke. Anything else keeps the time on a thread of its own.
    using TimerDue = std::function<std::optional<uint32_t>()>;
    using TimerRun = std::function<void(uint32_t now)>;
    void SetStepped(bool stepped);
    bool IsStepped() const;
    uint32_t AddTimer(TimerDue due, TimerRun run);
    // After RemoveTimer returns, the timer runs no more.
    void RemoveTimer(uint32_t id);
    std::optional<uint32_t> NextTimerDue() const;
    void RunTimersDue(uint32_t now);

    void SetApplicationActive(bool active);
    void SetLineLevel(AudioLine line, uint32_t level);
    uint32_t GetLineLevel(AudioLine line) const;

    // The output side: called by the outputs only.
    void SetOutputRate(uint32_t rate);
    uint32_t OutputRate() const;
    // Mixes frames of interleaved 16-bit stereo at the output rate; gives the
    // number of notifications it called.
    size_t Render(int16_t* stereo, size_t frames);

private:
    struct Buffer;
    struct Pending {
        std::shared_ptr<Notify> notify;
        size_t index;
    };
    Buffer* Find(AudioBufferId id);
    const Buffer* Find(AudioBufferId id) const;
    float LineGain(AudioLine line) const;
    // True when the buffer stopped by itself.
    bool MixBuffer(Buffer& b, float* acc, size_t frames, std::vector<Pending>& fired);
    void Changed() { m_generation.fetch_add(1, std::memory_order_acq_rel); }

    mutable std::mutex m_lock;
    // Held while notifications run, so Release can wait them out.
    std::mutex m_notifyLock;
    struct Timer {
        TimerDue due;
        TimerRun run;
    };
    // Held while timers are asked or run, so RemoveTimer can wait them out.
    mutable std::mutex m_timerLock;
    std::map<uint32_t, Timer> m_timers;
    uint32_t m_nextTimer = 1;
    bool m_stepped = false;
    std::map<AudioBufferId, std::unique_ptr<Buffer>> m_buffers;
    AudioBufferId m_nextId = 1;
    uint32_t m_outputRate = 44100;
    bool m_active = true;
    uint32_t m_lines[4] = {AUDIO_LINE_MAX, AUDIO_LINE_MAX, AUDIO_LINE_MAX, AUDIO_LINE_MAX};
    std::vector<float> m_acc;
    std::vector<Pending> m_fired;
    std::atomic<uint64_t> m_generation{1};
    std::shared_ptr<std::function<void()>> m_endListener;
};

// Linear gain of an attenuation in hundredths of a decibel; exactly 0 at or below -10000.
float AttenuationToGain(int32_t hundredthsDb);

}  // namespace platform
