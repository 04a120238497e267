// The layer's menu sounds, played from the sound-effect set in slots 35 to 39
// and from the voice set in slot 40, and the player's levels and mutes.
#include "core/game_app.h"
#include "core/system_messages.h"
#include "platform/clock.h"
#include "resources/file_names.h"
#include "resources/file_set.h"
#include "sound/mixer.h"
#include "sound/sound_device.h"
#include "sound/sound_slots.h"
#include "sound/sound_system.h"
#include "ui/layer/sys_menu.h"
#include "ui/ui_window.h"

#include <string>

namespace {

// NOT_FOUND and FAILED are kept apart so that a caller can pass over a missing file in silence and
// show a notice only for one that would not load. PlaySe treats both alike.
enum class LoadResult { LOADED, NOT_FOUND, FAILED };

// A null set or name counts as not found. The callers get a device first, which proves that the
// sound system exists before a file is opened. The set is released only after LoadSound has
// finished with the stream.
LoadResult LoadFromSet(CUiWindow& window, CFileSet* set, const char* name, int slot) {
    CSoundSystem* sound = window.SoundSystem();
    CFileStream* file = set && name ? set->OpenFile(name) : nullptr;
    if (!sound || !file) return LoadResult::NOT_FOUND;
    const bool loaded = sound->LoadSound(file, file->Size(), slot);
    set->Release();
    return loaded ? LoadResult::LOADED : LoadResult::FAILED;
}

CSoundDevice* Device(CUiWindow& window) {
    CSoundSystem* sound = window.SoundSystem();
    return sound ? sound->GetDevice() : nullptr;
}

// The level is set before the start, so the sound does not begin at the level the slot had before.
void PlayOnce(CSoundDevice& device, int slot, int volume) {
    device.SetVolume(slot, volume);
    device.Play(slot, false, false);
}

// Probes by opening, then releases the set at once so that the load that follows can open the file
// afresh.
bool Exists(CFileSet* set, const std::string& name) {
    if (!set || !set->OpenFile(name)) return false;
    set->Release();
    return true;
}

}  // namespace

// Loads the file anew on each call, always into the first menu slot, so whatever that slot held is
// replaced.
bool CSysMenu::PlaySe(const char* name, bool skip, int volume) {
    CSoundDevice* device = Device(m_window);
    if (!device) return false;
    // A muted sound that may be skipped counts as played: true is returned with nothing loaded, so
    // callers do not take it for an error.
    if (skip && device->IsSeMuted()) return true;
    if (LoadFromSet(m_window, m_window.SeSet(), name, MENU_SOUND_FIRST_SLOT) != LoadResult::LOADED) {
        m_window.ShowNotice(MSG_SE_LOAD_FAILED);
        return false;
    }
    // A negative volume asks for the player's effect level; 0 is a real level and is passed on as
    // it is.
    PlayOnce(*device, MENU_SOUND_FIRST_SLOT, volume < 0 ? theApp.m_nSeVolume : volume);
    return true;
}

bool CSysMenu::PlayMenuSound(int k, const char* name, bool skip, int volume) {
    if (k < 0 || k >= MENU_SOUND_SLOTS || !name) return false;
    CSoundDevice* device = Device(m_window);
    if (!device) return false;
    if (skip && device->IsSeMuted()) return true;
    const int slot = MENU_SOUND_FIRST_SLOT + k;
    // The texts are compared, not the pointers. Asking for the name already kept skips the load
    // and just starts the slot again.
    if (m_szSoundName[k] != name) {
        // The name is kept only with its sound loaded, so a name that failed
        // is tried again rather than playing what the slot held before.
        m_szSoundName[k].clear();
        const LoadResult result = LoadFromSet(m_window, m_window.SeSet(), name, slot);
        if (result == LoadResult::FAILED) m_window.ShowNotice(MSG_SE_LOAD_FAILED);
        if (result != LoadResult::LOADED) return false;
        m_szSoundName[k] = name;
    }
    PlayOnce(*device, slot, volume < 0 ? theApp.m_nSeVolume : volume);
    return true;
}

// Shares its one slot with PlayVoiceSample, so each newly loaded voice replaces the last. No name
// is remembered, and the file is loaded every time.
bool CSysMenu::PlayVoiceFile(const char* name, bool skip, int volume) {
    CSoundDevice* device = Device(m_window);
    if (!device || !name) return false;
    if (skip && device->IsSeMuted()) return true;
    std::string file = name;
    AppendDefaultExt(file, ".ogg");
    const LoadResult result = LoadFromSet(m_window, m_window.VoiceSet(), file.c_str(), SLOT_VOICE_TEST);
    if (result == LoadResult::FAILED) m_window.ShowNotice(MSG_VOICE_TEST_LOAD_FAILED);
    if (result != LoadResult::LOADED) return false;
    PlayOnce(*device, SLOT_VOICE_TEST, volume < 0 ? theApp.m_nVoiceVolume : volume);
    return true;
}

bool CSysMenu::PlayVoiceSample(const char* baseName, bool skip, int volume) {
    CSoundDevice* device = Device(m_window);
    if (!device || !baseName) return false;
    if (skip && device->IsSeMuted()) return true;
    CFileSet* set = m_window.VoiceSet();
    // The numbered samples from a number that changes with the time; without a
    // count there are none to try.
    std::string chosen = baseName;
    const int n = theApp.m_nVoiceTestCount;
    if (n >= 1) {
        // k0 lies between 1 and n, and the loop wraps round from it, trying each number once. With
        // n = 5 and a remainder of 3, k0 is 4 and the numbers tried are 5, 1, 2, 3, 4.
        const uint32_t k0 = (platform::NowMs() + 1) % uint32_t(n) + 1;
        for (int i = 0; i < n; ++i) {
            const std::string name = baseName + std::to_string((uint32_t(i) + k0) % uint32_t(n) + 1);
            // The first sample that exists wins, so gaps in the numbering do no harm. If none
            // exists, the base name without a number is tried.
            if (Exists(set, name)) {
                chosen = name;
                break;
            }
        }
    }
    const LoadResult result = LoadFromSet(m_window, set, chosen.c_str(), SLOT_VOICE_TEST);
    if (result == LoadResult::FAILED) m_window.ShowNotice(MSG_VOICE_TEST_LOAD_FAILED);
    if (result != LoadResult::LOADED) return false;
    PlayOnce(*device, SLOT_VOICE_TEST, volume < 0 ? theApp.m_nVoiceVolume : volume);
    return true;
}

void CSysMenu::FreeMenuSound(int k) {
    CSoundDevice* device = Device(m_window);
    if (device && k >= 0 && k < MENU_SOUND_SLOTS) device->Free(MENU_SOUND_FIRST_SLOT + k);
}

// Changes the device slots only. The level kept in theApp, which the play methods use for a
// negative volume, is not touched, so a caller that wants the change to last has to store it as
// well.
void CSysMenu::SetSeVolume(int level) {
    CSoundDevice* device = Device(m_window);
    if (!device) return;
    for (int slot = 0; slot < SE_SLOT_COUNT; ++slot) device->SetVolume(slot, level);
    device->SetVolume(SLOT_SYSTEM_SE + 4, level);
}

// Sets both the mixer's CD line and the music slot of the sound device. Each is skipped on its own
// if missing, so one still follows the level without the other.
void CSysMenu::SetBgmVolume(int level) {
    if (CMixer* mixer = m_window.Mixer()) mixer->SetVolume(MIXER_CD, level);
    if (CSoundDevice* device = Device(m_window)) device->SetVolume(SLOT_BGM, level);
}

void CSysMenu::SetVoiceVolume(int level) {
    CSoundDevice* device = Device(m_window);
    if (!device) return;
    device->SetVolume(SLOT_VOICE, level);
    // The test slot gets the level too, so a sample already loaded there follows the change along
    // with the game's voice.
    device->SetVolume(SLOT_VOICE_TEST, level);
}

void CSysMenu::MuteSe(bool on) {
    if (CSoundDevice* device = Device(m_window)) device->MuteSe(on);
}

// Has to reach the same two outputs as SetBgmVolume; muting one alone would leave music from the
// other audible.
void CSysMenu::MuteBgm(bool on) {
    if (CSoundDevice* device = Device(m_window)) device->MuteBgm(on);
    if (CMixer* mixer = m_window.Mixer()) mixer->MuteCd(on);
}

void CSysMenu::MuteVoice(bool on) {
    if (CSoundDevice* device = Device(m_window)) device->MuteVoice(on);
}
