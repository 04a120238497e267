#pragma once
// What the wide blend paths ask of a row around its vectors: how sixteen alpha bytes
// read, how many pixels come before the destination's next wide boundary, and the
// requests for the bytes ahead.
#include <xmmintrin.h>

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

// Both pixel streams are asked for 768 bytes (twelve cache lines) ahead: the blends
// do enough work per line that the processor's own prefetching alone leaves them
// waiting on memory for about a tenth of a frame. Clear runs ask for nothing, so
// transparent areas still cost only their alpha.
inline void PrefetchAhead(const uint8_t* d, const uint8_t* s) {
    constexpr size_t AHEAD = 768;
    _mm_prefetch(reinterpret_cast<const char*>(d + AHEAD), _MM_HINT_T0);
    _mm_prefetch(reinterpret_cast<const char*>(s + AHEAD), _MM_HINT_T0);
}

}  // namespace pixel_paths
