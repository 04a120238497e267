#pragma once
// The two pixel codings of a frame animation. Both decoders take the bytes from
// the frame's data to the end of the file and never read past them: a stream
// that ends early leaves the rest of the frame as it was.
#include <cstddef>
#include <cstdint>

inline constexpr int32_t KAN_WIDTH = 800;
inline constexpr int32_t KAN_HEIGHT = 600;

// Run-length coded 3-byte pixels (blue, green, red) for every pixel of the frame.
void DecodeKanFullFrame(uint32_t* dest, const uint8_t* data, size_t size, int32_t w, int32_t h);
// Alternating copy and skip counts over the frame, the copied pixels coded as in a full frame.
// The first u32 of the data is the pixel stream's offset from the data's start, taken modulo
// 2^32 from the data's offset in the file, so it may point anywhere inside the file.
void DecodeKanDeltaFrame(uint32_t* dest, const uint8_t* file, size_t fileSize, size_t dataOffset, int32_t w,
                         int32_t h);
