#include "ui/layer/sys_menu.h"

#include "core/game_app.h"
#include "core/system_messages.h"
#include "fake_ui_window.h"
#include "resources/file_set.h"
#include "sound/sound_slots.h"
#include "tests/sound/sound_test_support.h"
#include "tools/sounds/wave_builder.h"
#include "tools/testgame/temp_game.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Overrides nothing, so the tests exercise the base menu's own methods.
class VoiceMenu : public CSysMenu {
public:
    using CSysMenu::CSysMenu;
};

// A short 16-bit wave of one constant sample value.
std::vector<uint8_t> ConstantWave(int16_t value) {
    // 800 bytes are 400 samples of two bytes, about 18 ms at 22050 Hz.
    std::vector<uint8_t> pcm(800);
    for (size_t i = 0; i < pcm.size(); i += 2) std::memcpy(&pcm[i], &value, 2);
    return sounds::MakePcmWave(1, 22050, 16, pcm);
}

struct VoiceFixture : SoundFixture {
    void SetUp() override {
        SoundFixture::SetUp();
        // The count lives in the global application object, so TearDown puts it back for the tests
        // that follow.
        savedCount = theApp.m_nVoiceTestCount;
        window.sound = &sound;
        // The set is still closed here; each test fills and opens it through OpenSet.
        window.voiceSet = &set;
    }
    void TearDown() override {
        theApp.m_nVoiceTestCount = savedCount;
        SoundFixture::TearDown();
    }
    void OpenSet(const std::vector<tools::PackFile>& files) {
        game.AddFolderPart("VOICE", files);
        ASSERT_TRUE(set.Open(game.Path("VOICE"), 0, 0));
    }
    // The sign of what slot 40 plays: which file was chosen.
    int PlayedSign() {
        // Leading silence is skipped. A result of 0 means that nothing was heard.
        for (int s : Listen(200))
            if (s != 0) return s > 0 ? 1 : -1;
        return 0;
    }

    tools::TempGame game;
    CFileSet set;
    FakeUiWindow window;
    VoiceMenu menu{window};
    int savedCount = 0;
};

TEST_F(VoiceFixture, ASampleIsChosenAmongThoseThatExistElseTheBaseName) {
    // Only VT3 is positive, so a positive sign means the numbered sample and a negative one the
    // base name. With a count of 3 it is still found, so the numbers include the count itself.
    OpenSet({{"VT3", ConstantWave(8000)}, {"VT", ConstantWave(-8000)}, {"NB", ConstantWave(-8000)}});
    const struct {
        const char* base;
        int count;
        int wantSign;
    } cases[] = {
        {"VT", 7, 1}, {"VT", 3, 1},
        // Without samples to count, only the base name is tried.
        {"VT", 0, -1}, {"VT", -4, -1}, {"NB", 7, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.base << " " << c.count);
        theApp.m_nVoiceTestCount = c.count;
        // Repeated, because a choice that could also land on a missing sample might succeed once
        // by luck.
        for (int i = 0; i < 3; ++i) {
            ASSERT_TRUE(menu.PlayVoiceSample(c.base, false, 255));
            EXPECT_EQ(PlayedSign(), c.wantSign);
            // Silences the slot, so the next round hears only its own wave.
            device->Stop(SLOT_VOICE_TEST, false);
        }
    }
    theApp.m_nVoiceTestCount = 7;
    EXPECT_FALSE(menu.PlayVoiceSample("NONE", false, 255));
    EXPECT_TRUE(window.notices.empty()) << "a file that cannot be opened plays nothing and says nothing";
}

TEST_F(VoiceFixture, AVoiceFileThatDoesNotDecodeIsTold) {
    // BAD.WAV can be opened but is not a wave. That case gives a notice, unlike a file that is not
    // there.
    OpenSet({{"BAD.WAV", std::vector<uint8_t>{1, 2, 3, 4, 5, 6, 7, 8}}, {"GOOD.WAV", ConstantWave(8000)}});
    EXPECT_TRUE(menu.PlayVoiceFile("GOOD.WAV", false, 255));
    EXPECT_EQ(PlayedSign(), 1);
    EXPECT_FALSE(menu.PlayVoiceFile("BAD.WAV", false, 255));
    // Comparing the whole list also shows that the good file before it gave no notice.
    EXPECT_EQ(window.notices, std::vector<std::string>{MSG_VOICE_TEST_LOAD_FAILED});
    EXPECT_FALSE(menu.PlayVoiceFile("GOOD", false, 255)) << "looked for as GOOD.ogg";
    device->MuteSe(true);
    // This file failed to decode above, so success here means that it was not decoded at all.
    EXPECT_TRUE(menu.PlayVoiceFile("BAD.WAV", true, 255)) << "skipped while effects are muted";
}

TEST_F(VoiceFixture, LevelsReachTheirKindsSlots) {
    // Each setter is paired with slots that must take the level and slots that must keep their
    // own. SLOT_SYSTEM_SE is not moved by the effects level, though the slot four above it is.
    const struct {
        void (CSysMenu::*set)(int);
        std::vector<int> slots, untouched;
    } cases[] = {
        {&CSysMenu::SetSeVolume, {0, 17, 31, SLOT_SYSTEM_SE + 4}, {SLOT_VOICE, SLOT_SYSTEM_SE, SLOT_VOICE_TEST}},
        {&CSysMenu::SetVoiceVolume, {SLOT_VOICE, SLOT_VOICE_TEST}, {0, SLOT_SYSTEM_SE + 4}},
    };
    int level = 10;
    for (const auto& c : cases) {
        // A new level for each case, 11 and then 12. With one level for both, slot 0 would still
        // hold it from the first case and look touched by the voice setter.
        ++level;
        (menu.*c.set)(level);
        for (int slot : c.slots) EXPECT_EQ(device->GetLevel(slot), level) << slot;
        for (int slot : c.untouched) EXPECT_NE(device->GetLevel(slot), level) << slot;
    }
    menu.MuteSe(true);
    EXPECT_TRUE(device->IsSeMuted());
    menu.MuteSe(false);
    EXPECT_FALSE(device->IsSeMuted());

    // Without a sound system nothing is played and nothing breaks.
    window.sound = nullptr;
    menu.SetSeVolume(3);
    menu.SetBgmVolume(3);
    menu.MuteBgm(true);
    menu.MuteVoice(true);
    // The playing calls report failure, while the setters above simply do nothing.
    EXPECT_FALSE(menu.PlayVoiceSample("VT", false, -1));
    EXPECT_FALSE(menu.PlayVoiceFile("VT", false, -1));
}

TEST(SlotLines, AreCutToSeventyNineBytesAndAZero) {
    FakeUiWindow window;
    VoiceMenu menu(window);
    // One slot's text is 160 bytes, two lines of 80, so the second line starts at byte 80.
    std::vector<char> info(160, 0);
    std::memcpy(info.data(), "first", 5);
    std::memcpy(info.data() + 80, "second", 6);
    window.slotInfo[-1] = info;
    // A damaged slot: both lines full to their last byte.
    window.slotInfo[4] = std::vector<char>(160, 'x');
    // Room for 79 characters and the closing zero.
    char line[80];
    ASSERT_TRUE(menu.GetSlotLine1(-1, line));
    EXPECT_STREQ(line, "first");
    ASSERT_TRUE(menu.GetSlotLine2(-1, line));
    EXPECT_STREQ(line, "second");
    // Slot 4 has no zero anywhere, so a copy that looked for one would run on into the second
    // line.
    ASSERT_TRUE(menu.GetSlotLine1(4, line));
    EXPECT_EQ(std::string(line), std::string(79, 'x'));
    ASSERT_TRUE(menu.GetSlotLine2(4, line));
    EXPECT_EQ(std::string(line), std::string(79, 'x'));
    // Slot 5 was never put into slotInfo.
    EXPECT_FALSE(menu.GetSlotLine1(5, line)) << "an unused slot";
    EXPECT_FALSE(menu.GetSlotLine1(-1, nullptr));
}

}  // namespace
