/*
 * Builds cursor and icon files in memory from RGBA pictures. WriteCursorFile first has Bitmap
 * encode each picture, because the directory in front needs the sizes, then writes the directory
 * and the bitmaps in the same order. Bitmap gives a header, a palette for small depths, the colour
 * rows and a one-bit mask. MakeHalfCursor supplies a simple picture to feed in.
 */
#include "tools/cursors/cursor_writer.h"

#include <cstddef>
#include <map>

using std::size_t;

namespace tools {
namespace {

void Put16(std::vector<uint8_t>& o, uint32_t v) {
    o.push_back(uint8_t(v));
    o.push_back(uint8_t(v >> 8));
}
void Put32(std::vector<uint8_t>& o, uint32_t v) {
    Put16(o, v & 0xFFFF);
    Put16(o, v >> 16);
}

std::vector<uint8_t> Bitmap(const CursorPicture& p) {
    std::vector<uint8_t> o;
    const int bpp = p.bitsPerPixel;
    // Palette for the small depths: every colour of the picture, in order of appearance.
    std::map<uint32_t, uint8_t> index;
    std::vector<uint32_t> palette;
    if (bpp <= 8) {
        for (size_t i = 0; i + 3 < p.rgba.size(); i += 4) {
            const uint32_t bgr = uint32_t(p.rgba[i + 2]) | uint32_t(p.rgba[i + 1]) << 8 | uint32_t(p.rgba[i]) << 16;
            // Once the palette is full, further colours are left out and their pixels fall back to
            // entry 0 below. Transparent pixels add their colour as well.
            if (!index.count(bgr) && palette.size() < (1u << bpp)) {
                index[bgr] = uint8_t(palette.size());
                palette.push_back(bgr);
            }
        }
    }
    Put32(o, 40);
    Put32(o, uint32_t(p.width));
    // The height in the header counts the colour rows and the mask rows together, so a 32-row
    // picture stores 64.
    Put32(o, uint32_t(p.height * 2));
    Put16(o, 1);
    Put16(o, uint16_t(bpp));
    Put32(o, 0);
    Put32(o, 0);
    Put32(o, 0);
    Put32(o, 0);
    Put32(o, bpp <= 8 ? uint32_t(palette.size()) : 0);
    Put32(o, 0);
    for (uint32_t c : palette) Put32(o, c);
    // Rows are padded to four bytes: 33 pixels at 1 bit need 5 bytes and take 8.
    const size_t colourStride = ((size_t(p.width) * bpp + 31) / 32) * 4;
    const size_t maskStride = ((size_t(p.width) + 31) / 32) * 4;
    for (int y = p.height - 1; y >= 0; --y) {
        std::vector<uint8_t> row(colourStride, 0);
        for (int x = 0; x < p.width; ++x) {
            // Relies on rgba holding width * height * 4 bytes.
            const uint8_t* px = &p.rgba[(size_t(y) * p.width + x) * 4];
            if (bpp == 32) {
                row[4 * x] = px[2];
                row[4 * x + 1] = px[1];
                row[4 * x + 2] = px[0];
                row[4 * x + 3] = p.alphaInColour ? px[3] : 0;
            } else if (bpp == 24) {
                row[3 * x] = px[2];
                row[3 * x + 1] = px[1];
                row[3 * x + 2] = px[0];
            } else {
                const uint32_t bgr = uint32_t(px[2]) | uint32_t(px[1]) << 8 | uint32_t(px[0]) << 16;
                const uint32_t i = index.count(bgr) ? index[bgr] : 0;
                const size_t bit = size_t(x) * bpp;
                // The leftmost pixel takes the highest bits: at 1 bit per pixel, x = 3 is shifted
                // left by 4. At 8 bits the shift is 0.
                row[bit / 8] |= uint8_t(i << (8 - bpp - bit % 8));
            }
        }
        o.insert(o.end(), row.begin(), row.end());
    }
    for (int y = p.height - 1; y >= 0; --y) {
        std::vector<uint8_t> row(maskStride, 0);
        // Only alpha 0 sets a mask bit; partly transparent pixels count as opaque here. Pixel x =
        // 9 sets 0x40 in byte 1.
        for (int x = 0; x < p.width; ++x)
            if (p.rgba[(size_t(y) * p.width + x) * 4 + 3] == 0) row[x / 8] |= uint8_t(0x80 >> (x % 8));
        o.insert(o.end(), row.begin(), row.end());
    }
    return o;
}

}  // namespace

std::vector<uint8_t> WriteCursorFile(const std::vector<CursorPicture>& pictures, bool icon) {
    std::vector<uint8_t> out;
    Put16(out, 0);
    Put16(out, icon ? 1 : 2);
    Put16(out, uint16_t(pictures.size()));
    std::vector<std::vector<uint8_t>> bitmaps;
    for (const auto& p : pictures) bitmaps.push_back(Bitmap(p));
    // The first bitmap follows the 6-byte header and the 16-byte entries, so with one picture it
    // starts at 22.
    uint32_t offset = uint32_t(6 + 16 * pictures.size());
    for (size_t i = 0; i < pictures.size(); ++i) {
        const auto& p = pictures[i];
        // The size fields are one byte wide, and 0 stands for 256.
        out.push_back(uint8_t(p.width >= 256 ? 0 : p.width));
        out.push_back(uint8_t(p.height >= 256 ? 0 : p.height));
        out.push_back(0);
        out.push_back(0);
        // The same two fields hold the hot spot in a cursor, but the plane count and bit depth in
        // an icon.
        Put16(out, icon ? 1 : uint32_t(p.hotX));
        Put16(out, icon ? uint32_t(p.bitsPerPixel) : uint32_t(p.hotY));
        Put32(out, uint32_t(bitmaps[i].size()));
        Put32(out, offset);
        offset += uint32_t(bitmaps[i].size());
    }
    for (const auto& b : bitmaps) out.insert(out.end(), b.begin(), b.end());
    return out;
}

CursorPicture MakeHalfCursor(int width, int height, uint8_t r, uint8_t g, uint8_t b, int bitsPerPixel) {
    CursorPicture p;
    p.width = width;
    p.height = height;
    p.bitsPerPixel = bitsPerPixel;
    p.rgba.resize(size_t(width) * height * 4);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            uint8_t* px = &p.rgba[(size_t(y) * width + x) * 4];
            // With an odd width the opaque side gets the extra column: of 5 columns, 0 and 1 are
            // transparent. The hot spot stays at its default, the top left corner, inside the
            // transparent part.
            const bool opaque = x >= width / 2;
            px[0] = opaque ? r : 0;
            px[1] = opaque ? g : 0;
            px[2] = opaque ? b : 0;
            px[3] = opaque ? 255 : 0;
        }
    return p;
}

}  // namespace tools
