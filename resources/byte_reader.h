#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>

// Little-endian reads of fixed-size fields.
inline uint16_t ReadLe16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }
inline uint32_t ReadLe32(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
inline void WriteLe16(uint8_t* p, uint16_t v) { p[0] = uint8_t(v); p[1] = uint8_t(v >> 8); }
inline void WriteLe32(uint8_t* p, uint32_t v) {
    p[0] = uint8_t(v); p[1] = uint8_t(v >> 8); p[2] = uint8_t(v >> 16); p[3] = uint8_t(v >> 24);
}

// A cursor over bytes that never reads past its end; a short read leaves ok() false
// and yields zeros, so a reader of game data can check once at the end.
class ByteReader {
public:
    ByteReader(const uint8_t* p, size_t n) : m_p(p), m_n(n) {}

    uint8_t U8() { return Take(1) ? m_p[m_at - 1] : 0; }
    uint16_t U16() { return Take(2) ? ReadLe16(m_p + m_at - 2) : 0; }
    uint32_t U32() { return Take(4) ? ReadLe32(m_p + m_at - 4) : 0; }
    int32_t I32() { return int32_t(U32()); }
    bool Bytes(void* out, size_t n) {
        if (!Take(n)) return false;
        if (n) std::memcpy(out, m_p + m_at - n, n);
        return true;
    }
    // A view of the next n bytes, or nullptr when fewer remain.
    const uint8_t* View(size_t n) { return Take(n) ? m_p + m_at - n : nullptr; }
    bool Skip(size_t n) { return Take(n); }
    bool Seek(size_t at) {
        if (at > m_n) { m_ok = false; m_at = m_n; return false; }
        m_at = at;
        return true;
    }

    size_t Position() const { return m_at; }
    size_t Size() const { return m_n; }
    size_t Remaining() const { return m_n - m_at; }
    bool ok() const { return m_ok; }

private:
    bool Take(size_t n) {
        if (n > m_n - m_at) { m_ok = false; m_at = m_n; return false; }
        m_at += n;
        return true;
    }
    const uint8_t* m_p;
    size_t m_n;
    size_t m_at = 0;
    bool m_ok = true;
};
