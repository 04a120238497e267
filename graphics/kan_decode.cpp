#include "graphics/kan_decode.h"

#include <algorithm>
#include <cstring>

namespace {

// A cursor over one stream of the file; a read past its end leaves ok false.
class KanStream {
public:
    KanStream(const uint8_t* p, size_t n) : m_p(p), m_end(p + n) {}
    bool ok() const { return m_ok; }
    // One count: a byte below 0x80, else two bytes of 15 bits, and from 0x7FFF on the u32 after them.
    uint32_t Count() {
        if (!Need(1)) return 0;
        const uint8_t b = *m_p++;
        if (b < 0x80) return b;
        if (!Need(1)) return 0;
        const uint32_t v = uint32_t(b & 0x7F) << 8 | *m_p++;
        if (v < 0x7FFF) return v;
        if (!Need(4)) return 0;
        uint32_t big;
        std::memcpy(&big, m_p, 4);
        m_p += 4;
        return big;
    }
    bool Pixel(uint32_t& out) {
        if (!Need(3)) return false;
        out = uint32_t(m_p[0]) | uint32_t(m_p[1]) << 8 | uint32_t(m_p[2]) << 16;
        m_p += 3;
        return true;
    }
    // The pixel loop reads straight from the bytes; Advance gives the cursor back.
    const uint8_t* At() const { return m_p; }
    const uint8_t* End() const { return m_end; }
    void Advance(const uint8_t* to) { m_p = to; }

private:
    bool Need(size_t n) {
        if (m_ok && size_t(m_end - m_p) >= n) return true;
        m_ok = false;
        return false;
    }
    const uint8_t* m_p;
    const uint8_t* m_end;
    bool m_ok = true;
};

// The pixel stream's state within one frame: the last pixel it gave and the copies of it still owed.
struct PixelRun {
    uint32_t last = 0;
    bool any = false;
    uint32_t owed = 0;
};

// Writes up to n pixels from the stream at dest[i...]; returns how many were written.
// A run count follows a pixel equal to the one before it unless that pixel ends the frame.
// The run's state is kept in locals: the pixels written could alias it.
size_t CopyPixels(uint32_t* dest, size_t i, size_t n, size_t total, KanStream& s, PixelRun& state) {
    const size_t start = i, end = i + n;
    uint32_t last = state.last, owed = state.owed;
    bool any = state.any;
    while (i < end) {
        if (owed) {
            const size_t k = std::min<size_t>(owed, end - i);
            uint32_t* d = dest + i;
            const uint32_t four[4] = {last, last, last, last};
            size_t j = 0;
            if (k <= 16 && end - i >= 16) {
                // A short run in a long span: sixteen copies at once, the ones past the run written over later.
                std::memcpy(d, four, sizeof four);
                std::memcpy(d + 4, four, sizeof four);
                std::memcpy(d + 8, four, sizeof four);
                std::memcpy(d + 12, four, sizeof four);
                j = k;
            }
            for (; j + 4 <= k; j += 4) std::memcpy(d + j, four, sizeof four);
            for (; j < k; ++j) d[j] = last;
            i += k;
            owed -= uint32_t(k);
            continue;
        }
        uint32_t p;
        if (!any) {
            // The first pixel of the frame starts no run.
            if (!s.Pixel(p)) break;
            dest[i++] = p;
            last = p;
            any = true;
            continue;
        }
        // The hot loop: pixels loaded four bytes at a time while four remain, until one repeats.
        const uint8_t* at = s.At();
        const uint8_t* const streamEnd = s.End();
        bool repeat = false;
        while (i < end) {
            // Four pixels from twelve bytes at once, while none of them repeats the one before it.
            while (end - i >= 4 && streamEnd - at >= 12) {
                uint32_t a, b, c;
                std::memcpy(&a, at, 4);
                std::memcpy(&b, at + 4, 4);
                std::memcpy(&c, at + 8, 4);
                const uint32_t p0 = a & 0x00FFFFFF, p1 = a >> 24 | (b & 0xFFFF) << 8;
                const uint32_t p2 = b >> 16 | (c & 0xFF) << 16, p3 = c >> 8;
                if (p0 == last || p1 == p0 || p2 == p1 || p3 == p2) break;
                dest[i] = p0;
                dest[i + 1] = p1;
                dest[i + 2] = p2;
                dest[i + 3] = p3;
                i += 4;
                at += 12;
                last = p3;
            }
            if (i >= end || streamEnd - at < 3) break;
            p = uint32_t(at[0]) | uint32_t(at[1]) << 8 | uint32_t(at[2]) << 16;
            at += 3;
            dest[i++] = p;
            if (p == last) {
                repeat = true;
                break;
            }
            last = p;
        }
        s.Advance(at);
        // Out of stream (the span may still want pixels) or the span is done.
        if (!repeat) break;
        if (i < total) {
            const uint32_t c = s.Count();
            if (!s.ok()) break;
            owed = c > 2 ? c - 2 : 0;
        }
    }
    state = {last, any, owed};
    return i - start;
}

}  // namespace

void DecodeKanFullFrame(uint32_t* dest, const uint8_t* data, size_t size, int32_t w, int32_t h) {
    if (w <= 0 || h <= 0) return;
    const size_t total = size_t(w) * size_t(h);
    KanStream s(data, size);
    PixelRun run;
    CopyPixels(dest, 0, total, total, s, run);
}

void DecodeKanDeltaFrame(uint32_t* dest, const uint8_t* file, size_t fileSize, size_t dataOffset, int32_t w,
                         int32_t h) {
    if (w <= 0 || h <= 0 || dataOffset > fileSize || fileSize - dataOffset < 4) return;
    uint32_t rel;
    std::memcpy(&rel, file + dataOffset, 4);
    const size_t pixels = size_t(uint32_t(uint32_t(dataOffset) + rel));
    if (pixels >= fileSize) return;
    KanStream control(file + dataOffset + 4, fileSize - dataOffset - 4);
    KanStream stream(file + pixels, fileSize - pixels);
    PixelRun run;
    const size_t total = size_t(w) * size_t(h);
    size_t i = 0;
    bool copying = true;
    while (i < total) {
        const uint32_t n = control.Count();
        if (!control.ok()) break;
        const size_t span = std::min<size_t>(n, total - i);
        if (copying) {
            const size_t got = CopyPixels(dest, i, span, total, stream, run);
            i += got;
            if (got < span) break;
        } else {
            i += span;
        }
        copying = !copying;
    }
}
