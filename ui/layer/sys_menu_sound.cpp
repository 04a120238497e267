// The layer's menu sounds, played from the sound-effect set in slots 35 to 40.
#include "app/core/game_app.h"
#include "app/core/system_messages.h"
#include "resources/file_set.h"
#include "sound/sound_device.h"
#include "sound/sound_system.h"
#include "ui/layer/sys_menu.h"
#include "ui/ui_window.h"

namespace {

enum class LoadResult { LOADED, NOT_FOUND, FAILED };

LoadResult LoadMenuSound(CUiWindow& window, const char* name, int slot) {
    CSoundSystem* sound = window.SoundSystem();
    CFileSet* set = window.SeSet();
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

}  // namespace

bool CSysMenu::PlaySe(const char* name, bool skip, int volume) {
    CSoundDevice* device = Device(m_window);
    if (!device) return false;
    if (skip && device->IsSeMuted()) return true;
    if (LoadMenuSound(m_window, name, MENU_SOUND_FIRST_SLOT) != LoadResult::LOADED) {
        m_window.ShowNotice(MSG_SE_LOAD_FAILED);
        return false;
    }
    device->SetVolume(MENU_SOUND_FIRST_SLOT, volume < 0 ? theApp.m_nSeVolume : volume);
    device->Play(MENU_SOUND_FIRST_SLOT, false, false);
    return true;
}

bool CSysMenu::PlayMenuSound(int k, const char* name, bool skip, int volume) {
    if (k < 0 || k >= MENU_SOUND_SLOTS || !name) return false;
    CSoundDevice* device = Device(m_window);
    if (!device) return false;
    if (skip && device->IsSeMuted()) return true;
    const int slot = MENU_SOUND_FIRST_SLOT + k;
    if (m_szSoundName[k] != name) {
        // The name is kept only with its sound loaded, so a name that failed
        // is tried again rather than playing what the slot held before.
        m_szSoundName[k].clear();
        const LoadResult result = LoadMenuSound(m_window, name, slot);
        if (result == LoadResult::FAILED) m_window.ShowNotice(MSG_SE_LOAD_FAILED);
        if (result != LoadResult::LOADED) return false;
        m_szSoundName[k] = name;
    }
    device->SetVolume(slot, volume < 0 ? theApp.m_nSeVolume : volume);
    device->Play(slot, false, false);
    return true;
}

void CSysMenu::FreeMenuSound(int k) {
    CSoundDevice* device = Device(m_window);
    if (device && k >= 0 && k < MENU_SOUND_SLOTS) device->Free(MENU_SOUND_FIRST_SLOT + k);
}
