#include "core/game_app.h"

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <vector>

#include "core/midi_player.h"
#include "core/sjis_text.h"
#include "platform/audio/audio_device.h"
#include "platform/files/paths.h"
#include "platform/host.h"
#include "platform/profile.h"
#include "platform/settings_store.h"

namespace {

constexpr size_t REG_VALUE_BYTES = 256;
constexpr size_t WNDPOS_BYTES = 8;
constexpr size_t USERSETUP_BYTES = 10;

// The desktop's size; false when no real desktop stands behind it.
bool ScreenSize(int& width, int& height) {
    width = 1024;
    height = 768;
    const platform::Host* host = platform::GetHost();
    if (!host) return false;
    const auto info = host->GetDisplayInfo();
    if (info.desktop.width <= 0 || info.desktop.height <= 0) return false;
    width = info.desktop.width;
    height = info.desktop.height;
    return !info.madeUp;
}

// The wave-output line's level, 0 to 255; 0 without a sound output.
int WaveOutLevel() {
    platform::Host* host = platform::GetHost();
    platform::AudioDevice* output = host ? host->GetAudioDevice() : nullptr;
    if (!output) return 0;
    return int(uint64_t(output->Mixer().GetLineLevel(platform::AudioLine::Wave)) * 255 / platform::AUDIO_LINE_MAX);
}

int32_t Le32Signed(const uint8_t* p) {
    return int32_t(uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24);
}

void PutLe32(std::vector<uint8_t>& out, int32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(uint8_t(uint32_t(v) >> (8 * i)));
}

}  // namespace

std::string GetStartUpInfo(const char* key, const char* defaultValue, size_t size, const std::string& file) {
    return platform::ReadProfileString(file, "StartUpInfo", key, defaultValue, size);
}

void CGameApp::ReadStartUpInfo() {
    std::string file;
    if (auto found = platform::ResolvePath(m_strGameDir.empty() ? "." : m_strGameDir, GetSetupFilePath())) file = *found;
    m_bSetupFileFound = !file.empty() && platform::IsRegularFile(file);
    m_strRegKey.clear();
    const std::string company = GetStartUpInfo("COMPANY", "", 260, file);
    if (!company.empty()) {
        const std::string key = GetStartUpInfo("KEY", "", 260, file);
        if (!key.empty()) {
            m_strRegKey = "SOFTWARE\\" + company;
            AddBackslash(m_strRegKey);
            m_strRegKey += key;
        }
    }
    m_strIconFile = GetStartUpInfo("ICON", "", 32, file);
    m_strHelpFile = GetStartUpInfo("HELP", "", 32, file);
    m_strTitle = GetStartUpInfo("TITLE", "NoTitle", 256, file);
    const long bgm = std::strtol(GetStartUpInfo("BGMTYPE", "0", 256, file).c_str(), nullptr, 10);
    m_nBgmType = (bgm & 1) ? 1 : (bgm & 2) ? 2 : (bgm & 4) ? 4 : 1;
}

bool CGameApp::LoadConfig() {
    ReadStartUpInfo();
    bool result = true;
    std::optional<platform::SettingsKey> key;
    if (!m_strRegKey.empty()) {
        if (platform::SettingsKey::Open(m_strRegKey, key) != platform::SettingsStatus::Ok) return false;
        std::string* required[] = {&m_strDataDir, &m_strVoiceDir, &m_strSaveDir, &m_strMusicDir, &m_strVideoDir};
        const char* names[] = {"DataDir", "VoiceDir", "SaveDir", "MusicDir", "VideoDir"};
        for (int i = 0; i < 5 && result; ++i)
            result = key->ReadString(names[i], *required[i], REG_VALUE_BYTES) == platform::SettingsStatus::Ok;
        if (result) {
            const auto status = key->ReadString("InstallDir", m_strInstallDir, REG_VALUE_BYTES);
            result = status != platform::SettingsStatus::Error;
        }
        // The folders are prefixes that names are appended to.
        if (result)
            for (std::string* folder : {&m_strDataDir, &m_strVoiceDir, &m_strSaveDir, &m_strMusicDir})
                AddBackslash(*folder);
    } else {
        m_strDataDir = m_strVoiceDir = m_strSaveDir = m_strMusicDir = m_strVideoDir = ".\\";
        m_strInstallDir.clear();
    }

    if (result) {
        m_strScenarioSet = "ISF";
        m_strImageSet = "KKD";
        m_strMidiSet = "MIDI";
        m_strWaveMusicSet = "WMSC";
        m_strSeSet = "SE";
        m_strVoiceSet = "VOICE";
        m_strDataSet = "DATA";
        m_strStartScenario = "START";

        std::vector<uint8_t> pos;
        const bool havePos = key && key->ReadBinary("WndPos", pos, REG_VALUE_BYTES) == platform::SettingsStatus::Ok &&
                             pos.size() == WNDPOS_BYTES;
        PlaceWindowDefault(havePos, havePos ? Le32Signed(pos.data()) : 0, havePos ? Le32Signed(pos.data() + 4) : 0);

        m_nVoiceMode = 0;
        for (uint32_t& s : m_SysSettings) s = 1;
        m_bFullScreen = 0;
        m_bVoiceOn = m_bSoundOn = m_bMusicOn = 1;
        m_nVoiceVolume = m_nSeVolume = m_nBgmVolume = 128;
        if (m_nBgmType == 1 && !CMidiPlayer().IsAvailable()) m_nBgmVolume = uint8_t(WaveOutLevel());
        m_nTextSpeed = 3;

        std::vector<uint8_t> setup;
        if (key && key->ReadBinary("UserSetup", setup, REG_VALUE_BYTES) == platform::SettingsStatus::Ok &&
            setup.size() == USERSETUP_BYTES)
            ApplyUserSetup(setup.data());
    }

    m_bPlayerVoiceOn = m_bVoiceOn;
    m_bPlayerSoundOn = m_bSoundOn;
    m_bPlayerMusicOn = m_bMusicOn;
    if (!CheckVoiceFolder()) {
        m_strVoiceDir = m_strDataDir;
        m_bVoiceOn = 0;
        m_bVoiceAvailable = 0;
    }
    m_bConfigLoaded = result;
    return result;
}

void CGameApp::PlaceWindowDefault(bool havePos, int x, int y) {
    int width = 0, height = 0;
    ScreenSize(width, height);
    if (!havePos) {
        x = (width - 800) / 2 - 2;
        y = (height - 600) / 2 - 10;
    }
    // A place kept from another desktop, or a window dragged past an edge, comes
    // back with its whole 800x600 client area on this desktop.
    m_ptWindowPos = {std::clamp(x, 0, std::max(width - 800, 0)), std::clamp(y, 0, std::max(height - 600, 0))};
}

void CGameApp::ApplyUserSetup(const uint8_t* b) {
    m_bFullScreen = b[0] ? 1 : 0;
    m_bVoiceOn = b[2];
    m_bSoundOn = b[3];
    m_bMusicOn = b[4];
    m_nVoiceVolume = b[5];
    m_nSeVolume = b[6];
    m_nBgmVolume = b[7];
    m_nTextSpeed = b[8];
    TextOn() = b[9];
}

void CGameApp::SaveConfig() {
    if (m_strRegKey.empty()) return;
    std::optional<platform::SettingsKey> key;
    if (platform::SettingsKey::Open(m_strRegKey, key) != platform::SettingsStatus::Ok) return;
    // Without a real desktop the position was made up: the stored one stays.
    int width = 0, height = 0;
    if (ScreenSize(width, height)) {
        std::vector<uint8_t> pos;
        PutLe32(pos, m_ptWindowPos.x);
        PutLe32(pos, m_ptWindowPos.y);
        key->SetBinary("WndPos", pos);
    }
    const bool forced = m_bSoundDeviceMissing || !m_bVoiceAvailable;
    const uint32_t voice = forced ? m_bPlayerVoiceOn : m_bVoiceOn;
    const uint32_t sound = m_bSoundDeviceMissing ? m_bPlayerSoundOn : m_bSoundOn;
    const uint32_t music = m_bSoundDeviceMissing ? m_bPlayerMusicOn : m_bMusicOn;
    const std::vector<uint8_t> setup = {uint8_t(m_bFullScreen ? 1 : 0), 0, uint8_t(voice), uint8_t(sound),
                                        uint8_t(music), m_nVoiceVolume, m_nSeVolume, m_nBgmVolume, m_nTextSpeed,
                                        uint8_t(TextOn())};
    key->SetBinary("UserSetup", setup);
    key->Commit();
}

bool CGameApp::CheckVoiceFolder() const {
    const std::string path = ResolveGamePath(m_strGameDir, m_strDataDir + m_strVoiceSet);
    return !path.empty() && platform::IsPresent(path);
}
