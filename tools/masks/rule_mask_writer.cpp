/*
 * Builds an 8-bit grey bitmap in one zero-filled buffer and pokes the header fields in at their
 * offsets, low byte first. The sizes shown in the header are separate from those that lay out the
 * pixels, so the two can disagree; WriteRuleMask passes the same pair for both. RuleMaskPattern
 * makes values in the top-down order the writers take.
 */
#include "tools/masks/rule_mask_writer.h"

#include <algorithm>
#include <cmath>

namespace tools {

namespace {

void Put16(std::vector<uint8_t>& out, size_t at, uint32_t v) {
    out[at] = uint8_t(v);
    out[at + 1] = uint8_t(v >> 8);
}

void Put32(std::vector<uint8_t>& out, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) out[at + size_t(i)] = uint8_t(v >> (8 * i));
}

// 14 bytes of file header, 40 of information header and 256 palette entries of 4 bytes.
constexpr size_t PIXELS_AT = 1078;

}  // namespace

std::vector<uint8_t> WriteRuleMaskHeader(int32_t headerW, int32_t headerH, int32_t w, int32_t h,
                                         const std::vector<uint8_t>& values) {
    // Rows are padded to four bytes: width 5 takes 8, width 8 stays 8. Negative sizes count as 0.
    const size_t stride = (size_t(std::max(w, 0)) + 3) / 4 * 4;
    const size_t rows = size_t(std::max(h, 0));
    std::vector<uint8_t> out(PIXELS_AT + stride * rows, 0);
    out[0] = 'B';
    out[1] = 'M';
    Put32(out, 2, uint32_t(out.size()));
    Put32(out, 10, uint32_t(PIXELS_AT));
    Put32(out, 14, 40);
    Put32(out, 18, uint32_t(headerW));
    Put32(out, 22, uint32_t(headerH));
    Put16(out, 26, 1);
    Put16(out, 28, 8);
    Put32(out, 34, uint32_t(stride * rows));
    Put32(out, 46, 256);
    for (uint32_t i = 0; i < 256; ++i) {
        uint8_t* entry = out.data() + 54 + i * 4;
        // The fourth byte of the entry stays 0.
        entry[0] = entry[1] = entry[2] = uint8_t(i);
    }
    // Bottom row first.
    for (size_t y = 0; y < rows; ++y) {
        for (size_t x = 0; x < size_t(std::max(w, 0)); ++x) {
            // With three rows, file row 0 takes row 2 of the values. Pixels beyond the end of a
            // short list become 0.
            const size_t from = (rows - 1 - y) * size_t(w) + x;
            out[PIXELS_AT + y * stride + x] = from < values.size() ? values[from] : 0;
        }
    }
    return out;
}

std::vector<uint8_t> WriteRuleMask(int32_t w, int32_t h, const std::vector<uint8_t>& values) {
    return WriteRuleMaskHeader(w, h, w, h, values);
}

std::optional<std::vector<uint8_t>> RuleMaskPattern(const std::string& kind, int32_t w, int32_t h) {
    std::vector<uint8_t> v(size_t(std::max(w, 0)) * size_t(std::max(h, 0)));
    // The distance from the centre to a corner, so the radial pattern falls to 0 exactly at the
    // corners.
    const double cx = (w - 1) / 2.0, cy = (h - 1) / 2.0, reach = std::hypot(cx, cy);
    for (int32_t y = 0; y < h; ++y) {
        for (int32_t x = 0; x < w; ++x) {
            double f;
            if (kind == "horizontal") f = w > 1 ? double(x) / (w - 1) : 0;
            else if (kind == "vertical") f = h > 1 ? double(y) / (h - 1) : 0;
            else if (kind == "diagonal") f = w + h > 2 ? double(x + y) / (w + h - 2) : 0;
            else if (kind == "radial") f = reach > 0 ? 1 - std::hypot(x - cx, y - cy) / reach : 1;
            else return std::nullopt;
            // Rounds to nearest: the middle of a 3x3 diagonal has f = 0.5 and becomes 128.
            v[size_t(y) * size_t(w) + size_t(x)] = uint8_t(std::lround(std::clamp(f, 0.0, 1.0) * 255));
        }
    }
    return v;
}

}  // namespace tools
