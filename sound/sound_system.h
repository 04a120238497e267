#pragma once
// The program's one sound object: probes the output and the ADPCM codec at
// start, owns the sound device, and loads whole sound files (effects, voices,
// system sounds) into its slots.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

class CFileStream;
class CSoundDevice;
class ISoundHost;
namespace platform {
class AudioDevice;
}

enum SoundStatus { SOUND_READY = 0, SOUND_NO_CODEC = 1, SOUND_NO_DEVICE = 2 };

class CSoundSystem {
public:
    explicit CSoundSystem(ISoundHost& host);
    ~CSoundSystem();
    CSoundSystem(const CSoundSystem&) = delete;
    CSoundSystem& operator=(const CSoundSystem&) = delete;

    // Low four bits a SoundStatus, high four bits the device's SoundInitResult.
    // codecError receives the codec enumeration's error (0: it ran).
    uint8_t Init(platform::AudioDevice* output, uint32_t& codecError);
    int GetStatus() const;
    // Reads the whole entry (positioned at its start) and places the sound in the
    // slot: Ogg Vorbis, else RIFF WAVE (PCM as is, ADPCM converted). Data that is
    // neither leaves the slot as it was.
    bool LoadSound(CFileStream* file, uint32_t size, int slot);
    bool LoadOggSound(CSoundDevice* device, int slot, const uint8_t* data, size_t size);
    bool LoadSoundBytes(const uint8_t* data, size_t size, int slot);
    CSoundDevice* GetDevice() const { return m_pDevice.get(); }

private:
    ISoundHost& m_host;
    std::unique_ptr<CSoundDevice> m_pDevice;
    bool m_bReady = false;
    bool m_bCodecFound = false;
};

// The start-up warning for a status byte from Init, "" when all is well.
std::string SoundStartWarning(uint8_t initStatus, uint32_t codecError);
