/*
 * Decodes arbitrary bytes as an 8-bit picture and reads the final byte of its pixel buffer, so a
 * buffer shorter than stride times height is touched past its end.
 */
#include <cstddef>
#include <cstdint>

#include "graphics/image_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto s = CImageReader::Load256G(data, size);
    if (s) {
        volatile uint8_t last = s->Bits()[s->Stride() * size_t(s->Height()) - 1];
        (void)last;
    }
    return 0;
}
