/*
 * Mixes PCM buffers in software into 16-bit stereo. Callers create buffers, fill them, start them
 * and set marks by id; Render runs the playing ones through MixBuffer, which resamples them to the
 * output rate and adds them into a float accumulator, then converts the sums to samples. m_lock
 * guards the buffers, line levels and output rate. m_notifyLock is held through a whole Render,
 * callbacks included, and where both are needed it is taken first. Timers have a lock of their own
 * and run only when RunTimersDue is called.
 */
#include "platform/audio/audio_mixer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace platform {

namespace {
constexpr size_t NO_MARK = SIZE_MAX;
}

struct AudioMixer::Buffer {
    // Shared between a buffer and its duplicates, so a Write through one id is heard through all;
    // the bytes go when the last of them is released.
    std::shared_ptr<std::vector<uint8_t>> data;
    // Every byte of the data is silence (a keep-alive buffer): mixing it adds nothing.
    bool silentData = true;
    PcmFormat format;
    AudioLine line = AudioLine::Wave;
    bool sticky = false;
    bool playing = false;
    bool looping = false;
    uint64_t frames = 0;
    uint64_t cursor = 0;  // frame index
    uint32_t frac = 0;    // fraction of a frame, 32-bit fixed point
    int32_t volume = 0;
    float gain = 1.0f;
    size_t endMark = NO_MARK;  // frame index, frames means "at the wrap"
    std::vector<uint64_t> notifyFrames;
    std::shared_ptr<Notify> notify;
    std::shared_ptr<Settler> settle;
};

float AttenuationToGain(int32_t hundredthsDb) {
    if (hundredthsDb <= AUDIO_SILENCE) return 0.0f;
    if (hundredthsDb >= 0) return 1.0f;
    return float(std::pow(10.0, hundredthsDb / 2000.0));
}

AudioMixer::AudioMixer() = default;
AudioMixer::~AudioMixer() = default;

AudioMixer::Buffer* AudioMixer::Find(AudioBufferId id) {
    auto it = m_buffers.find(id);
    return it == m_buffers.end() ? nullptr : it->second.get();
}

const AudioMixer::Buffer* AudioMixer::Find(AudioBufferId id) const {
    auto it = m_buffers.find(id);
    return it == m_buffers.end() ? nullptr : it->second.get();
}

AudioBufferId AudioMixer::Create(const AudioBufferDesc& desc) {
    // Zero bytes are refused because later code takes remainders by the frame count, which must be
    // at least 1.
    if (!desc.format.IsPlayable() || desc.bytes == 0 || desc.bytes > AUDIO_MAX_BUFFER_BYTES ||
        desc.bytes % desc.format.BlockAlign() != 0)
        return 0;
    auto b = std::make_unique<Buffer>();
    const uint8_t silence = desc.format.bits == 8 ? 0x80 : 0;
    b->data = std::make_shared<std::vector<uint8_t>>(desc.bytes, silence);
    b->format = desc.format;
    b->line = desc.line;
    b->sticky = desc.stickyFocus;
    b->frames = desc.bytes / desc.format.BlockAlign();
    std::lock_guard lock(m_lock);
    AudioBufferId id = m_nextId++;
    m_buffers.emplace(id, std::move(b));
    Changed();
    return id;
}

AudioBufferId AudioMixer::Duplicate(AudioBufferId id) {
    std::lock_guard lock(m_lock);
    const Buffer* src = Find(id);
    if (!src) return 0;
    // The copy shares sound and volume but starts stopped at frame 0, without the source's end
    // mark or notifications.
    auto b = std::make_unique<Buffer>();
    b->data = src->data;
    b->silentData = src->silentData;
    b->format = src->format;
    b->line = src->line;
    b->sticky = src->sticky;
    b->frames = src->frames;
    b->volume = src->volume;
    b->gain = src->gain;
    AudioBufferId dup = m_nextId++;
    m_buffers.emplace(dup, std::move(b));
    Changed();
    return dup;
}

void AudioMixer::Release(AudioBufferId id) {
    // Render holds this lock until its callbacks are done, so after a Release from another thread
    // none of this buffer's notifications is still running.
    std::lock_guard wait(m_notifyLock);
    std::lock_guard lock(m_lock);
    m_buffers.erase(id);
    Changed();
}

bool AudioMixer::Write(AudioBufferId id, size_t offset, const void* data, size_t n) {
    std::lock_guard lock(m_lock);
    Buffer* b = Find(id);
    // Written as a subtraction because offset + n could wrap round for a huge n.
    if (!b || offset > b->data->size() || n > b->data->size() - offset) return false;
    if (n) std::memcpy(b->data->data() + offset, data, n);
    const uint8_t silence = b->format.bits == 8 ? 0x80 : 0;
    const uint8_t* p = b->data->data() + offset;
    const bool silent = std::all_of(p, p + n, [silence](uint8_t v) { return v == silence; });
    // Silence written over the whole buffer makes it silent again; anything else sounds.
    if (silent == b->silentData || (silent && n != b->data->size())) return true;
    // Duplicates share the bytes, so a stale flag on one of them would keep it mute or cost
    // needless mixing.
    for (auto& [other, o] : m_buffers)
        if (o->data == b->data) o->silentData = silent;
    return true;
}

bool AudioMixer::Play(AudioBufferId id, bool loop) {
    std::lock_guard lock(m_lock);
    Buffer* b = Find(id);
    if (!b) return false;
    // The cursor is left alone: a stopped buffer resumes where it was, and one already playing
    // only takes the new loop setting.
    b->playing = true;
    b->looping = loop;
    Changed();
    return true;
}

void AudioMixer::Stop(AudioBufferId id) {
    std::lock_guard lock(m_lock);
    if (Buffer* b = Find(id)) {
        b->playing = false;
        Changed();
    }
}

bool AudioMixer::SetPosition(AudioBufferId id, size_t byteOffset) {
    std::lock_guard lock(m_lock);
    Buffer* b = Find(id);
    if (!b || byteOffset >= b->data->size()) return false;
    b->cursor = byteOffset / b->format.BlockAlign();
    b->frac = 0;
    return true;
}

size_t AudioMixer::GetPosition(AudioBufferId id) const {
    std::lock_guard lock(m_lock);
    const Buffer* b = Find(id);
    return b ? size_t(b->cursor) * b->format.BlockAlign() : 0;
}

uint32_t AudioMixer::GetStatus(AudioBufferId id) const {
    std::lock_guard lock(m_lock);
    const Buffer* b = Find(id);
    if (!b || !b->playing) return 0;
    return AUDIO_STATUS_PLAYING | (b->looping ? AUDIO_STATUS_LOOPING : 0);
}

void AudioMixer::GetStatuses(const AudioBufferId* ids, uint32_t* statuses, size_t n) const {
    std::lock_guard lock(m_lock);
    for (size_t i = 0; i < n; ++i) {
        const Buffer* b = ids[i] ? Find(ids[i]) : nullptr;
        statuses[i] = !b || !b->playing ? 0 : AUDIO_STATUS_PLAYING | (b->looping ? AUDIO_STATUS_LOOPING : 0);
    }
}

std::optional<uint64_t> AudioMixer::FramesUntilNextEnd() const {
    std::lock_guard lock(m_lock);
    std::optional<uint64_t> next;
    for (const auto& [id, b] : m_buffers) {
        if (!b->playing || (b->looping && b->endMark == NO_MARK)) continue;
        // The source frame whose reaching stops the buffer, as MixBuffer finds it.
        uint64_t stopAt = b->frames;
        if (b->endMark != NO_MARK) {
            // With 1000 frames, the mark at 300 and a looping cursor at 800, the mark is met after
            // the wrap, at 1300, so 500 source frames remain.
            if (b->endMark > b->cursor) stopAt = std::min<uint64_t>(b->endMark, b->frames);
            else if (b->looping) stopAt = b->frames + b->endMark % b->frames;
        }
        const uint64_t step = (uint64_t(b->format.rate) << 32) / m_outputRate;
        const uint64_t left = ((stopAt - b->cursor) << 32) - b->frac;
        // Rounds up, since part of a step still needs a whole output frame: 100 frames left at
        // 22050 Hz into 44100 Hz give 200.
        const uint64_t frames = step ? (left + step - 1) / step : UINT64_MAX;
        if (!next || frames < *next) next = frames;
    }
    return next;
}

void AudioMixer::SetEndListener(std::function<void()> listener) {
    std::lock_guard lock(m_lock);
    m_endListener = listener ? std::make_shared<std::function<void()>>(std::move(listener)) : nullptr;
}

bool AudioMixer::SetVolume(AudioBufferId id, int32_t hundredthsDb) {
    std::lock_guard lock(m_lock);
    Buffer* b = Find(id);
    if (!b || hundredthsDb < AUDIO_SILENCE || hundredthsDb > 0) return false;
    b->volume = hundredthsDb;
    b->gain = AttenuationToGain(hundredthsDb);
    return true;
}

int32_t AudioMixer::GetVolume(AudioBufferId id) const {
    std::lock_guard lock(m_lock);
    const Buffer* b = Find(id);
    return b ? b->volume : AUDIO_SILENCE;
}

std::optional<PcmFormat> AudioMixer::GetFormat(AudioBufferId id) const {
    std::lock_guard lock(m_lock);
    const Buffer* b = Find(id);
    if (!b) return std::nullopt;
    return b->format;
}

size_t AudioMixer::GetSize(AudioBufferId id) const {
    std::lock_guard lock(m_lock);
    const Buffer* b = Find(id);
    return b ? b->data->size() : 0;
}

bool AudioMixer::SetEndMark(AudioBufferId id, std::optional<size_t> byteOffset) {
    std::lock_guard lock(m_lock);
    Buffer* b = Find(id);
    if (!b) return false;
    if (!byteOffset) {
        b->endMark = NO_MARK;
        return true;
    }
    if (*byteOffset > b->data->size()) return false;
    size_t frame = *byteOffset / b->format.BlockAlign();
    // A mark at 0 is not ahead of any cursor; stored as the frame count it is met at the wrap, and
    // the remainder taken in MixBuffer turns it back into 0.
    b->endMark = frame == 0 ? size_t(b->frames) : frame;
    return true;
}

bool AudioMixer::SetNotifications(AudioBufferId id, std::vector<size_t> byteOffsets, Notify notify, Settler settle) {
    std::lock_guard wait(m_notifyLock);
    std::lock_guard lock(m_lock);
    Buffer* b = Find(id);
    if (!b) return false;
    b->notifyFrames.clear();
    for (size_t off : byteOffsets) {
        if (off >= b->data->size()) return false;
        b->notifyFrames.push_back(off / b->format.BlockAlign());
    }
    b->notify = notify ? std::make_shared<Notify>(std::move(notify)) : nullptr;
    b->settle = settle ? std::make_shared<Settler>(std::move(settle)) : nullptr;
    return true;
}

void AudioMixer::Settle() {
    // Keeps Render and Release out while the settlers run; m_lock is dropped before they are
    // called, so they can use methods that take only m_lock.
    std::lock_guard notifying(m_notifyLock);
    std::vector<std::shared_ptr<Settler>> settles;
    {
        std::lock_guard lock(m_lock);
        for (auto& [id, b] : m_buffers)
            if (b->settle) settles.push_back(b->settle);
    }
    for (const auto& settle : settles) (*settle)();
}

// Taking the lock and letting it go means that any Render or Settle under way on another thread
// has finished its callbacks.
void AudioMixer::WaitForNotifications() { std::lock_guard wait(m_notifyLock); }

void AudioMixer::SetStepped(bool stepped) {
    std::lock_guard lock(m_timerLock);
    m_stepped = stepped;
}

bool AudioMixer::IsStepped() const {
    std::lock_guard lock(m_timerLock);
    return m_stepped;
}

uint32_t AudioMixer::AddTimer(TimerDue due, TimerRun run) {
    std::lock_guard lock(m_timerLock);
    const uint32_t id = m_nextTimer++;
    m_timers.emplace(id, Timer{std::move(due), std::move(run)});
    return id;
}

void AudioMixer::RemoveTimer(uint32_t id) {
    std::lock_guard lock(m_timerLock);
    m_timers.erase(id);
}

std::optional<uint32_t> AudioMixer::NextTimerDue() const {
    std::lock_guard lock(m_timerLock);
    std::optional<uint32_t> next;
    for (const auto& [id, timer] : m_timers) {
        const std::optional<uint32_t> t = timer.due();
        // The signed difference orders times across the 32-bit wrap: 5 against 0xFFFFFFF0 gives
        // +21, so 5 is the later. This holds while the times lie less than 2^31 apart.
        if (t && (!next || int32_t(*t - *next) < 0)) next = t;
    }
    return next;
}

void AudioMixer::RunTimersDue(uint32_t now) {
    std::lock_guard lock(m_timerLock);
    for (const auto& [id, timer] : m_timers) {
        const std::optional<uint32_t> t = timer.due();
        // A timer due exactly now runs too, and both due and run are called with m_timerLock held.
        if (t && int32_t(*t - now) <= 0) timer.run(now);
    }
}

void AudioMixer::SetApplicationActive(bool active) {
    std::lock_guard lock(m_lock);
    m_active = active;
}

void AudioMixer::SetLineLevel(AudioLine line, uint32_t level) {
    std::lock_guard lock(m_lock);
    m_lines[int(line)] = std::min(level, AUDIO_LINE_MAX);
}

uint32_t AudioMixer::GetLineLevel(AudioLine line) const {
    std::lock_guard lock(m_lock);
    return m_lines[int(line)];
}

void AudioMixer::SetOutputRate(uint32_t rate) {
    std::lock_guard lock(m_lock);
    // The step calculations divide by this rate, so 0 is ignored.
    if (rate) m_outputRate = rate;
}

uint32_t AudioMixer::OutputRate() const {
    std::lock_guard lock(m_lock);
    return m_outputRate;
}

float AudioMixer::LineGain(AudioLine line) const {
    return float(m_lines[int(line)]) / float(AUDIO_LINE_MAX);
}

namespace {

// A mixed value as a 16-bit sample, rounded half away from zero as lround does,
// without its library call: within the 16-bit range the fraction is exact.
inline int16_t ToSample(float v) {
    // Clamping comes before the cast, as a float outside int's range has no defined conversion,
    // and it keeps the rounding within 16 bits. -2.5 gives -2 with fraction -0.5, hence -3.
    v = std::min(std::max(v, -32768.0f), 32767.0f);
    const int s = int(v);
    const float fraction = v - float(s);
    // Without branches, so the block's conversion runs four samples at a time.
    return int16_t(s + int(fraction >= 0.5f) - int(fraction <= -0.5f));
}

// One frame as two channel values in the 16-bit range.
inline void ReadFrame(const uint8_t* data, const PcmFormat& f, uint64_t frame, float& l, float& r) {
    if (f.bits == 16) {
        const uint8_t* p = data + frame * f.BlockAlign();
        l = float(int16_t(uint16_t(p[0] | p[1] << 8)));
        r = f.channels == 2 ? float(int16_t(uint16_t(p[2] | p[3] << 8))) : l;
    } else {
        const uint8_t* p = data + frame * f.BlockAlign();
        // 8-bit samples are unsigned around 128: 0 becomes -32768, 128 becomes 0 and 255 becomes
        // 32512.
        l = float((int(p[0]) - 128) * 256);
        r = f.channels == 2 ? float((int(p[1]) - 128) * 256) : l;
    }
}

}  // namespace

// Adds one buffer's next frames to acc and moves its cursor; true when the buffer stopped. The
// position is 32.32 fixed point: each output frame is mixed at pos, then the step to npos is
// checked for marks and the end. The caller must hold m_lock.
bool AudioMixer::MixBuffer(Buffer& b, float* acc, size_t frames, std::vector<Pending>& fired) {
    float gain = b.gain * LineGain(b.line) * LineGain(AudioLine::Master);
    // Only the sound is muted: the position keeps moving, so marks and notifications are still
    // met.
    if (!m_active && !b.sticky) gain = 0.0f;
    const uint64_t step = (uint64_t(b.format.rate) << 32) / m_outputRate;
    const uint8_t* data = b.data->data();
    const bool events = b.endMark != NO_MARK || !b.notifyFrames.empty();
    // The first frame after idx at which anything can happen (a mark, a
    // notification, the end): frames before it need no look.
    const auto nextEvent = [&b](uint64_t idx) {
        uint64_t at = b.frames;
        if (b.endMark != NO_MARK && b.endMark > idx) at = std::min<uint64_t>(at, b.endMark);
        for (uint64_t frame : b.notifyFrames)
            if (frame > idx) at = std::min(at, frame);
        return at;
    };
    uint64_t pos = (b.cursor << 32) | b.frac;
    uint64_t due = nextEvent(b.cursor);
    for (size_t i = 0; i < frames; ++i) {
        uint64_t idx = pos >> 32;
        if (gain != 0.0f && !b.silentData) {
            float l0, r0;
            ReadFrame(data, b.format, idx, l0, r0);
            // On a frame exactly (a buffer at the output rate) the next frame weighs nothing.
            if (uint32_t(pos) != 0) {
                float l1, r1;
                // Past the last frame a loop blends towards frame 0; a one-shot repeats its last
                // frame.
                uint64_t next = idx + 1 < b.frames ? idx + 1 : (b.looping ? 0 : idx);
                ReadFrame(data, b.format, next, l1, r1);
                // At position 10.25 t is 0.25, so the result is three parts frame 10 and one part
                // frame 11.
                float t = float(uint32_t(pos)) * (1.0f / 4294967296.0f);
                l0 += (l1 - l0) * t;
                r0 += (r1 - r0) * t;
            }
            acc[2 * i] += l0 * gain;
            acc[2 * i + 1] += r0 * gain;
        }
        uint64_t npos = pos + step;
        uint64_t nidx = npos >> 32;
        if (nidx >= due) {
            bool stop = false;
            if (events) {
                // Reaching a mark before the wrap; marks past the wrap are checked below.
                uint64_t upto = std::min<uint64_t>(nidx, b.frames);
                // The range excludes idx and includes upto, so a mark landed on by one step is not
                // met again by the next.
                if (b.endMark != NO_MARK && idx < b.endMark && b.endMark <= upto) {
                    // Drops any overshoot, so the cursor rests exactly on the mark; a mark at the
                    // end becomes frame 0.
                    npos = uint64_t(b.endMark % b.frames) << 32;
                    stop = true;
                }
                for (size_t k = 0; k < b.notifyFrames.size() && b.notify; ++k)
                    if (idx < b.notifyFrames[k] && b.notifyFrames[k] <= upto) fired.push_back({b.notify, k});
            }
            if (!stop && nidx >= b.frames) {
                if (!b.looping) {
                    // A one-shot that ran out is rewound, so the next Play starts from the
                    // beginning.
                    npos = 0;
                    stop = true;
                } else {
                    npos -= b.frames << 32;
                    nidx = npos >> 32;
                    // A step longer than the buffer can still overshoot: with 4 frames, landing on
                    // 9 after the subtraction becomes 9 % 4 = 1.
                    if (nidx >= b.frames) npos = nidx % b.frames << 32;
                    nidx = npos >> 32;
                    if (events) {
                        // After the wrap, frames 0 to nidx have been reached: with a mark at 2 and
                        // the step landing on 3, the buffer stops at 2.
                        if (b.endMark != NO_MARK && b.endMark % b.frames <= nidx) {
                            npos = uint64_t(b.endMark % b.frames) << 32;
                            stop = true;
                        }
                        // Only this check can report a notification at frame 0, so it fires on
                        // wrapping, not at the start.
                        for (size_t k = 0; k < b.notifyFrames.size() && b.notify; ++k)
                            if (b.notifyFrames[k] <= nidx) fired.push_back({b.notify, k});
                    }
                }
            }
            if (stop) {
                b.playing = false;
                b.cursor = npos >> 32;
                b.frac = uint32_t(npos);
                // The rest of the block gets nothing from this buffer, so its sound ends within
                // the block and not at its edge.
                return true;
            }
            due = nextEvent(npos >> 32);
        }
        pos = npos;
    }
    b.cursor = pos >> 32;
    b.frac = uint32_t(pos);
    return false;
}

size_t AudioMixer::Render(int16_t* stereo, size_t frames) {
    std::lock_guard notifying(m_notifyLock);
    std::shared_ptr<std::function<void()>> ended;
    {
        std::lock_guard lock(m_lock);
        m_acc.assign(frames * 2, 0.0f);
        m_fired.clear();
        bool stopped = false;
        for (auto& [id, b] : m_buffers)
            if (b->playing && MixBuffer(*b, m_acc.data(), frames, m_fired)) stopped = true;
        for (size_t i = 0; i < frames * 2; ++i) stereo[i] = ToSample(m_acc[i]);
        if (stopped) {
            Changed();
            ended = m_endListener;
        }
    }
    // m_lock is free by now, so callbacks can use methods that take only that lock; m_notifyLock
    // keeps another Render from refilling m_fired meanwhile. Notifications run before the end
    // listener, which is called once however many buffers stopped.
    for (const Pending& p : m_fired) (*p.notify)(p.index);
    if (ended) (*ended)();
    return m_fired.size();
}

}  // namespace platform
