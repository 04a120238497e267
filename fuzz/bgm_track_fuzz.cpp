// A wave-music entry as the music player streams it: the Ogg Vorbis probe or
// the WAVE header, then the first fill and a few refills, looping.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "fuzz/sound_fuzz_host.h"
#include "platform/audio/audio_device.h"
#include "sound/bgm_stream.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static platform::ManualAudioDevice output;
    static CBgmStream* bgm = nullptr;
    static FuzzSoundHost host;
    if (!bgm) {
        output.Open(22050);
        bgm = new CBgmStream;
        bgm->Create(
            &output.Mixer(), 22050, 2, 16,
            [](BgmSegmentRecord&, BgmSegmentRecord& loop) { return host.OpenMusicEntry(loop); },
            [](std::unique_ptr<CFileStream>& a, std::unique_ptr<CFileStream>& b) {
                a.reset();
                b.reset();
            },
            false, [] { return 0u; });
    }
    host.music = data;
    host.musicSize = size;
    if (bgm->OpenTrack("", "M")) {
        bgm->Play(0, true);
        output.Step(22050 * 4);
    }
    bgm->Stop(0);
    return 0;
}
