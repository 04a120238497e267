#pragma once
// A buffer that plays silence for as long as the device is open, so that the
// mixer never has to wake up before a sound starts.
#include <cstdint>

namespace platform {
class AudioMixer;
}

class CSilentBuffer {
public:
    CSilentBuffer() = default;
    ~CSilentBuffer() { Release(); }
    CSilentBuffer(const CSilentBuffer&) = delete;
    CSilentBuffer& operator=(const CSilentBuffer&) = delete;

    bool Create(platform::AudioMixer* mixer, uint32_t rate, uint16_t channels, uint16_t bits, uint32_t ms);
    void Release();
    // 0, or 1 when there is no buffer to fill.
    int FillSilence();

private:
    platform::AudioMixer* m_pMixer = nullptr;
    uint32_t m_buffer = 0;
    uint32_t m_nRate = 0;
    uint16_t m_nChannels = 0;
    uint16_t m_nBits = 0;
    uint32_t m_nMs = 0;
};
