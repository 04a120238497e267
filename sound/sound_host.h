#pragma once
// What the sound code needs from the application around it: the user's
// levels, the activation flag, the scenario's channel bookkeeping, sleeping,
// and the wave-music entries the music player streams from.
#include <cstdint>
#include <memory>
#include <string>

struct BgmSegmentRecord;

class ISoundHost {
public:
    virtual ~ISoundHost() = default;
    // Master percentages 0..100 and user levels 0..255.
    virtual int SeMaster() const = 0;
    virtual int VoiceMaster() const = 0;
    virtual int BgmMaster() const = 0;
    virtual int SeVolume() const = 0;
    virtual int VoiceVolume() const = 0;
    // True once after the application was activated again; the flag is cleared.
    virtual bool TakeJustActivated() = 0;
    // The scenario engine's state of the channel becomes idle.
    virtual void SetChannelIdle(int slot) = 0;
    virtual void SleepMs(uint32_t ms) = 0;
    // The game clock in milliseconds.
    virtual uint32_t NowMs() = 0;
    // Opens the named entry of the wave-music set on a handle of its own, with
    // the entry's start and end inside the file that holds it.
    virtual bool OpenMusicEntry(BgmSegmentRecord& record) = 0;
};
