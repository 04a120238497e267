#include "platform/audio/audio_device.h"

namespace platform {

bool ManualAudioDevice::Open(uint32_t rate) {
    if (m_failOpen) return false;
    m_mixer.SetOutputRate(rate);
    m_open = true;
    return true;
}

std::vector<int16_t> ManualAudioDevice::Step(size_t frames) {
    std::vector<int16_t> out(frames * 2, 0);
    if (!m_open) return out;
    m_mixer.Render(out.data(), frames);
    m_frames += frames;
    return out;
}

}  // namespace platform
