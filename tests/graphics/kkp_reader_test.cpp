/*
 * Checks the reader for the KKP container, a scrambled PNG with an optional table of cells. The
 * writer wraps a small PNG, and a KkpLayout can override single header fields to produce damaged
 * files. Intact files must give the PNG's pixels and the stored cells; offsets, lengths,
 * signatures or sizes that do not fit must give null. The last test covers the entry point that
 * accepts either a container or a plain PNG.
 */
#include <gtest/gtest.h>

#include "graphics/image_formats.h"
#include "graphics/image_reader.h"
#include "resources/byte_reader.h"
#include "tools/images/kkp_writer.h"
#include "tools/images/png_writer.h"

namespace {

std::vector<uint8_t> SmallPng() { return WritePng(SolidPng(4, 3, 10, 20, 30, 200)); }

std::unique_ptr<CSurface> Load(const std::vector<uint8_t>& bytes) {
    return CImageReader::LoadKkp(bytes.data(), bytes.size());
}

std::vector<SurfaceCell> Cells(size_t n) {
    std::vector<SurfaceCell> cells;
    for (size_t i = 0; i < n; ++i) {
        // Values change with the index and some are negative, so cells read in the wrong order or
        // without their sign are noticed.
        cells.push_back({int16_t(i), int16_t(-int(i)), int16_t(i * 2), 3, 4, int16_t(-7)});
    }
    return cells;
}

TEST(KkpReader, UnscramblesThePngAndKeepsTheFileBytes) {
    const auto file = WriteKkp(SmallPng());
    // The reader gets the caller's own buffer, so unscrambling has to work on a copy; the
    // comparison at the end checks that.
    const auto before = file;
    const auto s = Load(file);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->Width(), 4);
    // Surface bytes run opposite to the SolidPng arguments, with 30 at byte 0 and 10 at byte 2.
    // Alpha is kept in a plane of its own, where index 11 is the last of the 4 * 3 pixels.
    EXPECT_EQ(s->Row(2)[3 * 4 + 0], 30);
    EXPECT_EQ(s->Row(2)[3 * 4 + 2], 10);
    EXPECT_EQ(s->AlphaPlane()[11], 200);
    EXPECT_EQ(s->CellCount(), 0u);
    EXPECT_EQ(file, before);
}

TEST(KkpReader, DescrambleIsItsOwnInverseAndKeyedByTheSignature) {
    uint8_t keyField[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    const uint8_t signature[8] = {0x10, 0x20, 0x30, 0x40, 0x50, 0x60, 0x70, 0x80};
    // A payload of zeros turns into the key itself. The key is the key field XORed with the
    // signature, in place: 1 ^ 0x10 is 0x11 and 3 ^ 0x30 is 0x33. Byte 10 uses key byte 10 - 8 =
    // 2.
    uint8_t payload[11] = {};
    CImageReader::Descramble(keyField, signature, payload, sizeof payload);
    EXPECT_EQ(keyField[0], 0x11);
    EXPECT_EQ(payload[0], 0x11);
    EXPECT_EQ(payload[8], 0x11) << "the key repeats every 8 bytes";
    EXPECT_EQ(payload[10], 0x33);
}

TEST(KkpReader, CellTablesAreReadUpToTheLimit) {
    struct Case {
        size_t cells, padding, want;
    };
    // A table of 600 cells is cut to its first 512. In the third case the 11 bytes after two cells
    // are too few for another cell and are ignored.
    const Case cases[] = {{13, 0, 13}, {600, 0, 512}, {2, 11, 2}, {0, 0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cells);
        KkpLayout layout;
        layout.cellFlag = true;
        layout.cellPadding = c.padding;
        const auto expected = Cells(c.cells);
        const auto s = Load(WriteKkp(SmallPng(), expected, layout));
        ASSERT_TRUE(s);
        ASSERT_EQ(s->CellCount(), c.want);
        for (uint32_t i = 0; i < s->CellCount(); ++i) {
            const SurfaceCell& got = s->Cell(i);
            ASSERT_EQ(got.destX, expected[i].destX);
            ASSERT_EQ(got.destY, expected[i].destY);
            ASSERT_EQ(got.srcX, expected[i].srcX);
            ASSERT_EQ(got.height, expected[i].height);
        }
    }
}

TEST(KkpReader, RefusesOffsetsAndLengthsOutsideTheFile) {
    const auto png = SmallPng();
    const uint32_t size = uint32_t(KKP_HEADER_SIZE + png.size());
    struct Case {
        const char* what;
        KkpLayout layout;
    };
    std::vector<Case> cases;
    // Each case starts from a fresh default layout and changes only what its name says, so a
    // refusal has a single cause.
    auto add = [&](const char* what, auto change) {
        KkpLayout l;
        change(l);
        cases.push_back({what, l});
    };
    add("payload length 0", [](KkpLayout& l) { l.payloadLength = 0; });
    add("payload past the end", [&](KkpLayout& l) { l.payloadLength = uint32_t(png.size() + 1); });
    add("payload offset past the end", [&](KkpLayout& l) { l.payloadOffset = size + 1; });
    add("offset plus length wraps", [](KkpLayout& l) {
        // 0xFFFFFFF0 + 0x20 is 0x10 in 32 bits, which looks like a valid end; the check must not
        // rely on the wrapped sum.
        l.payloadOffset = 0xFFFFFFF0u;
        l.payloadLength = 0x20;
    });
    add("cell table past the end", [&](KkpLayout& l) {
        l.cellFlag = true;
        // The file is written without cells, so a table of 13 bytes cannot fit in it.
        l.cellsLength = 13;
    });
    add("cell table wraps", [](KkpLayout& l) {
        l.cellFlag = true;
        // 0xFFFFFFFF + 2 wraps to 1, the same trap for the cell table.
        l.cellsOffset = 0xFFFFFFFFu;
        l.cellsLength = 2;
    });
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(Load(WriteKkp(png, {}, c.layout)));
    }
    // Without the flag the cell fields are not looked at.
    KkpLayout ignored;
    ignored.cellsOffset = 0xFFFFFFFFu;
    ignored.cellsLength = 0xFFFFFFFFu;
    EXPECT_TRUE(Load(WriteKkp(png, {}, ignored)));
}

TEST(KkpReader, ShortFilesAndWrongSignaturesGiveNull) {
    const auto file = WriteKkp(SmallPng());
    for (size_t cut = 0; cut < file.size(); cut += 7) {
        const std::vector<uint8_t> part(file.begin(), file.begin() + std::ptrdiff_t(cut));
        ASSERT_FALSE(Load(part)) << cut;
    }
    auto wrong = file;
    // One flipped bit within the signature at the start of the file is enough for a refusal.
    wrong[3] ^= 1;
    EXPECT_FALSE(Load(wrong));
}

TEST(KkpReader, AColourImageIsTheContainerElseAPlainPng) {
    const auto png = SmallPng();
    const auto a = CImageReader::LoadColourImage(png.data(), png.size());
    ASSERT_TRUE(a);
    EXPECT_EQ(a->Width(), 4);
    const auto kkp = WriteKkp(png, Cells(1));
    const auto b = CImageReader::LoadColourImage(kkp.data(), kkp.size());
    ASSERT_TRUE(b);
    // A plain PNG carries no cells, so the count shows that the container was recognised.
    EXPECT_EQ(b->CellCount(), 1u);
    // Neither a container nor a PNG, so both attempts have to fail.
    const std::vector<uint8_t> junk(64, 0x42);
    EXPECT_FALSE(CImageReader::LoadColourImage(junk.data(), junk.size()));
}

}  // namespace
