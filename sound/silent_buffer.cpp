/*
 * Keeps one looping buffer of silence in the mixer. Create replaces any earlier buffer, fills the
 * new one and starts it, and a failure at any of these steps releases it again. The mixer must
 * outlive the buffer, as Release calls it.
 */
#include "sound/silent_buffer.h"

#include <algorithm>
#include <vector>

#include "platform/audio/audio_mixer.h"

bool CSilentBuffer::Create(platform::AudioMixer* mixer, uint32_t rate, uint16_t channels, uint16_t bits,
                           uint32_t ms) {
    Release();
    if (!mixer) return false;
    const platform::PcmFormat format{rate, channels, bits};
    const uint64_t bytes = uint64_t(format.BytesPerSecond()) * ms / 1000;
    m_pMixer = mixer;
    // The size is cut to whole frames: 15 ms at 88200 bytes per second make 1323 bytes, and 1320
    // in frames of 4.
    m_buffer = bytes <= platform::AUDIO_MAX_BUFFER_BYTES
                   ? mixer->Create({format, size_t(bytes - bytes % std::max<uint32_t>(format.BlockAlign(), 1))})
                   : 0;
    m_nRate = rate;
    m_nChannels = channels;
    // FillSilence picks its fill value by this, so it is set before the call below.
    m_nBits = bits;
    m_nMs = ms;
    if (!m_buffer || FillSilence() != 0 || !mixer->SetPosition(m_buffer, 0) || !mixer->Play(m_buffer, true)) {
        Release();
        return false;
    }
    return true;
}

void CSilentBuffer::Release() {
    if (m_buffer) {
        m_pMixer->Stop(m_buffer);
        m_pMixer->Release(m_buffer);
    }
    m_buffer = 0;
}

int CSilentBuffer::FillSilence() {
    if (!m_buffer) return 1;
    const size_t size = m_pMixer->GetSize(m_buffer);
    // 8-bit PCM is unsigned, with its middle at 0x80.
    const std::vector<uint8_t> zeros(size, m_nBits == 8 ? 0x80 : 0);
    return m_pMixer->Write(m_buffer, 0, zeros.data(), size) ? 0 : 1;
}
