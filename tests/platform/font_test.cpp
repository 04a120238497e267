#include "platform/font/fonts.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/sjis.h"

namespace {

struct FaceCase {
    const char* name;
    const char* family;  // null: no installed font may stand for it
};

TEST(FontFaces, WindowsJapaneseFacesGoToTheirFreeCounterpartsAndUnknownFacesToNothing) {
    const FaceCase cases[] = {
        {"ＭＳ ゴシック", "IPAGothic"},
        {"MS Gothic", "IPAGothic"},
        {"ms gothic", "IPAGothic"},
        {"ＭＳ Ｐゴシック", "IPAPGothic"},
        {"ＭＳ 明朝", "IPAMincho"},
        {"MS PMincho", "IPAPMincho"},
        {"IPAGothic", "IPAGothic"},
        // fontconfig answers every request with some font; that is not a match.
        {"No Such Face At All", nullptr},
        {"", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const platform::FontFace* face = platform::FindFontFace(c.name);
        if (!c.family) {
            EXPECT_EQ(face, nullptr);
            continue;
        }
        ASSERT_NE(face, nullptr);
        EXPECT_EQ(platform::FontFamily(*face), c.family);
    }
    // The face name as a CP932 setup file spells it finds the same face.
    EXPECT_EQ(platform::FindFontFace(platform::Utf8ToSjis("ＭＳ ゴシック")), platform::FindFontFace("MS Gothic"));
}

// The rows and columns a glyph's ink covers, in cell coordinates.
struct Ink {
    int32_t left = INT32_MAX, top = INT32_MAX, right = INT32_MIN, bottom = INT32_MIN;
    int count = 0;
};
Ink InkOf(const platform::GlyphBitmap& g) {
    Ink ink;
    for (int32_t y = 0; y < g.height; ++y)
        for (int32_t x = 0; x < g.width; ++x)
            if (g.bits[size_t(y * g.width + x)]) {
                ink.left = std::min(ink.left, g.left + x);
                ink.right = std::max(ink.right, g.left + x + 1);
                ink.top = std::min(ink.top, g.top + y);
                ink.bottom = std::max(ink.bottom, g.top + y + 1);
                ++ink.count;
            }
    return ink;
}

TEST(FontGlyphs, CharactersSitInTheWindowsCellOnOneBaseline) {
    const platform::FontFace* face = platform::FindFontFace("ＭＳ ゴシック");
    ASSERT_NE(face, nullptr);
    for (int32_t h : {8, 12, 16, 24, 32, 48}) {
        SCOPED_TRACE(h);
        const platform::GlyphStyle style{h, false, false};
        const int32_t ascent = platform::CellAscent(*face, h);
        EXPECT_GT(ascent, h / 2);
        EXPECT_LT(ascent, h);
        // A two-byte character fills most of its square cell and stays inside it.
        const Ink a = InkOf(platform::GetGlyph(*face, style, 0x82A0));  // あ
        EXPECT_GE(a.top, 0);
        EXPECT_LE(a.bottom, h);
        EXPECT_GE(a.left, 0);
        EXPECT_LE(a.right, h);
        EXPECT_GT(a.right - a.left, h / 2);
        // Letters without descenders end on one line just above the cell's
        // baseline (the face sets its letters a little high); descenders cross it.
        const int32_t line = InkOf(platform::GetGlyph(*face, style, 'H')).bottom;
        EXPECT_LE(line, ascent);
        EXPECT_GE(line, ascent - 1 - h / 16);
        for (uint16_t c : {uint16_t('x'), uint16_t(0x8260)})  // x, Ａ
            EXPECT_NEAR(InkOf(platform::GetGlyph(*face, style, c)).bottom, line, 1) << c;
        EXPECT_GT(InkOf(platform::GetGlyph(*face, style, 'g')).bottom, ascent);
    }
}

TEST(FontGlyphs, BoldWidensStrokesAndItalicLeansToTheRight) {
    const platform::FontFace* face = platform::FindFontFace("ＭＳ ゴシック");
    ASSERT_NE(face, nullptr);
    for (int32_t h : {16, 32}) {
        SCOPED_TRACE(h);
        const Ink plain = InkOf(platform::GetGlyph(*face, {h, false, false}, 'l'));
        const Ink bold = InkOf(platform::GetGlyph(*face, {h, true, false}, 'l'));
        EXPECT_GT(bold.count, plain.count);
        EXPECT_GT(bold.right - bold.left, plain.right - plain.left);
        // The top of an upright stroke moves right of its foot by about a fifth of its length.
        auto lean = [](const platform::GlyphBitmap& g) {
            auto meanX = [&](int32_t row) {
                int sum = 0, n = 0;
                for (int32_t x = 0; x < g.width; ++x)
                    if (g.bits[size_t(row * g.width + x)]) sum += x, ++n;
                return n ? double(sum) / n : 0.0;
            };
            return meanX(0) - meanX(g.height - 1);
        };
        const platform::GlyphBitmap& upright = platform::GetGlyph(*face, {h, false, false}, 'l');
        const platform::GlyphBitmap& italic = platform::GetGlyph(*face, {h, false, true}, 'l');
        EXPECT_NEAR(lean(italic) - lean(upright), 0.21 * italic.height, 1.0);
    }
}

TEST(FontGlyphs, ControlBytesAndMissingCharactersDrawNothingAndAreCachedOnce) {
    const platform::FontFace* face = platform::FindFontFace("ＭＳ ゴシック");
    ASSERT_NE(face, nullptr);
    const platform::GlyphStyle style{16, false, false};
    for (uint16_t code : {uint16_t(0x00), uint16_t(0x09), uint16_t(0x80), uint16_t(' '), uint16_t(0xFFFF),
                          uint16_t(0x8140) /* full-width space */, uint16_t(0x81FF) /* no such pair */}) {
        SCOPED_TRACE(code);
        EXPECT_EQ(InkOf(platform::GetGlyph(*face, style, code)).count, 0);
    }
    // Half-width katakana are one-byte characters.
    EXPECT_FALSE(platform::GetGlyph(*face, style, 0xB1).bits.empty());
    const platform::GlyphBitmap& first = platform::GetGlyph(*face, style, 0x88A4);  // 亜
    EXPECT_EQ(&platform::GetGlyph(*face, style, 0x88A4), &first);
    EXPECT_NE(&platform::GetGlyph(*face, {16, true, false}, 0x88A4), &first);
    EXPECT_NE(&platform::GetGlyph(*face, {17, false, false}, 0x88A4), &first);
}

}  // namespace
