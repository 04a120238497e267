/*
 * Drives the line mixer against an in-memory audio output and reads the resulting line levels back
 * from that output. The music master is passed as a pointer, so a test changes the local variable
 * and the next SetVolume takes the new value. Levels run from 0 to 255 and are spread over 0 to
 * AUDIO_LINE_MAX with truncating division.
 */
#include "sound/mixer.h"

#include <gtest/gtest.h>

#include "platform/audio/audio_mixer.h"

using platform::AudioLine;

namespace {

TEST(Mixer, LevelsScaleTheVirtualLinesByTheMusicMaster) {
    platform::AudioMixer out;
    uint8_t master = 100;
    CMixer mixer(&out, &master);
    ASSERT_TRUE(mixer.HasLine(MIXER_CD));
    EXPECT_TRUE(mixer.SetVolume(MIXER_CD, 255));
    EXPECT_EQ(out.GetLineLevel(AudioLine::Cd), platform::AUDIO_LINE_MAX);
    EXPECT_TRUE(mixer.SetVolume(MIXER_CD, 0));
    EXPECT_EQ(out.GetLineLevel(AudioLine::Cd), 0u);
    // Changed after construction to show that the master is read through the pointer: 200 * 50 /
    // 100 = 100, which is both the stored level and the numerator below.
    master = 50;
    EXPECT_TRUE(mixer.SetVolume(MIXER_SYNTH, 200));
    EXPECT_EQ(out.GetLineLevel(AudioLine::Synth), uint32_t(uint64_t(platform::AUDIO_LINE_MAX) * 100 / 255));
    EXPECT_EQ(mixer.GetLevel(MIXER_SYNTH), 100);
}

TEST(Mixer, CdMuteWritesTheMinimumAndUnmuteTheLevelAgain) {
    platform::AudioMixer out;
    uint8_t master = 100;
    CMixer mixer(&out, &master);
    mixer.MuteCd(true);
    // A volume set while muted succeeds and is remembered, but the line stays at 0 until the
    // unmute writes 128.
    EXPECT_TRUE(mixer.SetVolume(MIXER_CD, 128));
    EXPECT_EQ(out.GetLineLevel(AudioLine::Cd), 0u);
    mixer.MuteCd(false);
    EXPECT_EQ(out.GetLineLevel(AudioLine::Cd), uint32_t(uint64_t(platform::AUDIO_LINE_MAX) * 128 / 255));
}

TEST(Mixer, WaveLineIsNeverWrittenAndUserLevelsComeBack) {
    platform::AudioMixer out;
    out.SetLineLevel(AudioLine::Wave, 1000);
    out.SetLineLevel(AudioLine::Cd, 30000);
    uint8_t master = 100;
    {
        CMixer mixer(&out, &master);
        EXPECT_EQ(mixer.GetSavedLevel(MIXER_CD), int(30000ull * 255 / platform::AUDIO_LINE_MAX));
        EXPECT_TRUE(mixer.SetVolume(MIXER_WAVEOUT, 255));
        EXPECT_TRUE(mixer.SetSavedLevel(MIXER_WAVEOUT, 255));
        EXPECT_EQ(out.GetLineLevel(AudioLine::Wave), 1000u);
        mixer.SetVolume(MIXER_CD, 10);
        EXPECT_TRUE(mixer.RestoreLine(MIXER_CD, true));
        EXPECT_EQ(out.GetLineLevel(AudioLine::Cd), 30000u);
        // Moved away from the user's level again, so the check after the scope can pass only if
        // the destructor restores 30000.
        mixer.SetVolume(MIXER_CD, 255);
    }
    EXPECT_EQ(out.GetLineLevel(AudioLine::Cd), 30000u);  // given back at the end
}

TEST(Mixer, WithoutAnOutputNoLineCounts) {
    uint8_t master = 100;
    CMixer mixer(nullptr, &master);
    EXPECT_FALSE(mixer.HasLine(MIXER_CD));
    EXPECT_FALSE(mixer.SetVolume(MIXER_CD, 100));
    EXPECT_EQ(mixer.GetLevel(MIXER_CD), 0);
    EXPECT_FALSE(mixer.HasLine(7));
}

}  // namespace
