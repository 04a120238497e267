#pragma once
// A headless main window whose game holds a sound effect, a voice and two
// pieces of music, with helpers that run the scenario pass by pass and listen
// to the manual audio output.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "core/virtual_keys.h"
#include "state/flag_array.h"
#include "scenario/scenario_engine.h"
#include "state/var_array.h"
#include "sound/sound_device.h"
#include "sound/sound_system.h"
#include "sound/volume_table.h"
#include "tests/app/app_fixture.h"
#include "tools/sounds/ogg_writer.h"
#include "tools/sounds/wave_builder.h"

class SoundScenarioTest : public AppFixture {
protected:
    static constexpr uint32_t SOURCE_RATE = 22050;
    static constexpr double AMPLITUDE = 0.5;
    static constexpr uint32_t SE_FRAMES = 1102;     // 50 ms
    static constexpr uint32_t VOICE_FRAMES = 4410;  // 200 ms
    static constexpr uint32_t MUSIC_FRAMES = 22050; // 1 s

    void SetUp() override {
        AppFixture::SetUp();
        theApp.m_bSoundOn = theApp.m_bVoiceOn = theApp.m_bMusicOn = 1;
        theApp.m_nSeMaster = theApp.m_nVoiceMaster = theApp.m_nBgmMaster = 100;
        using namespace sounds;
        m_game.AddFile("SE/SE01.wav", MakePcmWave(1, SOURCE_RATE, 16, Pcm16Bytes(Sine(SOURCE_RATE, 1, SE_FRAMES, 440, AMPLITUDE))));
        m_game.AddFile("VOICE/V0002.ogg", EncodeOggVorbis(Sine(SOURCE_RATE, 1, VOICE_FRAMES, 330, AMPLITUDE), 1, SOURCE_RATE));
        m_game.AddFile("VOICE/V0001.wav", MakePcmWave(1, SOURCE_RATE, 16, Pcm16Bytes(Sine(SOURCE_RATE, 1, VOICE_FRAMES, 330, AMPLITUDE))));
        m_game.AddFile("WMSC/BGM01.ogg", EncodeOggVorbis(Sine(SOURCE_RATE, 2, MUSIC_FRAMES, 220, AMPLITUDE), 2, SOURCE_RATE));
        m_game.AddFile("WMSC/BGM02.WAV", MakePcmWave(2, SOURCE_RATE, 16, Pcm16Bytes(Sine(SOURCE_RATE, 2, MUSIC_FRAMES, 220, AMPLITUDE))));
    }

    // Creates the window over a start scenario of the given text form.
    bool Start(std::string_view script) {
        AddScenario("START", script);
        if (::testing::Test::HasFatalFailure()) return false;
        return Create(new CMainWnd) && Device() != nullptr;
    }
    // Ends the window so that the next Start begins afresh.
    void EndWindow() { m_program.EndMainWindow(); }
    CScenarioEngine& Engine() { return *theMainWnd->m_pEngine; }
    CSoundDevice* Device() { return theMainWnd->m_pSound ? theMainWnd->m_pSound->GetDevice() : nullptr; }

    // Passes of the main loop, each one virtual millisecond after the last:
    // the per-pass update (fades, the engine's sound step), then one instruction.
    void Run(int passes) {
        for (int i = 0; i < passes && m_program.Pass(1); ++i) {
        }
    }
    // The largest sample magnitude of the next frames at the output (both channels).
    int Listen(size_t frames) {
        const auto out = m_host.Audio().Step(frames);
        int peak = 0;
        for (int16_t s : out) peak = std::max(peak, std::abs(int(s)));
        return peak;
    }
    // Output frames for a duration of source frames.
    size_t OutputFrames(uint32_t sourceFrames) const { return size_t(sourceFrames) * 44100 / SOURCE_RATE; }
    // The peak a full-level sine of AMPLITUDE reaches at a user level.
    static int ExpectedPeak(int level) {
        const int32_t att = VOLUME_TABLE[size_t(level)];
        return int(AMPLITUDE * 32767 * (att <= -10000 ? 0.0 : std::pow(10.0, att / 2000.0)));
    }
    static void ExpectNear(int peak, int want) { EXPECT_NEAR(peak, want, want / 20 + 64) << "peak"; }
};
