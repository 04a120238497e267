// A wave-music entry as the music player streams it: the Ogg Vorbis probe or
// the WAVE header, the first fill, then two refills, looping: the one the end
// of the first quarter asks for and the one at the buffer's wrap. The cursor is
// moved to just before each end, so an input costs a few hundred mixed frames
// rather than seconds; a track of more than 16000 bytes a second is opened, not
// played, since the same code would only fill more bytes.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "fuzz/sound_fuzz_host.h"
#include "platform/audio/audio_device.h"
#include "sound/bgm_stream.h"

constexpr uint32_t MAX_BYTES_PER_SECOND = 16000;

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
    platform::AudioMixer& mixer = output.Mixer();
    if (bgm->OpenTrack("", "M")) {
        const auto format = mixer.GetFormat(bgm->GetDeckBuffer(1 - bgm->GetCurrentDeck()));
        if (format && format->BytesPerSecond() <= MAX_BYTES_PER_SECOND) bgm->Play(0, true);
        const uint32_t deck = bgm->GetDeckBuffer(bgm->GetCurrentDeck());
        const size_t quarter = mixer.GetSize(deck) / 4;
        for (const size_t k : {size_t(1), size_t(4)}) {
            if (!bgm->IsPlaying()) break;
            const size_t lead = size_t(16) * format->BlockAlign();
            mixer.SetPosition(deck, quarter * k > lead ? quarter * k - lead : 0);
            output.Step(256);
        }
    }
    bgm->Stop(0);
    return 0;
}
