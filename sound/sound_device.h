#pragma once
// The sound device: 41 slots over our mixer, each but the music slot holding
// up to four copies of one sound so that it can overlap itself; the music slot
// forwards to the streamed music player. User levels 0..255 become
// attenuations through VOLUME_TABLE, scaled by a master percentage per
// category and silenced by a mute flag per category. Window thread only.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "sound/silent_buffer.h"
#include "sound/sound_slots.h"
#include "sound/wave_format.h"

namespace platform {
class AudioDevice;
class AudioMixer;
}  // namespace platform
class CBgmStream;
class ISoundHost;

enum SoundInitResult { SOUND_INIT_OK = 0, SOUND_INIT_NO_DEVICE = 1, SOUND_INIT_NO_COOPERATION = 2, SOUND_INIT_BUFFER = 3 };

class CSoundDevice {
public:
    explicit CSoundDevice(ISoundHost& host);
    ~CSoundDevice();
    CSoundDevice(const CSoundDevice&) = delete;
    CSoundDevice& operator=(const CSoundDevice&) = delete;

    // Opens the output at rate (22050 or 44100); a SoundInitResult.
    int Init(platform::AudioDevice* output, uint32_t rate);
    void Shutdown();

    bool CreateFromPcm(int slot, const WaveFormat& format, const uint8_t* data, size_t size);
    // Copy 0 only, silent; the caller writes it and then duplicates it.
    uint32_t CreateSlotBuffer(int slot, const WaveFormat& format, size_t size);
    void DuplicateCopies(int slot);
    // Slot 33: the music player opens the named wave-music entry as its loop.
    bool LoadWave(int slot, const std::string& name);

    void Play(int slot, bool loop, bool wait);
    void Stop(int slot, bool release);
    void Free(int slot);
    void StopAll(bool release);
    // The music that plays stops at once; a track prepared beside it stays.
    void StopCurrentMusic();
    void SetVolume(int slot, int level);
    bool FadeIn(int slot, uint32_t ms);
    bool FadeOut(int slot, uint32_t ms);
    void UpdateFades(uint32_t now);
    bool IsFadingIn(int slot) const { return m_slots[slot].bFadingIn; }
    bool IsFadingOut(int slot) const { return m_slots[slot].bFadingOut; }

    bool IsPlaying(int slot) const;
    // Bit n set while slot n plays: one look for a caller that asks of every slot.
    uint64_t PlayingSlots() const;
    bool IsAnyFading() const { return m_bAnyFade; }
    bool IsAnyPlaying() const;
    bool IsWaitedSoundPlaying() const;
    bool IsLooping(int slot) const { return m_slots[slot].bLoop; }
    void SetLoop(int slot, bool loop) { m_slots[slot].bLoop = loop; }
    void PauseLooping(int slot);
    void ResumeLooping(int slot);
    uint32_t GetPositionMs(int slot) const;
    void MuteSe(bool mute);
    bool IsSeMuted() const { return m_bMuteSe; }
    void MuteVoice(bool mute);
    void MuteBgm(bool mute);

    int GetLevel(int slot) const { return m_slots[slot].nLevel; }
    bool HasSound(int slot) const { return m_slots[slot].copies[0] != 0; }
    uint32_t GetCopy(int slot, int copy) const { return m_slots[slot].copies[copy]; }
    int GetCopyIndex(int slot) const { return m_slots[slot].nCopy; }
    // The output rate of the last complete Init (0 before one).
    uint32_t GetRecordedRate() const { return m_nRecordedRate; }
    CBgmStream* GetBgmStream() const { return m_pBgm.get(); }

private:
    int32_t Attenuation(int slot, int level) const;
    bool IsMusicPlaying() const;
    // Reads the slots' statuses again only when the mixer says one has moved.
    void RefreshStatuses() const;
    int EndLevel(int slot) const;
    void ReleaseCopies(int slot);

    ISoundHost& m_host;
    platform::AudioDevice* m_pOutput = nullptr;
    platform::AudioMixer* m_pMixer = nullptr;
    SoundSlot m_slots[SOUND_SLOT_COUNT];
    bool m_bMuteSe = false;
    bool m_bMuteBgm = false;
    bool m_bMuteVoice = false;
    bool m_bCodecFound = false;
    std::unique_ptr<CBgmStream> m_pBgm;
    std::unique_ptr<CSilentBuffer> m_pSilent;
    uint32_t m_nPendingBgmFade = 0;
    // Some slot may be fading: UpdateFades has work.
    bool m_bAnyFade = false;
    uint32_t m_nRecordedRate = 0;
    // What IsPlaying last read, with the mixer's status generation it was read at.
    mutable uint64_t m_nStatusGeneration = 0;
    mutable uint64_t m_playingSlots = 0;
    mutable uint64_t m_nMusicGeneration = 0;
    mutable uint32_t m_musicBuffers[2] = {};
    mutable bool m_bMusicPlaying = false;
};
