// Both frame decoders over any bytes, into a small frame with guards round it.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "graphics/kan_decode.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    // The first byte picks the frame's width and the delta frame's offset in the file.
    const int32_t w = 1 + data[0] % 64, h = 1 + data[0] / 64;
    const size_t offset = data[1] % (size - 1);
    constexpr uint32_t GUARD = 0xA5A5A5A5;
    std::vector<uint32_t> pixels(size_t(w) * h + 2, GUARD);
    DecodeKanFullFrame(pixels.data() + 1, data + 2, size - 2, w, h);
    DecodeKanDeltaFrame(pixels.data() + 1, data + 1, size - 1, offset, w, h);
    if (pixels.front() != GUARD || pixels.back() != GUARD) std::abort();
    return 0;
}
