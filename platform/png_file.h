#pragma once
#include <cstdint>
#include <string>

namespace platform {

// Writes a B, G, R, X top-down picture as an RGB PNG file; false on failure.
bool WritePngFile(const std::string& path, const uint32_t* pixels, int width, int height);

}  // namespace platform
