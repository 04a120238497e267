/*
 * Writes small pictures with WritePng, reads them back through CImageReader::LoadPng and compares
 * the surface with the source pixels. Pattern supplies the pixels and Load passes the encoded
 * bytes on. Formats the reader does not accept and damaged data must give a null surface.
 */
#include <gtest/gtest.h>

#include "graphics/image_reader.h"
#include "tools/images/png_writer.h"

namespace {

// A picture whose every pixel tells its place, with a varied alpha.
PngImage Pattern(int w, int h, int colourType) {
    // rgba gets four bytes per pixel whatever the colour type, so tests index it the same way for
    // RGB.
    PngImage image{w, h, {}, colourType};
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) image.rgba.insert(image.rgba.end(), {uint8_t(x * 9), uint8_t(y * 7), 0x5A, uint8_t(x * 31 + y)});
    }
    return image;
}

std::unique_ptr<CSurface> Load(const std::vector<uint8_t>& bytes) {
    return CImageReader::LoadPng(bytes.data(), bytes.size());
}

TEST(PngReader, RgbaGivesBlueFirstPixelsAndAStraightAlphaPlane) {
    for (bool interlaced : {false, true}) {
        SCOPED_TRACE(interlaced);
        // 13 x 9 is no multiple of the 8 x 8 interlacing pattern, so the passes end in partial
        // blocks.
        PngImage image = Pattern(13, 9, 6);
        image.interlaced = interlaced;
        const auto s = Load(WritePng(image));
        ASSERT_TRUE(s);
        EXPECT_EQ(s->Width(), 13);
        EXPECT_EQ(s->Height(), 9);
        ASSERT_TRUE(s->HasAlphaFlag());
        ASSERT_NE(s->AlphaPlane(), nullptr);
        for (int y = 0; y < 9; ++y) {
            for (int x = 0; x < 13; ++x) {
                const uint8_t* p = s->Row(y) + x * 4;
                const uint8_t* want = &image.rgba[size_t(y * 13 + x) * 4];
                // The source is red first and the surface blue first, so bytes 0 and 2 swap
                // places.
                ASSERT_EQ(p[0], want[2]);
                ASSERT_EQ(p[1], want[1]);
                ASSERT_EQ(p[2], want[0]);
                ASSERT_EQ(s->AlphaPlane()[y * 13 + x], want[3]);
            }
        }
    }
}

TEST(PngReader, RgbGivesNoAlphaPlaneAndAClearFlag) {
    const PngImage image = Pattern(5, 4, 2);
    const auto s = Load(WritePng(image));
    ASSERT_TRUE(s);
    EXPECT_FALSE(s->HasAlphaFlag());
    EXPECT_EQ(s->AlphaPlane(), nullptr);
    // This is the last pixel, x=4 and y=3. Its green is 3 * 7 = 21, and green is byte 1 in both
    // orders.
    EXPECT_EQ(s->Row(3)[4 * 4 + 1], image.rgba[size_t(3 * 5 + 4) * 4 + 1]);
}

TEST(PngReader, RefusesWhatDoesNotGiveFourBytesPerPixel) {
    struct Case {
        const char* what;
        int colourType, bitDepth;
    };
    // The last two have accepted colour types and must be refused for their depth alone.
    const Case cases[] = {
        {"palette", 3, 8}, {"grey", 0, 8}, {"grey with alpha", 4, 8}, {"16-bit RGB", 2, 16}, {"16-bit RGBA", 6, 16},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        PngImage image = Pattern(6, 3, c.colourType);
        image.bitDepth = c.bitDepth;
        EXPECT_FALSE(Load(WritePng(image)));
    }
}

TEST(PngReader, BadAndTruncatedDataGiveNull) {
    const auto good = WritePng(Pattern(20, 20, 6));
    // Without this, the refusals below would prove nothing.
    ASSERT_TRUE(Load(good));
    EXPECT_FALSE(CImageReader::LoadPng(nullptr, 0));
    // The longest prefix lacks just one byte, so a file whose image data is complete but whose end
    // is cut must fail too.
    for (size_t cut = 0; cut < good.size(); ++cut) {
        const std::vector<uint8_t> part(good.begin(), good.begin() + std::ptrdiff_t(cut));
        // Exactly the prefix: any read beyond it shows under the sanitizers.
        ASSERT_FALSE(Load(part)) << cut;
    }
    auto corrupt = good;
    corrupt[corrupt.size() / 2] ^= 0xFF;  // inside the image data: a CRC error
    EXPECT_FALSE(Load(corrupt));
    auto notPng = good;
    notPng[1] = 'Q';
    EXPECT_FALSE(Load(notPng));
}

}  // namespace
