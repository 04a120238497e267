/*
 * Decodes arbitrary bytes as a colour image and traps if the surface holds more than
 * SURFACE_MAX_CELLS cells.
 */
#include <cstddef>
#include <cstdint>

#include "graphics/image_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto s = CImageReader::LoadColourImage(data, size);
    if (s && s->CellCount() > SURFACE_MAX_CELLS) __builtin_trap();
    return 0;
}
