/*
 * Builds plain packs from four small files or none, two of them with an offset or the directory
 * size overridden.
 */
#include "fuzz/seeds.h"
#include "tools/packs/pack_writer.h"

std::vector<FuzzSeed> TmFuzzSeeds() {
    using tools::PackFile;
    const std::vector<PackFile> files = {
        {"BG01.KKP", std::vector<uint8_t>(40, 1)}, {"ABCDEFGH.OGG", {2, 3}}, {"START.ISF", {4}}, {"EMPTY", {}}};
    tools::PackOptions decreasing;
    decreasing.offsets = {{1, 3}};
    tools::PackOptions longDir;
    // Four 16-byte records take 64 bytes; 79 is one short of a fifth.
    longDir.plainDirSize = 16 * 4 + 15;
    return {
        {"plain", tools::WritePlainPack(files)},
        {"empty", tools::WritePlainPack({})},
        {"decreasing", tools::WritePlainPack(files, decreasing)},
        {"longdir", tools::WritePlainPack(files, longDir)},
    };
}
