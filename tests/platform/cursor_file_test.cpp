/*
 * Builds cursor and icon files in memory with the tools' writer, decodes them with
 * platform::DecodeCursorFile and compares the result with the source picture. The damage test
 * starts from one such written file and expects a refusal for each shortened or patched copy.
 */
#include "platform/cursor_file.h"

#include <gtest/gtest.h>

#include "tools/cursors/cursor_writer.h"

namespace {

// Pixels are four bytes each, rows follow one another without padding, and alpha is byte 3: in a
// 16-wide image (15, 0) starts at byte 60. The pointer is into img, so it must not outlive it.
const uint8_t* Pixel(const platform::CursorImage& img, int x, int y) { return &img.rgba[(size_t(y) * img.width + x) * 4]; }

TEST(CursorFile, DecodesEveryDepthWithItsMaskAndHotSpot) {
    for (int bpp : {1, 8, 24, 32}) {
        SCOPED_TRACE(bpp);
        auto picture = tools::MakeHalfCursor(32, 32, 200, 100, 50, bpp);
        // One bit per pixel leaves two colours, so this depth is tried with white instead of 200,
        // 100, 50.
        if (bpp == 1) picture = tools::MakeHalfCursor(32, 32, 255, 255, 255, 1);
        picture.hotX = 5;
        picture.hotY = 7;
        const auto bytes = tools::WriteCursorFile({picture});
        const auto image = platform::DecodeCursorFile(bytes.data(), bytes.size());
        ASSERT_TRUE(image);
        EXPECT_EQ(image->width, 32);
        EXPECT_EQ(image->height, 32);
        EXPECT_EQ(image->hotX, 5);
        EXPECT_EQ(image->hotY, 7);
        // Columns 15 and 16 lie on either side of the middle, 0 and 31 at the edges, so a shift by
        // one column at the half's border shows.
        for (int y : {0, 31})
            for (int x : {0, 15, 16, 31}) {
                const uint8_t* want = &picture.rgba[(size_t(y) * 32 + x) * 4];
                const uint8_t* got = Pixel(*image, x, y);
                EXPECT_EQ(got[3], want[3]) << x << "," << y;
                // Colour is compared only where the source is not fully transparent; elsewhere
                // just the alpha has to match.
                if (want[3]) {
                    EXPECT_EQ(std::vector<uint8_t>(got, got + 3), std::vector<uint8_t>(want, want + 3));
                }
            }
    }
}

TEST(CursorFile, ThirtyTwoBitWithoutAlphaUsesTheMask) {
    auto picture = tools::MakeHalfCursor(16, 16, 1, 2, 3, 32);
    // With no alpha in the colour data, the 0 and 255 expected below can come only from the mask.
    picture.alphaInColour = false;
    const auto bytes = tools::WriteCursorFile({picture});
    const auto image = platform::DecodeCursorFile(bytes.data(), bytes.size());
    ASSERT_TRUE(image);
    EXPECT_EQ(Pixel(*image, 0, 0)[3], 0);
    EXPECT_EQ(Pixel(*image, 15, 0)[3], 255);
}

TEST(CursorFile, PicksTheEntryNearestThirtyTwo) {
    // The wanted size stands in the middle, so taking the first, the last or the largest entry
    // would fail.
    const auto bytes = tools::WriteCursorFile({tools::MakeHalfCursor(16, 16, 9, 9, 9, 32),
                                               tools::MakeHalfCursor(32, 32, 9, 9, 9, 32),
                                               tools::MakeHalfCursor(48, 48, 9, 9, 9, 32)},
                                              true);
    const auto image = platform::DecodeCursorFile(bytes.data(), bytes.size());
    ASSERT_TRUE(image);
    EXPECT_EQ(image->width, 32);
    EXPECT_EQ(image->hotX, 0);  // icons have no hot spot
}

TEST(CursorFile, RefusesDamagedFiles) {
    const auto good = tools::WriteCursorFile({tools::MakeHalfCursor(32, 32, 1, 2, 3, 8)});
    // Every cut of the file is refused (or decodes), never read past.
    for (size_t n = 0; n < good.size(); ++n) {
        // The copy holds exactly n bytes, so a read beyond the cut also leaves the vector's
        // contents.
        std::vector<uint8_t> cut(good.begin(), good.begin() + ptrdiff_t(n));
        EXPECT_FALSE(platform::DecodeCursorFile(cut.data(), cut.size())) << n;
    }
    struct Patch {
        size_t at;
        uint8_t value;
        const char* why;
    };
    // Offsets follow the file layout: a 6-byte header and one 16-byte entry put the bitmap header
    // at 22, and the entry's own offset field at 18.
    const Patch patches[] = {
        {2, 3, "type neither icon nor cursor"},
        {4, 0, "no entries"},
        {18, 0xFF, "entry offset beyond the file"},
        {22 + 4, 0x40, "bitmap wider than allowed"},
        {22 + 14, 5, "unknown depth"},
        {22 + 16, 1, "compressed bitmap"},
        {22 + 32, 0xFF, "palette larger than the file"},
    };
    for (const auto& p : patches) {
        SCOPED_TRACE(p.why);
        auto bad = good;
        bad[p.at] = p.value;
        // The width is little-endian: 0x40 alone would be just 64, both bytes make 0x4040, or
        // 16448.
        if (p.at == 22 + 4) bad[p.at + 1] = 0x40;
        EXPECT_FALSE(platform::DecodeCursorFile(bad.data(), bad.size()));
    }
}

}  // namespace
