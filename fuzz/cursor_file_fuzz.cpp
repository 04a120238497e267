#include <cstddef>
#include <cstdint>

#include "platform/cursor_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (auto image = platform::DecodeCursorFile(data, size)) {
        // The picture must be exactly as large as it says.
        if (image->rgba.size() != size_t(image->width) * size_t(image->height) * 4) __builtin_trap();
        if (image->hotX < 0 || image->hotX >= image->width || image->hotY < 0 || image->hotY >= image->height)
            __builtin_trap();
    }
    return 0;
}
