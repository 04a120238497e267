/*
 * Follows a voice from loading to its end, both through scenario commands and through the engine's
 * own operations. Two states are watched together: the voice state tells whether the voice plays
 * alone or something waits for it, and the engine's state tells which instruction holds the
 * scenario. The audio output moves on with Listen, after which a few passes of Run let the update
 * see that the voice has ended and resume the engine.
 */
#include "tests/scenario_sound/sound_scenario_fixture.h"

namespace {

using VoiceCommandsTest = SoundScenarioTest;

TEST_F(VoiceCommandsTest, PlayVoiceWaitsGoesOnOrPlaysNothing) {
    // Only the first case holds the engine. With Ctrl held or voices off, play_voice starts
    // nothing and the scenario goes on at once, although the voice is loaded and its name kept.
    const struct {
        const char* name;
        int mode;
        bool ctrlHeld, voiceOn;
        bool plays, waits;
    } cases[] = {
        {"waits for the end", 0, false, true, true, true},
        {"mode 1 goes on", 1, false, true, true, false},
        {"Ctrl held", 0, true, true, false, false},
        {"voices off", 0, false, false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        theApp.m_bVoiceOn = c.voiceOn;
        ASSERT_TRUE(Start("set_var_count 10\nload_voice \"V0002\"\nplay_voice " + std::to_string(c.mode) +
                          "\nset_var 1, 1\nwait 100000000\n"));
        // Ctrl goes down after Start, since there must be a window to receive it, and before the
        // first pass, so that play_voice finds it held.
        if (c.ctrlHeld) Deliver(platform::EventType::KeyDown, VK_CONTROL);
        Run(3);
        EXPECT_EQ(Engine().SoundBook().GetVoiceName(), "V0002.ogg") << "the default extension is added";
        if (c.plays) {
            EXPECT_EQ(Engine().GetVoiceState(), c.waits ? VOICE_WAITED : VOICE_PLAYING);
            EXPECT_EQ(Engine().GetChannelState(SLOT_VOICE), c.waits ? CHANNEL_TRACKED : CHANNEL_PLAYING);
            EXPECT_GT(Listen(OutputFrames(VOICE_FRAMES) / 2), ExpectedPeak(theApp.m_nVoiceVolume) / 2);
        } else {
            EXPECT_EQ(Engine().GetVoiceState(), VOICE_NONE);
            EXPECT_EQ(Listen(OutputFrames(VOICE_FRAMES) / 2), 0);
        }
        // Enough for set_var and the long wait when nothing holds the engine, which is then in
        // WAIT_TIMER; a waiting engine stays at play_voice with variable 1 still 0.
        Run(2);
        EXPECT_EQ(Engine().Vars().Get(1), c.waits ? 0 : 1);
        EXPECT_EQ(Engine().GetState(), c.waits ? 0x77 : CScenarioEngine::WAIT_TIMER);
        // The voice ends: a waited one resumes the engine and its channel reads finished.
        Listen(OutputFrames(VOICE_FRAMES));
        Run(3);
        EXPECT_EQ(Engine().Vars().Get(1), 1);
        EXPECT_EQ(Engine().GetVoiceState(), VOICE_NONE);
        if (c.plays) {
            // A voice that ends by itself leaves its channel loaded, where an effect's channel
            // turns idle.
            EXPECT_EQ(Engine().GetChannelState(SLOT_VOICE), CHANNEL_LOADED);
        }
        // Released before the next case, whose voice would otherwise be passed over as well.
        if (c.ctrlHeld) Deliver(platform::EventType::KeyUp, VK_CONTROL);
        EndWindow();
        theApp.m_bVoiceOn = 1;
    }
}

TEST_F(VoiceCommandsTest, WaitVoicePositionAndStop) {
    ASSERT_TRUE(Start("set_var_count 10\nset_flag_count 10\nwait_voice\nset_var 1, 1\nload_voice \"V0001.wav\"\n"
                      "play_voice 1\nget_voice_pos 0, 2\nget_voice_pos 1, 3\nwait_voice\nset_var 4, 1\n"
                      "get_voice_pos 0, 5\nkeep_voice_name\nstop_voice 0\nwait 100000000\n"));
    // Eight instructions, ending with the second get_voice_pos, so the next run begins at the
    // second wait_voice, this time with a voice playing.
    Run(8);
    EXPECT_EQ(Engine().Vars().Get(1), 1) << "no voice: wait_voice goes on";
    EXPECT_TRUE(Engine().Flags().Get(2)) << "the flag tells the voice plays";
    EXPECT_EQ(Engine().Vars().Get(3), 1) << "a voice just started reads at least 1 ms";
    Run(3);
    EXPECT_EQ(Engine().GetState(), 0x7a);
    // play_voice 1 started the voice without a wait; wait_voice is what turns its state to waited.
    EXPECT_EQ(Engine().GetVoiceState(), VOICE_WAITED);
    Listen(OutputFrames(VOICE_FRAMES) + 10);
    Run(6);
    EXPECT_EQ(Engine().Vars().Get(4), 1) << "the voice's end resumed the engine";
    EXPECT_FALSE(Engine().Flags().Get(5));
    // The name goes even though keep_voice_name ran just before, so that command does not guard it
    // against stop_voice 0.
    EXPECT_EQ(Engine().SoundBook().GetVoiceName(), "") << "stop_voice 0 clears the name";
    EXPECT_FALSE(Device()->HasSound(SLOT_VOICE)) << "and releases the voice";
}

TEST_F(VoiceCommandsTest, TheMessageWindowsVoiceOperations) {
    // The engine does nothing but wait, so any change to its state or to the voice comes from the
    // calls made here.
    ASSERT_TRUE(Start("wait 100000000\n"));
    Run(2);
    EXPECT_FALSE(Engine().LoadVoice("NONE")) << "a voice that is not found";
    ASSERT_TRUE(Engine().LoadVoice("V0002"));
    Deliver(platform::EventType::KeyDown, VK_CONTROL);
    // The key held, but not the Ctrl skip the window starts with it: only the key is in question here.
    Engine().SetCtrlSkip(false);
    EXPECT_TRUE(Engine().PlayLoadedVoice(false));
    EXPECT_EQ(Engine().GetVoiceState(), VOICE_WAITED) << "Ctrl is not asked and the engine's state is not touched";
    EXPECT_EQ(Engine().GetState(), CScenarioEngine::WAIT_TIMER);
    Deliver(platform::EventType::KeyUp, VK_CONTROL);
    EXPECT_GT(Listen(OutputFrames(VOICE_FRAMES) / 4), 0);
    // The same argument as in the stop_voice 0 command, which also clears the name; called
    // directly, the operation leaves the name in place.
    EXPECT_TRUE(Engine().StopVoice(0));
    EXPECT_EQ(Engine().SoundBook().GetVoiceName(), "V0002.ogg") << "the operation keeps the name";
    EXPECT_EQ(Listen(1000), 0);
    theApp.m_bVoiceAvailable = 0;
    EXPECT_FALSE(Engine().LoadVoice("V0002")) << "without the voice folder";
    theApp.m_bVoiceAvailable = 1;
}

TEST_F(VoiceCommandsTest, AutoModeWaitsForTheVoice) {
    const struct {
        const char* name;
        bool autoBefore, voice;
        // An auto wait before, its countdown started with the clock past 2^31.
        bool earlierAutoWait;
    } cases[] = {
        {"auto on when the wait starts", true, true, false},
        {"auto switched on during the wait", false, true, false},
        {"switched on during the wait, after an earlier auto wait", false, true, true},
        {"no voice: the deadline alone", true, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Set before Start so the engine works with this time from its first pass. 0x80000100 is
        // 2^31 + 256, which is negative when read as a signed 32-bit number.
        if (c.earlierAutoWait) m_host.Clock().Set(0x80000100u);
        // System value 12 switches auto mode, so this wait ends by itself after its 100 ms and
        // leaves auto mode off for the wait that is tested.
        const std::string earlier = "set_system_value 12, 1\nwait_input 1, 0\nset_system_value 12, 0\n";
        ASSERT_TRUE(Start(std::string("set_var_count 10\n") + (c.earlierAutoWait ? earlier : "") +
                          (c.autoBefore ? "set_system_value 12, 1\n" : "") +
                          (c.voice ? "load_voice \"V0002\"\nplay_voice 1\n" : "") +
                          "wait_input 1, 0\nset_var 1, 1\nwait 100000000\n"));
        theSaveFile.Header().autoAdvance = 1;  // 100 ms, half the voice
        // The earlier wait takes 100 passes and the instructions around it a few more, so 130 end
        // inside the second wait_input. Without it, 5 passes are enough to get there.
        Run(c.earlierAutoWait ? 130 : 5);
        if (!c.autoBefore) Engine().SetAutoMode(true);
        // 150 ms goes past the deadline of 100 ms but, counted from the start of the voice, stays
        // below its 200 ms. An engine still waiting can therefore only be waiting for the voice.
        Run(150);
        EXPECT_EQ(Engine().Vars().Get(1), c.voice ? 0 : 1) << "past the deadline";
        if (c.voice) {
            EXPECT_EQ(Engine().GetState(), CScenarioEngine::WAIT_AUTO_VOICE);
            Listen(OutputFrames(VOICE_FRAMES) + 10);
            Run(3);
            EXPECT_EQ(Engine().Vars().Get(1), 1) << "the voice's end ends the wait";
            EXPECT_EQ(Engine().GetChannelState(SLOT_VOICE), CHANNEL_LOADED);
        }
        Engine().SetAutoMode(false);
        EndWindow();
    }
}

TEST_F(VoiceCommandsTest, SkipModeAndShiftStopTheVoice) {
    // What counts is the value written, not that system value 8 is written: 0 stops the voice and
    // 2 leaves it playing.
    const struct {
        const char* name;
        const char* command;
        bool shift, stops;
    } cases[] = {
        {"system value 8 set to 0", "set_system_value 8, 0\n", false, true},
        {"system value 8 set to 2", "set_system_value 8, 2\n", false, false},
        {"Shift pressed", "", true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(Start(std::string("load_voice \"V0002\"\nplay_voice 1\n") + c.command + "wait 100000000\n"));
        Run(5);
        // Pressed only now, with the voice already playing, so the test shows a running voice
        // being cut off and not one that never started.
        if (c.shift) Engine().SetShiftSkip(true);
        Run(3);
        EXPECT_EQ(Device()->IsPlaying(SLOT_VOICE), !c.stops);
        EXPECT_EQ(Engine().GetVoiceState(), c.stops ? VOICE_NONE : VOICE_PLAYING);
        EXPECT_EQ(Listen(OutputFrames(VOICE_FRAMES) / 4) == 0, c.stops);
        Engine().SetShiftSkip(false);
        Engine().SetSkipMode(false);
        EndWindow();
    }
}

TEST_F(VoiceCommandsTest, ARestartStopsTheVoiceAndTheAwaitedEffect) {
    ASSERT_TRUE(Start("load_voice \"V0001.wav\"\nplay_voice 1\nload_se \"SE01.wav\", 8\nplay_se 8, 0\n"
                      "wait 100000000\n"));
    // Four instructions, the last being play_se 8, which holds the engine. Voice and awaited
    // effect thus play together when both are stopped.
    Run(4);
    ASSERT_EQ(Engine().GetWaitedSe(), 8);
    ASSERT_TRUE(Device()->IsPlaying(SLOT_VOICE) && Device()->IsPlaying(8));
    // No pass follows before the checks, so the states must be right as soon as the call returns,
    // without help from an update. The voice's channel turns idle here, not loaded as after a
    // natural end.
    Engine().StopVoiceAndWaitedSe();
    EXPECT_EQ(Engine().GetWaitedSe(), -1);
    EXPECT_EQ(Engine().GetVoiceState(), VOICE_NONE);
    EXPECT_EQ(Engine().GetChannelState(8), CHANNEL_IDLE);
    EXPECT_EQ(Engine().GetChannelState(SLOT_VOICE), CHANNEL_IDLE);
    EXPECT_FALSE(Device()->HasSound(SLOT_VOICE)) << "the voice is released";
    EXPECT_TRUE(Device()->HasSound(8)) << "the effect is only stopped";
    EXPECT_EQ(Listen(1000), 0);
}

}  // namespace
