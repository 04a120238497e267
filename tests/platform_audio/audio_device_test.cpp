/*
 * Checks two audio devices that each own a mixer: one moves only when Step is called, the other
 * runs by the clock and records its output in a WAVE file. Both take their output rate from Open,
 * while the test creates, fills and plays sounds through the mixer.
 */
#include "platform/audio/audio_device.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

#include "resources/byte_reader.h"

using namespace platform;

namespace {

TEST(ManualAudioDevice, MixesOnlyWhileOpenAndReopensAtANewRate) {
    ManualAudioDevice device;
    AudioMixer& mixer = device.Mixer();
    std::vector<uint8_t> data(44100 * 2, 0);
    for (size_t i = 0; i < data.size(); i += 2) WriteLe16(&data[i], 1000);
    AudioBufferId id = mixer.Create({{44100, 1, 16}, data.size()});
    mixer.Write(id, 0, data.data(), data.size());
    mixer.Play(id, false);
    EXPECT_EQ(device.Step(10)[0], 0);  // not open yet
    ASSERT_TRUE(device.Open(44100));
    EXPECT_EQ(device.Step(10)[0], 1000);
    // Ten frames of two bytes. The Step before Open must not have moved the cursor, or this would
    // be 40.
    EXPECT_EQ(mixer.GetPosition(id), 20u);
    ASSERT_TRUE(device.Open(22050));
    device.Step(10);  // the same sound now advances two frames per output frame
    // At half the output rate, ten output frames use 20 source frames, or 40 bytes, on top of the
    // 20 kept across the reopening.
    EXPECT_EQ(mixer.GetPosition(id), 60u);
    device.SetFailOpen(true);
    device.Close();
    EXPECT_FALSE(device.Open(44100));
}

TEST(NullAudioDevice, KeepsRealTimeAndRecordsWhatItMixed) {
    auto path = std::filesystem::temp_directory_path() / ("tm_null_audio_" + std::to_string(::getpid()) + ".wav");
    {
        auto device = CreateNullAudioDevice(path.string());
        ASSERT_TRUE(device->Open(22050));
        AudioMixer& mixer = device->Mixer();
        std::vector<uint8_t> data(22050 * 4, 0);
        for (size_t i = 0; i < data.size(); i += 2) WriteLe16(&data[i], 1234);
        AudioBufferId id = mixer.Create({{22050, 2, 16}, data.size()});
        mixer.Write(id, 0, data.data(), data.size());
        // The buffer lasts one second, so the cursor cannot wrap within the 0.6 s allowed below.
        mixer.Play(id, true);
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        size_t pos = mixer.GetPosition(id) / 4;
        // About 0.3 s of frames, give or take scheduling and a block.
        EXPECT_GT(pos, 22050 * 0.2);
        EXPECT_LT(pos, 22050 * 0.6);
        // Closing the device and leaving the scope come before the file is read, so its header and
        // data are complete.
        device->Close();
    }
    std::ifstream in(path, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
    std::filesystem::remove(path);
    ASSERT_GT(bytes.size(), 44u + 4 * 512);
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 4), "RIFF");
    // In this 44-byte header the sample rate is at byte 24 and the size of the data at byte 40.
    EXPECT_EQ(ReadLe32(&bytes[24]), 22050u);
    EXPECT_EQ(ReadLe32(&bytes[40]), bytes.size() - 44);
    // Mixing starts at Open, before the sound does: silence, then the sound to the end.
    size_t at = 44;
    while (at < bytes.size() && ReadLe16(&bytes[at]) == 0) at += 2;
    ASSERT_LT(at, bytes.size());
    // A frame is four bytes, so the sound must begin on both channels together.
    EXPECT_EQ((at - 44) % 4, 0u);
    for (; at + 1 < bytes.size(); at += 2) ASSERT_EQ(int16_t(ReadLe16(&bytes[at])), 1234) << at;
}

}  // namespace
