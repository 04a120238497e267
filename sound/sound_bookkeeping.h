#pragma once
// What the scenario engine keeps about sound: a state and a name per channel,
// the kind of the current music, the voice, the sound effect the scenario
// waits for, and the snapshot a save slot stores and a loaded game restores.
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "sound/sound_slots.h"

class CSoundDevice;

enum BgmKind : uint8_t { BGM_NONE = 0, BGM_MIDI = 1, BGM_WAVE = 2, BGM_CD = 4 };

enum ChannelState : uint8_t {
    CHANNEL_IDLE = 0,
    CHANNEL_LOADED = 1,   // loaded, or finished
    CHANNEL_PLAYING = 2,  // playing, its end not reported
    CHANNEL_TRACKED = 4,  // playing, its end reported
};

enum VoiceState : uint8_t { VOICE_NONE = 0, VOICE_PLAYING = 1, VOICE_WAITED = 2 };

constexpr size_t CHANNEL_NAME_BYTES = 13;
constexpr size_t SOUND_SNAPSHOT_BYTES = SOUND_SLOT_COUNT * CHANNEL_NAME_BYTES + SOUND_SLOT_COUNT;  // 574

// The channel value of the play-sound-effect command: 0-31 waits for the
// sound, 32-63 plays it without waiting, 64-95 loops it; others do nothing.
struct SePlayChannel {
    int channel = 0;
    bool wait = false;
    bool loop = false;
};
std::optional<SePlayChannel> DecodeSePlayValue(int32_t value);
// The channel value of the load, free and fade commands: the signed remainder
// by 32; a negative remainder names no channel.
std::optional<int> DecodeSeChannel(int32_t value);

// True when the name ends with the extension, compared without regard to ASCII case.
bool IsExtension(std::string_view name, std::string_view ext);
// The name with ext appended when it has no extension of its own.
std::string AppendDefaultExt(std::string_view name, std::string_view ext);

class CSoundBookkeeping {
public:
    CSoundBookkeeping() { Reset(); }
    void Reset();

    // Channels outside 0 to 40 read idle and are not written.
    uint8_t GetChannelState(int channel) const;
    void SetChannelState(int channel, uint8_t state);
    std::string GetChannelName(int channel) const;
    // Names are kept to the 13 bytes a channel stores.
    void SetChannelName(int channel, std::string_view name);

    uint8_t GetMusicDevice() const { return m_nBgmKind; }
    void SetMusicDevice(uint8_t kind) { m_nBgmKind = kind; }
    bool IsMusicFileHeld() const { return m_bMusicFileHeld; }
    void SetMusicFileHeld(bool held) { m_bMusicFileHeld = held; }
    int GetWaitedSe() const { return m_nWaitedSe; }
    void SetWaitedSe(int channel) { m_nWaitedSe = int8_t(channel); }
    uint8_t GetVoiceState() const { return m_nVoiceState; }
    void SetVoiceState(uint8_t state) { m_nVoiceState = state; }
    const std::string& GetVoiceName() const { return m_strVoiceName; }
    void SetVoiceName(std::string_view name) { m_strVoiceName = name; }
    void KeepVoiceName() { m_strKeptVoiceName = m_strVoiceName; }
    // A click stops the voice only while the two names agree (or either is empty).
    bool IsSameVoice() const;

    // The snapshot: names and, per channel, whether it was playing and looping
    // (the music: whether it was playing).
    void SnapshotSounds(const CSoundDevice& device);
    bool HasSnapshot() const { return m_bHasSnapshot; }
    std::string GetSnapshotName(int channel) const;
    bool GetSnapshotFlag(int channel) const { return m_snapFlags[size_t(channel)] != 0; }
    // The 574 bytes of a save slot: 41 names of 13 bytes (zero-padded and cut), then 41 flags.
    std::array<uint8_t, SOUND_SNAPSHOT_BYTES> WriteSoundState() const;
    // Names from a save file are cut at 13 bytes; false when the bytes are short.
    bool ReadSoundState(const uint8_t* data, size_t size);

    // What the per-pass update found; the caller resumes the engine and sets the cursor.
    struct PassResult {
        bool resume = false;
        bool ended = false;  // a tracked sound or the voice ended
    };
    // Keeps the bookkeeping true to the device, after the slot fades have run.
    PassResult UpdateChannels(CSoundDevice& device);

    // Restores the snapshot's sounds onto the device after a load: loadSe loads
    // a sound-effect name into a slot (false when not found or not loadable).
    void RestoreSounds(CSoundDevice& device, const std::function<bool(const std::string&, int)>& loadSe,
                       int musicVolume, int seVolume, uint32_t fadeMs);

private:
    using Name = std::array<char, CHANNEL_NAME_BYTES>;
    static std::string NameOf(const Name& n);
    static Name MakeName(std::string_view s);

    uint8_t m_nBgmKind = BGM_NONE;
    std::array<uint8_t, SOUND_SLOT_COUNT> m_states{};
    // Bit n: sound effect n is in CHANNEL_TRACKED, so a pass finds ended ones at a glance.
    uint32_t m_trackedSe = 0;
    std::array<Name, SOUND_SLOT_COUNT> m_names{};
    bool m_bMusicFileHeld = false;
    int8_t m_nWaitedSe = -1;
    uint8_t m_nVoiceState = VOICE_NONE;
    std::string m_strVoiceName;
    std::string m_strKeptVoiceName;
    bool m_bHasSnapshot = false;
    std::array<Name, SOUND_SLOT_COUNT> m_snapNames{};
    std::array<uint8_t, SOUND_SLOT_COUNT> m_snapFlags{};
};
