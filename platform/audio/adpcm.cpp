/*
 * Turns IMA and MS ADPCM blocks into interleaved 16-bit samples. Each decoder first checks the
 * layout against its own samples-per-block rule, then hands DecodeBlocks a lambda for one block;
 * DecodeBlocks sizes the output, walks the data and passes the write position along. Every block
 * starts from the state in its own header, so nothing carries over between blocks. The codec
 * switch stands apart: neither decoder consults it.
 */
#include "platform/audio/adpcm.h"

#include "platform/audio/adpcm_steps.h"

#include <algorithm>
#include <atomic>

namespace platform {

namespace {

std::atomic<bool> g_codecAvailable{true};

inline int16_t Le16(const uint8_t* p) { return int16_t(uint16_t(p[0] | p[1] << 8)); }

// The reference decoders keep the MS ADPCM state in 32-bit integers that wrap;
// a step that keeps growing through a hostile block must wrap the same way.
inline int32_t Wrap32(int64_t v) { return int32_t(uint32_t(uint64_t(v))); }

// One channel of one IMA block: the header sample, then n - 1 nibbles taken from
// 4-byte groups that alternate between the channels.
void ImaChannel(const uint8_t* block, unsigned ch, unsigned chans, uint32_t n, int16_t* out) {
    const uint8_t* head = block + 4 * ch;
    int value = Le16(head);
    int index = head[2];
    // ImaAdvance indexes IMA_STEPS with this value unchecked, so a byte above 88 would read past
    // the table.
    if (index > IMA_STEP_MAX) index = 0;
    out[0] = int16_t(value);
    for (uint32_t i = 1; i < n; ++i) {
        uint32_t k = i - 1;  // nibble number after the header
        // Skips the channel headers, then whole rounds of groups. In stereo, nibble 9 of channel 1
        // lies at 8 + 1 x 8 + 4 = byte 20, and being odd it is the high half of that byte.
        const uint8_t* group = block + 4 * chans + (k / 8) * 4 * chans + 4 * ch;
        uint8_t byte = group[(k % 8) / 2];
        int code = (k % 2 == 0) ? (byte & 0x0F) : (byte >> 4);
        ImaAdvance(value, index, code);
        out[i * chans] = int16_t(value);
    }
}

// A nonzero perBlock also means blockAlign covers the header, so DecodeBlocks never divides by
// zero.
bool ValidLayout(const AdpcmLayout& l, uint32_t perBlock) {
    return (l.channels == 1 || l.channels == 2) && perBlock != 0 && l.samplesPerBlock == perBlock;
}

// Whole blocks, then the trailing partial one as far as it holds whole groups;
// decodeBlock(block, n, at) writes the block's n interleaved frames at at.
template <typename DecodeBlock>
std::vector<int16_t> DecodeBlocks(const uint8_t* data, size_t size, const AdpcmLayout& layout,
                                  uint32_t (*perBlock)(uint16_t, uint16_t), DecodeBlock decodeBlock) {
    const size_t chans = layout.channels;
    const size_t whole = size / layout.blockAlign;
    // A remainder too short for a header yields 0 here, which ends the loop below before its extra
    // pass decodes anything.
    const uint32_t restSamples = perBlock(layout.channels, uint16_t(size % layout.blockAlign));
    std::vector<int16_t> out((whole * layout.samplesPerBlock + restSamples) * chans);
    int16_t* at = out.data();
    for (size_t b = 0; b <= whole; ++b) {
        const uint32_t n = b < whole ? layout.samplesPerBlock : restSamples;
        if (n == 0) break;
        decodeBlock(data + b * layout.blockAlign, n, at);
        at += size_t(n) * chans;
    }
    return out;
}

}  // namespace

uint32_t ImaSamplesPerBlock(uint16_t channels, uint16_t blockAlign) {
    if (channels == 0 || blockAlign < 4u * channels) return 0;
    return (blockAlign - 4u * channels) / (4u * channels) * 8 + 1;
}

uint32_t MsSamplesPerBlock(uint16_t channels, uint16_t blockAlign) {
    if (channels == 0 || blockAlign < 7u * channels) return 0;
    // Mono blocks of 256 bytes: 249 bytes of two nibbles each, plus the two header samples, make
    // 500.
    return 2u * (blockAlign - 7u * channels) / channels + 2;
}

std::optional<std::vector<int16_t>> DecodeImaAdpcm(const uint8_t* data, size_t size, const AdpcmLayout& layout) {
    if (!ValidLayout(layout, ImaSamplesPerBlock(layout.channels, layout.blockAlign))) return std::nullopt;
    const unsigned chans = layout.channels;
    return DecodeBlocks(data, size, layout, ImaSamplesPerBlock, [&](const uint8_t* block, uint32_t n, int16_t* at) {
        for (unsigned ch = 0; ch < chans; ++ch) ImaChannel(block, ch, chans, n, at + ch);
    });
}

std::optional<std::vector<int16_t>> DecodeMsAdpcm(const uint8_t* data, size_t size, const AdpcmLayout& layout,
                                                  const std::vector<int16_t>& coefs) {
    if (!ValidLayout(layout, MsSamplesPerBlock(layout.channels, layout.blockAlign)) || coefs.size() < 2)
        return std::nullopt;
    const unsigned chans = layout.channels;
    const size_t pairs = coefs.size() / 2;
    return DecodeBlocks(data, size, layout, MsSamplesPerBlock, [&](const uint8_t* ip, uint32_t n, int16_t* at) {
        int32_t c0[2], c1[2], step[2];
        for (unsigned ch = 0; ch < chans; ++ch) {
            size_t pred = *ip++;
            if (pred >= pairs) pred = 0;
            c0[ch] = coefs[2 * pred];
            c1[ch] = coefs[2 * pred + 1];
        }
        // Each header field is stored for all channels before the next field begins, so ip must
        // run through these loops in this order.
        for (unsigned ch = 0; ch < chans; ++ch, ip += 2) step[ch] = Le16(ip);
        // The header holds the second sample first.
        for (unsigned ch = 0; ch < chans; ++ch, ip += 2) at[chans + ch] = Le16(ip);
        for (unsigned ch = 0; ch < chans; ++ch, ip += 2) at[ch] = Le16(ip);
        int16_t* op = at + 2 * chans;
        int16_t* end = at + size_t(n) * chans;
        unsigned ch = 0;
        auto decode = [&](int code) {
            const int32_t s = step[ch];
            // The new step serves this channel's next code; the current sample still uses s. The
            // floor of 16 keeps the step from shrinking to nothing.
            step[ch] = std::max(Wrap32(int64_t(MS_STEP_ADJUST[code]) * s) >> 8, 16);
            // Output is interleaved, so the same channel's last two samples lie chans and 2 x
            // chans back; the header supplies them for the first code.
            const int32_t predict =
                Wrap32(int64_t(op[-int(chans)]) * c0[ch] + int64_t(op[-2 * int(chans)]) * c1[ch]) >> 8;
            // Reads the code as four-bit two's complement: 12 has its top bit set, so 12 - 16 =
            // -4.
            const int signedCode = code - ((code & 8) << 1);
            *op++ = int16_t(std::clamp(Wrap32(int64_t(signedCode) * s + predict), -32768, 32767));
            ch = (ch + 1) % chans;
        };
        while (op < end) {
            uint8_t byte = *ip++;
            decode(byte >> 4);
            if (op < end) decode(byte & 0x0F);
        }
    });
}

bool IsAdpcmCodecAvailable() { return g_codecAvailable.load(); }
void SetAdpcmCodecAvailable(bool available) { g_codecAvailable.store(available); }

}  // namespace platform
