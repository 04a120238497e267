/*
 * Turns a number into padded text in two stages: the magnitude's digits are collected in ASCII,
 * then sign, padding and digits are written out in the chosen character width.
 */
#include "graphics/number_format.h"

#include <algorithm>

namespace {

constexpr int32_t MAX_FULL_WIDTH_POSITIONS = 14;
constexpr int32_t MAX_HALF_WIDTH_POSITIONS = 30;

}  // namespace

std::string FormatNumberText(int32_t value, int32_t width, bool zeroPad, bool halfWidth, int language) {
    if (language < 0 || language > 3) return {};
    const bool full = language == 0 && !halfWidth;
    // The magnitude in 64 bits: the most negative value has no 32-bit opposite.
    uint64_t magnitude = value < 0 ? uint64_t(-int64_t(value)) : uint64_t(value);
    std::string digits;
    // Testing after the first round makes 0 yield the digit "0" rather than an empty string.
    do {
        digits.insert(digits.begin(), char('0' + magnitude % 10));
        magnitude /= 10;
    } while (magnitude != 0);
    const int32_t cap = full ? MAX_FULL_WIDTH_POSITIONS : MAX_HALF_WIDTH_POSITIONS;
    // The cap bounds only the padding, so a number longer than its width keeps all its digits. The
    // sign is extra: half-width -5 at width 3 with zeroPad gives -005.
    const int32_t positions = std::max(int32_t(digits.size()), std::clamp(width, 0, cap));
    const size_t pad = size_t(positions) - digits.size();
    std::string out;
    if (full) {
        if (value < 0) out += "\x81\x7C";  // －
        for (size_t i = 0; i < pad; ++i) out += zeroPad ? "\x82\x4F" : "\x81\x40";  // ０ or 　
        for (char d : digits) {
            out += '\x82';
            out += char(0x4F + (d - '0'));
        }
    } else {
        if (value < 0) out += '-';
        out.append(pad, zeroPad ? '0' : ' ');
        out += digits;
    }
    return out;
}
