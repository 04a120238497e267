// The scenario's sound-effect commands: load, play, free, fade and position.
#include "app/core/game_app.h"
#include "resources/file_set.h"
#include "scenario/engine_window.h"
#include "scenario/scenario_engine.h"
#include "sound/sound_device.h"
#include "sound/sound_system.h"

#include <algorithm>

bool CScenarioEngine::CmdLoadSe() {
    const std::string name = FetchName();
    const auto channel = DecodeSeChannel(FetchValue());
    Resume();
    if (!channel) return true;
    m_sound.SetChannelName(*channel, name);
    m_sound.SetChannelState(*channel, CHANNEL_LOADED);
    CSoundDevice* device = SoundDevice();
    CFileSet* set = m_pWindow ? m_pWindow->SeSet() : nullptr;
    if (!device) return true;
    device->Free(*channel);
    CFileStream* file = set ? set->OpenFile(name) : nullptr;
    // A name the set does not hold is passed over without a word.
    if (!file) return true;
    if (!m_pWindow->SoundSystem()->LoadSound(file, file->Size(), *channel))
        ShowNotice("効果音ファイルの読み込みに失敗しました。");
    set->Release();
    return true;
}

bool CScenarioEngine::CmdPlaySe() {
    const auto play = DecodeSePlayValue(FetchValue());
    const int32_t fade = FetchValue();
    Resume();
    if (!play) return true;
    const int ch = play->channel;
    m_sound.SetChannelState(ch, play->loop ? CHANNEL_PLAYING : CHANNEL_TRACKED);
    CSoundDevice* device = SoundDevice();
    if (!device) return true;
    device->SetLoop(ch, play->loop);
    device->MuteSe(!theApp.m_bSoundOn);
    if (IsSkippingWide() && play->wait) return true;
    device->SetVolume(ch, theApp.m_nSeVolume);
    device->FadeIn(ch, uint32_t(std::max<int32_t>(fade, 0)));
    device->Play(ch, play->loop, play->wait);
    m_sound.SetWaitedSe(-1);
    if (!play->wait) return true;
    m_sound.SetWaitedSe(ch);
    SetTemporaryCursor(1);
    m_nState = 0x75;
    return true;
}

bool CScenarioEngine::CmdFreeSe() {
    const auto channel = DecodeSeChannel(FetchValue());
    Resume();
    if (!channel) return true;
    if (CSoundDevice* device = SoundDevice()) device->Free(*channel);
    m_sound.SetChannelState(*channel, CHANNEL_IDLE);
    return true;
}

bool CScenarioEngine::CmdFadeSe() {
    const auto channel = DecodeSeChannel(FetchValue());
    const int32_t time = FetchValue();
    Resume();
    CSoundDevice* device = SoundDevice();
    if (!channel || !device) return true;
    if (time <= 0) device->Stop(*channel, false);
    else device->FadeOut(*channel, uint32_t(std::max<int32_t>(IsSkippingStrict() ? 0 : ScaledTime(time), 0)));
    return true;
}

bool CScenarioEngine::CmdGetSePos() {
    const int32_t channel = FetchValue();
    const uint8_t toVariable = FetchByte();
    const uint16_t index = FetchWord();
    Resume();
    CSoundDevice* device = SoundDevice();
    uint32_t ms = 0;
    if (device && channel >= 0 && channel < SOUND_SLOT_COUNT && device->IsPlaying(channel)) ms = device->GetPositionMs(channel);
    WritePosition(toVariable, index, ms);
    return true;
}
