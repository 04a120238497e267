/*
 * Drives the sound effect commands and checks them against the engine's channel states, the device
 * and the loudest sample heard. A sound played once is tracked: when it ends, the next update sets
 * its channel idle and resumes an engine that waited for it, while a loop stays in the playing
 * state. Run carries out one instruction a pass and Listen takes the audio output forward, so a
 * test has to listen past a sound's end and then run a pass before the engine notices it.
 */
#include "tests/scenario_sound/sound_scenario_fixture.h"

namespace {

using SoundEffectCommandsTest = SoundScenarioTest;

// The play value chooses channel, waiting and looping.
TEST_F(SoundEffectCommandsTest, ThePlayValueChoosesTheChannelAndHowItPlays) {
    // The value modulo 32 is the channel and its range the manner: 0 to 31 wait, 32 to 63 go on,
    // 64 to 95 loop. So 40 is channel 8 without waiting and 95 is 64 + 31, a loop on channel 31;
    // 96 and -1 lie outside and play nothing.
    const struct {
        int value;
        int channel;       // -1: nothing plays
        bool waits, loops;
    } cases[] = {
        {8, 8, true, false}, {40, 8, false, false}, {95, 31, false, true}, {96, -1, false, false}, {-1, -1, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        ASSERT_TRUE(Start("set_var_count 10\nload_se \"SE01.wav\", 8\nload_se \"SE01.wav\", 31\nplay_se " +
                          std::to_string(c.value) +
                          ", 0\nset_var 1, 1\nset_var 2, 31\nget_system_state 2, 4\nset_var 3, 8\n"
                          "get_system_state 3, 4\nset_var 4, 99\nget_system_state 4, 4\nwait 100000000\n"));
        Run(5);
        if (c.channel < 0) {
            // An effect that is loaded but not played keeps this state through the updates, unlike
            // music that is only loaded, which the next update sets idle.
            EXPECT_EQ(Engine().GetChannelState(8), CHANNEL_LOADED);
            EXPECT_EQ(Engine().GetChannelState(31), CHANNEL_LOADED);
            EXPECT_EQ(Listen(OutputFrames(SE_FRAMES)), 0);
        } else {
            EXPECT_EQ(Engine().GetChannelState(c.channel), c.loops ? CHANNEL_PLAYING : CHANNEL_TRACKED);
            EXPECT_EQ(Engine().GetWaitedSe(), c.waits ? c.channel : -1);
            EXPECT_EQ(Engine().GetState(), c.waits ? 0x75 : CScenarioEngine::ENGINE_RUNNING);
            // Half the effect is about 25 ms, which holds some eleven periods of the 440 Hz tone,
            // so the peak is sure to be among the samples.
            ExpectNear(Listen(OutputFrames(SE_FRAMES) / 2), ExpectedPeak(theApp.m_nSeVolume));
        }
        // Past the sound's end: a tracked sound is noticed, a loop goes on.
        Listen(OutputFrames(SE_FRAMES) * 2);
        Run(3);
        EXPECT_EQ(Engine().Vars().Get(1), 1) << "the scenario went on";
        // Asked as the scenario went on, one instruction a pass: only a playing loop's state reads as playing.
        Run(6);
        // The script puts a channel number into each variable and get_system_state replaces it
        // with the answer: variable 2 goes in as 31 and comes out as 1 or 0. A value of 31 would
        // mean the question was not carried out.
        EXPECT_EQ(Engine().Vars().Get(2), c.loops ? 1 : 0);
        EXPECT_EQ(Engine().Vars().Get(3), 0);
        EXPECT_EQ(Engine().Vars().Get(4), 0) << "no such channel";
        EXPECT_EQ(Engine().GetWaitedSe(), -1);
        if (c.channel >= 0) {
            EXPECT_EQ(Engine().GetChannelState(c.channel), c.loops ? CHANNEL_PLAYING : CHANNEL_IDLE);
            EXPECT_EQ(Device()->IsPlaying(c.channel), c.loops);
        }
        EndWindow();
    }
}

TEST_F(SoundEffectCommandsTest, AWaitedSoundIsNotPlayedWhileSkipping) {
    ASSERT_TRUE(Start("set_var_count 10\nload_se \"SE01.wav\", 8\nplay_se 8, 0\nset_var 1, 1\nwait 100000000\n"));
    // Set after Start, which creates the engine, and before the first pass, so that play_se
    // already finds skip mode on.
    Engine().SetSkipMode(true);
    Run(3);
    EXPECT_EQ(Engine().GetChannelState(8), CHANNEL_TRACKED) << "the state is set even though nothing plays";
    Run(2);
    EXPECT_EQ(Engine().Vars().Get(1), 1) << "the engine went on at once";
    EXPECT_EQ(Engine().GetChannelState(8), CHANNEL_IDLE) << "the next update finds it not playing";
    EXPECT_EQ(Listen(OutputFrames(SE_FRAMES)), 0);
}

TEST_F(SoundEffectCommandsTest, NegativeChannelValuesNameAChannelOnlyWhenTheirRemainderIsZero) {
    // The C++ remainder keeps the sign of the dividend: -32 % 32 is 0 and names channel 0, while
    // -33 % 32 is -1 and names none. The same rule holds for load_se and free_se.
    ASSERT_TRUE(Start("load_se \"SE01.wav\", -32\nload_se \"SE01.wav\", -33\nwait 50\nfree_se -33\nwait 50\n"
                      "free_se -32\nwait 100000000\n"));
    Run(3);
    EXPECT_EQ(Engine().GetChannelState(0), CHANNEL_LOADED);
    EXPECT_EQ(Engine().SoundBook().GetChannelName(0), "SE01.wav");
    EXPECT_TRUE(Device()->HasSound(0));
    for (int ch = 1; ch < SE_SLOT_COUNT; ++ch) EXPECT_EQ(Engine().GetChannelState(ch), CHANNEL_IDLE) << ch;
    // Passes the first wait of 50 ms and free_se -33, but not the second wait, so channel 0 has
    // yet to be freed.
    Run(60);
    EXPECT_TRUE(Device()->HasSound(0)) << "-33 frees nothing";
    Run(60);
    EXPECT_EQ(Engine().GetChannelState(0), CHANNEL_IDLE);
    EXPECT_FALSE(Device()->HasSound(0));
}

TEST_F(SoundEffectCommandsTest, ALoadThatFailsIsToldAndAMissingNameIsNot) {
    m_game.AddFile("SE/BAD.wav", std::string_view("RIFF but nothing a wave reader can use"));
    ASSERT_TRUE(Start("load_se \"NONE.wav\", 2\nload_se \"BAD.wav\", 3\nwait 100000000\n"));
    Run(4);
    // The one message comes from BAD.wav, which exists but cannot be read; the missing NONE.wav
    // adds none.
    ASSERT_EQ(m_host.MessageLog().size(), 1u);
    EXPECT_NE(m_host.MessageLog()[0].find("効果音ファイルの読み込みに失敗しました。"), std::string::npos);
    // The state says loaded although the device holds nothing, so it is no proof that there is a
    // sound to play.
    EXPECT_EQ(Engine().GetChannelState(2), CHANNEL_LOADED);
    EXPECT_FALSE(Device()->HasSound(2));
}

TEST_F(SoundEffectCommandsTest, FadeAndPositionCommands) {
    // The second operand of get_se_pos picks the answer: 1 writes the position to a variable, 0
    // writes whether the channel plays to a flag. Flag 3 is written twice, before and after
    // fade_se, and is checked after each.
    ASSERT_TRUE(Start("set_var_count 10\nset_flag_count 10\nload_se \"SE01.wav\", 5\nplay_se 69, 0\n"
                      "wait 20\nget_se_pos 5, 1, 2\nget_se_pos 5, 0, 3\nget_se_pos 41, 1, 4\nfade_se 5, 0\nwait 20\n"
                      "get_se_pos 5, 0, 3\nwait 100000000\n"));
    Run(5);
    // Takes the 50 ms loop to about its middle. With the wait of 20 ms added it is still short of
    // its end, so the position cannot have wrapped to a smaller one when the script asks.
    Listen(OutputFrames(SE_FRAMES) / 2);
    const uint32_t position = Device()->GetPositionMs(5);
    ASSERT_GT(position, 0u);
    Run(30);
    // The output keeps playing while the scenario waits; 30 passes of 1 ms went by.
    EXPECT_GE(uint32_t(Engine().Vars().Get(2)), position);
    EXPECT_LE(uint32_t(Engine().Vars().Get(2)), position + 30);
    EXPECT_TRUE(Engine().Flags().Get(3)) << "it played when asked";
    EXPECT_FALSE(Device()->IsPlaying(5)) << "a fade time of 0 stops it at once";
    Run(30);
    EXPECT_FALSE(Engine().Flags().Get(3)) << "the flag tells it no longer plays";
    EXPECT_EQ(Engine().Vars().Get(4), 0) << "channels beyond 40 give 0";
}

TEST_F(SoundEffectCommandsTest, AFadeOutTakesTheScaledTimeAndLeavesTheChannelIdle) {
    for (const int speed : {0, 50}) {
        SCOPED_TRACE(speed);
        ASSERT_TRUE(Start("load_se \"SE01.wav\", 5\nplay_se 69, 0\nfade_se 5, 200\nwait 100000000\n"));
        ASSERT_TRUE(theSaveFile.IsOpen());
        // Set once Start has opened the save file and before fade_se runs, as the fade takes its
        // speed from here.
        theSaveFile.Header().effectSpeed = uint8_t(speed);
        Run(4);
        ASSERT_EQ(Engine().GetChannelState(5), CHANNEL_PLAYING);
        // Speed 0 leaves 200 ms and speed 50 gives 200 * 50 / 100 = 100 ms. The runs below stop
        // about 10 ms before and after that moment to catch the end of the fade.
        const int scaled = 200 * (100 - speed) / 100;
        Run(scaled - 10);
        EXPECT_TRUE(Device()->IsPlaying(5)) << "still fading";
        Run(20);
        EXPECT_FALSE(Device()->IsPlaying(5));
        EXPECT_EQ(Engine().GetChannelState(5), CHANNEL_IDLE) << "the end of the fade leaves the channel idle";
        theSaveFile.Header().effectSpeed = 0;
        EndWindow();
    }
}

TEST_F(SoundEffectCommandsTest, MasterVolumesAreClampedAndScaleWhatIsHeard) {
    const struct {
        int category, percent, want;
    } cases[] = {{2, 150, 100}, {2, -5, 0}, {2, 50, 50}, {0, 150, 100}, {1, -5, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.category << " " << c.percent);
        ASSERT_TRUE(Start("load_se \"SE01.wav\", 4\nset_master_volume " + std::to_string(c.category) + ", " +
                          std::to_string(c.percent) + "\nset_master_volume 7, 3\nplay_se 68, 0\nwait 100000000\n"));
        Run(5);
        // Indexed by the command's category: 0 is the voice, 1 the music, 2 the effects. The
        // script's category 7 belongs to none of them and must not disturb the result.
        const uint8_t masters[] = {theApp.m_nVoiceMaster, theApp.m_nBgmMaster, theApp.m_nSeMaster};
        EXPECT_EQ(masters[c.category], c.want);
        // Only category 2 changes how loud the effect is; for the other two it is expected at its
        // full level.
        const int se = c.category == 2 ? c.want : 100;
        ExpectNear(Listen(OutputFrames(SE_FRAMES) / 2), ExpectedPeak(theApp.m_nSeVolume * se / 100));
        EndWindow();
        // The master levels belong to theApp and outlive the window. Without this the 50 from the
        // third case would still dampen the effect in the fourth, which expects 100.
        theApp.m_nSeMaster = theApp.m_nVoiceMaster = theApp.m_nBgmMaster = 100;
    }
}

}  // namespace
