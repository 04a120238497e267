#pragma once
// Cursor and icon files (the directory-of-bitmaps form Windows games ship)
// decoded from memory into an RGBA picture with its hot spot.
#include <cstddef>
#include <cstdint>
#include <optional>

#include "platform/host.h"

namespace platform {

// The image of the directory entry nearest 32x32; nullopt for anything that
// is not a well-formed cursor or icon file. Never reads outside the bytes.
std::optional<CursorImage> DecodeCursorFile(const uint8_t* bytes, size_t size);

}  // namespace platform
