// The scenario's music, CD, master-volume, output-rate and restore commands.
#include "core/game_app.h"
#include "platform/clock.h"
#include "platform/host.h"
#include "resources/file_set.h"
#include "scenario/commands_sound.h"
#include "state/flag_array.h"
#include "state/var_array.h"
#include "scenario/dispatch_table.h"
#include "scenario/engine_window.h"
#include "scenario/scenario_engine.h"
#include "sound/cd_audio.h"
#include "sound/mixer.h"
#include "sound/sound_device.h"

#include <algorithm>

namespace {

// The device restart of an output-rate change waits this long on each side.
constexpr uint32_t RATE_CHANGE_PAUSE_MS = 300;

}  // namespace

CSoundCommands::CSoundCommands(CScenarioEngine& engine) : m_e(engine) {}

void CSoundCommands::RegisterMusicCommands(CDispatchTable& table) {
    table.Bind<&CSoundCommands::CmdLoadMusic>(0x70, *this);
    table.Bind<&CSoundCommands::CmdPlayMusic>(0x71, *this);
    table.Bind<&CSoundCommands::CmdFadeMusic>(0x72, *this);
    table.Bind<&CSoundCommands::CmdStopMusic>(0x73, *this);
    table.Bind<&CSoundCommands::CmdGetMusicPos>(0x7c, *this);
    table.Bind<&CSoundCommands::CmdCdPlay>(0x90, *this);
    table.Bind<&CSoundCommands::CmdPlayCdMusic>(0x91, *this);
    table.Bind<&CSoundCommands::CmdStopCdMusic>(0x92, *this);
    table.Bind<&CSoundCommands::CmdSetMasterVolume>(0x9f, *this);
    table.Bind<&CSoundCommands::CmdSetOutputRate>(0xb4, *this);
    table.Bind<&CSoundCommands::CmdRestoreSounds>(0xbe, *this);
}

// With ms at 1500, a variable receives 1500 and a flag receives 1; with 0, both receive 0.
void CSoundCommands::WritePosition(uint8_t toVariable, uint16_t index, uint32_t ms) {
    if (toVariable) m_e.m_pVars->Set(index, int32_t(ms));
    else m_e.m_pFlags->Set(index, ms != 0 ? 1 : 0);
}

// Mode 0 starts the music in the looping state, 1 only loads it, 2 starts it without that state,
// and any higher mode records the channel as idle and starts nothing.
bool CSoundCommands::CmdLoadMusic() {
    const std::string name = m_e.FetchName();
    const uint8_t mode = m_e.FetchByte();
    m_e.Resume();
    m_e.m_sound.SetChannelName(SLOT_BGM, name);
    const uint8_t states[] = {CHANNEL_PLAYING, CHANNEL_LOADED, CHANNEL_TRACKED};
    m_e.m_sound.SetChannelState(SLOT_BGM, mode < 3 ? states[mode] : uint8_t(CHANNEL_IDLE));
    CCdAudio* cd = m_e.m_pWindow ? m_e.m_pWindow->CdAudio() : nullptr;
    // The CD is stopped while the engine still records it as the current device; after
    // SetMusicDevice below, this test could no longer recognise it.
    if (m_e.m_sound.GetMusicDevice() == BGM_CD && cd && cd->IsOpen()) cd->Stop();
    const bool wave = m_e.IsExtension(name, ".WAV") || m_e.IsExtension(name, ".ogg");
    m_e.m_sound.SetMusicDevice(wave ? BGM_WAVE : BGM_MIDI);
    // Any other extension is recorded as MIDI and ends here, with no file opened and the held
    // music file left alone.
    if (!wave) return true;
    // The previous music's entry is given back before the next one is opened.
    m_e.ReleaseMusicFile();
    // OpenMusic comes first in the test, so the file is opened even when there is no sound device
    // to play it.
    if (!m_e.OpenMusic(name) || !m_e.SoundDevice()) return true;
    if ((mode == 0 || mode == 2) && theApp.m_bMusicOn) m_e.PlayMusicAtVolume(mode == 0);
    return true;
}

// Starts music that an earlier load left open. It acts only on wave music; for MIDI or CD the
// operands are read and nothing else happens.
bool CSoundCommands::CmdPlayMusic() {
    const uint8_t mode = m_e.FetchByte();
    const int32_t fade = m_e.FetchValue();
    m_e.Resume();
    CSoundDevice* device = m_e.SoundDevice();
    if (m_e.m_sound.GetMusicDevice() != BGM_WAVE || !device) return true;
    device->MuteBgm(!theApp.m_bMusicOn);
    // The mute setting above is applied even when no file is held; everything from here on needs
    // one.
    if (!m_e.m_sound.IsMusicFileHeld()) return true;
    if (CMixer* mixer = m_e.m_pWindow->Mixer()) mixer->SetVolume(MIXER_SYNTH, theApp.m_nBgmVolume);
    device->SetVolume(SLOT_BGM, theApp.m_nBgmVolume);
    if (fade > 0) device->FadeIn(SLOT_BGM, uint32_t(fade));
    // Mode 0 loops; every other mode plays once.
    device->Play(SLOT_BGM, mode == 0, false);
    return true;
}

bool CSoundCommands::CmdFadeMusic() {
    const int32_t value = m_e.FetchValue();
    m_e.Resume();
    const int32_t time = m_e.IsSkippingStrict() ? 0 : m_e.ScaledTime(value);
    // The recorded name is replaced before the device test, so this happens for MIDI and CD music
    // too, although only wave music is faded below.
    m_e.m_sound.SetChannelName(SLOT_BGM, "");
    CSoundDevice* device = m_e.SoundDevice();
    if (m_e.m_sound.GetMusicDevice() != BGM_WAVE || !device) return true;
    // Strict skipping makes the time 0, so the music stops at once instead of fading, as it does
    // for a zero or negative scaled time.
    if (time < 1) device->Stop(SLOT_BGM, false);
    else device->FadeOut(SLOT_BGM, uint32_t(time));
    return true;
}

bool CSoundCommands::CmdStopMusic() {
    m_e.Resume();
    m_e.m_sound.SetChannelName(SLOT_BGM, "");
    CSoundDevice* device = m_e.SoundDevice();
    if (m_e.m_sound.GetMusicDevice() == BGM_WAVE && device) device->Stop(SLOT_BGM, false);
    return true;
}

bool CSoundCommands::CmdGetMusicPos() {
    const uint8_t toVariable = m_e.FetchByte();
    const uint16_t index = m_e.FetchWord();
    m_e.Resume();
    CSoundDevice* device = m_e.SoundDevice();
    // The streamed music reports no position.
    uint32_t ms = 0;
    CCdAudio* cd = m_e.m_pWindow ? m_e.m_pWindow->CdAudio() : nullptr;
    uint32_t cdPosition[4];
    // Wave music must be playing, and the CD must be open and answer the query; in all other cases
    // the result stays 0. Of the four CD values only the first is used.
    if (m_e.m_sound.GetMusicDevice() == BGM_WAVE && device && device->IsPlaying(SLOT_BGM)) {
        ms = device->GetPositionMs(SLOT_BGM);
    } else if (m_e.m_sound.GetMusicDevice() == BGM_CD && cd && cd->IsOpen() && cd->GetPosition(0, cdPosition)) {
        ms = cdPosition[0];
    }
    WritePosition(toVariable, index, ms);
    return true;
}

// Only hands the two track numbers to the CD object; playback is started by CmdPlayCdMusic.
bool CSoundCommands::CmdCdPlay() {
    const int32_t a = m_e.FetchValue();
    const int32_t b = m_e.FetchValue();
    m_e.Resume();
    if (CCdAudio* cd = m_e.m_pWindow ? m_e.m_pWindow->CdAudio() : nullptr) cd->SetTrackRange(a, b);
    return true;
}

bool CSoundCommands::CmdPlayCdMusic() {
    const int32_t track = m_e.FetchValue();
    const uint8_t loop = m_e.FetchByte();
    const int32_t fade = m_e.FetchValue();
    m_e.Resume();
    CSoundDevice* device = m_e.SoundDevice();
    // Wave music is shut down while it is still the recorded device: stopped first, then its file
    // given back, then its channel freed. Once the device is set to CD, this branch would be
    // missed.
    if (m_e.m_sound.GetMusicDevice() == BGM_WAVE && device) {
        device->Stop(SLOT_BGM, false);
        m_e.ReleaseMusicFile();
        device->Free(SLOT_BGM);
    }
    m_e.m_sound.SetMusicDevice(BGM_CD);
    CCdAudio* cd = m_e.m_pWindow ? m_e.m_pWindow->CdAudio() : nullptr;
    // The CD is already the recorded device at this point, even if there is no CD object to play
    // it.
    if (!cd) return true;
    CMixer* mixer = m_e.m_pWindow->Mixer();
    if (mixer) mixer->SetVolume(MIXER_CD, theApp.m_nBgmVolume);
    cd->SetTrack(track, loop != 0);
    if (device) device->MuteBgm(!theApp.m_bMusicOn);
    if (mixer) mixer->MuteCd(!theApp.m_bMusicOn);
    if (fade > 0) {
        cd->FadeIn(uint32_t(fade));
        // This overrides the volume set above, so the CD starts silent and the fade brings it up.
        // Without a fade the full music volume stays.
        if (mixer) mixer->SetVolume(MIXER_CD, 0);
    }
    // Playback starts last, once track, loop, volume and mute are all in place.
    cd->Play();
    return true;
}

bool CSoundCommands::CmdStopCdMusic() {
    const int32_t ms = m_e.FetchValue();
    m_e.Resume();
    m_e.StopCdMusic(ms);
    return true;
}

bool CSoundCommands::CmdSetMasterVolume() {
    const uint8_t category = m_e.FetchByte();
    // Clamping comes before the narrowing: 300 becomes 100 and -5 becomes 0, whereas a bare cast
    // would turn 300 into 44.
    const uint8_t percent = uint8_t(std::clamp<int32_t>(m_e.FetchValue(), 0, 100));
    m_e.Resume();
    CSoundDevice* device = m_e.SoundDevice();
    CMixer* mixer = m_e.m_pWindow ? m_e.m_pWindow->Mixer() : nullptr;
    switch (category) {
    case 0:
        theApp.m_nVoiceMaster = percent;
        // Storing the new master does not reach the device by itself, so the category's volume is
        // sent again. The music and effect cases do the same.
        if (device) device->SetVolume(SLOT_VOICE, theApp.m_nVoiceVolume);
        break;
    case 1:
        theApp.m_nBgmMaster = percent;
        // Only the output that carries the current music is updated. MIDI music matches neither
        // branch, so just the master value is stored for it.
        if (m_e.m_sound.GetMusicDevice() == BGM_WAVE && device) {
            if (mixer) mixer->SetVolume(MIXER_SYNTH, theApp.m_nBgmVolume);
            device->SetVolume(SLOT_BGM, theApp.m_nBgmVolume);
        } else if (m_e.m_sound.GetMusicDevice() == BGM_CD && mixer) {
            mixer->SetVolume(MIXER_CD, theApp.m_nBgmVolume);
        }
        break;
    case 2:
        theApp.m_nSeMaster = percent;
        if (device)
            for (int ch = 0; ch < SE_SLOT_COUNT; ++ch) device->SetVolume(ch, theApp.m_nSeVolume);
        // Every effect channel gets the volume, whether or not it is playing, so a sound started
        // later does not find an old level there.
        break;
    default: break;
    }
    return true;
}

bool CSoundCommands::CmdSetOutputRate() {
    const int32_t value = m_e.FetchValue();
    m_e.Resume();
    CSoundDevice* device = m_e.SoundDevice();
    // Value 0 selects 22050 and 1 selects 44100; anything else is ignored.
    if ((value != 0 && value != 1) || !device) return true;
    const uint32_t rate = value == 0 ? 22050 : 44100;
    // An unchanged rate returns here, which spares the player the restart and its two pauses, 600
    // ms in which this thread does nothing else.
    if (device->GetRecordedRate() == rate) return true;
    platform::SleepMs(RATE_CHANGE_PAUSE_MS);
    device->Shutdown();
    platform::SleepMs(RATE_CHANGE_PAUSE_MS);
    platform::Host* host = platform::GetHost();
    // Without a host the device is initialised with a null audio device. Sounds are reloaded only
    // after this, since the shutdown came before it.
    device->Init(host ? host->GetAudioDevice() : nullptr, rate);
    m_e.ReloadSounds();
    m_e.ReleaseMusicFile();
    return true;
}

bool CSoundCommands::CmdRestoreSounds() {
    const int32_t fade = m_e.FetchValue();
    m_e.Resume();
    m_e.RestoreSounds(fade);
    return true;
}
