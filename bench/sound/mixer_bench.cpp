// Mixing cost against the number of playing voices, reported as the share of
// one core that mixing 44.1 kHz stereo in real time takes; and the time from
// Play to the first non-zero sample at the output with 512-frame blocks.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <vector>

#include "platform/audio/audio_device.h"
#include "tools/sounds/wave_builder.h"

using namespace platform;

namespace {

constexpr size_t BLOCK = 512;

void AddVoices(AudioMixer& mixer, int voices) {
    // Sound effects at their own rates, as a game mixes them: 22050 mono and 44100 stereo.
    for (int v = 0; v < voices; ++v) {
        const bool stereo = v % 2 == 0;
        const uint32_t rate = stereo ? 44100 : 22050;
        auto bytes = sounds::Pcm16Bytes(sounds::Sine(rate, stereo ? 2 : 1, rate * 2, 220.0 + 10 * v, 0.02));
        AudioBufferId id = mixer.Create({{rate, uint16_t(stereo ? 2 : 1), 16}, bytes.size()});
        mixer.Write(id, 0, bytes.data(), bytes.size());
        mixer.SetVolume(id, -600);
        mixer.Play(id, true);
    }
}

void BM_MixVoices(benchmark::State& state) {
    ManualAudioDevice device;
    device.Open(44100);
    AddVoices(device.Mixer(), int(state.range(0)));
    std::vector<int16_t> out(BLOCK * 2);
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        device.Mixer().Render(out.data(), BLOCK);
        benchmark::DoNotOptimize(out.data());
    }
    // One block is 512 / 44100 s of sound; the share of a core is time spent / time played.
    const double spent = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const double played = double(state.iterations()) * double(BLOCK) / 44100.0;
    state.counters["core_percent"] = 100.0 * spent / played;
}
BENCHMARK(BM_MixVoices)->Arg(1)->Arg(8)->Arg(32)->Arg(41);

// Baseline: copying one block's output bytes per voice.
void BM_MemcpyVoices(benchmark::State& state) {
    const size_t voices = size_t(state.range(0));
    std::vector<int16_t> src(BLOCK * 2 * voices, 7), dst(BLOCK * 2);
    for (auto _ : state) {
        for (size_t v = 0; v < voices; ++v) std::memcpy(dst.data(), src.data() + v * BLOCK * 2, BLOCK * 4);
        benchmark::DoNotOptimize(dst.data());
    }
}
BENCHMARK(BM_MemcpyVoices)->Arg(1)->Arg(8)->Arg(32)->Arg(41);

// Play to the first non-zero output sample: the rest of the block being mixed
// when Play lands, at worst a whole block, plus the mixing of it.
void BM_PlayToSound(benchmark::State& state) {
    ManualAudioDevice device;
    device.Open(44100);
    AudioMixer& mixer = device.Mixer();
    auto bytes = sounds::Pcm16Bytes(sounds::Sine(44100, 2, 4410, 440, 0.5));
    bytes[0] = bytes[1] = bytes[2] = bytes[3] = 0x40;  // the first frame is not silent
    AudioBufferId id = mixer.Create({{44100, 2, 16}, bytes.size()});
    mixer.Write(id, 0, bytes.data(), bytes.size());
    std::vector<int16_t> out(BLOCK * 2);
    double worst = 0;
    for (auto _ : state) {
        mixer.SetPosition(id, 0);
        auto start = std::chrono::steady_clock::now();
        mixer.Play(id, false);
        // The output asks for its next block: up to one block period after Play.
        mixer.Render(out.data(), BLOCK);
        size_t first = 0;
        while (first < BLOCK && out[2 * first] == 0) ++first;
        double mixing = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        double latency = double(BLOCK) / 44100.0 + mixing + double(first) / 44100.0;
        worst = std::max(worst, latency);
        mixer.Stop(id);
    }
    state.counters["worst_ms"] = worst * 1000.0;
}
BENCHMARK(BM_PlayToSound);

}  // namespace
