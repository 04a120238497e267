/*
 * Turns the bytes of a cursor or icon file into one RGBA picture. DecodeCursorFile checks the
 * directory, keeps the entries whose data lies inside the file and tries them by their distance
 * from 32x32; DecodeBitmap then checks and unpacks a single entry. Sizes and offsets come from the
 * file, so each is tested against the bytes left before it is used.
 */
#include "platform/cursor_file.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace platform {
namespace {

constexpr int MAX_SIDE = 256;

uint16_t Le16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }
uint32_t Le32(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24; }

// A directory entry. Its width and height only rank the candidates; the picture's real size comes
// from the bitmap header.
struct Entry {
    int width, height, hotX, hotY;
    uint32_t size, offset;
};

// One bitmap (header, palette, colour rows, mask rows, rows bottom-up).
std::optional<CursorImage> DecodeBitmap(const uint8_t* p, size_t n, const Entry& entry) {
    if (n < 40) return std::nullopt;
    const uint32_t headerSize = Le32(p);
    const int32_t width = int32_t(Le32(p + 4));
    const int32_t doubleHeight = int32_t(Le32(p + 8));
    const uint16_t bpp = Le16(p + 14);
    const uint32_t compression = Le32(p + 16);
    const uint32_t colorsUsed = Le32(p + 32);
    if (headerSize < 40 || headerSize > n) return std::nullopt;
    if (width <= 0 || width > MAX_SIDE || doubleHeight <= 0 || doubleHeight > 2 * MAX_SIDE) return std::nullopt;
    if (compression != 0 && !(compression == 3 && bpp == 32)) return std::nullopt;
    if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 24 && bpp != 32) return std::nullopt;
    // The header's height counts the colour rows and the mask rows together: 64 means a picture 32
    // high. A value of 1 halves to 0 and is refused next.
    const int height = doubleHeight / 2;
    if (height <= 0) return std::nullopt;

    size_t at = headerSize;
    if (compression == 3) at += 12;  // the three channel masks after a plain header
    std::vector<uint32_t> palette;
    if (bpp <= 8) {
        const uint32_t count = colorsUsed ? colorsUsed : (1u << bpp);
        // Compares by division, so a huge count from the file cannot overflow a multiplication. A
        // count of 0 was already replaced by the full palette, 16 entries at 4 bits.
        if (count > 256u || (n - std::min(n, at)) / 4 < count) return std::nullopt;
        for (uint32_t i = 0; i < count; ++i) palette.push_back(Le32(p + at + 4 * i));
        at += 4 * size_t(count);
    }
    // Rows are padded to 4 bytes: 5 pixels at 24 bits are 120 bits, which take 16 bytes.
    const size_t colorStride = ((size_t(width) * bpp + 31) / 32) * 4;
    const size_t maskStride = ((size_t(width) + 31) / 32) * 4;
    // Testing at > n first keeps the unsigned subtraction from wrapping; the mask test below
    // relies on it too.
    if (at > n || (n - at) < colorStride * size_t(height)) return std::nullopt;
    const uint8_t* colors = p + at;
    at += colorStride * size_t(height);
    // 32-bit images may leave the mask out; they carry alpha of their own.
    const bool haveMask = n - at >= maskStride * size_t(height);
    if (!haveMask && bpp != 32) return std::nullopt;
    const uint8_t* mask = haveMask ? p + at : nullptr;

    CursorImage image;
    image.width = width;
    image.height = height;
    // The hot spot is pulled inside the picture, since the directory may name a point beyond it.
    image.hotX = std::min(entry.hotX, width - 1);
    image.hotY = std::min(entry.hotY, height - 1);
    image.rgba.resize(size_t(width) * height * 4);
    bool anyAlpha = false;
    for (int y = 0; y < height; ++y) {
        const uint8_t* row = colors + colorStride * size_t(height - 1 - y);
        const uint8_t* mrow = mask ? mask + maskStride * size_t(height - 1 - y) : nullptr;
        for (int x = 0; x < width; ++x) {
            uint32_t bgra = 0;
            switch (bpp) {
                case 32: bgra = Le32(row + 4 * size_t(x)); break;
                case 24: bgra = uint32_t(row[3 * x]) | uint32_t(row[3 * x + 1]) << 8 | uint32_t(row[3 * x + 2]) << 16; break;
                default: {
                    const size_t bit = size_t(x) * bpp;
                    // The leftmost pixel sits in the highest bits. At 4 bits, x = 3 gives bit 12:
                    // byte 1, shifted by 0, the low half.
                    const unsigned index = (row[bit / 8] >> (8 - bpp - bit % 8)) & ((1u << bpp) - 1);
                    // A palette may be shorter than the depth allows; an index past its end
                    // becomes black.
                    bgra = index < palette.size() ? palette[index] : 0;
                }
            }
            const bool transparent = mrow && ((mrow[x / 8] >> (7 - x % 8)) & 1);
            uint8_t* out = &image.rgba[(size_t(y) * width + x) * 4];
            // The value holds blue in its lowest byte, so red and blue change places for RGBA.
            out[0] = uint8_t(bgra >> 16);
            out[1] = uint8_t(bgra >> 8);
            out[2] = uint8_t(bgra);
            if (bpp == 32) {
                out[3] = uint8_t(bgra >> 24);
                anyAlpha = anyAlpha || out[3] != 0;
            }
            if (bpp != 32) {
                // A masked pixel with colour would invert the screen; it is shown as nothing.
                out[3] = transparent ? 0 : 255;
                if (transparent) out[0] = out[1] = out[2] = 0;
            }
        }
    }
    if (bpp == 32 && !anyAlpha) {
        // No alpha anywhere: the mask decides.
        for (int y = 0; y < height; ++y) {
            const uint8_t* mrow = mask ? mask + maskStride * size_t(height - 1 - y) : nullptr;
            for (int x = 0; x < width; ++x)
                image.rgba[(size_t(y) * width + x) * 4 + 3] = (mrow && ((mrow[x / 8] >> (7 - x % 8)) & 1)) ? 0 : 255;
        }
    }
    return image;
}

}  // namespace

std::optional<CursorImage> DecodeCursorFile(const uint8_t* bytes, size_t size) {
    if (!bytes || size < 6) return std::nullopt;
    const uint16_t reserved = Le16(bytes), type = Le16(bytes + 2), count = Le16(bytes + 4);
    if (reserved != 0 || (type != 1 && type != 2) || count == 0) return std::nullopt;
    // Each directory entry takes 16 bytes after the 6-byte header, so 38 bytes have room for two.
    if ((size - 6) / 16 < count) return std::nullopt;
    std::vector<Entry> entries;
    for (int i = 0; i < count; ++i) {
        const uint8_t* e = bytes + 6 + 16 * i;
        // A side stored as 0 means 256, which does not fit in a byte. Only cursors (type 2) keep a
        // hot spot in these fields; icons get 0, 0.
        Entry entry{e[0] ? e[0] : 256, e[1] ? e[1] : 256, type == 2 ? Le16(e + 4) : 0, type == 2 ? Le16(e + 6) : 0,
                    Le32(e + 8), Le32(e + 12)};
        // The offset is tested first so that size - offset cannot wrap. A bad entry is passed
        // over, and the others still count.
        if (entry.offset > size || entry.size > size - entry.offset) continue;
        entries.push_back(entry);
    }
    // Nearest to 32x32 first; the first of equals wins.
    std::optional<CursorImage> best;
    int bestDistance = 1 << 30;
    for (const Entry& entry : entries) {
        const int distance = std::abs(entry.width - 32) + std::abs(entry.height - 32);
        // bestDistance moves only after a successful decode, so a damaged 32x32 entry leaves the
        // place open to a farther one. Sizes 16x16 and 48x48 are both 32 away, and the earlier
        // wins.
        if (distance >= bestDistance) continue;
        auto image = DecodeBitmap(bytes + entry.offset, entry.size, entry);
        if (image) {
            best = std::move(image);
            bestDistance = distance;
        }
    }
    return best;
}

}  // namespace platform
