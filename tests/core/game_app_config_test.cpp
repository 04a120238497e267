#include "core/game_app.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <type_traits>

#include "core/midi_player.h"
#include "platform/audio/audio_device.h"
#include "platform/headless_host.h"
#include "platform/settings_store.h"
#include "tools/testgame/temp_game.h"

// The application object can be put back whole, as a test fixture does between tests.
static_assert(std::is_copy_assignable_v<CGameApp>);

namespace {

const std::string KEY = "SOFTWARE\\Maker\\Game";

class ConfigTest : public testing::Test {
protected:
    void SetUp() override {
        setenv("XDG_CONFIG_HOME", m_home.Dir().c_str(), 1);
        platform::SetHost(&m_host);
        platform::DisplayInfo info;
        info.desktop = {1920, 1080, 32, 60};
        m_host.SetDisplayInfo(info);
        m_app.m_strGameDir = m_game.Dir();
    }
    void TearDown() override {
        platform::SetHost(nullptr);
        unsetenv("XDG_CONFIG_HOME");
    }
    void Setup(const std::string& lines) { m_game.AddFile("quelb.suf", "[StartUpInfo]\r\n" + lines); }
    // The key an installer made, with the given values (all folders unless told).
    platform::SettingsKey& Install(bool withVideo = true, bool withInstall = true) {
        std::filesystem::remove(platform::SettingsKey::FileOf(KEY));
        platform::SettingsKey::Create(KEY);
        platform::SettingsKey::Open(KEY, m_key);
        for (const char* name : {"DataDir", "VoiceDir", "SaveDir", "MusicDir"}) m_key->SetString(name, m_game.Dir() + "/");
        if (withVideo) m_key->SetString("VideoDir", m_game.Dir() + "/");
        if (withInstall) m_key->SetString("InstallDir", "C:\\Game");
        m_key->Commit();
        return *m_key;
    }
    std::vector<uint8_t> StoredBinary(const char* name) {
        std::optional<platform::SettingsKey> key;
        std::vector<uint8_t> out;
        if (platform::SettingsKey::Open(KEY, key) == platform::SettingsStatus::Ok) key->ReadBinary(name, out, 256);
        return out;
    }

    tools::TempGame m_home, m_game;
    platform::HeadlessHost m_host;
    CGameApp m_app;
    std::optional<platform::SettingsKey> m_key;
};

TEST_F(ConfigTest, AbsentSetupFileGivesTheDefaults) {
    ASSERT_TRUE(m_app.LoadConfig());
    EXPECT_EQ(m_app.m_strTitle, "NoTitle");
    EXPECT_EQ(m_app.m_strRegKey, "");
    EXPECT_EQ(m_app.m_nBgmType, 1);
    for (const std::string* folder : {&m_app.m_strDataDir, &m_app.m_strSaveDir, &m_app.m_strMusicDir})
        EXPECT_EQ(*folder, ".\\");
    // No voice set in the data folder: voices off and unavailable, the voice folder is the data folder.
    EXPECT_EQ(m_app.m_bVoiceAvailable, 0);
    EXPECT_EQ(m_app.m_bVoiceOn, 0u);
    EXPECT_EQ(m_app.m_strVoiceDir, m_app.m_strDataDir);
    EXPECT_EQ(m_app.m_ptWindowPos.x, (1920 - 800) / 2 - 2);
    EXPECT_EQ(m_app.m_ptWindowPos.y, (1080 - 600) / 2 - 10);
}

TEST_F(ConfigTest, SetupKeysAndMusicType) {
    const struct {
        const char* bgm;
        int want;
    } cases[] = {{"0", 1}, {"1", 1}, {"2", 2}, {"3", 1}, {"4", 4}, {"6", 2}, {"8", 1}, {"wave", 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bgm);
        Setup(std::string("TITLE=Demo\r\nHELP=manual.html\r\nICON=game.ico\r\nBGMTYPE=") + c.bgm + "\r\n");
        ASSERT_TRUE(m_app.LoadConfig());
        EXPECT_EQ(m_app.m_nBgmType, c.want);
    }
    EXPECT_EQ(m_app.m_strTitle, "Demo");
    EXPECT_EQ(m_app.m_strHelpFile, "manual.html");
    EXPECT_EQ(m_app.m_strIconFile, "game.ico");
}

TEST_F(ConfigTest, CompanyWithoutKeyUsesNoStoreAndWritesNothing) {
    Setup("COMPANY=Maker\r\n");
    ASSERT_TRUE(m_app.LoadConfig());
    EXPECT_EQ(m_app.m_strRegKey, "");
    m_app.SaveConfig();
    EXPECT_FALSE(std::filesystem::exists(platform::SettingsKey::StoreFolder()));
}

TEST_F(ConfigTest, RegistryRules) {
    Setup("COMPANY=Maker\\\r\nKEY=Game\r\n");
    // The key was never installed: refused, and nothing is created by reading or by saving.
    EXPECT_FALSE(m_app.LoadConfig());
    EXPECT_EQ(m_app.m_strRegKey, KEY);  // "Maker\" already ends with the separator
    m_app.SaveConfig();
    EXPECT_FALSE(std::filesystem::exists(platform::SettingsKey::FileOf(KEY)));

    Install(false, true);
    EXPECT_FALSE(m_app.LoadConfig()) << "VideoDir is required";
    Install(true, false);
    ASSERT_TRUE(m_app.LoadConfig()) << "InstallDir is optional";
    EXPECT_EQ(m_app.m_strInstallDir, "");
    EXPECT_EQ(m_app.m_strDataDir, m_game.Dir() + "/");

    // A folder value longer than the buffer offered is a failed read.
    m_key->SetString("SaveDir", std::string(300, 'x'));
    m_key->Commit();
    EXPECT_FALSE(m_app.LoadConfig());
}

TEST_F(ConfigTest, WindowPositionKeepsTheWholeWindowOnTheDesktop) {
    Setup("COMPANY=Maker\r\nKEY=Game\r\n");
    Install();
    const int defX = (1920 - 800) / 2 - 2;
    const struct {
        int x, y, screenW, screenH, wantX, wantY;
    } cases[] = {
        {0, 0, 1920, 1080, 0, 0},
        {1120, 480, 1920, 1080, 1120, 480},       // right and bottom edges on the desktop's
        {1121, 481, 1920, 1080, 1120, 480},
        {-1, -1, 1920, 1080, 0, 0},
        {-630, -10, 1920, 1080, 0, 0},
        {1912, 1072, 1920, 1080, 1120, 480},
        {558, 230, 1280, 1024, 480, 230},         // kept from a 1920x1080 desktop, now on a 1280x1024 one
        {-5000, 5000, 1280, 1024, 0, 424},
        {100, 100, 800, 600, 0, 0},               // no room to spare
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y << " on " << c.screenW << "x" << c.screenH);
        platform::DisplayInfo info;
        info.desktop = {c.screenW, c.screenH, 32, 60};
        m_host.SetDisplayInfo(info);
        std::vector<uint8_t> pos(8);
        for (int i = 0; i < 4; ++i) {
            pos[i] = uint8_t(uint32_t(c.x) >> (8 * i));
            pos[4 + i] = uint8_t(uint32_t(c.y) >> (8 * i));
        }
        m_key->SetBinary("WndPos", pos);
        m_key->Commit();
        ASSERT_TRUE(m_app.LoadConfig());
        EXPECT_EQ(m_app.m_ptWindowPos.x, c.wantX);
        EXPECT_EQ(m_app.m_ptWindowPos.y, c.wantY);
    }
    // A value of the wrong length is not a position.
    platform::DisplayInfo info;
    info.desktop = {1920, 1080, 32, 60};
    m_host.SetDisplayInfo(info);
    m_key->SetBinary("WndPos", {1, 0, 0, 0, 2, 0, 0});
    m_key->Commit();
    ASSERT_TRUE(m_app.LoadConfig());
    EXPECT_EQ(m_app.m_ptWindowPos.x, defX);
}

TEST_F(ConfigTest, ARunWithoutARealDesktopWritesBackNoWindowPosition) {
    const struct {
        const char* why;
        std::vector<uint8_t> stored, want;
    } cases[] = {
        {"none stored: none written", {}, {}},
        {"one stored: kept as it was", {44, 1, 0, 0, 200, 0, 0, 0}, {44, 1, 0, 0, 200, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        Setup("COMPANY=Maker\r\nKEY=Game\r\n");
        Install();
        if (!c.stored.empty()) m_key->SetBinary("WndPos", c.stored);
        m_key->Commit();
        platform::DisplayInfo info;
        info.desktop = {1920, 1080, 32, 60};
        info.madeUp = true;  // as the headless host's own
        m_host.SetDisplayInfo(info);
        ASSERT_TRUE(m_app.LoadConfig());
        m_app.SaveConfig();
        EXPECT_EQ(StoredBinary("WndPos"), c.want);
        EXPECT_EQ(StoredBinary("UserSetup").size(), 10u) << "the player's settings are real";
    }
}

TEST_F(ConfigTest, UserSetupRoundTrip) {
    Setup("COMPANY=Maker\r\nKEY=Game\r\n");
    Install();
    m_game.AddFile("VOICE/v.ogg", std::string_view("x"));
    m_key->SetBinary("UserSetup", {2, 99, 0, 1, 0, 10, 20, 30, 5, 0});
    m_key->Commit();
    ASSERT_TRUE(m_app.LoadConfig());
    EXPECT_EQ(m_app.m_bFullScreen, 1);  // any non-zero byte 0 is full screen
    EXPECT_EQ(m_app.m_bVoiceOn, 0u);
    EXPECT_EQ(m_app.m_bSoundOn, 1u);
    EXPECT_EQ(m_app.m_bMusicOn, 0u);
    EXPECT_EQ(m_app.m_nVoiceVolume, 10);
    EXPECT_EQ(m_app.m_nSeVolume, 20);
    EXPECT_EQ(m_app.m_nBgmVolume, 30);
    EXPECT_EQ(m_app.m_nTextSpeed, 5);
    EXPECT_EQ(m_app.TextOn(), 0u);
    EXPECT_EQ(m_app.m_SysSettings[6], 0u);

    m_app.m_nBgmVolume = 200;
    m_app.m_ptWindowPos = {-5, 7};
    m_app.SaveConfig();
    EXPECT_EQ(StoredBinary("UserSetup"), (std::vector<uint8_t>{1, 0, 0, 1, 0, 10, 20, 200, 5, 0}));
    EXPECT_EQ(StoredBinary("WndPos"), (std::vector<uint8_t>{0xFB, 0xFF, 0xFF, 0xFF, 7, 0, 0, 0}));
}

TEST_F(ConfigTest, WithoutMidiOutputMidiMusicStartsAtTheWaveLineLevel) {
    if (CMidiPlayer().IsAvailable()) GTEST_SKIP() << "a MIDI output exists here";
    m_host.Audio().Mixer().SetLineLevel(platform::AudioLine::Wave, 0x4000);
    struct Case {
        const char* bgm;
        bool userSetup;
        int want;
    };
    const Case cases[] = {
        {"1", false, int(0x4000 * 255 / platform::AUDIO_LINE_MAX)},
        {"0", false, int(0x4000 * 255 / platform::AUDIO_LINE_MAX)},  // no kind is MIDI
        {"2", false, 128},
        {"4", false, 128},
        {"1", true, 30},  // the player's own level wins
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "BGMTYPE=" << c.bgm << (c.userSetup ? " with a user setup" : ""));
        Setup(std::string("COMPANY=Maker\r\nKEY=Game\r\nBGMTYPE=") + c.bgm + "\r\n");
        Install();
        if (c.userSetup) m_key->SetBinary("UserSetup", {0, 0, 1, 1, 1, 10, 20, 30, 5, 0});
        m_key->Commit();
        ASSERT_TRUE(m_app.LoadConfig());
        EXPECT_EQ(m_app.m_nBgmVolume, c.want);
    }
}

TEST_F(ConfigTest, ForcedSwitchesAreNotWrittenBack) {
    Setup("COMPANY=Maker\r\nKEY=Game\r\n");
    Install();
    m_key->SetBinary("UserSetup", {0, 0, 1, 1, 1, 128, 128, 128, 3, 1});
    m_key->Commit();
    ASSERT_TRUE(m_app.LoadConfig());  // no voice set here
    EXPECT_EQ(m_app.m_bVoiceOn, 0u);
    m_app.SaveConfig();
    EXPECT_EQ(StoredBinary("UserSetup")[2], 1) << "the player's own voice switch is kept";
}

TEST_F(ConfigTest, VoiceSetMayBeAFileOrAFolder) {
    for (const char* entry : {"voice", "VOICE/a.ogg"}) {
        SCOPED_TRACE(entry);
        tools::TempGame game;
        game.AddFile(entry, std::string_view("x"));
        m_app.m_strGameDir = game.Dir();
        ASSERT_TRUE(m_app.LoadConfig());
        EXPECT_EQ(m_app.m_bVoiceAvailable, 1);
        EXPECT_EQ(m_app.m_strVoiceDir, ".\\");
    }
}

}  // namespace
