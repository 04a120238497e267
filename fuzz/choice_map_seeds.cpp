/*
 * Builds starting inputs for the choice map's fuzz target: nine 32-bit values for placement and
 * fill, followed by one 24x10 picture that the seeds share.
 */
#include <cstring>

#include "fuzz/seeds.h"
#include "tools/images/kkd_writer.h"

namespace {

// The placement and fill values, then the image file.
std::vector<uint8_t> Seed(std::initializer_list<int32_t> values, const std::vector<uint8_t>& image) {
    // The header is nine values of 4 bytes; a shorter list leaves the rest zero, a longer one
    // would write past it.
    std::vector<uint8_t> out(9 * 4, 0);
    size_t at = 0;
    for (int32_t v : values) {
        std::memcpy(out.data() + at, &v, 4);
        at += 4;
    }
    out.insert(out.end(), image.begin(), image.end());
    return out;
}

}  // namespace

std::vector<FuzzSeed> TmFuzzSeeds() {
    std::vector<uint8_t> pixels(24 * 10);
    for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = uint8_t(i % 3);
    const auto image = WriteKkd(24, 10, GreyPalette(), LzssLiteralOnly(pixels));
    // The ninth value carries the fill's byte and, in bit 0x100, its flag: 0x107 gives 7 with the
    // flag set.
    return {
        {"corner.bin", Seed({0, 0, 0, 0, 24, 10, 0, 0, 5}, image)},
        {"edges.bin", Seed({790, 595, 780, 590, 100, 100, 780, 590, 0x107}, image)},
        {"negative.bin", Seed({-1, -1, -50, -50, 1000, 1000, -30, -20, 3}, image)},
        {"huge.bin", Seed({800, 600, 0, 0, 0x7fffffff, 0x7fffffff, -0x7fffffff, 0x7fffffff, 1}, image)},
    };
}
