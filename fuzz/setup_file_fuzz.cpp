/*
 * Looks up six keys of one section in arbitrary bytes and traps when a value exceeds 31 bytes
 * under the limit of 32.
 */
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/profile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The explicit size keeps embedded zero bytes in the text.
    const std::string text(reinterpret_cast<const char*>(data), size);
    for (const char* key : {"COMPANY", "KEY", "ICON", "HELP", "TITLE", "BGMTYPE"}) {
        const std::string value = platform::ReadProfileStringFrom(text, "StartUpInfo", key, "NoTitle", 32);
        if (value.size() > 31) __builtin_trap();
    }
    return 0;
}
