#pragma once
// The sound card as the game sees it: one mixer and the output it renders into.
// The hosts own one device (SDL's audio callback in a window, a null output that
// keeps real time when headless); tests use ManualAudioDevice and step it.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/audio/audio_mixer.h"

namespace platform {

class AudioDevice {
public:
    virtual ~AudioDevice() = default;
    // Opens the output at rate (22050 or 44100), or reopens it at a new rate;
    // the mixer's buffers survive. False when no output can be opened.
    virtual bool Open(uint32_t rate) = 0;
    virtual void Close() = 0;
    virtual bool IsOpen() const = 0;
    AudioMixer& Mixer() { return m_mixer; }

protected:
    AudioMixer m_mixer;
};

// The real sound card through SDL2's audio callback, blockFrames frames per call.
// 2048 frames (46 ms at 44.1 kHz) wake the mixing thread a quarter as often as 512
// did: most of what the program costs while it waits with music on is waking
// that thread. A sound still starts within one block of its command.
std::unique_ptr<AudioDevice> CreateSdlAudioDevice(uint16_t blockFrames = 2048);

// An output that mixes in real time on its own thread and throws the sound away,
// or, with a path, records it as a 16-bit stereo WAVE file (finished at Close).
std::unique_ptr<AudioDevice> CreateNullAudioDevice(const std::string& recordPath = {});

// An output that mixes only when stepped: tests (and the headless host) read what
// was mixed, sample by sample. Step it from the thread that drives the sound.
// Its mixer is stepped: whoever steps it runs the mixer's timers.
class ManualAudioDevice : public AudioDevice {
public:
    ManualAudioDevice() { m_mixer.SetStepped(true); }
    bool Open(uint32_t rate) override;
    void Close() override { m_open = false; }
    bool IsOpen() const override { return m_open; }
    // Interleaved 16-bit stereo of the next frames; silence while closed.
    std::vector<int16_t> Step(size_t frames);
    void SetFailOpen(bool fail) { m_failOpen = fail; }
    // While set, a reopen at another rate keeps the rate of the first Open, so
    // that one recording has one rate.
    void SetKeepFirstRate(bool keep) { m_keepFirstRate = keep; }

private:
    bool m_open = false;
    bool m_failOpen = false;
    bool m_keepFirstRate = false;
    uint32_t m_firstRate = 0;
};

}  // namespace platform
