#pragma once
// Layouts of the image files, shared by the readers and the writers in tools/.
// The scrambled-PNG container:
#include <cstddef>
#include <cstdint>

inline constexpr uint8_t KKP_SIGNATURE[8] = {0x89, 'T', 'M', 'K', 'K', 'P', 0x0D, 0x1A};
inline constexpr size_t KKP_HEADER_SIZE = 36;
inline constexpr uint8_t KKP_FLAG_CELLS = 0x20;

// Field offsets inside the header.
inline constexpr size_t KKP_FLAGS_AT = 8;
inline constexpr size_t KKP_KEY_AT = 12;
inline constexpr size_t KKP_PAYLOAD_OFFSET_AT = 20;
inline constexpr size_t KKP_PAYLOAD_LENGTH_AT = 24;
inline constexpr size_t KKP_CELLS_OFFSET_AT = 28;
inline constexpr size_t KKP_CELLS_LENGTH_AT = 32;
inline constexpr size_t KKP_CELL_SIZE = 12;

// Layout of the 8-bit LZSS image.
inline constexpr char KKD_TAG_256G[4] = {'2', '5', '6', 'G'};
inline constexpr char KKD_TAG_HIGH[4] = {'H', 'I', 'G', 'H'};
inline constexpr char KKD_TAG_FULL[4] = {'F', 'U', 'L', 'L'};
inline constexpr size_t KKD_WIDTH_AT = 8;
inline constexpr size_t KKD_HEIGHT_AT = 12;
inline constexpr size_t KKD_PALETTE_AT = 44;
inline constexpr size_t KKD_STREAM_AT = 1072;
inline constexpr size_t LZSS_RING_SIZE = 4096;
inline constexpr size_t LZSS_RING_START = 4078;
inline constexpr size_t LZSS_MIN_MATCH = 3;
inline constexpr size_t LZSS_MAX_MATCH = 18;
