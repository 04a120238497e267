#include "core/fast_memory.h"

#include <cstdint>
#include <cstring>

void FastCopy(void* destination, const void* source, size_t count) {
    auto* d = static_cast<uint8_t*>(destination);
    const auto* s = static_cast<const uint8_t*>(source);
    const size_t words = count / 4;
    for (size_t i = 0; i < words; ++i) std::memcpy(d + 4 * i, s + 4 * i, 4);
    for (size_t i = words * 4; i < count; ++i) d[i] = s[i];
}

void FastZero(void* destination, size_t count) {
    auto* d = static_cast<uint8_t*>(destination);
    const size_t words = count / 4;
    const uint32_t zero = 0;
    for (size_t i = 0; i < words; ++i) std::memcpy(d + 4 * i, &zero, 4);
    for (size_t i = words * 4; i < count; ++i) d[i] = 0;
}
