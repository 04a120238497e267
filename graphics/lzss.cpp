#include "graphics/lzss.h"

#include <array>

#include "graphics/image_formats.h"

bool DecodeLzss256(const uint8_t* in, size_t size, uint8_t* out, size_t total) {
    constexpr size_t mask = LZSS_RING_SIZE - 1;
    std::array<uint8_t, LZSS_RING_SIZE> ring{};
    size_t r = LZSS_RING_START;
    size_t at = 0, done = 0;
    unsigned flags = 0;
    while (done < total) {
        if ((flags & 0x100) == 0) {
            if (at >= size) return false;
            flags = in[at++] | 0xFF00u;  // the high byte counts the bits left
        }
        if (flags & 1) {
            if (at >= size) return false;
            const uint8_t b = in[at++];
            out[done++] = b;
            ring[r] = b;
            r = (r + 1) & mask;
        } else {
            if (size - at < 2) return false;
            const size_t b0 = in[at], b1 = in[at + 1];
            at += 2;
            size_t position = b0 | (b1 & 0xF0) << 4;
            size_t length = (b1 & 0x0F) + LZSS_MIN_MATCH;
            if (length > total - done) length = total - done;
            // Byte by byte through the ring: a match may repeat what it has just written.
            for (size_t k = 0; k < length; ++k) {
                const uint8_t b = ring[(position + k) & mask];
                out[done++] = b;
                ring[r] = b;
                r = (r + 1) & mask;
            }
        }
        flags >>= 1;
    }
    return true;
}
