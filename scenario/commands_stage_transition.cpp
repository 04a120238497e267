// Colour fades, the rule transition and the transitions that run beside a
// music fade.
#include "core/frame_timer.h"
#include "core/game_app.h"
#include "graphics/screen.h"
#include "platform/clock.h"
#include "scenario/commands_stage.h"
#include "scenario/dispatch_table.h"
#include "scenario/engine_window.h"
#include "scenario/scenario_engine.h"
#include "sound/bgm_stream.h"
#include "sound/cd_audio.h"
#include "sound/mixer.h"
#include "sound/sound_device.h"
#include "sound/sound_slots.h"

#include <algorithm>

namespace {

// Ten minutes: longer than any fade a scenario asks for.
constexpr int32_t MAX_MUSIC_WAIT = 600000;

CScreen* Stage(CEngineWindow* window) { return window ? window->Stage() : nullptr; }

}  // namespace

void CStageCommands::RegisterTransitionCommands(CDispatchTable& table) {
    table.Bind<&CStageCommands::CmdFadeColor>(0x54, *this);
    table.Bind<&CStageCommands::CmdFadeColorMusic>(0x55, *this);
    table.Bind<&CStageCommands::CmdTransitionMusic>(0x5e, *this);
    table.Bind<&CStageCommands::CmdTransitionMusic>(0x5f, *this);
    table.Bind<&CStageCommands::CmdRuleTransition>(0x60, *this);
}

bool CStageCommands::CmdFadeColor() {
    const int32_t duration = m_e.FetchValue();
    const int32_t slot = m_e.FetchValue();
    const uint8_t r = m_e.FetchByte();
    const uint8_t g = m_e.FetchByte();
    const uint8_t b = m_e.FetchByte();
    const int32_t d = m_e.IsSkippingStrict() ? 0 : std::max(m_e.ScaledTime(duration), 0);
    CScreen* stage = Stage(m_e.m_pWindow);
    // The stage resumes the engine when its fade has ended.
    if (stage) stage->FadeColor(d, slot, r, g, b);
    else m_e.Resume();
    return true;
}

bool CStageCommands::CmdFadeColorMusic() {
    const int32_t duration = m_e.FetchValue();
    const uint8_t r = m_e.FetchByte();
    const uint8_t g = m_e.FetchByte();
    const uint8_t b = m_e.FetchByte();
    const uint8_t withMusic = m_e.FetchByte();
    CScreen* stage = Stage(m_e.m_pWindow);
    const int32_t d = m_e.IsSkippingStrict() ? 0 : std::max(m_e.ScaledTime(duration), 0);
    if (withMusic && theApp.m_bMusicOn && d > 0 && !m_e.IsSkipping(false) && m_e.m_pWindow) {
        // The picture and the music fade out together while the main loop goes on;
        // the game waits until the main window has stopped the music.
        FadeTransitionMusic(d);
        if (stage) stage->StartFadeJob(d, r, g, b);
        m_e.m_pWindow->StartPendingFade();
        return true;
    }
    if (withMusic && theApp.m_bMusicOn) {
        m_e.Resume();
        if (stage) stage->FillSlot(int32_t(stage->DisplayedSlot()), r, g, b);
        CSoundDevice* device = m_e.SoundDevice();
        if (m_e.m_sound.GetMusicDevice() == BGM_WAVE && device) device->StopCurrentMusic();
        m_e.StopCdMusic(0);
    } else if (d == 0 || !stage) {
        m_e.Resume();
        if (stage) stage->FillSlot(int32_t(stage->DisplayedSlot()), r, g, b);
    } else {
        stage->FadeColor(d, -1, r, g, b);
    }
    return true;
}

bool CStageCommands::CmdRuleTransition() {
    const int32_t variant = m_e.FetchValue();
    const int32_t slot = m_e.FetchValue();
    const int32_t time1 = m_e.FetchValue();
    const int32_t order = m_e.FetchValue();
    const int32_t time2 = m_e.FetchValue();
    std::string name = m_e.FetchName();
    const bool skipping = m_e.IsSkippingStrict();
    if (name.find('.') == std::string::npos) name += ".bin";
    if (CScreen* stage = Stage(m_e.m_pWindow)) {
        stage->RuleTransition(variant, slot, skipping ? 0 : m_e.ScaledTime(time1), order,
                              skipping ? 0 : m_e.ScaledTime(time2), name.c_str());
    }
    m_e.Resume();
    return true;
}

void CStageCommands::StartTransitionMusic(int32_t time, bool loop, int32_t track) {
    if (!theApp.m_bMusicOn) return;
    CSoundDevice* device = m_e.SoundDevice();
    if (m_e.m_sound.GetMusicDevice() == BGM_CD) {
        CCdAudio* cd = m_e.m_pWindow->CdAudio();
        if (!cd) return;
        CMixer* mixer = m_e.m_pWindow->Mixer();
        if (mixer) mixer->SetVolume(MIXER_CD, theApp.m_nBgmVolume);
        cd->SetTrack(track, loop);
        if (time > 0) {
            cd->FadeIn(uint32_t(time));
            if (mixer) mixer->SetVolume(MIXER_CD, 0);
        }
        cd->Play();
        return;
    }
    if (m_e.m_sound.GetMusicDevice() != BGM_WAVE || !device || !m_e.m_sound.IsMusicFileHeld()) return;
    // Only the playing deck stops: the other holds the track just loaded.
    if (device->IsPlaying(SLOT_BGM)) device->StopCurrentMusic();
    if (CMixer* mixer = m_e.m_pWindow->Mixer()) mixer->SetVolume(MIXER_SYNTH, theApp.m_nBgmVolume);
    device->SetVolume(SLOT_BGM, theApp.m_nBgmVolume);
    if (time > 0) device->FadeIn(SLOT_BGM, uint32_t(time));
    device->Play(SLOT_BGM, loop, false);
}

void CStageCommands::FadeTransitionMusic(int32_t time) {
    CSoundDevice* device = m_e.SoundDevice();
    if (m_e.m_sound.GetMusicDevice() == BGM_WAVE && device) {
        if (time <= 0) device->Stop(SLOT_BGM, false);
        else device->FadeOut(SLOT_BGM, uint32_t(time));
    } else if (m_e.m_sound.GetMusicDevice() == BGM_CD) {
        m_e.StopCdMusic(time);
    }
}

bool CStageCommands::TransitionMusicPass() {
    if (!m_nTransitionMusic || !m_e.m_pWindow || m_e.m_pWindow->IsClosing()) return false;
    // The per-pass update runs on the game clock, as it does from the idle pass.
    theFrameTimer.Tick();
    m_e.m_pWindow->UpdateFrame(theFrameTimer.m_dwNow);
    const uint8_t kind = m_e.m_sound.GetMusicDevice();
    CSoundDevice* device = m_e.SoundDevice();
    if (kind == BGM_CD) {
        CCdAudio* cd = m_e.m_pWindow->CdAudio();
        return cd && cd->IsFading();
    }
    // Other kinds have no fade to wait for.
    if ((kind != BGM_MIDI && kind != BGM_WAVE) || !device || !device->GetBgmStream()) return false;
    // Slot 33 is the streamed music player, which runs its own fades.
    return device->GetBgmStream()->GetFadeState() == (m_nTransitionMusic == 1 ? BGM_FADE_IN : BGM_FADE_OUT);
}

// 0x5E fades the music in and 0x5F out while the transition runs. The
// per-pass update keeps going meanwhile (the transition's waits call it), and
// after the transition this loop runs it until the fade has ended.
bool CStageCommands::CmdTransitionMusic() {
    const bool fadeIn = m_e.m_nState == 0x5e;
    const SlotOp op = FetchSlotOp(false);
    // The music fades over the time the transition really takes, so the wait
    // after it is short, and a skipping player waits for nothing.
    const int32_t fade = m_e.IsSkippingStrict() ? 0 : m_e.ScaledTime(op.a[5]);
    if (fadeIn) {
        const int32_t once = m_e.FetchValue();
        const int32_t track = m_e.FetchValue();
        if (track > 0) m_e.m_sound.SetMusicDevice(BGM_CD);
        StartTransitionMusic(fade, once == 0, track);
    } else {
        FadeTransitionMusic(fade);
    }
    m_nTransitionMusic = fadeIn ? 1 : 2;
    RunSlotTransition(op);
    if (!fadeIn) m_e.StopCdMusic(0);
    // A fade that never reports its end must not hold the game for good.
    const uint32_t deadline = platform::NowMs() + uint32_t(std::clamp<int32_t>(fade, 0, MAX_MUSIC_WAIT)) + 1000;
    while (int32_t(deadline - platform::NowMs()) > 0 && TransitionMusicPass()) {
        if (!m_e.m_pWindow->WaitInBlockingLoop(10)) break;
    }
    m_nTransitionMusic = 0;
    if (m_e.m_pWindow) m_e.m_pWindow->Repaint();
    m_e.Resume();
    return true;
}
