/*
 * Writes cursor files at four colour depths, plus one file of three pictures with mixed sizes and
 * depths, as starting inputs for the cursor decoder.
 */
#include "fuzz/seeds.h"
#include "tools/cursors/cursor_writer.h"

std::vector<FuzzSeed> TmFuzzSeeds() {
    std::vector<FuzzSeed> seeds;
    for (int bpp : {1, 8, 24, 32}) {
        auto picture = tools::MakeHalfCursor(32, 32, 10, 20, 30, bpp);
        // Off-centre but inside the 32x32 picture, as the target traps on a decoded hot spot
        // outside 0 to 31.
        picture.hotX = 3;
        picture.hotY = 30;
        seeds.push_back({"cursor" + std::to_string(bpp), tools::WriteCursorFile({picture})});
    }
    auto noAlpha = tools::MakeHalfCursor(16, 16, 1, 2, 3, 32);
    noAlpha.alphaInColour = false;
    seeds.push_back({"icon_three", tools::WriteCursorFile({tools::MakeHalfCursor(16, 16, 1, 1, 1, 8), noAlpha,
                                                           tools::MakeHalfCursor(48, 48, 5, 5, 5, 24)},
                                                          true)});
    return seeds;
}
