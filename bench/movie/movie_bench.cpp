// Movie pictures at 800x600: decoding and scaling one, and presenting one,
// each beside a memcpy of the same frame in the same run; the share of a core
// that playing a 10-second movie headless takes; and opening and starting a
// 10-minute movie beside decoding its whole sound, with the memory it holds.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <ctime>
#include <vector>

#include "platform/clock.h"
#include "platform/headless_host.h"
#include "platform/sdl_host.h"
#include "platform/movie/movie_decoder.h"
#include "sound/movie_player.h"
#include "tools/movies/movie_writer.h"
#include "tools/testgame/temp_game.h"

namespace {

constexpr size_t FRAME_BYTES = 800 * 600 * 4;

// Writes the movie on the first request for a codec and returns the stored path afterwards, so the
// cases share one file per codec. The reference stays valid because the paths are static.
const std::string& MoviePath(tools::MovieVideo video) {
    static tools::TempGame game;
    static std::string paths[2];
    std::string& path = paths[video == tools::MovieVideo::Mjpeg ? 0 : 1];
    if (path.empty()) {
        tools::MovieRecipe recipe;
        recipe.width = 800;
        recipe.height = 600;
        recipe.fps = 25;
        // 250 pictures at 25 a second last 10 seconds, 40 ms each. The 40 ms step in the decoding
        // case and the 10.0 in the headless core share rely on these two numbers.
        recipe.frames = 250;
        recipe.video = video;
        path = game.Path(video == tools::MovieVideo::Mjpeg ? "m.avi" : "p.avi");
        tools::WriteMovie(path, recipe);
    }
    return path;
}

// Seconds per memcpy of one frame, measured now.
double MemcpySeconds() {
    static std::vector<uint8_t> a(FRAME_BYTES, 1), b(FRAME_BYTES);
    // One copy is too short to time well, so the result is the mean of 200.
    const int n = 200;
    const auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < n; ++i) {
        std::memcpy(b.data(), a.data(), FRAME_BYTES);
        benchmark::DoNotOptimize(b.data());
        benchmark::ClobberMemory();
    }
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count() / n;
}

void BM_MovieDecodeAndScale800x600(benchmark::State& state) {
    const auto video = state.range(0) == 0 ? tools::MovieVideo::Mjpeg : tools::MovieVideo::Mpeg4;
    auto movie = platform::MovieDecoder::Open(MoviePath(video));
    std::vector<uint32_t> picture(800 * 600);
    uint32_t ms = 0;
    int64_t pictures = 0;
    const auto t0 = std::chrono::steady_clock::now();
    for (auto _ : state) {
        // Past the end the movie is opened again and the time goes back to 0, so the case can run
        // for any number of iterations. The benchmark's own timer is paused for the reopening.
        if (movie->IsOver(ms)) {
            state.PauseTiming();
            movie = platform::MovieDecoder::Open(MoviePath(video));
            ms = 0;
            state.ResumeTiming();
        }
        pictures += movie->PictureAt(ms, 800, 600, picture.data(), 800);
        // One picture's length at 25 a second, so each iteration asks for the next picture rather
        // than the same one twice.
        ms += 40;
    }
    const double each = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count() /
                        double(state.iterations());
    state.counters["x_memcpy"] = each / MemcpySeconds();
    state.counters["pictures"] = double(pictures);
}
BENCHMARK(BM_MovieDecodeAndScale800x600)->Arg(0)->Arg(1)->ArgName("mpeg4")->Unit(benchmark::kMillisecond);

void BM_MoviePresent800x600(benchmark::State& state) {
    platform::HeadlessHost host;
    host.CreateWindow("bench", false, 0, 0);
    CMoviePlayer movie(&host, nullptr);
    movie.Open(MoviePath(tools::MovieVideo::Mjpeg));
    movie.Play();
    const auto t0 = std::chrono::steady_clock::now();
    for (auto _ : state) {
        // Nothing calls Update in this loop, so the movie is not moved on and the time is that of
        // presenting its current picture again and again.
        movie.Repaint();
        benchmark::DoNotOptimize(host.Frame().data());
    }
    const double each = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count() /
                        double(state.iterations());
    state.counters["x_memcpy"] = each / MemcpySeconds();
}
BENCHMARK(BM_MoviePresent800x600)->Unit(benchmark::kMicrosecond);

// Ten minutes of small pictures, 2 a second, with 22.05 kHz mono sound (about 26 MB of it).
const std::string& TenMinuteMoviePath() {
    static tools::TempGame game;
    static std::string path;
    if (path.empty()) {
        tools::MovieRecipe recipe;
        recipe.fps = 2;
        recipe.frames = 2 * 600;
        path = game.Path("ten.avi");
        tools::WriteMovie(path, recipe);
    }
    return path;
}

// Open and Play of the 10-minute movie, beside decoding its sound whole (what
// an open that kept the whole sound had to do first, into whole_sound_bytes).
// held_bytes is the sound the mixer holds for it while it plays.
void BM_MovieOpenTenMinutes(benchmark::State& state) {
    platform::HeadlessHost host;
    host.CreateWindow("bench", false, 0, 0);
    host.Audio().Open(44100);
    const std::string& path = TenMinuteMoviePath();
    double held = 0;
    const auto t0 = std::chrono::steady_clock::now();
    for (auto _ : state) {
        CMoviePlayer movie(&host, &host.Audio());
        if (!movie.Open(path) || !movie.Play()) {
            state.SkipWithError("the movie did not start");
            return;
        }
        held = double(movie.SoundBufferBytes());
        movie.Stop();
    }
    const double each = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count() /
                        double(state.iterations());
    const auto w0 = std::chrono::steady_clock::now();
    auto movie = platform::MovieDecoder::Open(path);
    std::vector<int16_t> stretch(44100);
    while (movie && movie->Sound() && movie->Sound()->Read(stretch.data(), 44100) == 44100) {
    }
    const double whole = std::chrono::duration<double>(std::chrono::steady_clock::now() - w0).count();
    state.counters["x_whole_sound_decode"] = each / whole;
    state.counters["whole_sound_bytes"] =
        movie && movie->Sound() ? double(movie->Sound()->FramesRead() * movie->Sound()->Channels() * 2) : 0;
    state.counters["held_bytes"] = held;
}
BENCHMARK(BM_MovieOpenTenMinutes)->Unit(benchmark::kMillisecond);

// Processor time of the whole process, all threads included. Time spent asleep does not count,
// which is why the core shares are built on it and not on a wall clock.
double CpuSeconds() {
    timespec t;
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// The passes of a 10-second movie at the 17 ms frame grid on the virtual clock.
void BM_MoviePlayTenSecondsHeadless(benchmark::State& state) {
    platform::HeadlessHost host;
    host.CreateWindow("bench", false, 0, 0);
    host.Audio().Open(44100);
    host.CatchUpSound();
    double cpu = 0;
    for (auto _ : state) {
        CMoviePlayer movie(&host, &host.Audio());
        movie.Open(MoviePath(tools::MovieVideo::Mjpeg));
        const double c0 = CpuSeconds();
        movie.Play();
        while (movie.PumpEvents() != CMoviePlayer::MOVIE_EVENT_COMPLETE) {
            platform::SleepMs(17);
            host.CatchUpSound();
            movie.Update();
        }
        cpu += CpuSeconds() - c0;
        movie.Stop();
    }
    state.counters["core_percent"] = 100.0 * cpu / (10.0 * double(state.iterations()));
}
BENCHMARK(BM_MoviePlayTenSecondsHeadless)->Unit(benchmark::kMillisecond)->Iterations(1);

// The same movie in a real window (under Xvfb in CI), in real time: the share
// of a core that decoding and presenting take while the movie plays.
void BM_MoviePlayTenSecondsWindow(benchmark::State& state) {
    platform::SdlHost host;
    if (!host.Init() || !host.CreateWindow("bench", false, 0, 0)) {
        state.SkipWithError("no display");
        return;
    }
    double cpu = 0, wall = 0;
    for (auto _ : state) {
        CMoviePlayer movie(&host, nullptr);
        movie.Open(MoviePath(tools::MovieVideo::Mjpeg));
        const double c0 = CpuSeconds();
        const auto t0 = std::chrono::steady_clock::now();
        movie.Play();
        platform::HostEvent event;
        while (movie.PumpEvents() != CMoviePlayer::MOVIE_EVENT_COMPLETE) {
            host.WaitEvent(event, 17);
            movie.Update();
        }
        cpu += CpuSeconds() - c0;
        wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        movie.Stop();
    }
    state.counters["core_percent"] = 100.0 * cpu / wall;
}
BENCHMARK(BM_MoviePlayTenSecondsWindow)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
