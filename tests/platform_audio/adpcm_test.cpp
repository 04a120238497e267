/*
 * Checks the IMA and MS ADPCM decoders in two ways. For the bit-exact tests, encoded tones or
 * random blocks are wrapped in a WAVE file, decoded by the sox program and compared with the
 * decoder's output for the same bytes. Those tests are skipped when sox cannot be run. The others
 * need no outside program: they measure the error after encoding and decoding a tone, and try
 * layouts and headers out of range.
 */
#include "platform/audio/adpcm.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>

#include "tools/sounds/wave_builder.h"

using namespace platform;

namespace {

// The process id in the folder name keeps test processes running side by side from overwriting
// each other's files. Within one process a repeated name reuses the same file, so callers pass
// distinct names.
std::filesystem::path TempPath(const std::string& name) {
    auto dir = std::filesystem::temp_directory_path() / ("tm_adpcm_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    return dir / name;
}

// sox's own decode of a WAVE file, as interleaved 16-bit samples.
std::optional<std::vector<int16_t>> SoxDecode(const std::vector<uint8_t>& wave, const std::string& name) {
    auto in = TempPath(name + ".wav"), out = TempPath(name + ".raw");
    // The temporary stream closes at the end of this statement, which flushes the file before sox
    // opens it.
    std::ofstream(in, std::ios::binary).write(reinterpret_cast<const char*>(wave.data()), std::streamsize(wave.size()));
    // The output has no header, just signed 16-bit little-endian samples. sox's messages are
    // discarded, so its exit status alone reports failure.
    std::string cmd = "sox -V1 '" + in.string() + "' -t raw -e signed-integer -b 16 -L '" + out.string() + "' 2>/dev/null";
    if (std::system(cmd.c_str()) != 0) return std::nullopt;
    std::ifstream raw(out, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(raw)), {});
    std::vector<int16_t> samples(bytes.size() / 2);
    // Going through uint8_t stops a negative char from spreading its sign into the other byte:
    // 0x34, 0xFF gives 0xFF34, which is -204.
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = int16_t(uint16_t(uint8_t(bytes[2 * i]) | uint8_t(bytes[2 * i + 1]) << 8));
    return samples;
}

bool HaveSox() { return std::system("sox --version >/dev/null 2>&1") == 0; }

// The standard fixes the sequence mt19937 gives for a seed, so a failing case comes back with the
// same bytes on each run.
std::vector<uint8_t> RandomBytes(size_t n, uint32_t seed) {
    std::mt19937 rng(seed);
    std::vector<uint8_t> out(n);
    for (auto& b : out) b = uint8_t(rng());
    return out;
}

struct SoxCase {
    const char* name;
    uint16_t channels;
    uint16_t blockAlign;
    size_t extraBytes;  // a trailing partial block
    bool random;        // random block bytes (wild headers) rather than an encoded tone
};

const SoxCase SOX_CASES[] = {
    {"mono_tone", 1, 256, 0, false},         {"stereo_tone", 2, 512, 0, false},
    {"mono_partial", 1, 256, 100, false},    {"stereo_partial", 2, 1024, 77, false},
    {"mono_random", 1, 512, 0, true},        {"stereo_random", 2, 256, 41, true},
};

// What the sox comparison does differently for the two formats.
struct SoxCodec {
    // Goes in front of the case name, so the two formats write different temporary files.
    const char* prefix;
    uint32_t blockSeed, tailSeed;
    // The three builders and the decoder are plain function pointers, so the lambdas passed for
    // them must not capture anything.
    std::vector<uint8_t> (*encode)(const std::vector<int16_t>&, uint16_t, uint16_t);
    uint32_t (*perBlock)(uint16_t, uint16_t);
    std::vector<uint8_t> (*wave)(uint16_t channels, uint16_t blockAlign, const std::vector<uint8_t>& data);
    std::optional<std::vector<int16_t>> (*decode)(const std::vector<uint8_t>& data, const AdpcmLayout& layout);
};

// Runs each case through both decoders and compares whole vectors, so a different sample count
// fails as well as a different sample. An ASSERT leaves only this function, and the cases after it
// are then not run.
void ExpectSoxAgrees(const SoxCodec& codec) {
    for (const auto& c : SOX_CASES) {
        SCOPED_TRACE(c.name);
        auto tone = sounds::Sine(22050, c.channels, 5000, 440, 0.8);
        // Random cases use nine whole blocks: stereo_random has 9 * 256 = 2304 bytes, and its tail
        // of 41 brings the data to 2345.
        auto data = c.random ? RandomBytes(c.blockAlign * 9, codec.blockSeed) : codec.encode(tone, c.channels, c.blockAlign);
        auto tail = RandomBytes(c.extraBytes, codec.tailSeed);
        data.insert(data.end(), tail.begin(), tail.end());
        uint32_t per = codec.perBlock(c.channels, c.blockAlign);
        auto want = SoxDecode(codec.wave(c.channels, c.blockAlign, data), std::string(codec.prefix) + c.name);
        ASSERT_TRUE(want);
        auto got = codec.decode(data, {c.channels, c.blockAlign, uint16_t(per)});
        ASSERT_TRUE(got);
        EXPECT_EQ(*got, *want);
    }
}

TEST(ImaAdpcm, MatchesSoxBitForBit) {
    if (!HaveSox()) GTEST_SKIP() << "sox is not installed";
    ExpectSoxAgrees({"ima_", 7, 11, sounds::EncodeImaAdpcm, ImaSamplesPerBlock,
                     [](uint16_t channels, uint16_t blockAlign, const std::vector<uint8_t>& data) {
                         return sounds::MakeImaAdpcmWave(channels, 22050, blockAlign, data, 5000);
                     },
                     [](const std::vector<uint8_t>& data, const AdpcmLayout& layout) {
                         return DecodeImaAdpcm(data.data(), data.size(), layout);
                     }});
}

TEST(MsAdpcm, MatchesSoxBitForBit) {
    if (!HaveSox()) GTEST_SKIP() << "sox is not installed";
    ExpectSoxAgrees({"ms_", 5, 13, sounds::EncodeMsAdpcm, MsSamplesPerBlock,
                     [](uint16_t channels, uint16_t blockAlign, const std::vector<uint8_t>& data) {
                         return sounds::MakeMsAdpcmWave(channels, 22050, blockAlign, data, 5000);
                     },
                     [](const std::vector<uint8_t>& data, const AdpcmLayout& layout) {
                         // MS ADPCM also needs a table of predictor coefficients. Supplying it
                         // here lets both formats share one decode signature.
                         return DecodeMsAdpcm(data.data(), data.size(), layout, sounds::MsStandardCoefs());
                     }});
}

TEST(MsAdpcm, StepThatGrowsWithoutBoundWrapsLikeSox) {
    if (!HaveSox()) GTEST_SKIP() << "sox is not installed";
    // Code 8 multiplies the step by 3 each sample: it leaves 32 bits within a block.
    std::vector<uint8_t> block(2048, 0x88);
    // A mono block starts with a 7-byte header: predictor, two bytes of step, low byte first, and
    // two starting samples, left at 0x88 here. The other 2041 bytes hold two codes each, so the
    // block gives 2 + 4082 = 4084 samples. From 16384, twelve codes bring the step to about 8.7
    // billion, past 32 bits.
    block[0] = 1;                      // predictor pair 1
    block[1] = 0x00, block[2] = 0x40;  // step 16384
    auto wave = sounds::MakeMsAdpcmWave(1, 22050, 2048, block, 4084);
    auto want = SoxDecode(wave, "ms_growing");
    ASSERT_TRUE(want);
    auto got = DecodeMsAdpcm(block.data(), block.size(), {1, 2048, uint16_t(MsSamplesPerBlock(1, 2048))},
                             sounds::MsStandardCoefs());
    ASSERT_TRUE(got);
    EXPECT_EQ(*got, *want);
}

TEST(Adpcm, EncodedToneDecodesCloseToTheTone) {
    auto tone = sounds::Sine(22050, 1, 4000, 300, 0.5);
    auto ima = sounds::EncodeImaAdpcm(tone, 1, 256);
    auto ms = sounds::EncodeMsAdpcm(tone, 1, 256);
    auto a = DecodeImaAdpcm(ima.data(), ima.size(), {1, 256, uint16_t(ImaSamplesPerBlock(1, 256))});
    auto b = DecodeMsAdpcm(ms.data(), ms.size(), {1, 256, uint16_t(MsSamplesPerBlock(1, 256))},
                           sounds::MsStandardCoefs());
    ASSERT_TRUE(a && b);
    // Decoding gives whole blocks, so the result may be longer than the tone. IMA holds 505
    // samples in a 256-byte mono block, and eight blocks give 4040 for 4000.
    ASSERT_GE(a->size(), tone.size());
    ASSERT_GE(b->size(), tone.size());
    // Our writers' encoders must give a faithful tone: error power well below the signal's.
    double signal = 0, errA = 0, errB = 0;
    for (size_t i = 0; i < tone.size(); ++i) {
        signal += double(tone[i]) * tone[i];
        errA += std::pow(double((*a)[i]) - tone[i], 2);
        errB += std::pow(double((*b)[i]) - tone[i], 2);
    }
    // A power ratio of 400 is 10 * log10(400), about 26 dB, or an error of one twentieth of the
    // signal's amplitude.
    EXPECT_LT(errA, signal / 400);  // better than 26 dB
    EXPECT_LT(errB, signal / 400);
}

TEST(Adpcm, RefusesImpossibleLayoutsAndClampsTableIndexes) {
    std::vector<uint8_t> block(256, 0x77);
    // Refused in turn: three channels, and an IMA block of 3 bytes, shorter than its 4-byte
    // header. The MS calls further down fail on a block below the 7-byte header and on an empty
    // coefficient table.
    EXPECT_FALSE(DecodeImaAdpcm(block.data(), block.size(), {3, 256, 0}));
    EXPECT_FALSE(DecodeImaAdpcm(block.data(), block.size(), {1, 3, 1}));
    EXPECT_FALSE(DecodeImaAdpcm(block.data(), block.size(), {1, 256, 500}));  // not what the block holds
    EXPECT_FALSE(DecodeMsAdpcm(block.data(), block.size(), {1, 6, 2}, sounds::MsStandardCoefs()));
    EXPECT_FALSE(DecodeMsAdpcm(block.data(), block.size(), {1, 256, uint16_t(MsSamplesPerBlock(1, 256))}, {}));

    // Step index 0x77 > 88 and predictor 0x77 beyond the seven pairs start at entry 0.
    auto ima = DecodeImaAdpcm(block.data(), block.size(), {1, 256, uint16_t(ImaSamplesPerBlock(1, 256))});
    ASSERT_TRUE(ima);
    EXPECT_EQ(ima->size(), ImaSamplesPerBlock(1, 256));
    // Byte 2 is the IMA step index. Equal output with 0 shows that 119 falls back to entry 0 and
    // is not limited to 88. The change stays for the MS runs below, where the byte belongs to the
    // step and is the same in both.
    block[2] = 0;
    auto same = DecodeImaAdpcm(block.data(), block.size(), {1, 256, uint16_t(ImaSamplesPerBlock(1, 256))});
    EXPECT_EQ(*ima, *same);
    auto ms = DecodeMsAdpcm(block.data(), block.size(), {1, 256, uint16_t(MsSamplesPerBlock(1, 256))},
                            sounds::MsStandardCoefs());
    ASSERT_TRUE(ms);
    block[0] = 0;
    auto ms0 = DecodeMsAdpcm(block.data(), block.size(), {1, 256, uint16_t(MsSamplesPerBlock(1, 256))},
                             sounds::MsStandardCoefs());
    EXPECT_EQ(*ms, *ms0);

    // Too little for even one block header: nothing, not a failure.
    auto none = DecodeImaAdpcm(block.data(), 3, {1, 256, uint16_t(ImaSamplesPerBlock(1, 256))});
    ASSERT_TRUE(none);
    EXPECT_TRUE(none->empty());
}

}  // namespace
