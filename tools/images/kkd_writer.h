#pragma once
// The 8-bit LZSS image: header, palette and pixel stream, with encoders that
// give literal-only streams, greedy matches over an exact model of the
// decoder's ring, and hand-made streams for edge cases.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

// A hand-made stream: each item is a literal byte or a match (ring position, length 3..18).
class LzssStream {
public:
    LzssStream& Literal(uint8_t b);
    LzssStream& Match(uint16_t position, uint8_t length);
    // The bytes so far; a trailing flag byte's unused bits are 0.
    std::vector<uint8_t> Bytes() const;

private:
    std::vector<uint8_t> m_Out;
    size_t m_FlagAt = 0;
    int m_nBits = 8;
};

std::vector<uint8_t> LzssLiteralOnly(const std::vector<uint8_t>& data);
// The longest match at each step (hash chains over the last 4096 bytes and the
// ring's initial zeros), as the decoder's ring will hold them.
std::vector<uint8_t> LzssGreedy(const std::vector<uint8_t>& data);

using KkdPalette = std::array<uint8_t, 1024>;
KkdPalette GreyPalette();

// Header fields as written; height may be negative (its absolute value is read).
std::vector<uint8_t> WriteKkd(int32_t width, int32_t height, const KkdPalette& palette,
                              const std::vector<uint8_t>& stream, const char* tag = "256G");
