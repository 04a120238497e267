/*
 * Builds four small rule masks, two of them through the writer that takes header fields
 * separately.
 */
#include "fuzz/seeds.h"
#include "tools/masks/rule_mask_writer.h"

std::vector<FuzzSeed> TmFuzzSeeds() {
    // Fifteen values, one for each pixel of the 5 x 3 mask.
    const std::vector<uint8_t> small = {0, 64, 128, 255, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
    return {
        {"padded.bin", tools::WriteRuleMask(5, 3, small)},
        {"radial.bin", tools::WriteRuleMask(16, 12, *tools::RuleMaskPattern("radial", 16, 12))},
        {"tall.bin", tools::WriteRuleMaskHeader(4, 9, 4, 2, small)},
        {"headers.bin", tools::WriteRuleMaskHeader(3, 3, 0, 0, {})},
    };
}
