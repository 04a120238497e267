/*
 * Small 8-bit pictures packed in different ways, one with a negative height, as starting inputs
 * for the decoder.
 */
#include "fuzz/seeds.h"
#include "tools/images/kkd_writer.h"

std::vector<FuzzSeed> TmFuzzSeeds() {
    std::vector<uint8_t> map(24 * 10);
    // Runs of 30 equal bytes, cycling through 0 to 3, give the greedy packer repeats to find.
    for (size_t i = 0; i < map.size(); ++i) map[i] = uint8_t(i / 30 % 4);
    return {
        {"literal.kkd", WriteKkd(24, 10, GreyPalette(), LzssLiteralOnly(map))},
        {"greedy.kkd", WriteKkd(24, -10, GreyPalette(), LzssGreedy(map))},
        {"run.kkd", WriteKkd(5, 3, GreyPalette(), LzssStream().Literal(7).Match(4078, 18).Bytes())},
    };
}
