#include <cstddef>
#include <cstdint>
#include <vector>

#include "graphics/effect_rule_mask.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Kept between runs, so a run costs the reading rather than a fresh 800x600 buffer.
    static std::vector<uint8_t> mask;
    if (ReadRuleMask(data, size, mask)) {
        volatile uint8_t last = mask.back();
        (void)last;
    }
    return 0;
}
