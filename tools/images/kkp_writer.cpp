/*
 * Builds the container in memory as header, key-scrambled PNG bytes, cell records and padding, in
 * that order. The header is filled first, from sizes alone, and a field overridden through the
 * layout changes what is written there without moving the data behind it.
 */
#include "tools/images/kkp_writer.h"

#include <cstring>

#include "graphics/image_formats.h"
#include "resources/byte_reader.h"

std::vector<uint8_t> WriteKkp(const std::vector<uint8_t>& png, const std::vector<SurfaceCell>& cells,
                              const KkpLayout& layout) {
    const bool withCells = layout.cellFlag || !cells.empty();
    // Padding counts towards the table length: two 12-byte cells and 5 bytes of padding give 29.
    const uint32_t cellsLength = uint32_t(cells.size() * KKP_CELL_SIZE + layout.cellPadding);
    std::vector<uint8_t> out(KKP_HEADER_SIZE, 0);
    std::memcpy(out.data(), KKP_SIGNATURE, 8);
    out[KKP_FLAGS_AT] = withCells ? KKP_FLAG_CELLS : 0;
    // Stored key field: the reader XORs it with the signature to get the key.
    uint8_t keyField[8];
    for (int i = 0; i < 8; ++i) keyField[i] = uint8_t(layout.key[size_t(i)] ^ KKP_SIGNATURE[i]);
    std::memcpy(out.data() + KKP_KEY_AT, keyField, 8);
    WriteLe32(&out[KKP_PAYLOAD_OFFSET_AT], layout.payloadOffset.value_or(uint32_t(KKP_HEADER_SIZE)));
    WriteLe32(&out[KKP_PAYLOAD_LENGTH_AT], layout.payloadLength.value_or(uint32_t(png.size())));
    WriteLe32(&out[KKP_CELLS_OFFSET_AT],
              layout.cellsOffset.value_or(withCells ? uint32_t(KKP_HEADER_SIZE + png.size()) : 0));
    WriteLe32(&out[KKP_CELLS_LENGTH_AT], layout.cellsLength.value_or(withCells ? cellsLength : 0));

    std::vector<uint8_t> payload = png;
    // The key index restarts at the payload, so byte 8 uses key byte 0 again; the cells appended
    // later stay unscrambled.
    for (size_t j = 0; j < payload.size(); ++j) payload[j] ^= layout.key[j % 8];
    out.insert(out.end(), payload.begin(), payload.end());
    for (const auto& c : cells) {
        uint8_t rec[KKP_CELL_SIZE];
        const int16_t v[6] = {c.destX, c.destY, c.srcX, c.srcY, c.width, c.height};
        // The unsigned cast keeps the bit pattern, so negative positions survive.
        for (int i = 0; i < 6; ++i) WriteLe16(rec + i * 2, uint16_t(v[i]));
        out.insert(out.end(), rec, rec + KKP_CELL_SIZE);
    }
    out.insert(out.end(), layout.cellPadding, 0xCC);
    return out;
}
