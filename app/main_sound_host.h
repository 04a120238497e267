#pragma once
// The sound code's view of the application: the player's levels, the
// activation flag, the game clock and the wave-music set.
#include "sound/sound_host.h"

class CMainWnd;

class CMainSoundHost : public ISoundHost {
public:
    explicit CMainSoundHost(CMainWnd& wnd) : m_wnd(wnd) {}

    int SeMaster() const override;
    int VoiceMaster() const override;
    int BgmMaster() const override;
    int SeVolume() const override;
    int VoiceVolume() const override;
    bool TakeJustActivated() override;
    void SetChannelIdle(int slot) override;
    void SleepMs(uint32_t ms) override;
    uint32_t NowMs() override;
    bool OpenMusicEntry(BgmSegmentRecord& record) override;

private:
    CMainWnd& m_wnd;
};
