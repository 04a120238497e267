#include "graphics/effect_rule_mask.h"

#include <algorithm>
#include <cstdint>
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
    if (w <= 0 || w > RULE_MASK_MAX_SIDE || h > RULE_MASK_MAX_SIDE) return false;
    // A height of 0 or below names no rows: every value reads 0, so the transition still runs.
    if (h <= 0) {
        mask.assign(size_t(SCREEN_WIDTH) * SCREEN_HEIGHT, 0);
        return true;
    }
    // The file's rows run bottom up, each padded to four bytes; only the rows the window
    // samples are read, straight from the file.
    const size_t stride = (size_t(w) + 3) / 4 * 4;
    size_t column[SCREEN_WIDTH];
    for (int32_t i = 0; i < SCREEN_WIDTH; ++i) column[i] = size_t(int64_t(i) * w / SCREEN_WIDTH);
    mask.resize(size_t(SCREEN_WIDTH) * SCREEN_HEIGHT);
    size_t lastRow = SIZE_MAX;
    for (int32_t j = 0; j < SCREEN_HEIGHT; ++j) {
        uint8_t* out = mask.data() + size_t(j) * SCREEN_WIDTH;
        const size_t fileRow = size_t(h - 1 - int64_t(j) * h / SCREEN_HEIGHT);
        if (fileRow == lastRow) {
            std::memcpy(out, out - SCREEN_WIDTH, SCREEN_WIDTH);
            continue;
        }
        lastRow = fileRow;
        const size_t at = RULE_MASK_HEADER + fileRow * stride;
        // A row past the end of the file, or the part of one, reads 0.
        const size_t held = at < size ? std::min(size - at, size_t(w)) : 0;
        const size_t inside = size_t(std::lower_bound(column, column + SCREEN_WIDTH, held) - column);
        for (size_t i = 0; i < inside; ++i) out[i] = data[at + column[i]];
        std::memset(out + inside, 0, SCREEN_WIDTH - inside);
    }
    return true;
}
