#include "app/installer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "core/game_app.h"
#include "platform/settings_store.h"
#include "tools/testgame/temp_game.h"

namespace {

TEST(Installer, WritesTheKeyTheSetupFileNames) {
    tools::TempGame home, game;
    // Moves the settings store into a temporary folder; it has to be set before the first
    // InstallGame so that the user's own settings stay untouched.
    setenv("XDG_CONFIG_HOME", home.Dir().c_str(), 1);
    std::string message;

    // Without a setup file the install succeeds, says so and does not even create the store's
    // folder.
    ASSERT_TRUE(InstallGame(game.Dir(), message));
    EXPECT_EQ(message, "this game needs no installation\n");
    EXPECT_FALSE(std::filesystem::exists(platform::SettingsKey::StoreFolder()));

    game.AddFile("QUELB.SUF", std::string_view("[StartUpInfo]\nCOMPANY=Maker\nKEY=Game\nTITLE=Demo\n"));
    ASSERT_TRUE(InstallGame(game.Dir(), message)) << message;
    CGameApp app;
    app.m_strGameDir = game.Dir();
    ASSERT_TRUE(app.LoadConfig());
    EXPECT_EQ(app.m_strRegKey, "SOFTWARE\\Maker\\Game");
    EXPECT_EQ(app.m_strDataDir, game.Dir() + "/");
    EXPECT_EQ(app.m_strSaveDir, game.Dir() + "/");
    EXPECT_EQ(ResolveGamePath(game.Dir(), app.m_strSaveDir + "QUELB.SAV"), game.Dir() + "/QUELB.SAV");
    unsetenv("XDG_CONFIG_HOME");
}

TEST(GamePaths, NamesStayInsideTheirFolder) {
    tools::TempGame game;
    game.AddFile("Data/Sub/File.TXT", std::string_view("x"));
    const struct {
        const char* name;
        std::string want;
    } cases[] = {
        {".\\data\\sub\\file.txt", game.Dir() + "/Data/Sub/File.TXT"},   // any case, backslashes
        {".\\new.sav", game.Dir() + "/new.sav"},                         // not there yet: as given
        {".\\..\\outside", ""},
        {"C:\\Windows\\x", ""},
    };
    // The last two names lead out of the folder, one through its parent and one through a drive,
    // and get no path.
    for (const auto& c : cases) EXPECT_EQ(ResolveGamePath(game.Dir(), c.name), c.want) << c.name;
}

}  // namespace
