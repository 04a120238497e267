// The real sound card: SDL2 pulls 16-bit stereo blocks from our mixer.
#include <SDL.h>

#include "platform/audio/audio_device.h"

namespace platform {

namespace {

class SdlAudioDevice : public AudioDevice {
public:
    explicit SdlAudioDevice(uint16_t blockFrames) : m_blockFrames(blockFrames) {}
    ~SdlAudioDevice() override {
        Close();
        // m_subsystem outlives Close, so a reopen does not initialise SDL audio again and one
        // successful start is matched by one quit.
        if (m_subsystem) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    bool Open(uint32_t rate) override {
        Close();
        if (!m_subsystem) {
            if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
            m_subsystem = true;
        }
        SDL_AudioSpec want{};
        want.freq = int(rate);
        want.format = AUDIO_S16SYS;
        want.channels = 2;
        want.samples = m_blockFrames;
        want.callback = &SdlAudioDevice::Callback;
        // Callback gets this pointer back, so the object must stay alive and in place while the
        // device is open.
        want.userdata = this;
        SDL_AudioSpec have{};
        // SDL converts when the card wants another rate; our mixer renders the asked one.
        m_device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
        if (m_device == 0) return false;
        // SDL opens a device paused, so the mixer has its rate before the first callback asks for
        // samples.
        m_mixer.SetOutputRate(rate);
        SDL_PauseAudioDevice(m_device, 0);
        return true;
    }

    void Close() override {
        if (m_device == 0) return;
        // SDL waits here for a running callback, so none touches the mixer afterwards.
        SDL_CloseAudioDevice(m_device);
        m_device = 0;
    }

    bool IsOpen() const override { return m_device != 0; }

private:
    static void Callback(void* user, Uint8* stream, int len) {
        auto* self = static_cast<SdlAudioDevice*>(user);
        // len is in bytes and a 16-bit stereo frame takes 4: 2048 bytes ask for 512 frames.
        self->m_mixer.Render(reinterpret_cast<int16_t*>(stream), size_t(len) / 4);
    }

    uint16_t m_blockFrames;
    SDL_AudioDeviceID m_device = 0;
    bool m_subsystem = false;
};

}  // namespace

std::unique_ptr<AudioDevice> CreateSdlAudioDevice(uint16_t blockFrames) {
    return std::make_unique<SdlAudioDevice>(blockFrames);
}

}  // namespace platform
