#include "graphics/lzss.h"

#include <cstring>

#include "graphics/image_formats.h"

// The ring always holds the last 4096 bytes written, so ring slot p holds the
// output byte written dist = (r - p) mod 4096 steps ago (4096 when p = r), or its
// initial zero when fewer bytes have been written: the output itself serves as the ring.
bool DecodeLzss256(const uint8_t* in, size_t size, uint8_t* out, size_t total) {
    constexpr size_t mask = LZSS_RING_SIZE - 1;
    size_t at = 0, done = 0;
    unsigned flags = 0;
    while (done < total) {
        if ((flags & 0x100) == 0) {
            if (at >= size) return false;
            flags = in[at++] | 0xFF00u;  // the high byte counts the bits left
        }
        if (flags & 1) {
            if (at >= size) return false;
            out[done++] = in[at++];
        } else {
            if (size - at < 2) return false;
            const size_t b0 = in[at], b1 = in[at + 1];
            at += 2;
            const size_t position = b0 | (b1 & 0xF0) << 4;
            size_t length = (b1 & 0x0F) + LZSS_MIN_MATCH;
            if (length > total - done) length = total - done;
            const size_t r = (LZSS_RING_START + done) & mask;
            const size_t dist = ((r - position) & mask) ? ((r - position) & mask) : LZSS_RING_SIZE;
            size_t k = 0;
            // Slots not yet written still hold the ring's starting zeros.
            for (; k < length && dist > done + k; ++k) out[done + k] = 0;
            if (dist >= length) {
                std::memcpy(out + done + k, out + done + k - dist, length - k);
            } else if (dist == 1) {
                std::memset(out + done + k, out[done + k - 1], length - k);
            } else {
                // A match closer than its length repeats the bytes it has just written.
                for (; k < length; ++k) out[done + k] = out[done + k - dist];
            }
            done += length;
        }
        flags >>= 1;
    }
    return true;
}
