#include "graphics/effect_rule_mask.h"

#include <algorithm>
#include <cstring>

#include "graphics/screen.h"

namespace {

int32_t ReadI32(const uint8_t* p) {
    return int32_t(uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24);
}

}  // namespace

bool ReadRuleMask(const uint8_t* data, size_t size, std::vector<uint8_t>& mask) {
    if (!data || size < RULE_MASK_HEADER) return false;
    const int32_t w = ReadI32(data + 18), h = ReadI32(data + 22);
    if (w <= 0 || h <= 0 || w > RULE_MASK_MAX_SIDE || h > RULE_MASK_MAX_SIDE) return false;
    // The file's rows run bottom up, each padded to four bytes.
    const size_t stride = (size_t(w) + 3) / 4 * 4;
    std::vector<uint8_t> raw(size_t(w) * size_t(h), 0);
    const size_t pixels = size - RULE_MASK_HEADER;
    for (int32_t i = 0; i < h; ++i) {
        const size_t at = size_t(i) * stride;
        if (at >= pixels) break;
        std::memcpy(raw.data() + size_t(h - 1 - i) * size_t(w), data + RULE_MASK_HEADER + at,
                    std::min(size_t(w), pixels - at));
    }
    // Nearest neighbour: the same source column for every row.
    size_t column[SCREEN_WIDTH];
    for (int32_t i = 0; i < SCREEN_WIDTH; ++i) column[i] = size_t(int64_t(i) * w / SCREEN_WIDTH);
    mask.resize(size_t(SCREEN_WIDTH) * SCREEN_HEIGHT);
    for (int32_t j = 0; j < SCREEN_HEIGHT; ++j) {
        const uint8_t* row = raw.data() + size_t(int64_t(j) * h / SCREEN_HEIGHT) * size_t(w);
        uint8_t* out = mask.data() + size_t(j) * SCREEN_WIDTH;
        for (int32_t i = 0; i < SCREEN_WIDTH; ++i) out[i] = row[column[i]];
    }
    return true;
}
