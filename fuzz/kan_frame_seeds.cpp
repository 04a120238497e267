/*
 * Encodes a 20-pixel row as a full frame, as a delta and as a delta built from chosen counts, each
 * behind the two choice bytes.
 */
#include "fuzz/seeds.h"
#include "tools/anims/kan_writer.h"

std::vector<FuzzSeed> TmFuzzSeeds() {
    // Two bytes of choices (a 20 x 1 frame, the delta at offset 0), then the frame data.
    auto seed = [](const std::vector<uint8_t>& frame) {
        // The target takes w = 1 + 19 % 64 = 20 and h = 1 + 19 / 64 = 1.
        std::vector<uint8_t> out{19, 0};
        out.insert(out.end(), frame.begin(), frame.end());
        return out;
    };
    std::vector<uint32_t> before(20, 0x101010), after(20, 0x101010);
    // Pixels 5 to 11 and the lone 15 change, leaving unchanged pixels between them.
    for (size_t i = 5; i < 12; ++i) after[i] = 0x00FF00;
    after[15] = 0x123456;
    std::vector<uint8_t> counts;
    for (uint32_t c : {0x7Fu, 0x80u, 0x7FFEu, 0x7FFFu, 480000u}) AppendKanCount(counts, c);
    return {
        {"full.bin", seed(EncodeKanFull(after))},
        {"delta.bin", seed(EncodeKanDelta(before, after))},
        {"counts.bin", seed(MakeKanDelta(counts, EncodeKanFull(after)))},
    };
}
