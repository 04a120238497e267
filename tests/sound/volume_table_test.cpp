/*
 * Checks the stored volume and fade tables against formulas computed here, so a changed entry
 * shows up as a difference from the rule. Entries that depart from their formula are pinned by
 * value.
 */
#include "sound/volume_table.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// The table's rule, written out independently: linear between the anchors,
// rounded half away from zero.
int32_t RuleVolume(int level) {
    const int xs[] = {0, 1, 3, 7, 15, 31, 63, 127, 191, 255};
    const double ys[] = {-10000, -7000, -6000, -5000, -4000, -3000, -2000, -1000, -500, 0};
    for (int a = 0; a < 9; ++a)
        if (level <= xs[a + 1]) {
            // Level 64 lies between anchors 63 and 127: -2000 + 1000 * 1 / 64 = -1984.375, rounded
            // to -1984.
            double v = ys[a] + (ys[a + 1] - ys[a]) * (level - xs[a]) / (xs[a + 1] - xs[a]);
            return int32_t(std::round(v));  // std::round: halves away from zero
        }
    return 0;
}

TEST(VolumeTable, FollowsTheRuleWithItsTwoStoredExceptions) {
    for (int level = 0; level < 256; ++level) {
        SCOPED_TRACE(level);
        // The rule gives -843.75 here and -289.06 at 218; both stored values are one off the
        // rounded result.
        if (level == 147) {
            EXPECT_EQ(RuleVolume(level), -844);
            EXPECT_EQ(VOLUME_TABLE[level], -843);
        } else if (level == 218) {
            EXPECT_EQ(RuleVolume(level), -289);
            EXPECT_EQ(VOLUME_TABLE[level], -290);
        } else {
            EXPECT_EQ(VOLUME_TABLE[level], RuleVolume(level));
        }
    }
    const std::pair<int, int32_t> checks[] = {{0, -10000}, {2, -6500}, {64, -1984}, {128, -992}, {255, 0}};
    for (auto [level, value] : checks) EXPECT_EQ(VOLUME_TABLE[level], value) << level;
}

TEST(VolumeTable, ObjectHoldsTheSameValuesAndTakesTheLowByte) {
    CVolumeTable table;
    for (int level = 0; level < 256; ++level) EXPECT_EQ(table.Lookup(level), VOLUME_TABLE[level]);
    // 384 is 0x180, low byte 128; -1 has low byte 255.
    EXPECT_EQ(table.Lookup(256 + 128), VOLUME_TABLE[128]);
    EXPECT_EQ(table.Lookup(-1), VOLUME_TABLE[255]);
}

TEST(FadeCurve, IsTheTruncatedLogarithmWithStoredEnds) {
    // The loop leaves out the ends: at 498 the formula gives -4 where the table holds -3, and at 0
    // the logarithm has no finite value.
    for (int i = 3; i <= 497; ++i) EXPECT_EQ(FADE_CURVE[i], int32_t(std::trunc(1000.0 * std::log(i / 500.0)))) << i;
    EXPECT_EQ(FADE_CURVE[0], -10000);
    EXPECT_EQ(FADE_CURVE[1], -6224);
    EXPECT_EQ(FADE_CURVE[2], -5526);
    EXPECT_EQ(FADE_CURVE[498], -3);
    EXPECT_EQ(FADE_CURVE[499], 0);
    EXPECT_EQ(FADE_CURVE[250], -693);
}

}  // namespace
