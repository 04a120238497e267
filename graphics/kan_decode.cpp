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
    // Four bytes can be loaded at once: the fourth is masked off.
    bool HasWide() const { return m_end - m_p >= 4; }
    uint32_t WidePixel() {
        uint32_t v;
        std::memcpy(&v, m_p, 4);
        m_p += 3;
        return v & 0x00FFFFFF;
    }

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
size_t CopyPixels(uint32_t* dest, size_t i, size_t n, size_t total, KanStream& s, PixelRun& run) {
    const size_t end = i + n;
    const size_t start = i;
    while (i < end) {
        if (run.owed) {
            const size_t k = std::min<size_t>(run.owed, end - i);
            std::fill(dest + i, dest + i + k, run.last);
            i += k;
            run.owed -= uint32_t(k);
            continue;
        }
        uint32_t p;
        if (s.HasWide()) p = s.WidePixel();
        else if (!s.Pixel(p)) break;
        dest[i++] = p;
        if (run.any && p == run.last && i < total) {
            const uint32_t c = s.Count();
            if (!s.ok()) break;
            run.owed = c > 2 ? c - 2 : 0;
        }
        run.last = p;
        run.any = true;
    }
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
