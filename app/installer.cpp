#include "app/installer.h"

#include <optional>

#include "core/game_app.h"
#include "core/sjis_text.h"
#include "platform/files/paths.h"
#include "platform/profile.h"
#include "platform/settings_store.h"

bool InstallGame(const std::string& gameDir, std::string& out) {
    std::string file;
    // When the setup file is not found, file stays empty and is still passed to the lookups below.
    if (auto found = platform::ResolvePath(gameDir, GetSetupFilePath())) file = *found;
    const std::string company = GetStartUpInfo("COMPANY", "", 260, file);
    const std::string keyName = GetStartUpInfo("KEY", "", 260, file);
    // One missing name is enough to skip the work, and that counts as success.
    if (company.empty() || keyName.empty()) {
        out = "this game needs no installation\n";
        return true;
    }
    std::string path = "SOFTWARE\\" + company;
    AddBackslash(path);
    path += keyName;
    if (!platform::SettingsKey::Create(path)) {
        out = "cannot create " + platform::SettingsKey::FileOf(path) + "\n";
        return false;
    }
    std::optional<platform::SettingsKey> key;
    if (platform::SettingsKey::Open(path, key) != platform::SettingsStatus::Ok) {
        out = "cannot read " + platform::SettingsKey::FileOf(path) + "\n";
        return false;
    }
    // Folder values are prefixes: they end with a separator.
    const std::string folder = gameDir.back() == '/' ? gameDir : gameDir + "/";
    for (const char* name : {"DataDir", "VoiceDir", "SaveDir", "MusicDir", "VideoDir", "InstallDir"})
        key->SetString(name, folder);
    if (!key->Commit()) {
        out = "cannot write " + platform::SettingsKey::FileOf(path) + "\n";
        return false;
    }
    out = "installed: " + platform::SettingsKey::FileOf(path) + "\n";
    return true;
}
