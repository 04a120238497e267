/*
 * Opens the scrambled-PNG container: the header is checked, a copy of the payload is unscrambled
 * and decoded as PNG, and the optional cell table is attached to the resulting surface. Data that
 * fails as a container is tried as a plain PNG.
 */
#include <cstring>
#include <new>
#include <vector>

#include "graphics/image_formats.h"
#include "graphics/image_reader.h"
#include "resources/byte_reader.h"

namespace {

// Whether [offset, offset + length) lies inside size bytes, without wrapping.
bool Inside(uint32_t offset, uint32_t length, size_t size) { return offset <= size && length <= size - offset; }

}  // namespace

void CImageReader::Descramble(uint8_t* keyField, const uint8_t* signature, uint8_t* payload, size_t length) {
    // The key is taken whole before the payload changes, in case the two overlap.
    uint8_t key[8];
    // A field byte 0x8B with signature byte 0x89 gives key byte 0x02, used for payload bytes 0, 8,
    // 16 and so on. The field then holds the key, so undoing the XOR with a second call needs the
    // original field again.
    for (int i = 0; i < 8; ++i) key[i] = uint8_t(keyField[i] ^ signature[i]);
    std::memcpy(keyField, key, 8);
    for (size_t j = 0; j < length; ++j) payload[j] ^= key[j & 7];
}

std::unique_ptr<CSurface> CImageReader::LoadColourImage(const uint8_t* data, size_t size) {
    auto surface = LoadKkp(data, size);
    return surface ? std::move(surface) : LoadPng(data, size);
}

std::unique_ptr<CSurface> CImageReader::LoadKkp(const uint8_t* data, size_t size) {
    // The size test comes first, since the fixed header reads below reach up to byte 36.
    if (size < KKP_HEADER_SIZE || std::memcmp(data, KKP_SIGNATURE, 8) != 0) return nullptr;
    uint8_t keyField[8];
    std::memcpy(keyField, data + KKP_KEY_AT, 8);
    const uint32_t payloadOffset = ReadLe32(data + KKP_PAYLOAD_OFFSET_AT);
    const uint32_t payloadLength = ReadLe32(data + KKP_PAYLOAD_LENGTH_AT);
    const bool hasCells = (data[KKP_FLAGS_AT] & KKP_FLAG_CELLS) != 0;
    const uint32_t cellsOffset = ReadLe32(data + KKP_CELLS_OFFSET_AT);
    const uint32_t cellsLength = ReadLe32(data + KKP_CELLS_LENGTH_AT);
    if (payloadLength == 0 || !Inside(payloadOffset, payloadLength, size)) return nullptr;
    // A cell table outside the file rejects the whole image before any decoding.
    if (hasCells && !Inside(cellsOffset, cellsLength, size)) return nullptr;

    // The file's bytes stay as they are: the payload is unscrambled in a copy.
    std::vector<uint8_t> payload;
    try {
        payload.assign(data + payloadOffset, data + payloadOffset + payloadLength);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
    Descramble(keyField, KKP_SIGNATURE, payload.data(), payload.size());
    auto surface = LoadPng(payload.data(), payload.size());
    if (!surface || !hasCells) return surface;

    // A partial last entry is ignored, so 30 bytes give 2 cells, and entries beyond
    // SURFACE_MAX_CELLS are dropped.
    const size_t count = std::min<size_t>(cellsLength / KKP_CELL_SIZE, SURFACE_MAX_CELLS);
    std::vector<SurfaceCell> cells(count);
    for (size_t i = 0; i < count; ++i) {
        const uint8_t* p = data + cellsOffset + i * KKP_CELL_SIZE;
        // The casts keep the sign: 0xFFFF becomes -1.
        cells[i] = {int16_t(ReadLe16(p)), int16_t(ReadLe16(p + 2)), int16_t(ReadLe16(p + 4)),
                    int16_t(ReadLe16(p + 6)), int16_t(ReadLe16(p + 8)), int16_t(ReadLe16(p + 10))};
    }
    surface->SetCells(cells.data(), cells.size());
    return surface;
}
