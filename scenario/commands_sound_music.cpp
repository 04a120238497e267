// The scenario's music, CD, master-volume, output-rate and restore commands.
#include "app/core/game_app.h"
#include "platform/clock.h"
#include "platform/host.h"
#include "resources/file_set.h"
#include "scenario/data/flag_array.h"
#include "scenario/engine_window.h"
#include "scenario/scenario_engine.h"
#include "scenario/data/var_array.h"
#include "sound/mixer.h"
#include "sound/sound_device.h"

#include <algorithm>

namespace {

// The device restart of an output-rate change waits this long on each side.
constexpr uint32_t RATE_CHANGE_PAUSE_MS = 300;

}  // namespace

void CScenarioEngine::RegisterSoundCommands() {
    m_dispatch[0x70] = &CScenarioEngine::CmdLoadMusic;
    m_dispatch[0x71] = &CScenarioEngine::CmdPlayMusic;
    m_dispatch[0x72] = &CScenarioEngine::CmdFadeMusic;
    m_dispatch[0x73] = &CScenarioEngine::CmdStopMusic;
    m_dispatch[0x74] = &CScenarioEngine::CmdLoadSe;
    m_dispatch[0x75] = &CScenarioEngine::CmdPlaySe;
    m_dispatch[0x76] = &CScenarioEngine::CmdFreeSe;
    m_dispatch[0x77] = &CScenarioEngine::CmdPlayVoice;
    m_dispatch[0x78] = &CScenarioEngine::CmdLoadVoice;
    m_dispatch[0x79] = &CScenarioEngine::CmdStopVoice;
    m_dispatch[0x7a] = &CScenarioEngine::CmdWaitVoice;
    m_dispatch[0x7b] = &CScenarioEngine::CmdFadeSe;
    m_dispatch[0x7c] = &CScenarioEngine::CmdGetMusicPos;
    m_dispatch[0x7d] = &CScenarioEngine::CmdGetSePos;
    m_dispatch[0x7e] = &CScenarioEngine::CmdGetVoicePos;
    m_dispatch[0x7f] = &CScenarioEngine::CmdKeepVoiceName;
    m_dispatch[0x90] = &CScenarioEngine::CmdCdPlay;
    m_dispatch[0x91] = &CScenarioEngine::CmdPlayCdMusic;
    m_dispatch[0x92] = &CScenarioEngine::CmdStopCdMusic;
    m_dispatch[0x9f] = &CScenarioEngine::CmdSetMasterVolume;
    m_dispatch[0xb4] = &CScenarioEngine::CmdSetOutputRate;
    m_dispatch[0xbe] = &CScenarioEngine::CmdRestoreSounds;
}

void CScenarioEngine::WritePosition(uint8_t toVariable, uint16_t index, uint32_t ms) {
    if (toVariable) m_pVars->Set(index, int32_t(ms));
    else m_pFlags->Set(index, ms != 0 ? 1 : 0);
}

bool CScenarioEngine::CmdLoadMusic() {
    const std::string name = FetchName();
    const uint8_t mode = FetchByte();
    Resume();
    m_sound.SetChannelName(SLOT_BGM, name);
    const uint8_t states[] = {CHANNEL_PLAYING, CHANNEL_LOADED, CHANNEL_TRACKED};
    m_sound.SetChannelState(SLOT_BGM, mode < 3 ? states[mode] : uint8_t(CHANNEL_IDLE));
    const bool wave = IsExtension(name, ".WAV") || IsExtension(name, ".ogg");
    m_sound.SetMusicDevice(wave ? BGM_WAVE : BGM_MIDI);
    if (!wave) return true;
    // The previous music's entry is given back before the next one is opened.
    ReleaseMusicFile();
    if (!OpenMusic(name) || !SoundDevice()) return true;
    if ((mode == 0 || mode == 2) && theApp.m_bMusicOn) PlayMusicAtVolume(mode == 0);
    return true;
}

bool CScenarioEngine::CmdPlayMusic() {
    const uint8_t mode = FetchByte();
    const int32_t fade = FetchValue();
    Resume();
    CSoundDevice* device = SoundDevice();
    if (m_sound.GetMusicDevice() != BGM_WAVE || !device) return true;
    device->MuteBgm(!theApp.m_bMusicOn);
    if (!m_sound.IsMusicFileHeld()) return true;
    if (CMixer* mixer = m_pWindow->Mixer()) mixer->SetVolume(MIXER_SYNTH, theApp.m_nBgmVolume);
    device->SetVolume(SLOT_BGM, theApp.m_nBgmVolume);
    if (fade > 0) device->FadeIn(SLOT_BGM, uint32_t(fade));
    device->Play(SLOT_BGM, mode == 0, false);
    return true;
}

bool CScenarioEngine::CmdFadeMusic() {
    const int32_t value = FetchValue();
    Resume();
    const int32_t time = IsSkippingStrict() ? 0 : ScaledTime(value);
    m_sound.SetChannelName(SLOT_BGM, "");
    CSoundDevice* device = SoundDevice();
    if (m_sound.GetMusicDevice() != BGM_WAVE || !device) return true;
    if (time < 1) device->Stop(SLOT_BGM, false);
    else device->FadeOut(SLOT_BGM, uint32_t(time));
    return true;
}

bool CScenarioEngine::CmdStopMusic() {
    Resume();
    m_sound.SetChannelName(SLOT_BGM, "");
    CSoundDevice* device = SoundDevice();
    if (m_sound.GetMusicDevice() == BGM_WAVE && device) device->Stop(SLOT_BGM, false);
    return true;
}

bool CScenarioEngine::CmdGetMusicPos() {
    const uint8_t toVariable = FetchByte();
    const uint16_t index = FetchWord();
    Resume();
    CSoundDevice* device = SoundDevice();
    // The streamed music reports no position; without a CD player a CD track has none either.
    uint32_t ms = 0;
    if (m_sound.GetMusicDevice() == BGM_WAVE && device && device->IsPlaying(SLOT_BGM)) ms = device->GetPositionMs(SLOT_BGM);
    WritePosition(toVariable, index, ms);
    return true;
}

// The CD player is not part of this build: the CD commands keep the music kind
// and stop wave music as they must, and hand nothing to a player.
bool CScenarioEngine::CmdCdPlay() {
    FetchValue();
    FetchValue();
    Resume();
    return true;
}

bool CScenarioEngine::CmdPlayCdMusic() {
    FetchValue();
    FetchByte();
    FetchValue();
    Resume();
    CSoundDevice* device = SoundDevice();
    if (m_sound.GetMusicDevice() == BGM_WAVE && device) {
        device->Stop(SLOT_BGM, false);
        ReleaseMusicFile();
        device->Free(SLOT_BGM);
    }
    m_sound.SetMusicDevice(BGM_CD);
    return true;
}

bool CScenarioEngine::CmdStopCdMusic() {
    const int32_t ms = FetchValue();
    Resume();
    StopCdMusic(ms);
    return true;
}

bool CScenarioEngine::CmdSetMasterVolume() {
    const uint8_t category = FetchByte();
    const uint8_t percent = uint8_t(std::clamp<int32_t>(FetchValue(), 0, 100));
    Resume();
    CSoundDevice* device = SoundDevice();
    CMixer* mixer = m_pWindow ? m_pWindow->Mixer() : nullptr;
    switch (category) {
    case 0:
        theApp.m_nVoiceMaster = percent;
        if (device) device->SetVolume(SLOT_VOICE, theApp.m_nVoiceVolume);
        break;
    case 1:
        theApp.m_nBgmMaster = percent;
        if (m_sound.GetMusicDevice() == BGM_WAVE && device) {
            if (mixer) mixer->SetVolume(MIXER_SYNTH, theApp.m_nBgmVolume);
            device->SetVolume(SLOT_BGM, theApp.m_nBgmVolume);
        } else if (m_sound.GetMusicDevice() == BGM_CD && mixer) {
            mixer->SetVolume(MIXER_CD, theApp.m_nBgmVolume);
        }
        break;
    case 2:
        theApp.m_nSeMaster = percent;
        if (device)
            for (int ch = 0; ch < SE_SLOT_COUNT; ++ch) device->SetVolume(ch, theApp.m_nSeVolume);
        break;
    default: break;
    }
    return true;
}

bool CScenarioEngine::CmdSetOutputRate() {
    const int32_t value = FetchValue();
    Resume();
    CSoundDevice* device = SoundDevice();
    if ((value != 0 && value != 1) || !device) return true;
    const uint32_t rate = value == 0 ? 22050 : 44100;
    if (device->GetRecordedRate() == rate) return true;
    platform::SleepMs(RATE_CHANGE_PAUSE_MS);
    device->Shutdown();
    platform::SleepMs(RATE_CHANGE_PAUSE_MS);
    platform::Host* host = platform::GetHost();
    device->Init(host ? host->GetAudioDevice() : nullptr, rate);
    ReloadSounds();
    ReleaseMusicFile();
    return true;
}

bool CScenarioEngine::CmdRestoreSounds() {
    const int32_t fade = FetchValue();
    Resume();
    RestoreSounds(fade);
    return true;
}
