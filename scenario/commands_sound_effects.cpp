// The scenario's sound-effect commands: load, play, free, fade and position.
#include "core/game_app.h"
#include "core/system_messages.h"
#include "resources/file_set.h"
#include "scenario/commands_sound.h"
#include "scenario/dispatch_table.h"
#include "scenario/engine_window.h"
#include "scenario/scenario_engine.h"
#include "sound/sound_device.h"
#include "sound/sound_system.h"

#include <algorithm>

void CSoundCommands::RegisterEffectCommands(CDispatchTable& table) {
    table.Bind<&CSoundCommands::CmdLoadSe>(0x74, *this);
    table.Bind<&CSoundCommands::CmdPlaySe>(0x75, *this);
    table.Bind<&CSoundCommands::CmdFreeSe>(0x76, *this);
    table.Bind<&CSoundCommands::CmdFadeSe>(0x7b, *this);
    table.Bind<&CSoundCommands::CmdGetSePos>(0x7d, *this);
}

// The name and state are recorded before the device is looked up, so the engine's sound record
// changes even when there is no device to load into.
bool CSoundCommands::CmdLoadSe() {
    const std::string name = m_e.FetchName();
    const auto channel = DecodeSeChannel(m_e.FetchValue());
    m_e.Resume();
    if (!channel) return true;
    m_e.m_sound.SetChannelName(*channel, name);
    m_e.m_sound.SetChannelState(*channel, CHANNEL_LOADED);
    CSoundDevice* device = m_e.SoundDevice();
    CFileSet* set = m_e.m_pWindow ? m_e.m_pWindow->SeSet() : nullptr;
    if (!device) return true;
    // The channel is emptied before the file is looked for, so a missing name leaves it without
    // its former sound.
    device->Free(*channel);
    CFileStream* file = set ? set->OpenFile(name) : nullptr;
    // A name the set does not hold is passed over without a word.
    if (!file) return true;
    // A non-null file implies a set and therefore a window, so m_pWindow needs no test here.
    if (!m_e.m_pWindow->SoundSystem()->LoadSound(file, file->Size(), *channel))
        m_e.ShowNotice(MSG_SE_LOAD_FAILED);
    // Reached after a failed load too, so each successful OpenFile is paired with one Release.
    set->Release();
    return true;
}

bool CSoundCommands::CmdPlaySe() {
    const auto play = DecodeSePlayValue(m_e.FetchValue());
    const int32_t fade = m_e.FetchValue();
    m_e.Resume();
    if (!play) return true;
    const int ch = play->channel;
    m_e.m_sound.SetChannelState(ch, play->loop ? CHANNEL_PLAYING : CHANNEL_TRACKED);
    CSoundDevice* device = m_e.SoundDevice();
    if (!device) return true;
    device->SetLoop(ch, play->loop);
    device->MuteSe(!theApp.m_bSoundOn);
    // While skipping, a sound the script would wait for is not started, so it cannot hold the skip
    // up. Its channel state has already been set above.
    if (m_e.IsSkippingWide() && play->wait) return true;
    device->SetVolume(ch, theApp.m_nSeVolume);
    // Negative fades become 0 before the cast; -1 would otherwise turn into 4294967295 ms.
    device->FadeIn(ch, uint32_t(std::max<int32_t>(fade, 0)));
    device->Play(ch, play->loop, play->wait);
    // A sound without a wait also clears the waited channel, so an earlier wait is not carried
    // over.
    m_e.m_sound.SetWaitedSe(-1);
    if (!play->wait) return true;
    m_e.m_sound.SetWaitedSe(ch);
    m_e.SetTemporaryCursor(1);
    // The state is set after Resume, to this command's own number, and marks the wait for the
    // channel stored above.
    m_e.m_nState = 0x75;
    return true;
}

bool CSoundCommands::CmdFreeSe() {
    const auto channel = DecodeSeChannel(m_e.FetchValue());
    m_e.Resume();
    if (!channel) return true;
    if (CSoundDevice* device = m_e.SoundDevice()) device->Free(*channel);
    m_e.m_sound.SetChannelState(*channel, CHANNEL_IDLE);
    return true;
}

bool CSoundCommands::CmdFadeSe() {
    const auto channel = DecodeSeChannel(m_e.FetchValue());
    const int32_t time = m_e.FetchValue();
    m_e.Resume();
    CSoundDevice* device = m_e.SoundDevice();
    if (!channel || !device) return true;
    // A time of zero or less stops the channel outright. A positive time becomes a fade, of length
    // 0 under strict skipping and scaled otherwise.
    if (time <= 0) device->Stop(*channel, false);
    else device->FadeOut(*channel, uint32_t(std::max<int32_t>(m_e.IsSkippingStrict() ? 0 : m_e.ScaledTime(time), 0)));
    return true;
}

bool CSoundCommands::CmdGetSePos() {
    const int32_t channel = m_e.FetchValue();
    const uint8_t toVariable = m_e.FetchByte();
    const uint16_t index = m_e.FetchWord();
    m_e.Resume();
    CSoundDevice* device = m_e.SoundDevice();
    uint32_t ms = 0;
    // The channel is used undecoded here, so its range is tested before the device is asked. A bad
    // channel, a silent one or no device gives 0.
    if (device && channel >= 0 && channel < SOUND_SLOT_COUNT && device->IsPlaying(channel)) ms = device->GetPositionMs(channel);
    WritePosition(toVariable, index, ms);
    return true;
}
