/*
 * Builds one sorted pack, one empty one, and three with the sorting, the sizes and offsets, or the
 * count overridden.
 */
#include "fuzz/seeds.h"
#include "tools/packs/pack_writer.h"

std::vector<FuzzSeed> TmFuzzSeeds() {
    using tools::PackFile;
    // The 12-letter name fills the 12 bytes the target reads for a name, leaving no zero to end
    // it.
    const std::vector<PackFile> files = {{"A B.KKP", {1}}, {"A.KKP", std::vector<uint8_t>(30, 2)},
                                         {"ABCDEFGHIJKL", {3, 3}}, {"z.ogg", {4}}, {"M", {}}};
    tools::PackOptions unsorted;
    unsorted.sort = false;
    tools::PackOptions bigSizes;
    // Near the 32-bit top a sum wraps: 0xFFFFFFF0 + 0x20 gives 0x10.
    bigSizes.sizes = {{0, 0xFFFFFFF0u}, {2, 1000}};
    bigSizes.offsets = {{3, 0xFFFFFF00u}};
    tools::PackOptions bigCount;
    // With 20-byte records this count needs 2^32 + 4 bytes, which is 4 in 32 bits.
    bigCount.sm2Count = 0x0CCCCCCD;
    return {
        {"sorted", tools::WriteSm2Pack(files)},
        {"empty", tools::WriteSm2Pack({})},
        {"unsorted", tools::WriteSm2Pack(files, unsorted)},
        {"bigsizes", tools::WriteSm2Pack(files, bigSizes)},
        {"bigcount", tools::WriteSm2Pack(files, bigCount)},
    };
}
