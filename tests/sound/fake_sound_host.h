/*
 * Stands in for the real sound host so that tests control each answer directly. The sound code
 * pulls levels, time and music through the interface, while the test writes the public fields
 * beforehand and reads back what was recorded in idled and slept. Time stands still unless a test
 * changes now or a sleep is requested.
 */
#pragma once
// A sound host for tests: levels as fields, a clock the test moves, the
// channels told idle, and wave-music entries served from memory.
#include <map>
#include <string>
#include <vector>

#include "resources/file_stream.h"
#include "sound/bgm_segment.h"
#include "sound/sound_host.h"

class FakeSoundHost : public ISoundHost {
public:
    int seMaster = 100, voiceMaster = 100, bgmMaster = 100, seVolume = 255, voiceVolume = 255;
    bool justActivated = false;
    uint32_t now = 1000;
    uint32_t slept = 0;
    std::vector<int> idled;
    std::map<std::string, std::vector<uint8_t>> music;

    int SeMaster() const override { return seMaster; }
    int VoiceMaster() const override { return voiceMaster; }
    int BgmMaster() const override { return bgmMaster; }
    int SeVolume() const override { return seVolume; }
    int VoiceVolume() const override { return voiceVolume; }
    // Reading clears the flag, so one activation is reported to one caller.
    bool TakeJustActivated() override {
        bool was = justActivated;
        justActivated = false;
        return was;
    }
    void SetChannelIdle(int slot) override { idled.push_back(slot); }
    // No real waiting: the clock jumps by the same amount, so code that sleeps and then reads the
    // time sees it pass.
    void SleepMs(uint32_t ms) override {
        slept += ms;
        now += ms;
    }
    uint32_t NowMs() override { return now; }
    bool OpenMusicEntry(BgmSegmentRecord& record) override {
        auto it = music.find(record.name);
        if (it == music.end()) return false;
        record.handle = MakeMemoryStream(it->second.data(), uint32_t(it->second.size()));
        record.start = 0;
        record.end = it->second.size();
        return true;
    }
};
