#include "sound/sound_system.h"

#include <gtest/gtest.h>

#include "platform/audio/adpcm.h"
#include "tests/sound/sound_test_support.h"
#include "tools/sounds/ogg_writer.h"
#include "tools/sounds/wave_builder.h"

namespace {

using SoundSystemTest = SoundFixture;

std::vector<uint8_t> ConstantPcm(uint32_t rate, uint16_t channels, size_t frames, int16_t value) {
    return sounds::MakePcmWave(channels, rate, 16, sounds::Pcm16Bytes(std::vector<int16_t>(frames * channels, value)));
}

TEST_F(SoundSystemTest, PcmWaveIsPlayedFromTheFirstByteOfItsData) {
    std::vector<int16_t> ramp(200);
    for (size_t i = 0; i < ramp.size(); ++i) ramp[i] = int16_t(100 * i - 9000);
    auto file = sounds::WaveBuilder()
                    .PcmFmt(1, 44100, 16)
                    .Chunk("LIST", std::vector<uint8_t>(77, 1))
                    .Data(sounds::Pcm16Bytes(ramp))
                    .Build();
    ASSERT_TRUE(Load(file, 3));
    device->SetVolume(3, 255);
    device->Play(3, false, false);
    auto left = Listen(250);
    for (size_t i = 0; i < ramp.size(); ++i) EXPECT_EQ(left[i], ramp[i]) << i;
    EXPECT_EQ(left[220], 0);
    EXPECT_FALSE(device->IsPlaying(3));
}

TEST_F(SoundSystemTest, AdpcmIsConvertedAndRefusedWithoutTheCodec) {
    auto tone = sounds::Sine(22050, 1, 3000, 500, 0.5);
    auto blocks = sounds::EncodeImaAdpcm(tone, 1, 256);
    auto file = sounds::MakeImaAdpcmWave(1, 22050, 256, blocks, 3000);
    ASSERT_TRUE(Load(file, 5));
    // The sound is exactly what the decoder gives (checked against sox in its own tests).
    auto want = platform::DecodeImaAdpcm(blocks.data(), blocks.size(), {1, 256, uint16_t(platform::ImaSamplesPerBlock(1, 256))});
    ASSERT_TRUE(want);
    ASSERT_TRUE(output.Open(22050));  // one output frame per source frame
    device->SetVolume(5, 255);
    device->Play(5, false, false);
    auto left = Listen(want->size());
    for (size_t i = 0; i < want->size(); ++i) ASSERT_EQ(left[i], (*want)[i]) << i;

    // Without the codec the same file is not loaded, and the slot's old sound is gone.
    device->Shutdown();
    platform::SetAdpcmCodecAvailable(false);
    uint32_t err = 0;
    ASSERT_EQ(sound.Init(&output, err), SOUND_NO_CODEC);
    device = sound.GetDevice();
    ASSERT_TRUE(Load(ConstantPcm(22050, 1, 100, 5), 5));
    EXPECT_FALSE(Load(file, 5));
    EXPECT_FALSE(device->HasSound(5));
}

TEST_F(SoundSystemTest, WhatIsNotLoadedAndWhatStays) {
    ASSERT_TRUE(Load(ConstantPcm(22050, 1, 100, 5), 7));
    const uint32_t before = device->GetCopy(7, 0);
    // Neither Ogg Vorbis nor RIFF: the slot keeps its sound.
    EXPECT_FALSE(Load(std::vector<uint8_t>(64, 'z'), 7));
    EXPECT_EQ(device->GetCopy(7, 0), before);
    // A readable wave that cannot be used empties the slot.
    struct Case { const char* name; std::vector<uint8_t> file; };
    const Case unusable[] = {
        {"mu-law", sounds::WaveBuilder().Fmt(7, 1, 8000, 8000, 1, 8).Fact(4).Data({1, 2, 3, 4}).Build()},
        {"float has no stock codec", sounds::WaveBuilder().Fmt(3, 1, 8000, 32000, 4, 32).Fact(1).Data({0, 0, 0, 0}).Build()},
        {"PCM without data", sounds::WaveBuilder().PcmFmt(1, 22050, 16).Build()},
        {"PCM of 24 bits", sounds::MakePcmWave(1, 22050, 24, std::vector<uint8_t>(30, 1))},
        {"MS ADPCM whose pairs overrun the extension",
         sounds::WaveBuilder().Fmt(2, 1, 22050, 11100, 256, 4, {4, 0, 0xF4, 0x01, 9, 0}).Fact(10).Data(std::vector<uint8_t>(256, 0)).Build()},
    };
    for (const auto& c : unusable) {
        ASSERT_TRUE(Load(ConstantPcm(22050, 1, 100, 5), 7));
        EXPECT_FALSE(Load(c.file, 7)) << c.name;
        EXPECT_FALSE(device->HasSound(7)) << c.name;
    }
}

TEST_F(SoundSystemTest, OggVorbisIsDecodedWholeAndAShortStreamEndsInSilence) {
    // Long enough for several pages: the claim sits on the last one alone.
    auto tone = sounds::Sine(44100, 2, 88200, 440, 0.5);
    auto ogg = sounds::EncodeOggVorbis(tone, 2, 44100, 0.5f);
    ASSERT_FALSE(ogg.empty());
    ASSERT_TRUE(Load(ogg, 2));
    platform::AudioMixer& mixer = output.Mixer();
    EXPECT_EQ(mixer.GetSize(device->GetCopy(2, 0)), tone.size() * 2);
    device->SetVolume(2, 255);
    device->Play(2, false, false);
    auto left = Listen(tone.size() / 2);
    double err = 0, sig = 0;
    for (size_t i = 2000; i < left.size(); ++i) {
        err += std::pow(left[i] - tone[2 * i], 2.0);
        sig += std::pow(double(tone[2 * i]), 2.0);
    }
    EXPECT_LT(err, sig / 100);  // a faithful lossy copy

    // The header claims twice the samples: the buffer is that long, the rest silent.
    ASSERT_TRUE(sounds::SetLastGranule(ogg, int64_t(tone.size())));
    ASSERT_TRUE(Load(ogg, 2));
    EXPECT_EQ(mixer.GetSize(device->GetCopy(2, 0)), tone.size() * 4);
    device->Play(2, false, false);
    left = Listen(tone.size());
    // (the untrimmed last block may still give a few samples past the true end)
    for (size_t i = tone.size() / 2 + 4096; i < tone.size(); ++i) ASSERT_EQ(left[i], 0) << i;

    // A claimed length no file of this size could hold is not believed: not loaded, slot kept.
    const uint32_t kept = device->GetCopy(2, 0);
    ASSERT_TRUE(sounds::SetLastGranule(ogg, int64_t(1) << 40));
    EXPECT_FALSE(Load(ogg, 2));
    EXPECT_EQ(device->GetCopy(2, 0), kept);
}

TEST(SoundStartWarning, FormatsTheCodeAndTheCodecError) {
    EXPECT_EQ(SoundStartWarning(SOUND_READY, 0), "");
    EXPECT_EQ(SoundStartWarning(uint8_t(SOUND_NO_DEVICE | 1 << 4), 0x1234ABCD),
              "この環境ではDirectSoundの使用ができないため、音声、効果音が再生できません。続行しますか？ ( CODE = 1:abcd )");
    EXPECT_EQ(SoundStartWarning(SOUND_NO_CODEC, 0),
              "この環境ではADPCM形式のファイルが使用できないため、音声、効果音が再生できない場合があります。続行しますか？ ( CODE = 0:0 )");
}

TEST(SoundSystem, WithoutAnOutputThereIsNoDevice) {
    FakeSoundHost host;
    platform::ManualAudioDevice output;
    output.SetFailOpen(true);
    CSoundSystem sound(host);
    uint32_t err = 7;
    EXPECT_EQ(sound.Init(&output, err), uint8_t(SOUND_NO_DEVICE | SOUND_INIT_NO_DEVICE << 4));
    EXPECT_EQ(err, 0u);
    EXPECT_EQ(sound.GetStatus(), SOUND_NO_DEVICE);
    EXPECT_EQ(sound.GetDevice(), nullptr);
    std::vector<uint8_t> wave = sounds::MakePcmWave(1, 22050, 16, {0, 0});
    EXPECT_FALSE(sound.LoadSoundBytes(wave.data(), wave.size(), 0));
}

}  // namespace
