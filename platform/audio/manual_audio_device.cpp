#include "platform/audio/audio_device.h"

#include <algorithm>

namespace platform {

bool ManualAudioDevice::Open(uint32_t rate) {
    if (m_failOpen) return false;
    if (!m_firstRate) m_firstRate = rate;
    m_mixer.SetOutputRate(m_keepFirstRate ? m_firstRate : rate);
    m_open = true;
    return true;
}

std::vector<int16_t> ManualAudioDevice::Step(size_t frames) {
    std::vector<int16_t> out(frames * 2, 0);
    if (!m_open) return out;
    // In blocks as a sound card asks for them, each answered notification settled
    // before the next block, so the result is the same on every run.
    constexpr size_t BLOCK = 512;
    for (size_t at = 0; at < frames; at += BLOCK) {
        const size_t n = std::min(BLOCK, frames - at);
        if (m_mixer.Render(out.data() + 2 * at, n) > 0) m_mixer.Settle();
    }
    return out;
}

}  // namespace platform
