#pragma once
// A sound host for the fuzz targets: default levels, a still clock, and one
// wave-music entry made of the input.
#include "resources/file_stream.h"
#include "sound/bgm_segment.h"
#include "sound/sound_host.h"

class FuzzSoundHost : public ISoundHost {
public:
    const uint8_t* music = nullptr;
    size_t musicSize = 0;
    int SeMaster() const override { return 100; }
    int VoiceMaster() const override { return 100; }
    int BgmMaster() const override { return 100; }
    int SeVolume() const override { return 255; }
    int VoiceVolume() const override { return 255; }
    bool TakeJustActivated() override { return false; }
    void SetChannelIdle(int) override {}
    void SleepMs(uint32_t) override {}
    uint32_t NowMs() override { return 0; }
    bool OpenMusicEntry(BgmSegmentRecord& record) override {
        record.handle = MakeMemoryStream(music, uint32_t(musicSize));
        record.start = 0;
        record.end = musicSize;
        return true;
    }
};
