// ADPCM decode throughput against a plain copy of the decoded bytes.
#include <benchmark/benchmark.h>

#include <cstring>

#include "platform/audio/adpcm.h"
#include "tools/sounds/wave_builder.h"

namespace {

// Ten seconds of stereo: 441,000 frames, 882,000 samples, 1,764,000 bytes. Made once, it is both
// the encoders' input and the source of the plain copy.
const std::vector<int16_t>& Tone() {
    static const auto tone = sounds::Sine(44100, 2, 44100 * 10, 440, 0.6);
    return tone;
}

// The blocks are static because the library may call this function several times while it settles
// the iteration count. The layout must repeat the channels and block size given to the encoder.
void BM_DecodeIma(benchmark::State& state) {
    static const auto blocks = sounds::EncodeImaAdpcm(Tone(), 2, 2048);
    const platform::AdpcmLayout layout{2, 2048, uint16_t(platform::ImaSamplesPerBlock(2, 2048))};
    for (auto _ : state) benchmark::DoNotOptimize(platform::DecodeImaAdpcm(blocks.data(), blocks.size(), layout));
    // Counts decoded bytes, two per sample, not ADPCM bytes, so the rate compares directly with
    // BM_CopyDecodedBytes.
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(Tone().size() * 2));
}
BENCHMARK(BM_DecodeIma)->Unit(benchmark::kMillisecond);

void BM_DecodeMs(benchmark::State& state) {
    static const auto blocks = sounds::EncodeMsAdpcm(Tone(), 2, 2048);
    const platform::AdpcmLayout layout{2, 2048, uint16_t(platform::MsSamplesPerBlock(2, 2048))};
    for (auto _ : state)
        benchmark::DoNotOptimize(platform::DecodeMsAdpcm(blocks.data(), blocks.size(), layout, sounds::MsStandardCoefs()));
    // Decoded bytes again, as for IMA.
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(Tone().size() * 2));
}
BENCHMARK(BM_DecodeMs)->Unit(benchmark::kMillisecond);

void BM_CopyDecodedBytes(benchmark::State& state) {
    std::vector<int16_t> dst(Tone().size());
    for (auto _ : state) {
        std::memcpy(dst.data(), Tone().data(), dst.size() * 2);
        benchmark::DoNotOptimize(dst.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(Tone().size() * 2));
}
BENCHMARK(BM_CopyDecodedBytes)->Unit(benchmark::kMillisecond);

}  // namespace
