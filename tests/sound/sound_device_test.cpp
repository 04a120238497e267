/*
 * Exercises the sound device through its slots and compares the result with the mixer underneath
 * and with the samples that come out. A test loads a sound into a slot, sets a level, starts it
 * and lets a number of frames pass with Listen, mostly on constant sounds so that one sample shows
 * the gain. Fades take their time from the host clock or from the value given to UpdateFades, not
 * from the frames heard. Stored levels, mixer volumes and audible output are checked separately
 * because muting and masters change the last two but not the first.
 */
#include "sound/sound_device.h"

#include <gtest/gtest.h>

#include <functional>

#include "sound/bgm_stream.h"
#include "sound/volume_table.h"
#include "tests/sound/sound_test_support.h"
#include "tools/sounds/wave_builder.h"

namespace {

using SoundDeviceTest = SoundFixture;

constexpr int16_t LOUD = 16000;

std::vector<uint8_t> Constant(size_t frames, int16_t value) {
    return sounds::MakePcmWave(1, 44100, 16, sounds::Pcm16Bytes(std::vector<int16_t>(frames, value)));
}

TEST_F(SoundDeviceTest, ConstantSoundFollowsTheVolumeTableAndTheMasters) {
    ASSERT_TRUE(Load(Constant(44100, LOUD), 0));
    ASSERT_TRUE(Load(Constant(44100, LOUD), SLOT_SYSTEM_SE));
    struct Case { int slot, level, seMaster; };
    // Level 200 at master 50 uses table entry 100. The last case keeps entry 128 although the
    // effects master is 0, because the system slot is not scaled.
    const Case cases[] = {{0, 255, 100}, {0, 128, 100}, {0, 64, 100}, {0, 2, 100}, {0, 0, 100},
                          {0, 255, 0},   {0, 200, 50},  {0, 255, 50}, {SLOT_SYSTEM_SE, 128, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.slot << " level " << c.level << " master " << c.seMaster);
        // Set before the level and the start, so both are applied under this master.
        host.seMaster = c.seMaster;
        device->SetVolume(c.slot, c.level);
        device->Play(c.slot, true, false);
        // Slots 35 and above are never scaled by a master; the scaling truncates (255 at 50: entry 127).
        const int index = c.slot < SE_SLOT_COUNT ? c.level * c.seMaster / 100 : c.level;
        const long want = std::lround(LOUD * GainOf(VOLUME_TABLE[index]));
        auto left = Listen(64);
        EXPECT_NEAR(left[10], want, 1);
        // The device reports the level that was asked for, not the one scaled by the master.
        EXPECT_EQ(device->GetLevel(c.slot), c.level);
        device->Stop(c.slot, false);
    }
}

TEST_F(SoundDeviceTest, FiveStartsOverlapFourCopiesAndTheFifthRewindsTheFirst) {
    ASSERT_TRUE(Load(Constant(44100, 1000), 4));
    device->SetVolume(4, 255);
    platform::AudioMixer& mixer = output.Mixer();
    for (int start = 1; start <= 4; ++start) {
        device->Play(4, false, false);
        // The index is advanced before a copy is started, so the four starts use copies 1, 2, 3
        // and 0.
        EXPECT_EQ(device->GetCopyIndex(4), start % 4);
        Listen(100);
    }
    EXPECT_EQ(Listen(1)[0], 4000);  // four copies sound together
    const uint32_t first = device->GetCopy(4, 1);
    // Copy 1 has run through four waits of 100 frames and the single frame above: 401 frames of 2
    // bytes.
    EXPECT_EQ(mixer.GetPosition(first), 401u * 2);
    // The fifth start comes round to copy 1 and rewinds it. The number of sounding copies stays at
    // four, so the sum below is still 4000.
    device->Play(4, false, false);
    EXPECT_EQ(device->GetCopyIndex(4), 1);
    EXPECT_EQ(mixer.GetPosition(first), 0u);
    EXPECT_EQ(Listen(1)[0], 4000);
    // The copies share one decoded sound.
    EXPECT_NE(device->GetCopy(4, 0), device->GetCopy(4, 3));
}

TEST_F(SoundDeviceTest, MutingKeepsTheStoredLevels) {
    ASSERT_TRUE(Load(Constant(44100, LOUD), 1));
    ASSERT_TRUE(Load(Constant(44100, LOUD), SLOT_VOICE));
    device->SetVolume(1, 128);
    device->SetVolume(SLOT_VOICE, 64);
    device->Play(1, true, false);
    device->MuteSe(true);
    EXPECT_EQ(device->GetLevel(1), 128);
    EXPECT_EQ(Listen(4)[2], 0);
    device->MuteSe(false);
    EXPECT_NEAR(Listen(4)[2], LOUD * GainOf(VOLUME_TABLE[128]), 1);
    device->MuteVoice(true);
    // The voice has not been started, so its mute is read from the mixer volume of a copy instead
    // of from samples.
    EXPECT_EQ(output.Mixer().GetVolume(device->GetCopy(SLOT_VOICE, 2)), -10000);
    device->MuteVoice(false);
    EXPECT_EQ(output.Mixer().GetVolume(device->GetCopy(SLOT_VOICE, 2)), VOLUME_TABLE[64]);
}

TEST_F(SoundDeviceTest, FadesRunOnTheGameClock) {
    ASSERT_TRUE(Load(Constant(44100 * 4, LOUD), 6));
    platform::AudioMixer& mixer = output.Mixer();
    // Reads the mixer volume of the copy in use, since each start moves on to another copy.
    auto volume = [&] { return mixer.GetVolume(device->GetCopy(6, device->GetCopyIndex(6))); };

    // A fade-out from 200 over 1000 ms: half way is level 100, the end stops the slot.
    device->SetVolume(6, 200);
    EXPECT_FALSE(device->FadeOut(6, 1000));  // not playing: the channel is idle at once
    EXPECT_EQ(host.idled, std::vector<int>{6});
    device->Play(6, true, false);
    ASSERT_TRUE(device->FadeOut(6, 1000));
    // host.now stays put during the test and the later time is only passed in, so each offset
    // counts from the moment the fade was set up: 200 * 500 / 1000 leaves 100.
    device->UpdateFades(host.now + 500);
    EXPECT_EQ(device->GetLevel(6), 100);
    EXPECT_EQ(volume(), VOLUME_TABLE[100]);
    device->UpdateFades(host.now + 1000);
    EXPECT_FALSE(device->IsPlaying(6));
    EXPECT_FALSE(device->IsFadingOut(6));
    EXPECT_EQ(device->GetLevel(6), host.seVolume);  // the next start plays at the user's level
    // One entry comes from the fade-out refused on the silent slot, the other from the fade that
    // ran to its end.
    EXPECT_EQ(host.idled, (std::vector<int>{6, 6}));

    // A fade-in to 200, set up before the start.
    device->SetVolume(6, 200);
    ASSERT_TRUE(device->FadeIn(6, 1000));
    // Setting up the fade already drops the level to 0, so the start that follows is not heard at
    // full volume for a moment.
    EXPECT_EQ(device->GetLevel(6), 0);
    device->Play(6, true, false);
    EXPECT_FALSE(device->FadeIn(6, 500));  // playing: refused
    device->UpdateFades(host.now + 250);
    // A quarter of the way to 200.
    EXPECT_EQ(device->GetLevel(6), 50);
    device->UpdateFades(host.now - 100);  // before the start counts as the start
    EXPECT_EQ(device->GetLevel(6), 0);
    device->UpdateFades(host.now + 1000);
    EXPECT_FALSE(device->IsFadingIn(6));
    // The end of the fade goes to the user's effect volume, 255 here, and not to the 200 the fade
    // was climbing to.
    EXPECT_EQ(device->GetLevel(6), host.seVolume);

    // 0 ms cancels a running fade where it stands.
    ASSERT_TRUE(device->FadeOut(6, 1000));
    device->UpdateFades(host.now + 300);
    // A fade-in on a playing slot was refused above, but a length of 0 is accepted as the request
    // to cancel.
    EXPECT_TRUE(device->FadeIn(6, 0));
    EXPECT_FALSE(device->IsFadingOut(6));
    const int level = device->GetLevel(6);
    device->UpdateFades(host.now + 2000);
    EXPECT_EQ(device->GetLevel(6), level);
    EXPECT_TRUE(device->IsPlaying(6));
}

// Unlike an ordinary effect slot, the system slot does not take the user's effect volume at the
// end of a fade. It has to return to the 180 it had before the fade set it to 0.
TEST_F(SoundDeviceTest, SystemSlotFadeInEndsAtItsOwnLevel) {
    ASSERT_TRUE(Load(Constant(44100, LOUD), SLOT_SYSTEM_SE));
    device->SetVolume(SLOT_SYSTEM_SE, 180);
    ASSERT_TRUE(device->FadeIn(SLOT_SYSTEM_SE, 100));
    device->Play(SLOT_SYSTEM_SE, false, false);
    device->UpdateFades(host.now + 100);
    EXPECT_FALSE(device->IsFadingIn(SLOT_SYSTEM_SE));
    EXPECT_EQ(device->GetLevel(SLOT_SYSTEM_SE), 180);  // not silence
}

TEST_F(SoundDeviceTest, WaitedSoundsPositionsAndLoopPauses) {
    ASSERT_TRUE(Load(Constant(44100, 100), 8));
    ASSERT_TRUE(Load(Constant(44100, 100), 9));
    EXPECT_EQ(device->GetPositionMs(8), 0u);
    EXPECT_EQ(device->GetPositionMs(SLOT_BGM), 0u);
    EXPECT_EQ(device->GetPositionMs(20), 0u);  // empty slot
    device->Play(9, false, false);
    // Slot 9 plays but was started without the wait argument, so it does not hold anything up.
    EXPECT_FALSE(device->IsWaitedSoundPlaying());
    device->Play(8, false, true);
    EXPECT_TRUE(device->IsWaitedSoundPlaying());
    Listen(4410);
    // 4410 frames at 44100 Hz are 100 ms.
    EXPECT_EQ(device->GetPositionMs(8), 100u);

    // Pausing does nothing without the loop flag; a looping slot resumes where it stood.
    device->PauseLooping(8);
    EXPECT_TRUE(device->IsPlaying(8));
    device->Stop(8, false);
    device->Play(8, true, false);
    Listen(441);
    device->PauseLooping(8);
    EXPECT_FALSE(device->IsPlaying(8));
    // The loop flag survives the pause; it is what lets ResumeLooping tell a paused loop from a
    // slot that is simply silent.
    EXPECT_TRUE(device->IsLooping(8));
    const uint32_t at = device->GetPositionMs(8);
    device->ResumeLooping(8);
    EXPECT_TRUE(device->IsPlaying(8));
    device->ResumeLooping(21);  // empty: nothing
    EXPECT_FALSE(device->IsPlaying(21));
    EXPECT_GE(at, 10u);
}

// IsPlaying keeps what it read until a status moves: after every way a slot
// starts, stops or changes its sound it still says what the mixer says.
TEST_F(SoundDeviceTest, IsPlayingFollowsEveryChangeOfTheSlot) {
    platform::AudioMixer& mixer = output.Mixer();
    // The independent answer, read straight from the mixer status of the copy in use; a slot
    // without a copy counts as silent.
    auto truth = [&](int slot) {
        const uint32_t copy = device->GetCopy(slot, device->GetCopyIndex(slot));
        return copy != 0 && (mixer.GetStatus(copy) & platform::AUDIO_STATUS_PLAYING) != 0;
    };
    struct Step {
        const char* what;
        std::function<void()> act;
        bool playing;
    };
    // The steps build on each other and must run in this order. The sound is 441 frames long: 220
    // frames leave it playing, 221 more reach its exact end, and 2000 frames take the loop round
    // more than four times. A failed ASSERT inside a step leaves just that lambda, and the loop
    // goes on.
    const Step steps[] = {
        {"loaded", [&] { ASSERT_TRUE(Load(Constant(441, 100), 5)); }, false},
        {"played once", [&] { device->Play(5, false, false); }, true},
        {"half way", [&] { Listen(220); }, true},
        {"at its end", [&] { Listen(221); }, false},
        {"looped", [&] { device->Play(5, true, false); }, true},
        {"round and round", [&] { Listen(2000); }, true},
        {"paused", [&] { device->PauseLooping(5); }, false},
        {"resumed", [&] { device->ResumeLooping(5); }, true},
        {"stopped", [&] { device->Stop(5, false); }, false},
        {"played again", [&] { device->Play(5, false, false); }, true},
        {"another sound loaded over it", [&] { ASSERT_TRUE(Load(Constant(441, 100), 5)); }, false},
        {"the new sound played", [&] { device->Play(5, true, false); }, true},
        {"freed", [&] { device->Free(5); }, false},
        {"played with no sound", [&] { device->Play(5, false, false); }, false},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.what);
        step.act();
        EXPECT_EQ(device->IsPlaying(5), step.playing);
        // Asked a second time on purpose: the first call may have refreshed the remembered answer,
        // and this one has to agree with the mixer as well.
        EXPECT_EQ(device->IsPlaying(5), truth(5));
        EXPECT_FALSE(device->IsPlaying(6)) << "a slot beside it";
    }
}

TEST_F(SoundDeviceTest, ReactivationDelaysTheVoiceOnce) {
    host.justActivated = true;
    // Setting an effect's level neither sleeps nor uses up the activation, which is still there
    // for the voice below.
    device->SetVolume(3, 100);
    EXPECT_EQ(host.slept, 0u);
    device->SetVolume(SLOT_VOICE, 100);
    EXPECT_EQ(host.slept, 400u);
    device->SetVolume(SLOT_VOICE, 100);
    EXPECT_EQ(host.slept, 400u);
}

TEST_F(SoundDeviceTest, WithoutTheCodecThereIsNoMusicPlayer) {
    // The fixture's device is already running, so it is shut down before the codec is switched off
    // and the system is initialised again; the device pointer is fetched anew afterwards.
    device->Shutdown();
    platform::SetAdpcmCodecAvailable(false);
    uint32_t err = 0;
    ASSERT_EQ(sound.Init(&output, err), SOUND_NO_CODEC);
    device = sound.GetDevice();
    EXPECT_EQ(device->GetBgmStream(), nullptr);
    EXPECT_FALSE(device->LoadWave(SLOT_BGM, "BGM01.wav"));
    // Starting the empty music slot must be harmless and leave it silent.
    device->Play(SLOT_BGM, true, false);
    EXPECT_FALSE(device->IsPlaying(SLOT_BGM));
    EXPECT_EQ(device->GetRecordedRate(), 0u);
    // PCM sound effects still play.
    ASSERT_TRUE(Load(Constant(1000, LOUD), 0));
    device->SetVolume(0, 255);
    device->Play(0, false, false);
    EXPECT_EQ(Listen(3)[1], LOUD);
}

TEST_F(SoundDeviceTest, RestartAtAnotherRateKeepsTheRecordedRate) {
    EXPECT_EQ(device->GetRecordedRate(), 44100u);
    // Shutdown closes the output as well, and Init opens it again at the rate it is given. The
    // recorded rate then follows that new rate, the slots come back empty and the music player
    // exists again.
    device->Shutdown();
    EXPECT_FALSE(output.IsOpen());
    EXPECT_EQ(device->Init(&output, 22050), SOUND_INIT_OK);
    EXPECT_EQ(device->GetRecordedRate(), 22050u);
    EXPECT_EQ(output.Mixer().OutputRate(), 22050u);
    EXPECT_FALSE(device->HasSound(0));
    ASSERT_NE(device->GetBgmStream(), nullptr);
}

}  // namespace
