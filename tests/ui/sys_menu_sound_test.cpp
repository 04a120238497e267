#include "ui/layer/sys_menu.h"

#include "core/system_messages.h"
#include "fake_ui_window.h"
#include "resources/file_set.h"
#include "tests/sound/sound_test_support.h"
#include "tools/sounds/wave_builder.h"
#include "tools/testgame/temp_game.h"

#include <gtest/gtest.h>

namespace {

class SoundMenu : public CSysMenu {
public:
    using CSysMenu::CSysMenu;
};

struct MenuSoundFixture : SoundFixture {
    void SetUp() override {
        SoundFixture::SetUp();
        const std::vector<uint8_t> pcm(400, 0x10);
        game.AddFolderPart("SE", {{"A.WAV", sounds::MakePcmWave(1, 22050, 16, pcm)}, {"BAD.WAV", std::vector<uint8_t>{1, 2, 3, 4, 5, 6, 7, 8}}});
        ASSERT_TRUE(set.Open(game.Path("SE"), 0, 0));
        window.sound = &sound;
        window.seSet = &set;
    }

    tools::TempGame game;
    CFileSet set;
    FakeUiWindow window;
    SoundMenu menu{window};
};

TEST_F(MenuSoundFixture, ANameIsKeptOnlyWithItsSoundLoaded) {
    // Menu sound n plays in the slot n places after the first, and the one-off effect uses the
    // first slot itself.
    const int slot = MENU_SOUND_FIRST_SLOT + 1;
    ASSERT_TRUE(menu.PlayMenuSound(1, "A.WAV", false, -1));
    EXPECT_TRUE(device->IsPlaying(slot));
    // Stopped by hand, so that if the slot plays again later, a failed request must have restarted
    // the old sound.
    device->Stop(slot, false);

    // A missing file fails without a word, and the slot's old sound stays silent.
    for (int i = 0; i < 2; ++i) {
        // The second try shows that the failed name was not remembered as loaded, which would make
        // it answer true.
        EXPECT_FALSE(menu.PlayMenuSound(1, "MISSING.WAV", false, -1));
        EXPECT_FALSE(device->IsPlaying(slot));
    }
    EXPECT_TRUE(window.notices.empty());

    // A file that does not decode is told, every time it is asked for.
    EXPECT_FALSE(menu.PlayMenuSound(1, "BAD.WAV", false, -1));
    EXPECT_FALSE(menu.PlayMenuSound(1, "BAD.WAV", false, -1));
    EXPECT_EQ(window.notices, (std::vector<std::string>{MSG_SE_LOAD_FAILED, MSG_SE_LOAD_FAILED}));
    EXPECT_FALSE(device->IsPlaying(slot));

    // Muted effects with skip set play nothing and answer true.
    device->MuteSe(true);
    // The answer is true although nothing is loaded into these slots, so a caller cannot take it
    // to mean that a sound is playing.
    EXPECT_TRUE(menu.PlayMenuSound(2, "A.WAV", true, -1));
    EXPECT_TRUE(menu.PlaySe("A.WAV", true, -1));
    EXPECT_FALSE(device->IsPlaying(MENU_SOUND_FIRST_SLOT + 2));
    EXPECT_FALSE(device->IsPlaying(MENU_SOUND_FIRST_SLOT));
    device->MuteSe(false);
    // Muting is lifted first, and this failure adds one notice to the two from BAD.WAV.
    EXPECT_FALSE(menu.PlaySe("MISSING.WAV", false, -1));
    EXPECT_EQ(window.notices.size(), 3u) << "the one-off effect tells a missing file too";
}

}  // namespace
