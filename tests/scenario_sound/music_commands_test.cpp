/*
 * Drives the music commands through short scenarios and compares three views of the music channel:
 * the engine's state, the device's playing flag and the samples at the output. These may differ
 * for a pass, because a command sets the state at once and the update at the start of a later pass
 * corrects it to what the device really does. The waits in the scripts hold the engine between
 * commands, so the pass counts given to Run decide which commands have been carried out when a
 * test looks.
 */
#include "tests/scenario_sound/sound_scenario_fixture.h"

namespace {

using MusicCommandsTest = SoundScenarioTest;

TEST_F(MusicCommandsTest, TheExtensionChoosesWhetherMusicStreams) {
    // The kind follows from the extension alone, so the missing NONE.ogg still selects BGM_WAVE.
    // The two spellings of BGM02.WAV reach the same file, while the .mid is accepted without a
    // message but gives no sound on the device.
    const struct {
        const char* name;
        uint8_t kind;
        bool plays, told;
    } cases[] = {
        {"BGM01.ogg", BGM_WAVE, true, false},
        {"BGM02.WAV", BGM_WAVE, true, false},
        {"bgm02.wav", BGM_WAVE, true, false},
        {"BGM03.mid", BGM_MIDI, false, false},
        {"NONE.ogg", BGM_WAVE, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(Start(std::string("load_music \"") + c.name + "\", 0\nwait 100000000\n"));
        Run(1);
        EXPECT_EQ(Engine().GetMusicDevice(), c.kind);
        EXPECT_EQ(Engine().SoundBook().GetChannelName(SLOT_BGM), c.name);
        // Only load_music has run here, with no update after it, so even the silent .mid reads as
        // playing; the two passes below bring its state down to idle.
        EXPECT_EQ(Engine().GetChannelState(SLOT_BGM), c.told ? CHANNEL_IDLE : CHANNEL_PLAYING);
        Run(2);
        EXPECT_EQ(Engine().GetChannelState(SLOT_BGM), c.plays ? CHANNEL_PLAYING : CHANNEL_IDLE)
            << "the update keeps the state of music that plays";
        EXPECT_EQ(Engine().SoundBook().IsMusicFileHeld(), c.plays);
        EXPECT_EQ(Device()->IsPlaying(SLOT_BGM), c.plays);
        // A quarter of the music: 22050 source frames make 44100 output frames, of which 11025 are
        // heard, too few for a piece to reach its end.
        const int peak = Listen(OutputFrames(MUSIC_FRAMES) / 4);
        if (c.plays) {
            EXPECT_GT(peak, ExpectedPeak(theApp.m_nBgmVolume) / 2);
        } else {
            EXPECT_EQ(peak, 0);
        }
        // The whole log is counted, which works because the one case that is told comes last; a
        // told case placed earlier could add to the counts after it.
        ASSERT_EQ(m_host.MessageLog().size(), c.told ? 1u : 0u);
        if (c.told) {
            EXPECT_NE(m_host.MessageLog()[0].find("音楽ファイルの読み込みに失敗しました。"), std::string::npos);
        }
        EndWindow();
    }
}

TEST_F(MusicCommandsTest, MusicSwitchedOffIsLoadedAndLaterPlaysMuted) {
    theApp.m_bMusicOn = 0;
    ASSERT_TRUE(Start("load_music \"BGM02.WAV\", 0\nwait 20\nplay_music 0, 0\nwait 100000000\n"));
    Run(3);
    EXPECT_FALSE(Device()->IsPlaying(SLOT_BGM)) << "loaded, not started";
    EXPECT_TRUE(Engine().SoundBook().IsMusicFileHeld());
    // Runs past the wait of 20 ms to play_music. The device then plays while its samples are zero,
    // which tells muted music from music that was never started.
    Run(25);
    EXPECT_TRUE(Device()->IsPlaying(SLOT_BGM)) << "play_music starts it";
    EXPECT_EQ(Listen(OutputFrames(MUSIC_FRAMES) / 4), 0) << "muted";
}

TEST_F(MusicCommandsTest, LoadOnlyThenPlayOnceAndStop) {
    // The second operand of load_music decides whether the music starts: 0 plays it, 1 only loads
    // it. The 1 in play_music plays it once, without looping.
    ASSERT_TRUE(Start("load_music \"BGM02.WAV\", 1\nwait 20\nplay_music 1, 0\nwait 20\nstop_music\nwait 100000000\n"));
    Run(1);
    EXPECT_EQ(Engine().GetChannelState(SLOT_BGM), CHANNEL_LOADED);
    Run(2);
    EXPECT_EQ(Engine().GetChannelState(SLOT_BGM), CHANNEL_IDLE) << "the next update finds it not playing";
    EXPECT_FALSE(Device()->IsPlaying(SLOT_BGM));
    Run(25);
    EXPECT_TRUE(Device()->IsPlaying(SLOT_BGM));
    EXPECT_FALSE(Device()->IsLooping(SLOT_BGM));
    // This takes 250 ms of the one-second piece. With the passes around it the music is still far
    // from its end, so its silence further down is the work of stop_music.
    EXPECT_GT(Listen(OutputFrames(MUSIC_FRAMES) / 4), ExpectedPeak(theApp.m_nBgmVolume) / 2);
    Run(25);
    EXPECT_FALSE(Device()->IsPlaying(SLOT_BGM));
    EXPECT_EQ(Engine().SoundBook().GetChannelName(SLOT_BGM), "");
}

TEST_F(MusicCommandsTest, FadeMusicStopsAtOnceInSkipModeAndFadesUnderCtrl) {
    for (const bool skipMode : {true, false}) {
        SCOPED_TRACE(skipMode ? "skip mode" : "Ctrl skip");
        ASSERT_TRUE(Start("load_music \"BGM02.WAV\", 0\nwait 20\nfade_music 500\nwait 100000000\n"));
        Run(3);
        ASSERT_TRUE(Device()->IsPlaying(SLOT_BGM));
        if (skipMode) Engine().SetSkipMode(true);
        else Engine().SetCtrlSkip(true);
        // The fade lasts 500 ms and at most 25 ms go by here, so music that faded would still be
        // playing and only an immediate stop ends it. The name is empty in both cases, so it is
        // cleared when the fade begins, not when it ends.
        Run(25);
        EXPECT_EQ(Device()->IsPlaying(SLOT_BGM), !skipMode);
        EXPECT_EQ(Engine().SoundBook().GetChannelName(SLOT_BGM), "");
        EndWindow();
    }
}

TEST_F(MusicCommandsTest, CdMusicStopsTheWaveMusicAndSwitchesTheKind) {
    ASSERT_TRUE(Start("set_var_count 10\nload_music \"BGM01.ogg\", 0\nwait 20\ncd_play 1, 2\nplay_cd_music 3, 1, 100\n"
                      "stop_cd_music 0\nget_music_pos 1, 2\nset_var 1, 1\nwait 100000000\n"));
    Run(4);
    ASSERT_TRUE(Device()->IsPlaying(SLOT_BGM));
    Run(30);
    // Variable 1 is set after the last CD command, so this proves that none of them held the
    // engine or ended the scenario.
    EXPECT_EQ(Engine().Vars().Get(1), 1);
    EXPECT_EQ(Engine().GetMusicDevice(), BGM_CD);
    EXPECT_FALSE(Device()->IsPlaying(SLOT_BGM));
    EXPECT_FALSE(Engine().SoundBook().IsMusicFileHeld());
    EXPECT_EQ(Engine().Vars().Get(2), 0);
}

TEST_F(MusicCommandsTest, ASaveRestoresTheLoopingEffectAndTheMusicOnly) {
    // Play values from 64 up loop and those from 32 to 63 play once without waiting: 65 loops
    // channel 1, 34 plays channel 2 once and 70 loops channel 6.
    ASSERT_TRUE(Start("load_se \"SE01.wav\", 1\nload_se \"SE01.wav\", 2\nload_music \"BGM02.WAV\", 0\n"
                      "play_se 65, 0\nplay_se 34, 0\nwait 20\n"
                      "free_se 1\nstop_music\nload_se \"SE01.wav\", 6\nplay_se 70, 0\nwait 20\n"
                      "restore_sounds 0\nwait 100000000\n"));
    // Six instructions lead into the first wait, so the snapshot is taken while all three sounds
    // play and before free_se and stop_music run.
    Run(7);
    ASSERT_TRUE(Device()->IsPlaying(1) && Device()->IsPlaying(2) && Device()->IsPlaying(SLOT_BGM));
    Engine().SnapshotSounds();
    const auto bytes = Engine().WriteSoundState();
    ASSERT_EQ(bytes.size(), 574u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes.data()) + 13, 8), "SE01.wav");
    // The state is 41 names of 13 bytes, 533 in all, followed by one flag byte for each channel:
    // 533 + 41 = 574. Channel 1's name therefore starts at byte 13. The flag is 1 for what a
    // restore starts again, so the one-shot on channel 2 has 0.
    const size_t flags = 41 * 13;
    for (int ch = 0; ch < 41; ++ch) EXPECT_EQ(bytes[flags + size_t(ch)], ch == 1 || ch == SLOT_BGM ? 1 : 0) << ch;
    // Things change, then the slot is loaded and its sounds restored.
    Run(25);
    ASSERT_FALSE(Device()->IsPlaying(1));
    ASSERT_TRUE(Device()->IsPlaying(6));
    // This must happen during the second wait, after the sounds have changed and before
    // restore_sounds acts on the state that was read.
    ASSERT_TRUE(Engine().ReadSoundState(bytes.data(), bytes.size()));
    Run(25);
    EXPECT_TRUE(Device()->IsPlaying(1) && Device()->IsLooping(1)) << "the looping effect";
    EXPECT_TRUE(Device()->IsPlaying(SLOT_BGM)) << "the music";
    EXPECT_FALSE(Device()->IsPlaying(2)) << "a one-shot effect is not restored";
    EXPECT_FALSE(Device()->IsPlaying(6)) << "a sound not in the snapshot stops";
    EXPECT_EQ(Engine().SoundBook().GetChannelName(SLOT_BGM), "BGM02.WAV");
    EXPECT_GT(Listen(OutputFrames(SE_FRAMES) / 2), 0);
}

TEST_F(MusicCommandsTest, OutputRateChangeRestartsTheDeviceAndReloads) {
    ASSERT_TRUE(Start("load_se \"SE01.wav\", 3\nplay_se 67, 0\nload_music \"BGM02.WAV\", 0\nwait 20\n"
                      "set_output_rate 2\nset_output_rate 1\nwait 20\nset_output_rate 0\nwait 100000000\n"));
    Run(5);
    ASSERT_EQ(Device()->GetRecordedRate(), 44100u);
    ASSERT_TRUE(Device()->IsPlaying(3));
    // Ends inside the second wait, after set_output_rate 2 and 1 but before 0, so the rates that
    // change nothing are checked apart from the one that does.
    Run(30);
    EXPECT_EQ(Device()->GetRecordedRate(), 44100u) << "2 and the recorded rate do nothing";
    // A restart would have turned this into BGM_MIDI, as the last change does, so the kind also
    // shows that the device was left alone.
    EXPECT_EQ(Engine().GetMusicDevice(), BGM_WAVE);
    Run(30);
    EXPECT_EQ(Device()->GetRecordedRate(), 22050u);
    EXPECT_TRUE(Device()->IsPlaying(3) && Device()->IsLooping(3)) << "the looping effect plays again";
    EXPECT_EQ(Engine().GetMusicDevice(), BGM_MIDI) << "a .WAV music is not reloaded";
    EXPECT_FALSE(Device()->IsPlaying(SLOT_BGM));
    EXPECT_GT(Listen(1000), 0);
}

}  // namespace
