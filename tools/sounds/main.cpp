// Writes the demo game's sounds into a staging folder:
//   WMSC/BGM01.ogg   looping music (Ogg Vorbis)
//   SE/SE01.wav      a sound effect (16-bit PCM)
//   SE/TITLE01.wav .. TITLE03.wav  the menu sounds (8-bit PCM)
//   VOICE/V0001.wav  a voice (IMA ADPCM), VOICE/V0002.ogg a voice (Ogg Vorbis)
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <numbers>

#include "tools/sounds/ogg_writer.h"
#include "tools/sounds/wave_builder.h"
#include "tools/make_folder.h"
#include "tools/usage.h"

namespace {

bool WriteFile(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
    if (!tools::MakeFolder(path.parent_path(), "tm_make_sounds")) return false;
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return bool(out);
}

// A short tune of whole cycles per note, so the end joins the start without a click.
std::vector<int16_t> Tune(uint32_t rate, uint32_t seconds) {
    const double notes[] = {261.63, 329.63, 392.00, 523.25, 392.00, 329.63, 293.66, 349.23};
    // At 44100 Hz and 8 seconds this is 44100 frames, so each of the eight notes lasts one second.
    const uint32_t noteFrames = rate * seconds / 8;
    std::vector<int16_t> out(size_t(rate) * seconds * 2);
    for (size_t i = 0; i < out.size() / 2; ++i) {
        // When the frame count does not divide by 8, the last few frames give n = 8, which n % 8
        // turns back to the first note.
        size_t n = i / noteFrames;
        double t = double(i % noteFrames) / rate;
        // Each note rises from zero in its first 1/50 s and falls again in its last 1/50 s, so
        // neighbouring notes, and the end and start of the loop, meet near silence.
        double env = std::min(1.0, std::min(t * 50, (double(noteFrames) / rate - t) * 50));
        double v = std::sin(2 * std::numbers::pi * notes[n % 8] * t) * 0.25 * env;
        double bass = std::sin(2 * std::numbers::pi * notes[n % 8] / 2 * t) * 0.15 * env;
        // The peaks stay below full scale, so the cast cannot overflow: at most 0.25 + 0.075 =
        // 0.325 on the left and 0.125 + 0.15 = 0.275 on the right.
        out[2 * i] = int16_t(std::lround((v + bass * 0.5) * 32767));
        out[2 * i + 1] = int16_t(std::lround((v * 0.5 + bass) * 32767));
    }
    return out;
}

// A falling chirp, a word-like shape for the voices.
std::vector<int16_t> Chirp(uint32_t rate, double seconds, double from, double to) {
    size_t n = size_t(rate * seconds);
    std::vector<int16_t> out(n);
    double phase = 0;
    for (size_t i = 0; i < n; ++i) {
        double f = from + (to - from) * double(i) / double(n);
        // The phase is summed step by step because the frequency changes. Using sin(2 pi f t) with
        // the gliding f would sweep twice as far: 1200 to 300 would end at -600 instead of 300.
        phase += 2 * std::numbers::pi * f / rate;
        double env = std::sin(std::numbers::pi * double(i) / double(n));
        out[i] = int16_t(std::lround(std::sin(phase) * env * 0.5 * 32767));
    }
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2 || tools::AsksForUsage(argc, argv)) return tools::Usage("tm_make_sounds STAGING_DIR");
    const std::filesystem::path dir = argv[1];
    bool ok = true;
    auto music = sounds::EncodeOggVorbis(Tune(44100, 8), 2, 44100, 0.3f);
    ok &= !music.empty() && WriteFile(dir / "WMSC" / "BGM01.ogg", music);
    auto se = Chirp(22050, 0.4, 1200, 300);
    ok &= WriteFile(dir / "SE" / "SE01.wav", sounds::MakePcmWave(1, 22050, 16, sounds::Pcm16Bytes(se)));
    const double menu[3] = {880, 440, 1320};
    for (int i = 0; i < 3; ++i) {
        auto s = Chirp(22050, 0.12, menu[i], menu[i] * 0.9);
        char name[16];
        std::snprintf(name, sizeof name, "TITLE%02d.wav", i + 1);
        ok &= WriteFile(dir / "SE" / name, sounds::MakePcmWave(1, 22050, 8, sounds::Pcm8Bytes(s)));
    }
    auto voice = Chirp(22050, 1.2, 320, 180);
    auto blocks = sounds::EncodeImaAdpcm(voice, 1, 512);
    ok &= WriteFile(dir / "VOICE" / "V0001.wav",
                    sounds::MakeImaAdpcmWave(1, 22050, 512, blocks, uint32_t(voice.size())));
    auto voice2 = Chirp(22050, 0.9, 260, 400);
    auto ogg = sounds::EncodeOggVorbis(voice2, 1, 22050, 0.4f);
    ok &= !ogg.empty() && WriteFile(dir / "VOICE" / "V0002.ogg", ogg);
    if (!ok) std::fprintf(stderr, "%s: could not write the sounds into %s\n", argv[0], argv[1]);
    return ok ? 0 : 1;
}
