// Whole sound files as the sound system loads them: Ogg Vorbis first, then
// RIFF WAVE with PCM, IMA ADPCM and MS ADPCM, then played a little.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "fuzz/sound_fuzz_host.h"
#include "platform/audio/audio_device.h"
#include "sound/riff_wave.h"
#include "sound/sound_device.h"
#include "sound/sound_system.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static FuzzSoundHost host;
    static platform::ManualAudioDevice output;
    static std::unique_ptr<CSoundSystem> sound;
    if (!sound) {
        sound = std::make_unique<CSoundSystem>(host);
        uint32_t err = 0;
        sound->Init(&output, err);
    }
    WaveParseInfo info;
    ParseRiff(data, size, info);
    if (sound->LoadSoundBytes(data, size, 0)) {
        CSoundDevice* device = sound->GetDevice();
        device->SetVolume(0, 255);
        device->Play(0, false, false);
        output.Step(256);
        device->GetPositionMs(0);
        device->Free(0);
    }
    return 0;
}
