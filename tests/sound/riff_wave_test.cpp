/*
 * Feeds wave files built in memory to ParseRiff and checks the format, the data position and the
 * sample count it reports. The files are either well formed or wrong in one chosen place, so each
 * refusal can be traced to a single rule. Sizes stored in a file are claims to be checked against
 * the bytes really present before anything is read through them.
 */
#include "sound/riff_wave.h"

#include <gtest/gtest.h>

#include "tools/sounds/wave_builder.h"

using sounds::WaveBuilder;

namespace {

TEST(RiffWave, FindsTheDataBehindOtherChunks) {
    std::vector<uint8_t> pcm = {1, 2, 3, 4, 5, 6};
    // The 101-byte chunk has an odd length, and RIFF aligns chunks to even offsets, so the padding
    // has to be taken into account to find the data behind it.
    auto file = WaveBuilder().PcmFmt(1, 22050, 16).Chunk("LIST", std::vector<uint8_t>(101, 9)).Data(pcm).Build();
    WaveParseInfo info;
    ASSERT_EQ(ParseRiff(file.data(), file.size(), info), RIFF_OK);
    ASSERT_TRUE(info.hasData);
    EXPECT_EQ(info.dataSize, 6u);
    EXPECT_EQ(std::vector<uint8_t>(file.begin() + long(info.dataOffset), file.begin() + long(info.dataOffset) + 6), pcm);
    EXPECT_EQ(info.sampleCount, 3);  // PCM without "fact": data size / block
}

struct ParseCase {
    const char* name;
    std::vector<uint8_t> file;
    RiffError want;
};

TEST(RiffWave, RefusesWhatDoesNotLieInsideTheFile) {
    std::vector<uint8_t> pcm(64, 0);
    // An exaggerated outer size alone is tolerated, because the chunks themselves still lie within
    // the buffer.
    auto riffBeyondFile = WaveBuilder().PcmFmt(1, 22050, 16).Data(pcm).RiffSize(0x7FFFFFF0).Build();
    // The outer size ends after 40 bytes while the data body alone needs 64, so the chunk sticks
    // out of its container although the file holds the bytes.
    auto dataBeyondRiff = WaveBuilder().PcmFmt(1, 22050, 16).Data(pcm).RiffSize(40).Build();
    // A size this close to 2^32 would wrap around if added to a 32-bit offset and could then seem
    // to fit.
    auto dataBeyondFile = WaveBuilder().PcmFmt(1, 22050, 16).ChunkWithSize("data", 0xFFFFFFF0u, pcm).Build();
    // A compressed format whose extension claims more bytes than its chunk holds.
    auto cbBeyondChunk = WaveBuilder().Fmt(17, 1, 22050, 11100, 256, 4, {0xFF, 0xFF, 0xF9, 0x01}).Fact(505).Data(pcm).Build();
    // The extension is correct here: size 2, then 0x01F9 = 505 samples per block. The missing
    // sample count is the one thing wrong, and unlike PCM it is not derived from the data size.
    auto noFact = WaveBuilder().Fmt(17, 1, 22050, 11100, 256, 4, {2, 0, 0xF9, 0x01}).Data(pcm).Build();
    auto noFormat = WaveBuilder().Data(pcm).Build();
    const ParseCase cases[] = {
        {"riff size beyond the file, chunks inside", riffBeyondFile, RIFF_OK},
        {"data beyond the riff", dataBeyondRiff, RIFF_MALFORMED},
        {"data beyond the file", dataBeyondFile, RIFF_MALFORMED},
        {"extension beyond the chunk", cbBeyondChunk, RIFF_MALFORMED},
        {"compressed without fact", noFact, RIFF_MALFORMED},
        {"no format", noFormat, RIFF_NO_FORMAT},
        {"not riff", std::vector<uint8_t>(20, 'x'), RIFF_MALFORMED},
        {"too short", std::vector<uint8_t>{'R', 'I', 'F', 'F'}, RIFF_MALFORMED},
    };
    for (const auto& c : cases) {
        WaveParseInfo info;
        EXPECT_EQ(ParseRiff(c.file.data(), c.file.size(), info), c.want) << c.name;
    }
}

TEST(RiffWave, ShortFormatChunkReadsAsZeroFilled) {
    // 14 bytes: no bits-per-sample field, which stays 0.
    std::vector<uint8_t> fmt = {1, 0, 1, 0, 0x22, 0x56, 0, 0, 0x44, 0xAC, 0, 0, 2, 0};
    auto file = WaveBuilder().Chunk("fmt ", fmt).Data({1, 2}).Build();
    WaveParseInfo info;
    ASSERT_EQ(ParseRiff(file.data(), file.size(), info), RIFF_OK);
    EXPECT_EQ(info.format.nSamplesPerSec, 22050u);
    EXPECT_EQ(info.format.nBlockAlign, 2);
    EXPECT_EQ(info.format.wBitsPerSample, 0);
    EXPECT_EQ(info.format.cbSize, 0);
}

TEST(RiffWave, CompressedFormatKeepsItsExtensionAndFactCount) {
    // A mono block of 256 bytes has a 4-byte header holding one sample and then two samples a
    // byte: 252 * 2 + 1 = 505. The 512 data bytes are two blocks, which gives 1010.
    auto file = sounds::MakeImaAdpcmWave(1, 22050, 256, std::vector<uint8_t>(512, 0), 1010);
    WaveParseInfo info;
    ASSERT_EQ(ParseRiff(file.data(), file.size(), info), RIFF_OK);
    EXPECT_EQ(info.format.wFormatTag, 17);
    EXPECT_EQ(info.format.cbSize, 2);
    EXPECT_EQ(info.format.extra, (std::vector<uint8_t>{0xF9, 0x01}));  // 505 samples per block
    EXPECT_EQ(info.sampleCount, 1010);
}

}  // namespace
