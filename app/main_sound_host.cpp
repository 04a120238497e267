#include "app/main_sound_host.h"

#include "core/frame_timer.h"
#include "core/game_app.h"
#include "app/main_wnd.h"
#include "platform/clock.h"
#include "resources/file_set.h"
#include "scenario/scenario_engine.h"
#include "sound/bgm_segment.h"
#include "sound/sound_bookkeeping.h"

int CMainSoundHost::SeMaster() const { return theApp.m_nSeMaster; }

int CMainSoundHost::VoiceMaster() const { return theApp.m_nVoiceMaster; }

int CMainSoundHost::BgmMaster() const { return theApp.m_nBgmMaster; }

int CMainSoundHost::SeVolume() const { return theApp.m_nSeVolume; }

int CMainSoundHost::VoiceVolume() const { return theApp.m_nVoiceVolume; }

// Reads and clears the flag, so one activation is reported only once.
bool CMainSoundHost::TakeJustActivated() {
    const bool was = m_wnd.m_bJustActivated != 0;
    m_wnd.m_bJustActivated = 0;
    return was;
}

void CMainSoundHost::SetChannelIdle(int slot) {
    if (m_wnd.m_pEngine) m_wnd.m_pEngine->SetChannelState(slot, CHANNEL_IDLE);
}

void CMainSoundHost::SleepMs(uint32_t ms) { platform::SleepMs(ms); }

// With an offset of 5000 and a platform clock of 12000 the answer is 7000; while paused it stays
// at m_dwNow.
uint32_t CMainSoundHost::NowMs() {
    // The game clock between passes: multimedia time less the time spent paused.
    return theFrameTimer.m_bPaused ? theFrameTimer.m_dwNow : platform::NowMs() - theFrameTimer.m_dwOffset;
}

// On success the range covers the whole entry, 0 to 4096 for one of 4096 bytes. On failure start
// and end are left as they were.
bool CMainSoundHost::OpenMusicEntry(BgmSegmentRecord& record) {
    if (!m_wnd.m_pMusicSet) return false;
    record.handle = m_wnd.m_pMusicSet->OpenHandle(record.name);
    if (!record.handle) return false;
    // Stream positions are relative to the entry.
    record.start = 0;
    record.end = record.handle->Size();
    return true;
}
