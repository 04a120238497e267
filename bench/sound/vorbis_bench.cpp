// Ogg Vorbis: decoding 30 s whole as a sound effect is loaded, and the 9 s the
// music player decodes before it starts a track, each beside libvorbisfile's
// own decode loop over the same bytes.
#include <benchmark/benchmark.h>
#include <vorbis/vorbisfile.h>

#include <cstring>

#include "platform/audio/audio_device.h"
#include "sound/bgm_stream.h"
#include "sound/ogg_mem_decoder.h"
#include "tools/sounds/ogg_writer.h"
#include "tools/sounds/wave_builder.h"

namespace {

// Encoded once and kept for the whole process, so the decoders and memory streams can point into
// it.
const std::vector<uint8_t>& Music() {
    static const auto ogg = [] {
        auto a = sounds::Sine(44100, 2, 44100 * 30, 440, 0.3);
        auto b = sounds::Sine(44100, 2, 44100 * 30, 660, 0.2);
        // The peaks of 0.3 and 0.2 add up to at most 0.5 of full scale, so the sum fits in 16
        // bits.
        for (size_t i = 0; i < a.size(); ++i) a[i] = int16_t(a[i] + b[i]);
        return sounds::EncodeOggVorbis(a, 2, 44100, 0.4f);
    }();
    return ogg;
}

// libvorbisfile alone over memory: the baseline.
size_t PlainDecode(size_t bytes) {
    struct Mem {
        const uint8_t* p;
        size_t n, at;
    } mem{Music().data(), Music().size(), 0};
    // With the seek, tell and close callbacks null, libvorbisfile treats the data as a stream it
    // cannot seek and reads it forwards only.
    ov_callbacks cb{};
    cb.read_func = [](void* out, size_t size, size_t count, void* user) -> size_t {
        auto* m = static_cast<Mem*>(user);
        // Follows fread: the request is cut to the bytes left, the result counts items, and 0
        // means the end.
        size_t n = std::min(m->n - m->at, size * count);
        std::memcpy(out, m->p + m->at, n);
        m->at += n;
        return size ? n / size : 0;
    };
    OggVorbis_File vf;
    ov_open_callbacks(&mem, &vf, nullptr, 0, cb);
    std::vector<char> out(bytes);
    size_t done = 0;
    int section = 0;
    while (done < bytes) {
        // One call often returns less than asked, hence the loop. The arguments 0, 2, 1 select
        // little-endian, 16-bit, signed samples.
        long n = ov_read(&vf, out.data() + done, int(std::min<size_t>(bytes - done, 1 << 16)), 0, 2, 1, &section);
        // 0 is the end of the stream and a negative value an error; either ends the decode early.
        if (n <= 0) break;
        done += size_t(n);
    }
    ov_clear(&vf);
    return done;
}

// Opening, allocating and decoding are all timed. The buffer can only be sized after Open.
void BM_DecodeWhole30s(benchmark::State& state) {
    for (auto _ : state) {
        COggMemDecoder dec;
        dec.Open(Music().data(), Music().size());
        std::vector<uint8_t> pcm(dec.GetPcmSize());
        dec.DecodeAll(pcm.data(), pcm.size());
        benchmark::DoNotOptimize(pcm.data());
    }
}
BENCHMARK(BM_DecodeWhole30s)->Unit(benchmark::kMillisecond);

void BM_PlainVorbisfile30s(benchmark::State& state) {
    // Four bytes per stereo frame: 44100 * 4 * 30 = 5,292,000 bytes.
    for (auto _ : state) benchmark::DoNotOptimize(PlainDecode(size_t(44100) * 4 * 30));
}
BENCHMARK(BM_PlainVorbisfile30s)->Unit(benchmark::kMillisecond);

// OpenTrack and Play: the first three quarters (9 s) decoded on the caller's thread.
void BM_StartFill9s(benchmark::State& state) {
    platform::ManualAudioDevice output;
    output.Open(44100);
    CBgmStream bgm;
    // Fills only the loop segment and ignores the track name, so each OpenTrack gets the same
    // music from its beginning.
    auto open = [](BgmSegmentRecord&, BgmSegmentRecord& loop) {
        loop.handle = MakeMemoryStream(Music().data(), uint32_t(Music().size()));
        loop.end = Music().size();
        return true;
    };
    auto close = [](std::unique_ptr<CFileStream>& a, std::unique_ptr<CFileStream>& b) {
        a.reset();
        b.reset();
    };
    bgm.Create(&output.Mixer(), 44100, 2, 16, open, close, true);
    for (auto _ : state) {
        bgm.OpenTrack("", "M");
        bgm.Play(0, true);
    }
    bgm.Destroy();
}
BENCHMARK(BM_StartFill9s)->Unit(benchmark::kMillisecond);

// Nine seconds are 1,587,600 bytes; PlainDecode's own opening is timed too, as OpenTrack is above.
void BM_PlainVorbisfile9s(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(PlainDecode(size_t(44100) * 4 * 9));
}
BENCHMARK(BM_PlainVorbisfile9s)->Unit(benchmark::kMillisecond);

}  // namespace
