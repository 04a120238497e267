/*
 * Decodes the 8-bit LZSS image: the tag is checked first, then the header is read strictly in file
 * order, and the rest of the data is unpacked straight into a new surface with the file's palette.
 */
#include <climits>
#include <cstring>

#include "graphics/image_formats.h"
#include "graphics/image_reader.h"
#include "graphics/lzss.h"
#include "resources/byte_reader.h"

int CImageReader::ReadTypeTag(ByteReader& file) {
    uint8_t tag[4];
    if (!file.Bytes(tag, 4)) return TAG_OTHER;
    // The tag is stored inverted, so '2' (0x32) appears in the file as 0xCD.
    for (auto& b : tag) b = uint8_t(~b);
    if (std::memcmp(tag, KKD_TAG_256G, 4) == 0) return TAG_256G;
    if (std::memcmp(tag, KKD_TAG_FULL, 4) == 0) return TAG_FULL;
    return TAG_OTHER;
}

std::unique_ptr<CSurface> CImageReader::Load256G(const uint8_t* data, size_t size) {
    ByteReader file(data, size);
    if (ReadTypeTag(file) != TAG_256G) return nullptr;
    return ReadLzss256(file);
}

std::unique_ptr<CSurface> CImageReader::ReadLzss256(ByteReader& file) {
    // The skips keep to the layout: 4 + 4 reaches the width at 8, 16 + 28 the palette at 44, and
    // 44 + 1024 + 4 the stream at 1072.
    file.Skip(4);
    const int32_t width = file.I32();
    const int32_t rawHeight = file.I32();
    file.Skip(28);
    const uint8_t* palette = file.View(1024);
    file.Skip(4);
    // A width of 0 or less would give no stride, and INT_MIN has no absolute value.
    if (!file.ok() || width <= 0 || rawHeight == 0 || rawHeight == INT_MIN) return nullptr;
    const int32_t height = rawHeight < 0 ? -rawHeight : rawHeight;
    auto surface = std::make_unique<CSurface>();
    if (!surface->Create8Bit(width, height, palette)) return nullptr;
    const size_t rest = file.Remaining();
    const uint8_t* stream = file.View(rest);
    // The output size counts whole strides, so any row padding is part of the stream.
    if (!DecodeLzss256(stream, rest, surface->Bits(), surface->Stride() * size_t(height))) return nullptr;
    return surface;
}
