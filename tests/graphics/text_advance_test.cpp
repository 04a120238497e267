/*
 * Checks the two functions that step through Shift-JIS text: GetCharAdvance, which gives the pen's
 * movement for a number of bytes, and SjisCharBytes, which tells whether one or two bytes form the
 * next character.
 */
#include "graphics/text_advance.h"

#include <gtest/gtest.h>

#include "tests/graphics/text_fixture.h"

namespace {

struct AdvanceCase {
    int language, fixed;
    const char* text;
    int32_t bytes, size, want;  // want -1: the font's own widths
};

TEST(CharAdvance, HalfTheSizePerByteExceptMeasuredInLanguageOne) {
    const CFont font = StageFont(16);
    // The product is halved once, not byte by byte: two bytes at size 15 give 15, while one gives
    // 7. Languages 4 and -1 give 0. Language 1 measures only without the fixed setting and with a
    // text; a null text falls back to half the size.
    const AdvanceCase cases[] = {
        {0, 0, "A", 1, 16, 8},
        {0, 0, "\x82\xA0", 2, 16, 16},
        {0, 0, "ABC", 3, 16, 24},
        {0, 0, "A", 1, 15, 7},
        {0, 0, "AB", 2, 15, 15},
        {0, 1, "A", 1, 16, 8},
        {2, 0, "A", 1, 16, 8},
        {3, 0, "\x82\xA0", 2, 24, 24},
        {4, 0, "A", 1, 16, 0},
        {-1, 0, "A", 1, 16, 0},
        {1, 1, "WW", 2, 16, 16},
        {1, 0, nullptr, 2, 16, 16},
        {1, 0, "Wi", 2, 16, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.language << " " << c.fixed << " " << c.bytes << "@" << c.size);
        TextGlobals globals(c.language, c.fixed);
        const int32_t want = c.want >= 0 ? c.want : font.MeasureChar('W') + font.MeasureChar('i');
        EXPECT_EQ(GetCharAdvance(&font, c.text, c.bytes, c.size), want);
    }
}

struct CharCase {
    const char* bytes;
    size_t size, at;
    int want;
};

TEST(CharAdvance, TwoByteCharactersNeedALeadAndATrailInsideTheText) {
    // Lengths are given explicitly because one text contains a zero byte and another must end
    // before its trail byte.
    const CharCase cases[] = {
        {"\x82\xA0", 2, 0, 2},
        {"\x82\xA0", 1, 0, 1},  // the trail lies past the text
        {"\x82\x00", 2, 0, 1},
        {"\x82\x7F", 2, 0, 1},  // not a trail byte
        {"\xB1\x41", 2, 0, 1},  // half-width katakana
        {"\x80\x41", 2, 0, 1},
        {"A\xE0\x40", 3, 1, 2},
        {"A", 1, 0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.at << "/" << c.size);
        EXPECT_EQ(SjisCharBytes(std::string_view(c.bytes, c.size), c.at), c.want);
    }
}

}  // namespace
