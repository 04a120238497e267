// The engine's sound bookkeeping and the sound operations other subsystems
// call: the message windows' voice, the snapshot of a save slot and its
// restore, the reload after an output-rate change and the per-pass update.
#include "core/game_app.h"
#include "core/input_state.h"
#include "core/message_box.h"
#include "core/system_messages.h"
#include "core/virtual_keys.h"
#include "resources/file_set.h"
#include "resources/save_file.h"
#include "scenario/engine_window.h"
#include "graphics/screen.h"
#include "scenario/scenario_engine.h"
#include "sound/cd_audio.h"
#include "sound/mixer.h"
#include "sound/sound_device.h"
#include "sound/sound_system.h"

#include <algorithm>

// Null when the window, the sound system or the device is absent. A non-null result therefore also
// proves that m_pWindow and its sound system exist, which several methods below rely on.
CSoundDevice* CScenarioEngine::SoundDevice() const {
    CSoundSystem* sound = m_pWindow ? m_pWindow->SoundSystem() : nullptr;
    return sound ? sound->GetDevice() : nullptr;
}

// Shortens an effect's time by the player's speed setting in percent: at 30, 1000 ms become 700,
// and at 100 or more they become 0. The 64-bit product cannot overflow, and with no save file open
// the time stays as it is.
int32_t CScenarioEngine::ScaledTime(int32_t ms) const {
    const int32_t speed = theSaveFile.IsOpen() ? std::min<int32_t>(theSaveFile.Header().effectSpeed, 100) : 0;
    return int32_t(int64_t(ms) * (100 - speed) / 100);
}

bool CScenarioEngine::IsSkippingWide() const { return IsSkipping(false) || IsReadSkipping(false); }

// Strict leaves out Ctrl skip; held Shift over a read message still counts, because
// GetReadSkipFlags merges it in.
bool CScenarioEngine::IsSkippingStrict() const { return IsSkipping(true) || IsReadSkipping(true); }

void CScenarioEngine::SetSoundVoiceState(uint8_t state) {
    m_sound.SetVoiceState(state);
}

void CScenarioEngine::SetTemporaryCursor(int id) {
    if (m_pWindow) m_pWindow->SetTemporaryCursor(id);
}

uint8_t CScenarioEngine::GetChannelState(int channel) const { return m_sound.GetChannelState(channel); }

void CScenarioEngine::SetChannelState(int channel, uint8_t state) { m_sound.SetChannelState(channel, state); }

uint8_t CScenarioEngine::GetMusicDevice() const { return m_sound.GetMusicDevice(); }

int CScenarioEngine::GetWaitedSe() const { return m_sound.GetWaitedSe(); }

void CScenarioEngine::SetWaitedSe(int channel) { m_sound.SetWaitedSe(channel); }

bool CScenarioEngine::IsSameVoice() const { return m_sound.IsSameVoice(); }

void CScenarioEngine::SnapshotSounds() {
    if (CSoundDevice* device = SoundDevice()) m_sound.SnapshotSounds(*device);
}

std::array<uint8_t, SOUND_SNAPSHOT_BYTES> CScenarioEngine::WriteSoundState() const { return m_sound.WriteSoundState(); }

bool CScenarioEngine::ReadSoundState(const uint8_t* data, size_t size) { return m_sound.ReadSoundState(data, size); }

// Counterpart of OpenMusic: the held flag makes sure the set is released once for each successful
// opening, however often this is called.
void CScenarioEngine::ReleaseMusicFile() {
    if (!m_sound.IsMusicFileHeld()) return;
    m_sound.SetMusicFileHeld(false);
    if (CFileSet* set = m_pWindow ? m_pWindow->MusicSet() : nullptr) set->Release();
}

// Ends the voice and its bookkeeping at once and resumes nothing, unlike StopVoiceSound, which
// leaves both to the per-pass update.
void CScenarioEngine::StopVoiceSlot() {
    if (m_sound.GetVoiceState() == VOICE_NONE) return;
    if (CSoundDevice* device = SoundDevice()) device->Stop(SLOT_VOICE, false);
    SetSoundVoiceState(VOICE_NONE);
    m_sound.SetChannelState(SLOT_VOICE, CHANNEL_IDLE);
}

void CScenarioEngine::StopVoiceSound() {
    // The per-pass update sees the slot stopped and ends the voice's bookkeeping,
    // resuming a wait for it.
    if (CSoundDevice* device = SoundDevice()) device->Stop(SLOT_VOICE, false);
}

// The bookkeeping is cleared even without a device; otherwise IdleWaitMs would go on waiting for a
// sound that never ends.
void CScenarioEngine::StopVoiceAndWaitedSe() {
    CSoundDevice* device = SoundDevice();
    if (m_sound.GetVoiceState() != VOICE_NONE) {
        if (device) device->Stop(SLOT_VOICE, true);
        SetSoundVoiceState(VOICE_NONE);
        m_sound.SetChannelState(SLOT_VOICE, CHANNEL_IDLE);
    }
    // A negative number means that no sound effect is awaited.
    const int waited = m_sound.GetWaitedSe();
    if (waited >= 0) {
        if (device) device->Stop(waited, false);
        m_sound.SetWaitedSe(-1);
        m_sound.SetChannelState(waited, CHANNEL_IDLE);
    }
}

bool CScenarioEngine::LoadSeFromSet(const std::string& name, int channel) {
    CSoundDevice* device = SoundDevice();
    CFileSet* set = m_pWindow ? m_pWindow->SeSet() : nullptr;
    if (!device || !set) return false;
    CFileStream* file = set->OpenFile(name);
    if (!file) return false;
    const bool loaded = m_pWindow->SoundSystem()->LoadSound(file, file->Size(), channel);
    // Released whether or not the load worked, since the stream is needed for the load alone.
    set->Release();
    return loaded;
}

// The old voice is stopped, freed and its name cleared before anything can fail, so a failed load
// never leaves the previous line to be played or named.
bool CScenarioEngine::LoadVoice(std::string_view name) {
    StopVoiceSlot();
    CSoundDevice* device = SoundDevice();
    if (device) device->Free(SLOT_VOICE);
    m_sound.SetVoiceName("");
    CSoundSystem* sound = m_pWindow ? m_pWindow->SoundSystem() : nullptr;
    // With no sound output at all a voice counts as loaded, though its name stays empty, so the
    // caller sees no error.
    if (sound && sound->GetStatus() == SOUND_NO_DEVICE) return true;
    CFileSet* set = m_pWindow ? m_pWindow->VoiceSet() : nullptr;
    if (!device || !set || !theApp.m_bVoiceAvailable) return false;
    const std::string fileName = AppendDefaultExt(name, ".ogg");
    CFileStream* file = set->OpenFile(fileName);
    if (!file) return false;
    const bool loaded = sound->LoadSound(file, file->Size(), SLOT_VOICE);
    if (loaded) m_sound.SetVoiceName(fileName);
    set->Release();
    return loaded;
}

// The previous voice is stopped even when the new one is then refused because voices are off or
// the game is skipping. With testCtrl the Ctrl key itself is read too, whatever m_bCtrlSkip says.
bool CScenarioEngine::StartVoice(bool noWait, bool testCtrl) {
    StopVoiceSlot();
    if (!theApp.m_bVoiceOn || IsSkippingWide() || (testCtrl && IsKeyDownNow(VK_CONTROL))) return false;
    CSoundDevice* device = SoundDevice();
    if (!device) return false;
    device->SetVolume(SLOT_VOICE, theApp.m_nVoiceVolume);
    device->Play(SLOT_VOICE, false, false);
    SetTemporaryCursor(1);
    // VOICE_WAITED is the state IdleWaitMs looks for when a command is held until the voice ends;
    // with noWait it is not set.
    SetSoundVoiceState(noWait ? VOICE_PLAYING : VOICE_WAITED);
    m_sound.SetChannelState(SLOT_VOICE, noWait ? CHANNEL_PLAYING : CHANNEL_TRACKED);
    return true;
}

// StartVoice's answer is dropped: a voice left out because of skipping or a switched-off setting
// is no failure of the command.
bool CScenarioEngine::PlayLoadedVoice(bool noWait) {
    StartVoice(noWait, false);
    return true;
}

bool CScenarioEngine::StopVoice(int32_t ms) {
    StopVoiceWithName(ms, false);
    return true;
}

// With ms above 0 the fade is just started, and the voice state and name both stay, even when
// clearName is set. Zero or less stops the voice at once.
void CScenarioEngine::StopVoiceWithName(int32_t ms, bool clearName) {
    CSoundDevice* device = SoundDevice();
    if (!device) return;
    if (ms > 0) {
        device->FadeOut(SLOT_VOICE, uint32_t(ms));
        return;
    }
    device->Stop(SLOT_VOICE, true);
    SetSoundVoiceState(VOICE_NONE);
    if (clearName) m_sound.SetVoiceName("");
}

void CScenarioEngine::StopCdMusic(int32_t ms) {
    CCdAudio* cd = m_pWindow ? m_pWindow->CdAudio() : nullptr;
    if (!cd) return;
    if (ms == 0) cd->Stop();
    else cd->FadeOut(uint32_t(ms));
}

// Needs a window and a device: neither pointer is checked here, so the caller tests SoundDevice()
// first.
void CScenarioEngine::PlayMusicAtVolume(bool loop) {
    CSoundDevice* device = SoundDevice();
    if (CMixer* mixer = m_pWindow->Mixer()) mixer->SetVolume(MIXER_SYNTH, theApp.m_nBgmVolume);
    device->SetVolume(SLOT_BGM, theApp.m_nBgmVolume);
    device->Play(SLOT_BGM, loop, false);
}

// On success the set stays open and the held flag hands its release to ReleaseMusicFile. Without a
// device this still returns true, with nothing opened.
bool CScenarioEngine::OpenMusic(const std::string& name) {
    m_sound.SetMusicFileHeld(false);
    CSoundDevice* device = SoundDevice();
    if (!device) return true;
    CFileSet* set = m_pWindow->MusicSet();
    if (!set || !set->OpenFile(name)) {
        ShowNotice(MSG_MUSIC_LOAD_FAILED);
        m_sound.SetChannelState(SLOT_BGM, CHANNEL_IDLE);
        return false;
    }
    if (!device->LoadWave(SLOT_BGM, name)) {
        ShowNotice(MSG_MUSIC_LOAD_FAILED);
        // The held flag is still false here, so ReleaseMusicFile would skip this set; it has to be
        // released on the spot.
        set->Release();
        m_sound.SetChannelState(SLOT_BGM, CHANNEL_IDLE);
        return false;
    }
    m_sound.SetMusicFileHeld(true);
    return true;
}

// Loads the sounds anew from the names and states in the bookkeeping, which outlive the device's
// buffers. An effect that fails to load is reported and the others go on.
void CScenarioEngine::ReloadSounds() {
    for (int ch = 0; ch < SE_SLOT_COUNT; ++ch) {
        CSoundDevice* device = SoundDevice();
        if (!device) break;
        const uint8_t state = m_sound.GetChannelState(ch);
        if (state == CHANNEL_IDLE) continue;
        device->Free(ch);
        if (!LoadSeFromSet(m_sound.GetChannelName(ch), ch)) {
            ShowNotice(MSG_SE_LOAD_FAILED);
            continue;
        }
        // Only effects marked CHANNEL_PLAYING start again, looping; the others are loaded and stay
        // silent.
        if (state == CHANNEL_PLAYING) {
            device->SetVolume(ch, theApp.m_nSeVolume);
            device->Play(ch, true, false);
        }
    }
    const uint8_t musicState = m_sound.GetChannelState(SLOT_BGM);
    if (musicState != CHANNEL_IDLE) {
        const std::string name = m_sound.GetChannelName(SLOT_BGM);
        m_sound.SetMusicDevice(IsExtension(name, ".ogg") ? BGM_WAVE : BGM_MIDI);
        // OpenMusic stands before the state and setting tests, so wave music is reloaded even when
        // it is not to play. SoundDevice() is tested after it because it also succeeds without a
        // device. CHANNEL_PLAYING music loops, CHANNEL_TRACKED music plays once.
        if (m_sound.GetMusicDevice() == BGM_WAVE && OpenMusic(name) && SoundDevice() &&
            (musicState == CHANNEL_PLAYING || musicState == CHANNEL_TRACKED) && theApp.m_bMusicOn)
            PlayMusicAtVolume(musicState == CHANNEL_PLAYING);
    }
    // Reached on each path, a missing device or a failed load included, so the engine is not left
    // waiting.
    Resume();
}

void CScenarioEngine::RestoreSounds(int32_t fadeMs) {
    CSoundDevice* device = SoundDevice();
    if (!device) return;
    // A negative fade from the scenario fades nothing rather than for days.
    const uint32_t fade = uint32_t(std::max<int32_t>(fadeMs, 0));
    // The bookkeeping has no access to the window's file sets, so it gets the loading of effects
    // as a callback.
    auto loadSe = [this](const std::string& name, int channel) { return LoadSeFromSet(name, channel); };
    m_sound.RestoreSounds(*device, loadSe, theApp.m_nBgmVolume, theApp.m_nSeVolume, fade);
}

// Resuming the engine and changing the cursor are separate results of one pass: a sound may end
// without any command waiting for it.
void CScenarioEngine::UpdateSoundChannels() {
    CSoundDevice* device = SoundDevice();
    if (!device) return;
    const CSoundBookkeeping::PassResult r = m_sound.UpdateChannels(*device);
    if (r.resume) Resume();
    // A window still waiting for its click shows the wait cursor again.
    if (r.ended && m_pWindow) {
        CScreen* stage = m_pWindow->Stage();
        if (stage && stage->IsAnyWindowWaitingClick()) m_pWindow->SetTemporaryCursor(0);
        else m_pWindow->EndTemporaryCursor();
    }
}
