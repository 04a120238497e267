/*
 * Builds RIFF WAVE files in memory and encodes 16-bit samples to PCM bytes or ADPCM blocks for
 * them. The builder appends chunks to a body in call order, and the RIFF header is put in front
 * only at the end, when the size is known. The ADPCM encoders keep one state per channel that
 * follows the decoder's output rather than the input, so rounding errors do not pile up. An
 * encoder and its wave maker must get the same channels and blockAlign, since both derive the
 * frames per block from them.
 */
#include "tools/sounds/wave_builder.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/audio/adpcm.h"
#include "platform/audio/adpcm_steps.h"
#include "resources/byte_reader.h"

namespace sounds {

namespace {

// Chunk ids are exactly four bytes: a shorter one is filled with spaces, a longer one cut.
void PutId(std::vector<uint8_t>& out, const std::string& id) {
    for (size_t i = 0; i < 4; ++i) out.push_back(i < id.size() ? uint8_t(id[i]) : uint8_t(' '));
}
void Put16(std::vector<uint8_t>& out, uint16_t v) {
    out.push_back(uint8_t(v));
    out.push_back(uint8_t(v >> 8));
}
void Put32(std::vector<uint8_t>& out, uint32_t v) {
    Put16(out, uint16_t(v));
    Put16(out, uint16_t(v >> 16));
}

}  // namespace

WaveBuilder& WaveBuilder::Fmt(uint16_t tag, uint16_t channels, uint32_t rate, uint32_t avgBytes, uint16_t blockAlign,
                              uint16_t bits, const std::vector<uint8_t>& extra) {
    std::vector<uint8_t> f;
    Put16(f, tag);
    Put16(f, channels);
    Put32(f, rate);
    Put32(f, avgBytes);
    Put16(f, blockAlign);
    Put16(f, bits);
    f.insert(f.end(), extra.begin(), extra.end());
    return Chunk("fmt ", f);
}

WaveBuilder& WaveBuilder::PcmFmt(uint16_t channels, uint32_t rate, uint16_t bits) {
    // Bytes per frame: 2 channels of 16 bits give 4, so 44100 Hz needs 176400 bytes a second.
    uint16_t align = uint16_t(channels * bits / 8);
    return Fmt(1, channels, rate, rate * align, align, bits);
}

WaveBuilder& WaveBuilder::Fact(uint32_t samples) {
    std::vector<uint8_t> f;
    Put32(f, samples);
    return Chunk("fact", f);
}

WaveBuilder& WaveBuilder::Chunk(const std::string& id, const std::vector<uint8_t>& data) {
    return ChunkWithSize(id, uint32_t(data.size()), data);
}

WaveBuilder& WaveBuilder::ChunkWithSize(const std::string& id, uint32_t claimed, const std::vector<uint8_t>& data) {
    PutId(m_body, id);
    Put32(m_body, claimed);
    m_body.insert(m_body.end(), data.begin(), data.end());
    // RIFF chunks start at even offsets. The pad byte depends on the real data, not on the claimed
    // size, and is not counted in the chunk's size field.
    if (data.size() % 2) m_body.push_back(0);
    return *this;
}

WaveBuilder& WaveBuilder::RiffSize(uint32_t claimed) {
    m_riffSizeSet = true;
    m_riffSize = claimed;
    return *this;
}

std::vector<uint8_t> WaveBuilder::Build() const {
    std::vector<uint8_t> out;
    PutId(out, "RIFF");
    // The size leaves out the id and the size field itself but counts the 4 bytes of WAVE. A PCM
    // file without samples has a body of 24 + 8 bytes, so it says 36 and is 44 bytes long.
    Put32(out, m_riffSizeSet ? m_riffSize : uint32_t(4 + m_body.size()));
    PutId(out, "WAVE");
    out.insert(out.end(), m_body.begin(), m_body.end());
    return out;
}

std::vector<int16_t> Sine(uint32_t rate, uint16_t channels, uint32_t frames, double hz, double amplitude) {
    std::vector<int16_t> out(size_t(frames) * channels);
    for (uint32_t i = 0; i < frames; ++i) {
        double v = std::sin(2 * std::numbers::pi * hz * i / rate) * amplitude * 32767.0;
        for (uint16_t c = 0; c < channels; ++c) out[size_t(i) * channels + c] = int16_t(std::lround(v));
    }
    return out;
}

std::vector<uint8_t> Pcm16Bytes(const std::vector<int16_t>& samples) {
    std::vector<uint8_t> out;
    out.reserve(samples.size() * 2);
    for (int16_t s : samples) Put16(out, uint16_t(s));
    return out;
}

std::vector<uint8_t> Pcm8Bytes(const std::vector<int16_t>& samples) {
    std::vector<uint8_t> out;
    out.reserve(samples.size());
    // 8-bit WAVE samples are unsigned with silence at 128: -32768 becomes 0, 0 becomes 128 and
    // 32767 becomes 255.
    for (int16_t s : samples) out.push_back(uint8_t((s >> 8) + 128));
    return out;
}

std::vector<uint8_t> MakePcmWave(uint16_t channels, uint32_t rate, uint16_t bits, const std::vector<uint8_t>& data) {
    return WaveBuilder().PcmFmt(channels, rate, bits).Data(data).Build();
}

namespace {

// The encoder's copy of one channel's decoder state: the last decoded value and the position in
// the step table.
struct ImaState {
    int value = 0;
    int index = 0;
    uint8_t Encode(int sample) {
        int step = platform::IMA_STEPS[index];
        int diff = sample - value;
        uint8_t code = 0;
        if (diff < 0) {
            code = 8;
            diff = -diff;
        }
        // The difference is split into step, step / 2 and step / 4, one bit each, with 8 as the
        // sign. For step 16 and difference 21, bit 4 leaves 5, which is below 8 but not below 4,
        // so the code is 5.
        if (diff >= step) { code |= 4; diff -= step; }
        if (diff >= step >> 1) { code |= 2; diff -= step >> 1; }
        if (diff >= step >> 2) code |= 1;
        platform::ImaAdvance(value, index, code);
        return code;
    }
};

// Frames past the end read as 0, which fills the last block with silence.
int16_t SampleAt(const std::vector<int16_t>& s, size_t frame, uint16_t channels, uint16_t ch) {
    size_t i = frame * channels + ch;
    return i < s.size() ? s[i] : 0;
}

}  // namespace

std::vector<uint8_t> EncodeImaAdpcm(const std::vector<int16_t>& samples, uint16_t channels, uint16_t blockAlign) {
    const size_t perBlock = platform::ImaSamplesPerBlock(channels, blockAlign);
    const size_t frames = samples.size() / channels;
    std::vector<uint8_t> out;
    // There is room for two channels, so channels must be 1 or 2.
    ImaState state[2];
    for (size_t start = 0; start < frames; start += perBlock) {
        size_t at = out.size();
        // The new block starts as zeros because the codes are ORed in below. Its pointer is taken
        // after the resize, which may move the buffer.
        out.resize(at + blockAlign, 0);
        uint8_t* block = out.data() + at;
        for (uint16_t ch = 0; ch < channels; ++ch) {
            int first = SampleAt(samples, start, channels, ch);
            // The first sample is stored whole in the block header, so each block starts exact.
            // The step index carries on from the block before and is stored beside it.
            state[ch].value = first;
            WriteLe16(block + 4 * ch, uint16_t(int16_t(first)));
            block[4 * ch + 2] = uint8_t(state[ch].index);
            for (size_t k = 0; k + 1 < perBlock; ++k) {
                uint8_t code = state[ch].Encode(SampleAt(samples, start + 1 + k, channels, ch));
                // Channels alternate in groups of 4 bytes, 8 codes each, with the earlier code in
                // the low half. In stereo, channel 1 with k = 10 lands at 8 + 8 + 4 + 1 = byte 21,
                // low half.
                uint8_t* group = block + 4 * channels + (k / 8) * 4 * channels + 4 * ch;
                uint8_t& byte = group[(k % 8) / 2];
                byte |= (k % 2 == 0) ? code : uint8_t(code << 4);
            }
        }
    }
    return out;
}

std::vector<uint8_t> MakeImaAdpcmWave(uint16_t channels, uint32_t rate, uint16_t blockAlign,
                                      const std::vector<uint8_t>& blocks, uint32_t sampleFrames, bool withFact) {
    uint16_t perBlock = uint16_t(platform::ImaSamplesPerBlock(channels, blockAlign));
    std::vector<uint8_t> extra;
    // The extra bytes begin with their own length: 2, for the frames per block that follow.
    Put16(extra, 2);
    Put16(extra, perBlock);
    // The product is taken in 64 bits because a high rate times a large block can pass 32 bits.
    uint32_t avg = uint32_t(uint64_t(rate) * blockAlign / perBlock);
    WaveBuilder b;
    b.Fmt(17, channels, rate, avg, blockAlign, 4, extra);
    if (withFact) b.Fact(sampleFrames);
    return b.Data(blocks).Build();
}

const std::vector<int16_t>& MsStandardCoefs() {
    // A function static lives to the end of the program, so the returned reference stays valid.
    static const std::vector<int16_t> coefs = {256, 0, 512, -256, 0, 0, 192, 64, 240, 0, 460, -208, 392, -232};
    return coefs;
}

namespace {

struct MsState {
    int c0 = 256, c1 = 0, step = 16, s1 = 0, s2 = 0;
    uint8_t Encode(int sample) {
        // Coefficients are in 1/256 units, so the pair 256, 0 simply predicts the previous output.
        int predict = (s1 * c0 + s2 * c1) >> 8;
        // With step 16, prediction 100 and sample 150, 50 / 16 rounds to 3 and the decoded output
        // is 148. Codes are kept as 4-bit two's complement, so -3 is stored as 13.
        int code = std::clamp(int(std::lround(double(sample - predict) / step)), -8, 7);
        int out = std::clamp(code * step + predict, -32768, 32767);
        // The floor of 16 keeps the step from shrinking to 0, by which the next sample would be
        // divided.
        step = std::max((platform::MS_STEP_ADJUST[code & 15] * step) >> 8, 16);
        s2 = s1;
        s1 = out;
        return uint8_t(code & 15);
    }
};

}  // namespace

std::vector<uint8_t> EncodeMsAdpcm(const std::vector<int16_t>& samples, uint16_t channels, uint16_t blockAlign) {
    const size_t perBlock = platform::MsSamplesPerBlock(channels, blockAlign);
    const size_t frames = samples.size() / channels;
    std::vector<uint8_t> out;
    MsState st[2];  // the step carries over, so a block starts already adapted
    for (size_t start = 0; start < frames; start += perBlock) {
        std::vector<uint8_t> block;
        // Byte 0 selects the first coefficient pair, so the list written in the fmt chunk must
        // begin with the 256, 0 that MsState uses.
        for (uint16_t ch = 0; ch < channels; ++ch) block.push_back(0);  // predictor 0: 256, 0
        for (uint16_t ch = 0; ch < channels; ++ch) Put16(block, uint16_t(st[ch].step));
        for (uint16_t ch = 0; ch < channels; ++ch) {
            // The header holds the newer sample first: s1 is the block's second frame and s2 its
            // first. Coding therefore starts at frame 2.
            st[ch].s1 = SampleAt(samples, start + 1, channels, ch);
            Put16(block, uint16_t(int16_t(st[ch].s1)));
        }
        for (uint16_t ch = 0; ch < channels; ++ch) {
            st[ch].s2 = SampleAt(samples, start, channels, ch);
            Put16(block, uint16_t(int16_t(st[ch].s2)));
        }
        size_t nibble = 0;
        uint8_t byte = 0;
        for (size_t f = 2; f < perBlock; ++f)
            for (uint16_t ch = 0; ch < channels; ++ch) {
                uint8_t code = st[ch].Encode(SampleAt(samples, start + f, channels, ch));
                // The first code takes the high half, the reverse of the IMA encoder. In stereo
                // each byte holds channel 0 high and channel 1 low.
                if (nibble++ % 2 == 0) {
                    byte = uint8_t(code << 4);
                } else {
                    block.push_back(byte | code);
                }
            }
        block.resize(blockAlign, 0);
        out.insert(out.end(), block.begin(), block.end());
    }
    return out;
}

std::vector<uint8_t> MakeMsAdpcmWave(uint16_t channels, uint32_t rate, uint16_t blockAlign,
                                     const std::vector<uint8_t>& blocks, uint32_t sampleFrames,
                                     const std::vector<int16_t>& coefs, bool withFact) {
    uint16_t perBlock = uint16_t(platform::MsSamplesPerBlock(channels, blockAlign));
    std::vector<uint8_t> extra;
    // The length covers two 16-bit fields and the coefficients: seven pairs give 4 + 28 = 32.
    Put16(extra, uint16_t(4 + coefs.size() * 2));
    Put16(extra, perBlock);
    Put16(extra, uint16_t(coefs.size() / 2));
    for (int16_t c : coefs) Put16(extra, uint16_t(c));
    uint32_t avg = uint32_t(uint64_t(rate) * blockAlign / perBlock);
    WaveBuilder b;
    b.Fmt(2, channels, rate, avg, blockAlign, 4, extra);
    if (withFact) b.Fact(sampleFrames);
    return b.Data(blocks).Build();
}

}  // namespace sounds
