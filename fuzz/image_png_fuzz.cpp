#include <cstddef>
#include <cstdint>

#include "graphics/image_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto s = CImageReader::LoadPng(data, size);
    // A decoded surface must be whole: touch its last row and alpha byte.
    if (s) {
        volatile uint8_t last = s->Row(s->Height() - 1)[s->Width() * 4 - 1];
        if (s->AlphaPlane()) last = s->AlphaPlane()[size_t(s->Width()) * size_t(s->Height()) - 1];
        (void)last;
    }
    return 0;
}
