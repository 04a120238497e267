/*
 * Builds six small PNG files as starting inputs. Five share the same 9 x 7 pixels and differ in
 * interlacing, bit depth or colour type.
 */
#include "fuzz/seeds.h"
#include "tools/images/png_writer.h"

std::vector<FuzzSeed> TmFuzzSeeds() {
    PngImage pattern = SolidPng(9, 7, 10, 200, 30, 77);
    // The products wrap at 256, so byte 20 is 260 - 256 = 4.
    for (size_t i = 0; i < pattern.rgba.size(); ++i) pattern.rgba[i] = uint8_t(i * 13);
    PngImage interlaced = pattern;
    interlaced.interlaced = true;
    PngImage deep = pattern;
    deep.bitDepth = 16;
    PngImage grey = pattern;
    grey.colourType = 0;
    PngImage palette = pattern;
    palette.colourType = 3;
    return {
        {"rgba.png", WritePng(pattern)},
        {"rgb.png", WritePng(SolidPng(4, 4, 1, 2, 3, 255, 2))},
        {"interlaced.png", WritePng(interlaced)},
        {"rgba16.png", WritePng(deep)},
        {"grey.png", WritePng(grey)},
        {"palette.png", WritePng(palette)},
    };
}
