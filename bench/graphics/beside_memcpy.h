#pragma once
// Times a piece of work and a memcpy of the same number of bytes in turn, every
// iteration, so both run under the same conditions of the same run. The case's time
// is the work's alone (register it with UseManualTime), and x_memcpy is the median
// over the iterations of the work's time over the copy's just after it: a moment when
// another process takes the core then moves one pair, not the figure.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <vector>

// As RunBesideMemcpy (below), with a baseline of the case's own in place of the plain copy.
template <class Work, class Baseline>
void RunBeside(benchmark::State& state, size_t bytes, Work&& work, Baseline&& baseline) {
    using Clock = std::chrono::steady_clock;
    std::vector<double> ratios;
    ratios.reserve(size_t(state.max_iterations));
    for (auto _ : state) {
        const auto start = Clock::now();
        work();
        benchmark::ClobberMemory();
        const auto between = Clock::now();
        baseline();
        benchmark::ClobberMemory();
        const auto end = Clock::now();
        const std::chrono::duration<double> worked = between - start, copied = end - between;
        state.SetIterationTime(worked.count());
        if (copied.count() > 0) ratios.push_back(worked.count() / copied.count());
    }
    if (!ratios.empty()) {
        const auto middle = ratios.begin() + std::ptrdiff_t(ratios.size() / 2);
        std::nth_element(ratios.begin(), middle, ratios.end());
        state.counters["x_memcpy"] = *middle;
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes));
}

template <class Work>
void RunBesideMemcpy(benchmark::State& state, size_t bytes, Work&& work) {
    std::vector<uint8_t> from(bytes, 1), to(bytes, 2);
    RunBeside(state, bytes, work, [&] {
        std::memcpy(to.data(), from.data(), bytes);
        benchmark::DoNotOptimize(to.data());
    });
}
