#pragma once
// What the wide blend paths ask of a row before its vectors: how sixteen alpha bytes
// read, and how many pixels come before the destination's next wide boundary.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace pixel_paths {

enum class AlphaRun { Clear, Opaque, Mixed };
inline AlphaRun ReadAlphaRun(const uint8_t* alpha) {
    uint64_t lo, hi;
    std::memcpy(&lo, alpha, 8);
    std::memcpy(&hi, alpha + 8, 8);
    if ((lo | hi) == 0) return AlphaRun::Clear;
    if ((lo & hi) == ~uint64_t(0)) return AlphaRun::Opaque;
    return AlphaRun::Mixed;
}

// Wide stores across two cache lines slow a row in cache by about a quarter, and a
// source whose rows fall like the destination's gets aligned loads with it.
inline size_t PixelsToAlign(const uint8_t* d, size_t n, size_t boundary) {
    const auto at = reinterpret_cast<uintptr_t>(d);
    return at % 4 != 0 ? 0 : std::min(n, size_t(boundary - at % boundary) % boundary / 4);
}

}  // namespace pixel_paths
