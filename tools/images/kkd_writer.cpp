/*
 * Writes 8-bit palette images whose pixels are an LZSS stream. LzssStream packs single literals
 * and matches; LzssLiteralOnly drives it without matches, and LzssGreedy takes the longest earlier
 * repeat it finds at each step. WriteKkd does no packing itself: it puts the header and palette in
 * front of a stream that is already packed.
 */
#include "tools/images/kkd_writer.h"

#include <cstring>
#include <stdexcept>

#include "graphics/image_formats.h"
#include "resources/byte_reader.h"

LzssStream& LzssStream::Literal(uint8_t b) {
    // A flag byte serves eight items, lowest bit first, and is reserved before their data. Its
    // place is kept as an index because the vector may move as it grows.
    if (m_nBits == 8) {
        m_FlagAt = m_Out.size();
        m_Out.push_back(0);
        m_nBits = 0;
    }
    m_Out[m_FlagAt] = uint8_t(m_Out[m_FlagAt] | 1 << m_nBits);
    ++m_nBits;
    m_Out.push_back(b);
    return *this;
}

LzssStream& LzssStream::Match(uint16_t position, uint8_t length) {
    if (length < LZSS_MIN_MATCH || length > LZSS_MAX_MATCH || position >= LZSS_RING_SIZE) {
        throw std::invalid_argument("match out of range");
    }
    if (m_nBits == 8) {
        m_FlagAt = m_Out.size();
        m_Out.push_back(0);
        m_nBits = 0;
    }
    // The flag bit stays 0, which marks a match.
    ++m_nBits;
    m_Out.push_back(uint8_t(position & 0xFF));
    // The second byte holds the top four position bits and the length above the minimum: position
    // 0xFEE at minimum length gives EE F0.
    m_Out.push_back(uint8_t((position >> 4 & 0xF0) | (length - LZSS_MIN_MATCH)));
    return *this;
}

std::vector<uint8_t> LzssStream::Bytes() const { return m_Out; }

std::vector<uint8_t> LzssLiteralOnly(const std::vector<uint8_t>& data) {
    LzssStream s;
    for (uint8_t b : data) s.Literal(b);
    return s.Bytes();
}

std::vector<uint8_t> LzssGreedy(const std::vector<uint8_t>& data) {
    // The decoder's ring starts as 4096 zeros with the write position at 4078, so
    // the stream is matched as if those zeros came before it: output byte i sits
    // at extended index i + 4096 and at ring slot (4078 + i) mod 4096.
    constexpr size_t N = LZSS_RING_SIZE;
    std::vector<uint8_t> ext(N, 0);
    ext.insert(ext.end(), data.begin(), data.end());
    // Reads three bytes, so callers make sure that i + 2 is inside ext.
    auto hash = [&](size_t i) { return (size_t(ext[i]) << 8 ^ size_t(ext[i + 1]) << 4 ^ ext[i + 2]) & 0xFFF; };
    std::vector<int64_t> head(4096, -1), prev(ext.size(), -1);
    size_t inserted = 0;
    // Only positions before the current one are entered, including those a match has jumped over,
    // so a candidate lies at least one byte back.
    auto insertUpTo = [&](size_t end) {
        for (; inserted < end && inserted + 2 < ext.size(); ++inserted) {
            const size_t h = hash(inserted);
            prev[inserted] = head[h];
            head[h] = int64_t(inserted);
        }
    };
    LzssStream s;
    size_t i = N;
    while (i < ext.size()) {
        insertUpTo(i);
        size_t bestLength = 0, bestAt = 0;
        if (i + 2 < ext.size()) {
            int chain = 0;
            // Chains run from newest to oldest, so the first candidate out of the window ends the
            // search. The limit of 512 bounds the time spent on repetitive data.
            for (int64_t c = head[hash(i)]; c >= 0 && i - size_t(c) <= N && chain < 512; c = prev[size_t(c)], ++chain) {
                // Distance 4096 reads the ring slot about to be written: the byte written 4096 steps ago.
                size_t len = 0;
                while (len < LZSS_MAX_MATCH && i + len < ext.size() && ext[size_t(c) + len] == ext[i + len]) ++len;
                // On equal lengths the nearer candidate stays.
                if (len > bestLength) {
                    bestLength = len;
                    bestAt = size_t(c);
                    if (len == LZSS_MAX_MATCH) break;
                }
            }
        }
        if (bestLength >= LZSS_MIN_MATCH) {
            // For a match in the leading zeros bestAt - N wraps around, but 4096 divides the range
            // of size_t, so the remainder is still right: bestAt 4095 gives slot 4077.
            const size_t ringPosition = (LZSS_RING_START + (bestAt - N)) % N;
            s.Match(uint16_t(ringPosition), uint8_t(bestLength));
            i += bestLength;
        } else {
            s.Literal(ext[i]);
            ++i;
        }
    }
    return s.Bytes();
}

KkdPalette GreyPalette() {
    KkdPalette p{};
    // The fourth byte of each entry stays 0 from the initialiser.
    for (int i = 0; i < 256; ++i) p[size_t(i) * 4] = p[size_t(i) * 4 + 1] = p[size_t(i) * 4 + 2] = uint8_t(i);
    return p;
}

std::vector<uint8_t> WriteKkd(int32_t width, int32_t height, const KkdPalette& palette,
                              const std::vector<uint8_t>& stream, const char* tag) {
    std::vector<uint8_t> out(KKD_STREAM_AT, 0);
    // The four tag characters are stored with their bits inverted, so 'A' (0x41) becomes 0xBE.
    for (int i = 0; i < 4; ++i) out[size_t(i)] = uint8_t(~uint8_t(tag[i]));
    WriteLe32(&out[4], 40);  // the bitmap header's own size
    WriteLe32(&out[KKD_WIDTH_AT], uint32_t(width));
    WriteLe32(&out[KKD_HEIGHT_AT], uint32_t(height));
    // The bitmap header begins at 4, which puts its plane count at 16 and its bit depth at 18.
    WriteLe16(&out[16], 1);
    WriteLe16(&out[18], 8);
    std::memcpy(&out[KKD_PALETTE_AT], palette.data(), palette.size());
    out.insert(out.end(), stream.begin(), stream.end());
    return out;
}
