/*
 * Compares the text FormatNumberText returns with exact bytes in one table and with byte counts in
 * another. The first table covers sign, padding, digit form and language, the second how far a
 * requested width can pad. Both rest on one rule: the width counts digits and padding but not the
 * sign.
 */
#include "graphics/number_format.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

struct NumberCase {
    int32_t value, width;
    bool zeroPad, halfWidth;
    int language;
    const char* want;
};

TEST(NumberFormat, FullAndHalfWidthDigitsWithSignPaddingAndBoundedWidths) {
    // The width is a minimum: 12345 at width 2 keeps its five digits, and 0 at width 0 still gives
    // one. INT_MIN matters because its magnitude, 2147483648, does not fit in int32_t.
    const NumberCase cases[] = {
        {-5, 3, false, false, 0, "\x81\x7C\x81\x40\x81\x40\x82\x54"},  // －　　５
        {-5, 3, true, false, 0, "\x81\x7C\x82\x4F\x82\x4F\x82\x54"},   // －００５
        {12345, 2, false, false, 0, "\x82\x50\x82\x51\x82\x52\x82\x53\x82\x54"},
        {0, 0, false, false, 0, "\x82\x4F"},
        {7, 2, true, true, 0, "07"},
        {-42, 5, false, true, 0, "-   42"},
        {-42, 5, false, false, 2, "-   42"},  // other languages are half width
        {9, 1, false, false, 4, ""},
        {9, 1, false, false, -1, ""},
        {INT_MIN, 0, false, true, 0, "-2147483648"},
        {INT_MIN, 0, false, false, 0,
         "\x81\x7C\x82\x51\x82\x50\x82\x53\x82\x56\x82\x53\x82\x57\x82\x52\x82\x55\x82\x53\x82\x57"},
        {INT_MAX, 12, true, true, 0, "002147483647"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.value << " w" << c.width << " z" << c.zeroPad << " h" << c.halfWidth
                                        << " l" << c.language);
        EXPECT_EQ(FormatNumberText(c.value, c.width, c.zeroPad, c.halfWidth, c.language), c.want);
    }
}

TEST(NumberFormat, WidthsAreCutToWhatTheDigitBufferHolds) {
    struct WidthCase {
        int32_t width;
        bool halfWidth;
        size_t wantBytes;  // without the sign
    };
    // Full-width digits take two bytes, so 14 of them make 28 bytes and widths 15 and 255 add
    // nothing. Half width stops at 30.
    const WidthCase cases[] = {
        {14, false, 28}, {15, false, 28}, {255, false, 28}, {30, true, 30}, {31, true, 30}, {510, true, 30},
        {-3, true, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " " << c.halfWidth);
        EXPECT_EQ(FormatNumberText(3, c.width, true, c.halfWidth, 0).size(), c.wantBytes);
        EXPECT_EQ(FormatNumberText(-3, c.width, true, c.halfWidth, 0).size(), c.wantBytes + (c.halfWidth ? 1 : 2));
    }
}

}  // namespace
