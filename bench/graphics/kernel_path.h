#pragma once
// Runs the pixel kernels on the path of a case's arg 0 (0 plain, 1 SSE2, 2 AVX2, 3 AVX-512) while
// it lives, so one run prints every path side by side; a path the processor lacks
// skips the case.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "graphics/pixel_kernels.h"

class KernelPathOfArg {
public:
    explicit KernelPathOfArg(benchmark::State& state)
        : m_bRuns(PixelPath(state.range(0)) <= FastestPixelPath()) {
        if (m_bRuns) {
            SetPixelPath(PixelPath(state.range(0)));
        } else {
            state.SkipWithError("the processor does not run this path");
        }
    }
    ~KernelPathOfArg() { SetPixelPath(FastestPixelPath()); }
    KernelPathOfArg(const KernelPathOfArg&) = delete;
    KernelPathOfArg& operator=(const KernelPathOfArg&) = delete;
    bool Runs() const { return m_bRuns; }

private:
    bool m_bRuns;
};

inline const std::vector<int64_t> KERNEL_PATHS = {0, 1, 2, 3};
