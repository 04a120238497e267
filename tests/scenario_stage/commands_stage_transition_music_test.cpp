// The transitions that run beside a music fade, in a whole headless window
// with its sound output: the fade started and the command waiting on the game
// clock.
#include "graphics/screen.h"
#include "sound/bgm_stream.h"
#include "tools/images/png_writer.h"
#include "tests/scenario_sound/sound_scenario_fixture.h"

namespace {

using StageMusicTransitionTest = SoundScenarioTest;

// The music fades over the transition's own time, scaled by the effect speed,
// so the game waits no longer than the transition.
TEST_F(StageMusicTransitionTest, FadeOutStartsAndTheCommandWaitsForIt) {
    for (int speed : {0, 50, 100}) {
        SCOPED_TRACE(speed);
        ASSERT_TRUE(Start("set_var_count 4\nload_music \"BGM02.WAV\", 0\nwait 20\n"
                          "transition_music_out 2, 1, 0, 0, 64, 32, 300, 0, 0\nset_var 1, 1\nwait 100000000\n"));
        theSaveFile.Header().effectSpeed = uint8_t(speed);
        Run(3);
        ASSERT_TRUE(Device()->IsPlaying(SLOT_BGM));
        const uint32_t before = m_host.Clock().NowMs();
        Run(30);
        EXPECT_EQ(Engine().Vars().Get(1), 1);
        const uint32_t scaled = uint32_t(300 * (100 - speed) / 100);
        EXPECT_GE(m_host.Clock().NowMs() - before, scaled);
        EXPECT_LT(m_host.Clock().NowMs() - before, scaled + 100);
        ASSERT_NE(Device()->GetBgmStream(), nullptr);
        EXPECT_TRUE(!Device()->IsPlaying(SLOT_BGM) || Device()->GetBgmStream()->GetFadeState() == BGM_FADE_OUT);
        theSaveFile.Header().effectSpeed = 0;
        EndWindow();
    }
}

// A colour fade with music: the music fades out over the fade's time while the
// game waits, then stops; without a time it stops at once.
TEST_F(StageMusicTransitionTest, ColourFadeWithMusicFadesItOutAndWaits) {
    for (int duration : {300, 0}) {
        SCOPED_TRACE(duration);
        ASSERT_TRUE(Start("set_var_count 4\nload_music \"BGM02.WAV\", 0\nwait 20\nfade_color_ex " +
                          std::to_string(duration) + ", 0, 0, 0, 1\nset_var 1, 1\nwait 100000000\n"));
        Run(25);
        const uint32_t start = m_host.Clock().NowMs();
        if (duration > 0) {
            EXPECT_EQ(Engine().Vars().Get(1), 0) << "the engine waits for the fade";
            ASSERT_TRUE(Device()->IsPlaying(SLOT_BGM));
            ASSERT_NE(Device()->GetBgmStream(), nullptr);
            EXPECT_EQ(Device()->GetBgmStream()->GetFadeState(), BGM_FADE_OUT);
            Run(duration - 40);
            EXPECT_EQ(Engine().Vars().Get(1), 0);
            EXPECT_GT(Listen(441), 0) << "still fading, not cut";
        }
        Run(duration + 20);
        EXPECT_EQ(Engine().Vars().Get(1), 1);
        EXPECT_FALSE(Device()->IsPlaying(SLOT_BGM));
        EXPECT_GE(m_host.Clock().NowMs() - start + 25, uint32_t(duration));
        EndWindow();
    }
}

// The picture fades with the music, a frame at a time as the main loop's passes step
// the fade, and ends in the colour, which the drawing log keeps.
TEST_F(StageMusicTransitionTest, ColourFadeWithMusicFadesThePictureAsTheLoopGoesOn) {
    ASSERT_TRUE(Start("set_var_count 4\nfill_slot 0, 200, 200, 200\nshow_slot 0, 0, 0\nload_music \"BGM02.WAV\", 0\n"
                      "wait 20\nfade_color_ex 510, 0, 0, 255, 1\nset_var 1, 1\nwait 100000000\n"));
    Run(25);
    const uint32_t grey = 200 << 16 | 200 << 8 | 200;
    EXPECT_EQ(m_host.Frame()[0] & 0xFFFFFF, grey);
    Run(255);
    EXPECT_EQ(Engine().Vars().Get(1), 0);
    // Half way the pixels stand between the grey and the blue.
    const uint32_t mid = m_host.Frame()[800 * 300 + 400] & 0xFFFFFF;
    EXPECT_NE(mid, grey);
    EXPECT_GT(mid & 0xFF, 200u);
    EXPECT_LT(mid >> 16, 200u);
    Run(400);
    EXPECT_EQ(Engine().Vars().Get(1), 1);
    EXPECT_EQ(m_host.Frame()[0] & 0xFFFFFF, 0x0000FFu);
    CScreen& stage = *theMainWnd->m_pScreen;
    EXPECT_FALSE(stage.InTransition());
    EXPECT_EQ(stage.DrawLog().SlotRecords(0).back().kind, DRAWOP_FILLRECT);
    EndWindow();
}

TEST_F(StageMusicTransitionTest, FadeInStartsTheLoadedMusicLoopingUnlessOnce) {
    // Music already playing gives way to the loaded track, which must be heard.
    const struct {
        int once;
        const char* before;
    } cases[] = {{0, ""}, {1, ""}, {0, "load_music \"BGM01.ogg\", 0\nwait 20\n"}};
    for (const auto& c : cases) {
        const int once = c.once;
        SCOPED_TRACE(testing::Message() << once << " " << c.before);
        ASSERT_TRUE(Start(std::string("set_var_count 4\n") + c.before + "load_music \"BGM02.WAV\", 1\nwait 20\n"
                          "transition_music_in 2, 1, 0, 0, 64, 32, 300, 0, 0, " + std::to_string(once) +
                          ", 0\nset_var 1, 1\nwait 100000000\n"));
        Run(*c.before ? 25 : 3);
        ASSERT_EQ(Device()->IsPlaying(SLOT_BGM), *c.before != 0);
        Run(30);
        if (*c.before) {
            EXPECT_GT(Listen(4410), ExpectedPeak(theApp.m_nBgmVolume) / 2);
        }
        EXPECT_EQ(Engine().Vars().Get(1), 1);
        // The one-second track played once may have ended while the command waited.
        if (once == 0) {
            EXPECT_TRUE(Device()->IsPlaying(SLOT_BGM));
        }
        EXPECT_EQ(Device()->IsLooping(SLOT_BGM), once == 0);
        EXPECT_EQ(Device()->GetLevel(SLOT_BGM), theApp.m_nBgmVolume);
        EndWindow();
    }
}

// Music switched off: the fade-in starts nothing, and the transition still runs.
TEST_F(StageMusicTransitionTest, FadeInWithMusicOffPlaysNothing) {
    theApp.m_bMusicOn = 0;
    ASSERT_TRUE(Start("set_var_count 4\nload_music \"BGM02.WAV\", 1\nwait 20\n"
                      "transition_music_in 2, 1, 0, 0, 64, 32, 300, 0, 0, 0, 0\nset_var 1, 1\nwait 100000000\n"));
    Run(33);
    EXPECT_EQ(Engine().Vars().Get(1), 1);
    EXPECT_FALSE(Device()->IsPlaying(SLOT_BGM));
}

// In the window: the picture the transition ends in is on the screen when the scenario goes on.
TEST_F(StageMusicTransitionTest, TheWindowShowsTheFinalPicture) {
    m_game.AddFile("KKD/pic.png", WritePng(SolidPng(800, 600, 200, 40, 10, 255, 2)));
    ASSERT_TRUE(Start("set_var_count 4\nload_music \"BGM02.WAV\", 0\nload_image 1, \"pic.png\"\nshow_slot 0, 0, 0\n"
                      "transition_music_out 2, 1, 0, 0, 800, 600, 300, 0, 0\nset_var 1, 1\nwait 100000000\n"));
    Run(40);
    ASSERT_EQ(Engine().Vars().Get(1), 1) << testing::PrintToString(m_host.MessageLog());
    const uint32_t want = (200u << 16) | (40u << 8) | 10u;  // blue, green, red, X in memory
    for (auto [x, y] : {std::pair{0, 0}, {799, 599}, {400, 300}})
        EXPECT_EQ(m_host.Frame()[size_t(y) * 800 + size_t(x)] & 0xFFFFFF, want) << x << "," << y;
}

}  // namespace
