/*
 * Checks a settings store that keeps each key in a file of its own and names keys by
 * backslash-separated paths. The fixture gives each test its own configuration folder through
 * XDG_CONFIG_HOME. A test creates a key, opens it into an optional, sets values and reads them
 * back by name. The returned status keeps a missing key or value apart from a failed read.
 */
#include "platform/settings_store.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "tools/testgame/temp_game.h"

namespace {

class SettingsStoreTest : public testing::Test {
protected:
    // The variable belongs to the whole process, so it is set before the test body touches the
    // store. TearDown clears it while m_home still exists, because members are destroyed only
    // afterwards.
    void SetUp() override { setenv("XDG_CONFIG_HOME", m_home.Dir().c_str(), 1); }
    void TearDown() override { unsetenv("XDG_CONFIG_HOME"); }
    tools::TempGame m_home;
};

TEST_F(SettingsStoreTest, MissingKeyIsToldApartFromErrorAndNeverCreated) {
    std::optional<platform::SettingsKey> key;
    EXPECT_EQ(platform::SettingsKey::Open("SOFTWARE\\Maker\\Game", key), platform::SettingsStatus::Missing);
    EXPECT_FALSE(key);
    EXPECT_FALSE(std::filesystem::exists(platform::SettingsKey::FileOf("SOFTWARE\\Maker\\Game")));

    // A key file that cannot be parsed is an error, not a missing key.
    ASSERT_TRUE(platform::SettingsKey::Create("SOFTWARE\\Maker\\Broken"));
    // The temporary stream truncates the file Create made and closes at the end of the statement,
    // so the text is on disk before Open reads it.
    std::ofstream(platform::SettingsKey::FileOf("SOFTWARE\\Maker\\Broken")) << "no separator here\n";
    EXPECT_EQ(platform::SettingsKey::Open("SOFTWARE\\Maker\\Broken", key), platform::SettingsStatus::Error);
}

TEST_F(SettingsStoreTest, ValuesRoundTripThroughCommit) {
    const std::string path = "SOFTWARE\\Maker\\Game";
    ASSERT_TRUE(platform::SettingsKey::Create(path));
    std::optional<platform::SettingsKey> key;
    ASSERT_EQ(platform::SettingsKey::Open(path, key), platform::SettingsStatus::Ok);
    const std::string odd = "C:\\Games\\=x:y%\n\xE3\x83\x86";  // separators, format bytes, UTF-8
    // The zero, the line break and the '=' would cut the value short if it were stored raw in a
    // line-based file.
    const std::vector<uint8_t> blob = {0, 1, 0xFF, '\n', '=', 0x7F};
    key->SetString("DataDir", odd);
    key->SetBinary("WndPos", blob);
    ASSERT_TRUE(key->Commit());

    std::optional<platform::SettingsKey> again;
    // Reading goes through a second key object, with the path and value names in another case, so
    // lookups must ignore case.
    ASSERT_EQ(platform::SettingsKey::Open("software\\MAKER\\game", again), platform::SettingsStatus::Ok);
    std::string s;
    std::vector<uint8_t> b;
    EXPECT_EQ(again->ReadString("datadir", s, 256), platform::SettingsStatus::Ok);
    EXPECT_EQ(s, odd);
    EXPECT_EQ(again->ReadBinary("WNDPOS", b, 256), platform::SettingsStatus::Ok);
    EXPECT_EQ(b, blob);
    EXPECT_EQ(again->ReadString("VoiceDir", s, 256), platform::SettingsStatus::Missing);
    // No temporary file is left beside the key.
    int files = 0;
    for (auto& e : std::filesystem::directory_iterator(platform::SettingsKey::StoreFolder())) files += e.is_regular_file();
    EXPECT_EQ(files, 1);
}

TEST_F(SettingsStoreTest, ValuesAreBoundedByTheBufferOffered) {
    const std::string path = "SOFTWARE\\Maker\\Game";
    ASSERT_TRUE(platform::SettingsKey::Create(path));
    std::optional<platform::SettingsKey> key;
    ASSERT_EQ(platform::SettingsKey::Open(path, key), platform::SettingsStatus::Ok);
    // The limit of 256 counts a terminating zero: 255 characters just fit, 256 would need 257
    // bytes.
    key->SetString("Fits", std::string(255, 'a'));
    key->SetString("TooLong", std::string(256, 'a'));
    // The explicit length keeps the inner zero, so seven characters are stored, but reading ends
    // at that zero.
    key->SetString("Terminated", std::string("abc\0def", 7));
    key->SetBinary("Blob", std::vector<uint8_t>(257, 1));
    std::string s;
    std::vector<uint8_t> b;
    EXPECT_EQ(key->ReadString("Fits", s, 256), platform::SettingsStatus::Ok);
    EXPECT_EQ(s.size(), 255u);
    EXPECT_EQ(key->ReadString("TooLong", s, 256), platform::SettingsStatus::Error);
    // s held 255 characters from the read before, so a refused read must clear its output.
    EXPECT_TRUE(s.empty());
    EXPECT_EQ(key->ReadString("Terminated", s, 256), platform::SettingsStatus::Ok);
    EXPECT_EQ(s, "abc");
    EXPECT_EQ(key->ReadBinary("Blob", b, 256), platform::SettingsStatus::Error);
}

TEST_F(SettingsStoreTest, KeyPathsFromGameDataStayInTheStore) {
    const std::string store = platform::SettingsKey::StoreFolder();
    for (const char* path : {"SOFTWARE\\..\\..\\etc\\passwd", "SOFTWARE/../../x", "/abs\\key"}) {
        SCOPED_TRACE(path);
        const std::string file = platform::SettingsKey::FileOf(path);
        // parent_path only compares text, so no file has to exist. A separator left in the name
        // would make the parent longer than the store folder.
        EXPECT_EQ(std::filesystem::path(file).parent_path(), std::filesystem::path(store));
    }
}

}  // namespace
