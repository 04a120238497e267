/*
 * Wraps small PNGs with and without a cell table, and adds a bare PNG, as starting inputs for the
 * colour image loader.
 */
#include "fuzz/seeds.h"
#include "tools/images/kkp_writer.h"
#include "tools/images/png_writer.h"

std::vector<FuzzSeed> TmFuzzSeeds() {
    const auto rgba = WritePng(SolidPng(8, 6, 1, 2, 3, 128));
    const auto rgb = WritePng(SolidPng(5, 5, 9, 8, 7, 255, 2));
    // Both cells of the rgb seed reach outside this 5x5 picture; the second is 8x6.
    KkpLayout cells;
    cells.cellFlag = true;
    cells.cellPadding = 5;
    return {
        {"rgba.kkp", WriteKkp(rgba)},
        {"rgb-cells.kkp", WriteKkp(rgb, {{1, 2, 3, 4, 5, 6}, {-1, -2, 0, 0, 8, 6}}, cells)},
        {"plain.png", rgba},
    };
}
