/*
 * Replays arbitrary bytes as a drawing log on a fresh stage, then saves again whatever loaded.
 */
#include <cstddef>
#include <cstdint>

#include "fuzz/draw_op_fuzz_stage.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    DrawOpFuzzStage stage;
    CDrawOpLog log(&stage);
    if (log.Replay(data, size)) {
        // What was loaded can be saved again.
        const auto again = log.Serialize();
        // A saved log is empty or 16 bytes plus a multiple of 68: 220 = 16 + 3 * 68 passes.
        if (again.size() % 68 != 16 && !again.empty()) __builtin_trap();
    }
    return 0;
}
