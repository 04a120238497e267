/*
 * Checks the 256G image reader and the LZSS decoder beneath it. Files are put together by the
 * writer from a size, a grey palette and a packed stream, then loaded into an 8-bit surface whose
 * raw bytes, row padding included, are compared with the source. Other tests hand streams straight
 * to the decoder to pin down how its ring buffer behaves and where it stops. The rest feed in cut
 * files, foreign tags and impossible sizes, which have to give null.
 */
#include <gtest/gtest.h>

#include <climits>
#include <random>

#include "graphics/image_formats.h"
#include "graphics/image_reader.h"
#include "graphics/lzss.h"
#include "resources/byte_reader.h"
#include "tools/images/kkd_writer.h"

namespace {

std::unique_ptr<CSurface> Load(const std::vector<uint8_t>& bytes) {
    return CImageReader::Load256G(bytes.data(), bytes.size());
}

// The unpacked pixel bytes of an 8-bit surface, row padding included.
std::vector<uint8_t> Pixels(const CSurface& s) {
    return {s.Bits(), s.Bits() + s.Stride() * size_t(s.Height())};
}

std::vector<uint8_t> Decode(const std::vector<uint8_t>& stream, size_t total) {
    // The 0xEE fill makes a byte the decoder skipped stand out from a decoded zero.
    std::vector<uint8_t> out(total, 0xEE);
    EXPECT_TRUE(DecodeLzss256(stream.data(), stream.size(), out.data(), total));
    return out;
}

TEST(KkdReader, RoundTripsThroughBothEncodersWithPaddedRows) {
    // A fixed seed gives the same noise on each run, so a failure can be repeated.
    std::mt19937 rng(5);
    struct Case {
        int32_t width, height;
        size_t stride;
    };
    // Strides are widths rounded up to 4, so 5 becomes 8 and 37 becomes 40. The stream carries the
    // padding too. A negative height is read as its absolute value, with the bytes kept in stream
    // order.
    for (const Case c : {Case{1, 3, 4}, Case{5, 2, 8}, Case{64, 40, 64}, Case{37, -11, 40}}) {
        SCOPED_TRACE(c.width);
        std::vector<uint8_t> pixels(c.stride * size_t(std::abs(c.height)));
        // Runs and repeats so the matcher has work, noise so it has to fall back to literals.
        for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = (i / 7) % 3 ? uint8_t(i / 13) : uint8_t(rng());
        for (const auto& stream : {LzssLiteralOnly(pixels), LzssGreedy(pixels)}) {
            const auto s = Load(WriteKkd(c.width, c.height, GreyPalette(), stream));
            ASSERT_TRUE(s);
            EXPECT_EQ(s->BitsPerPixel(), 8);
            EXPECT_EQ(s->Width(), c.width);
            EXPECT_EQ(s->Height(), std::abs(c.height));
            EXPECT_EQ(s->Stride(), c.stride);
            EXPECT_EQ(Pixels(*s), pixels);
            // Palette entries take 4 bytes each; in a grey palette entry 200 has 200 in its colour
            // bytes.
            EXPECT_EQ(s->Palette()[200 * 4 + 1], 200);
        }
    }
}

TEST(KkdReader, GreedyMatchesReproduceTheRingIncludingItsStartingZeros) {
    std::vector<uint8_t> data(20000);
    // The opening 100 zeros can be matched against the ring before anything has been written to
    // it.
    for (size_t i = 0; i < data.size(); ++i) data[i] = i < 100 ? 0 : uint8_t((i % 37) * 3 ^ (i / 500));
    // A repeat from almost exactly 4096 bytes back.
    for (size_t i = 12000; i < 12050; ++i) data[i] = data[i - 4096];
    const auto stream = LzssGreedy(data);
    EXPECT_LT(stream.size(), data.size() / 2) << "the matcher should find matches";
    EXPECT_EQ(Decode(stream, data.size()), data);
}

// In the wrap check the 19 literals come first, so index 19 is the first byte of the match. It
// reads slot 4095, which the 18th literal filled, hence the expected 18.
TEST(KkdReader, MatchesReadTheRingAsTheDecoderFillsIt) {
    // The ring starts zero-filled: a first match at position 0 gives zeros.
    EXPECT_EQ(Decode(LzssStream().Match(0, 5).Bytes(), 5), std::vector<uint8_t>(5, 0));
    // A match at the slot just written repeats it (run-length).
    const uint16_t start = uint16_t(LZSS_RING_START);
    EXPECT_EQ(Decode(LzssStream().Literal('A').Literal('B').Match(start, 7).Bytes(), 9),
              (std::vector<uint8_t>{'A', 'B', 'A', 'B', 'A', 'B', 'A', 'B', 'A'}));
    // Positions wrap around the ring: 4095 then 0.
    EXPECT_EQ(Decode(LzssStream().Literal(1).Literal(2).Literal(3).Literal(4).Literal(5).Literal(6).Literal(7)
                         .Literal(8).Literal(9).Literal(10).Literal(11).Literal(12).Literal(13).Literal(14)
                         .Literal(15).Literal(16).Literal(17).Literal(18).Literal(19).Match(4095, 3).Bytes(),
                     22)[19],
              18);
}

TEST(KkdReader, StopsAtTheEndOfThePixels) {
    // More stream than the 4x1 image needs: the last match is cut, nothing written past it.
    const auto stream = LzssStream().Literal(9).Literal(8).Match(uint16_t(LZSS_RING_START), 18).Literal(1).Bytes();
    // Two bytes more than the decoder is told about, to catch a write past the fourth.
    std::vector<uint8_t> out(6, 0xEE);
    ASSERT_TRUE(DecodeLzss256(stream.data(), stream.size(), out.data(), 4));
    EXPECT_EQ(out, (std::vector<uint8_t>{9, 8, 9, 8, 0xEE, 0xEE}));
    // A width of 3 has a stride of 4, so the row takes four stream bytes, the last of them
    // padding.
    const auto s = Load(WriteKkd(3, 1, GreyPalette(), stream));
    ASSERT_TRUE(s);
    EXPECT_EQ(Pixels(*s), (std::vector<uint8_t>{9, 8, 9, 8}));
}

TEST(KkdReader, AStreamThatEndsEarlyGivesNull) {
    const std::vector<uint8_t> pixels(4 * 6, 3);
    const auto file = WriteKkd(4, 6, GreyPalette(), LzssLiteralOnly(pixels));
    // The uncut file has to load, otherwise the refusals below would prove nothing about the cuts.
    ASSERT_TRUE(Load(file));
    for (size_t cut = 0; cut < file.size(); ++cut) {
        const std::vector<uint8_t> part(file.begin(), file.begin() + std::ptrdiff_t(cut));
        ASSERT_FALSE(Load(part)) << cut;
    }
    // A match cut after its first byte.
    auto halfMatch = LzssStream().Literal(1).Match(0, 3).Bytes();
    // A match takes two bytes; without the second, three of the four wanted bytes cannot be
    // produced.
    halfMatch.pop_back();
    std::vector<uint8_t> out(4);
    EXPECT_FALSE(DecodeLzss256(halfMatch.data(), halfMatch.size(), out.data(), 4));
}

TEST(KkdReader, RefusesOtherTagsAndBadSizes) {
    // 16 bytes are exactly what a 4 by 4 image needs, so the tag cases are refused for their tag
    // and not for a short stream.
    const auto stream = LzssLiteralOnly(std::vector<uint8_t>(16, 1));
    struct Case {
        const char* what;
        int32_t width, height;
        const char* tag;
    };
    // INT_MIN has no positive counterpart in an int, so the reader has to reject it before it
    // takes the absolute value.
    const Case cases[] = {
        {"HIGH", 4, 4, "HIGH"},     {"FULL", 4, 4, "FULL"},          {"other tag", 4, 4, "256g"},
        {"width 0", 0, 4, "256G"},  {"negative width", -4, 4, "256G"}, {"height 0", 4, 0, "256G"},
        {"INT_MIN height", 4, INT_MIN, "256G"}, {"too wide", SURFACE_MAX_SIDE + 1, 1, "256G"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(Load(WriteKkd(c.width, c.height, GreyPalette(), stream, c.tag)));
    }
}

TEST(KkdReader, TypeTagsAreReadInverted) {
    struct Case {
        const char* tag;
        int want;
    };
    for (const Case c : {Case{"256G", 0}, Case{"FULL", 2}, Case{"HIGH", -1}, Case{"ABCD", -1}}) {
        uint8_t bytes[4];
        // Tags are stored with their bits inverted: '2' is 0x32 and becomes 0xCD. The outer cast
        // drops the high bits that integer promotion adds.
        for (int i = 0; i < 4; ++i) bytes[i] = uint8_t(~uint8_t(c.tag[i]));
        ByteReader r(bytes, 4);
        EXPECT_EQ(CImageReader::ReadTypeTag(r), c.want) << c.tag;
    }
    // Too few bytes for a tag gives the same -1 as an unknown one.
    ByteReader empty(nullptr, 0);
    EXPECT_EQ(CImageReader::ReadTypeTag(empty), -1);
}

}  // namespace
