/*
 * Checks how a text is cut into lines, in two steps: MakeTextBlockLayout brings raw settings into
 * usable ranges, and WrapTextBlock cuts a text by such a layout. The wrap cases pass through both,
 * so the expected lines follow from the corrected settings. Letters and Kana build texts of known
 * length.
 */
#include "graphics/text_block.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct LayoutCase {
    int32_t wrap, continuation, indent, maximum;
    int32_t wantWrap, wantIndent, wantMaximum;
};

TEST(TextBlockLayout, KeepsEveryLineAbleToTakeText) {
    // The wrap is held to 1 to 255 and the indent to 0 to wrap - 1, measured against the corrected
    // wrap: 300 and 299 become 255 and 254. A negative maximum becomes 0.
    const LayoutCase cases[] = {
        {30, 2, 1, 80, 30, 1, 80},
        {0, 2, 1, 80, 1, 0, 80},       // a zero wrap would never end a line
        {-5, 2, 1, 80, 1, 0, 80},
        {300, 2, 299, 80, 255, 254, 80},  // lines longer than 255 bytes
        {10, 2, 10, 80, 10, 9, 80},    // an indent as wide as the line leaves no room
        {10, 2, -4, 80, 10, 0, 80},
        {10, 2, 3, -1, 10, 3, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.wrap << " " << c.indent << " " << c.maximum);
        const TextBlockLayout l = MakeTextBlockLayout(c.wrap, c.continuation, c.indent, c.maximum, true);
        EXPECT_EQ(l.wrap, c.wantWrap);
        EXPECT_EQ(l.indent, c.wantIndent);
        EXPECT_EQ(l.maximum, c.wantMaximum);
        EXPECT_EQ(l.continuationLine, c.continuation);
        EXPECT_TRUE(l.smooth);
    }
}

std::string Letters(size_t n) {
    std::string s;
    for (size_t i = 0; i < n; ++i) s += char('a' + i % 26);
    return s;
}

// n two-byte characters (あいう...).
std::string Kana(size_t n) {
    std::string s;
    // The trail bytes run from 0xA0 to 0xEF, so each pair is a whole character.
    for (size_t i = 0; i < n; ++i) s += "\x82", s += char(0xA0 + i % 80);
    return s;
}

struct WrapCase {
    const char* name;
    std::string text;
    int32_t wrap, continuation, indent, maximum;
    std::vector<size_t> lineBytes;  // with the indent
    std::vector<size_t> indents;
};

TEST(TextBlockWrap, CutsByBytesWithoutSplittingCharactersUntilTheTextIsUsed) {
    // The indent counts towards the wrap and applies from the continuation line on: 80 letters
    // give 30, 30 and 20 + 1 = 21. Kana(20) at wrap 7 fits three pairs a line, so 6 and 6, then
    // four lines of 1 + 6 = 7, and the last two pairs make 1 + 4 = 5.
    const WrapCase cases[] = {
        {"35 bytes", Letters(35), 30, 2, 1, 80, {30, 5}, {0, 0}},
        {"80 bytes", Letters(80), 30, 2, 1, 80, {30, 30, 21}, {0, 0, 1}},
        {"the maximum cuts", Letters(120), 30, 2, 1, 80, {30, 30, 21}, {0, 0, 1}},
        {"a wide indent drops nothing", Letters(89), 30, 2, 10, 200, {30, 30, 30, 19}, {0, 0, 10, 10}},
        {"indent from the first line", Letters(12), 5, 0, 2, 80, {5, 5, 5, 5}, {2, 2, 2, 2}},
        {"two-byte characters stay whole", Kana(20), 7, 2, 1, 80, {6, 6, 7, 7, 7, 7, 5}, {0, 0, 1, 1, 1, 1, 1}},
        {"a line too narrow for one still takes it", Kana(3), 2, 0, 1, 80, {3, 3, 3}, {1, 1, 1}},
        {"the maximum never splits a character", Kana(5), 30, 2, 1, 7, {6}, {0}},
        {"up to the first zero", std::string("abc\0def", 7), 30, 2, 1, 80, {3}, {0}},
        {"empty", "", 30, 2, 1, 80, {}, {}},
        {"a lone lead byte at the end", "ab\x82", 2, 5, 0, 80, {2, 1}, {0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const TextBlockLayout layout = MakeTextBlockLayout(c.wrap, c.continuation, c.indent, c.maximum, false);
        const std::vector<std::string> lines = WrapTextBlock(c.text, layout);
        // Stops the case on a mismatch, since the loop uses one index for the lines and both
        // expected lists.
        ASSERT_EQ(lines.size(), c.lineBytes.size());
        std::string rejoined;
        for (size_t k = 0; k < lines.size(); ++k) {
            SCOPED_TRACE(k);
            EXPECT_EQ(lines[k].size(), c.lineBytes[k]);
            EXPECT_EQ(lines[k].find_first_not_of(' '), c.indents[k]);
            rejoined += lines[k].substr(c.indents[k]);
        }
        // Compares with the beginning of the text only, as a maximum or a zero byte may end it
        // early; the line lengths above fix how much must have been used.
        EXPECT_EQ(rejoined, c.text.substr(0, rejoined.size())) << "the text in order, nothing left out";
    }
}

}  // namespace
