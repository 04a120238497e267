/*
 * Gives each test an initialised CSoundSystem on an output that moves only when stepped: Load
 * fills a slot from file bytes, and Listen steps the output and returns what was mixed.
 */
#pragma once
// A sound system over a manual output, for tests that listen to what a slot plays.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/audio/adpcm.h"
#include "platform/audio/audio_device.h"
#include "sound/sound_device.h"
#include "sound/sound_system.h"
#include "tests/sound/fake_sound_host.h"

struct SoundFixture : testing::Test {
    FakeSoundHost host;
    platform::ManualAudioDevice output;
    CSoundSystem sound{host};
    CSoundDevice* device = nullptr;

    void SetUp() override { Start(); }
    // The codec switch is not part of the fixture, so a test that turned it off would affect later
    // ones.
    void TearDown() override { platform::SetAdpcmCodecAvailable(true); }

    void Start() {
        uint32_t err = 0;
        ASSERT_EQ(sound.Init(&output, err), SOUND_READY);
        device = sound.GetDevice();
        ASSERT_NE(device, nullptr);
    }
    bool Load(const std::vector<uint8_t>& file, int slot) { return sound.LoadSoundBytes(file.data(), file.size(), slot); }
    // Left-channel samples of the next frames.
    std::vector<int> Listen(size_t frames) {
        auto out = output.Step(frames);
        std::vector<int> left(frames);
        for (size_t i = 0; i < frames; ++i) left[i] = out[2 * i];
        return left;
    }
};

// -2000 gives 10^-1 = 0.1; -10000 and below is full silence, not 0.00001.
inline double GainOf(int32_t hundredthsDb) { return hundredthsDb <= -10000 ? 0.0 : std::pow(10.0, hundredthsDb / 2000.0); }
