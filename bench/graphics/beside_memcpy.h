#pragma once
// Times a piece of work and a memcpy of the same number of bytes in turn, every
// iteration, so both run under the same conditions of the same run. The case's time
// is the work's alone (register it with UseManualTime), and x_memcpy is the work's
// time over the copy's.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <vector>

template <class Work>
void RunBesideMemcpy(benchmark::State& state, size_t bytes, Work&& work) {
    using Clock = std::chrono::steady_clock;
    std::vector<uint8_t> from(bytes, 1), to(bytes, 2);
    Clock::duration worked{}, copied{};
    for (auto _ : state) {
        const auto start = Clock::now();
        work();
        benchmark::ClobberMemory();
        const auto between = Clock::now();
        std::memcpy(to.data(), from.data(), bytes);
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
        const auto end = Clock::now();
        worked += between - start;
        copied += end - between;
        state.SetIterationTime(std::chrono::duration<double>(between - start).count());
    }
    if (copied.count() > 0) state.counters["x_memcpy"] = double(worked.count()) / double(copied.count());
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes));
}
