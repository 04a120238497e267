#include "state/flag_array.h"

#include "resources/byte_reader.h"
#include "resources/save_file.h"
#include "tools/packs/save_writer.h"
#include "tools/testgame/temp_game.h"

#include <gtest/gtest.h>

TEST(FlagArray, BitsAndSizes) {
    CFlagArray flags;
    EXPECT_EQ(flags.GetCount(), 2048);
    EXPECT_EQ(flags.GetByteCount(), 256);
    ASSERT_TRUE(flags.Set(9, 1));
    EXPECT_EQ(flags.Bytes()[1], 0x02);  // flag 9 is bit 1 of byte 1
    ASSERT_TRUE(flags.Resize(9));
    EXPECT_EQ(flags.GetByteCount(), 2);
    EXPECT_FALSE(flags.Get(9));
    EXPECT_FALSE(flags.Set(9, 1));
    EXPECT_FALSE(flags.Set(-1, 1));
    ASSERT_TRUE(flags.Set(8, 1));
    ASSERT_TRUE(flags.Resize(100));
    EXPECT_TRUE(flags.Get(8));
    EXPECT_FALSE(flags.Get(9));  // a flag cut off and grown back is clear
    ASSERT_TRUE(flags.Resize(0));
    EXPECT_EQ(flags.GetByteCount(), 1);
    EXPECT_FALSE(flags.Get(0));
}

TEST(FlagArray, SetModesAndRanges) {
    CFlagArray flags;
    struct Case { int mode; bool before, after; };
    const Case cases[] = {{0, true, false}, {1, false, true}, {2, false, true}, {2, true, false}, {3, true, true},
                          {3, false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.mode << c.before);
        flags.Set(5, c.before ? 1 : 0);
        EXPECT_TRUE(flags.Set(5, c.mode));
        EXPECT_EQ(flags.Get(5), c.after);
    }
    EXPECT_TRUE(flags.SetRange(10, 9, 1));
    EXPECT_FALSE(flags.SetRange(2046, 2049, 1));  // stops at the first failure
    EXPECT_TRUE(flags.Get(2047));
}

TEST(FlagArray, MoveKeepsTheSourcesOldValues) {
    struct Case { int src, dst, count; std::vector<int> set, want; };
    const Case cases[] = {
        {0, 1, 4, {0}, {1, 1, 0, 0, 0}},
        {1, 0, 4, {1, 4}, {1, 0, 0, 1, 1}},
        {0, 2044, 8, {0}, {1, 0, 0, 0, 0}},  // runs past the end: nothing moves
        {-1, 0, 2, {0}, {1, 0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.src << "->" << c.dst);
        CFlagArray flags;
        for (int n : c.set) flags.Set(n, 1);
        flags.Move(c.src, c.dst, c.count);
        for (size_t i = 0; i < c.want.size(); ++i) EXPECT_EQ(flags.Get(int(i)), c.want[i] != 0) << i;
    }
}

TEST(FlagArray, ConditionPatterns) {
    CFlagArray flags;
    const uint8_t low4[] = {0, 0, 1, 0, 0x0F, 0xFF};
    flags.SetPattern(0, low4, sizeof low4);
    const uint8_t none[] = {0xFF};
    flags.SetPattern(1, none, sizeof none);
    // Two runs, the second at byte 2 (flags 16..23).
    const uint8_t two[] = {0, 0, 1, 0, 0x01, 2, 0, 1, 0, 0x80, 0xFF};
    flags.SetPattern(2, two, sizeof two);
    // A run past the flag bytes and a pattern cut off in its mask.
    const uint8_t outside[] = {0x00, 0x10, 1, 0, 0xFF, 0xFF};
    flags.SetPattern(3, outside, sizeof outside);
    const uint8_t cut[] = {0, 0, 5, 0, 0x01};
    flags.SetPattern(4, cut, sizeof cut);
    flags.SetPattern(100, low4, sizeof low4);  // ignored

    flags.SetRange(0, 3, 1);
    struct Case { int index, mode; bool want; };
    const Case allSet[] = {
        {0, 0, true}, {0, 1, false}, {0, 2, true}, {0, 3, false}, {0, 7, true},
        {1, 0, true}, {1, 1, true}, {1, 2, false}, {1, 3, false},
        {2, 0, false}, {2, 2, true}, {2, 3, true},
        {3, 0, true}, {3, 2, false},
        {4, 0, true}, {4, 1, false},
        {5, 0, false}, {-1, 0, false}, {100, 2, false},
    };
    for (const auto& c : allSet) {
        SCOPED_TRACE(testing::Message() << c.index << " mode " << c.mode);
        EXPECT_EQ(flags.TestPattern(c.index, c.mode), c.want);
    }
    flags.Set(3, 0);
    EXPECT_FALSE(flags.TestPattern(0, 0));
    EXPECT_TRUE(flags.TestPattern(0, 3));
    flags.Set(23, 1);
    EXPECT_TRUE(flags.TestPattern(2, 0));
    EXPECT_FALSE(flags.TestPattern(2, 3));
}

TEST(FlagArray, StoredRangesStayInsideTheirArea) {
    CFlagArray flags;
    for (int n : {3, 4, 10}) flags.Set(n, 1);
    std::vector<uint8_t> area(4 + 2, 0xEE);
    ASSERT_EQ(flags.StoredRangeSize(3, 12), 6u);
    ASSERT_TRUE(flags.WriteRange(area, 3, 12));
    EXPECT_EQ(ReadLe32(area.data()), 10u);
    EXPECT_EQ(area[4], 0x83);  // flags 3, 4 and 10 as stored bits 0, 1 and 7
    EXPECT_EQ(area[5], 0x00);  // flags 11 and 12
    EXPECT_FALSE(flags.WriteRange(std::span<uint8_t>(area).first(5), 3, 12));

    CFlagArray back;
    back.SetRange(0, 30, 1);
    back.ReadRange(area, 20, 31);  // 10 stored, range 12: the last two are cleared
    EXPECT_TRUE(back.Get(20) && back.Get(21) && !back.Get(22) && back.Get(27));
    EXPECT_FALSE(back.Get(30));
    EXPECT_FALSE(back.Get(31));
    EXPECT_TRUE(back.Get(19));

    // A stored count beyond what the area holds is cut to its bits.
    std::vector<uint8_t> lying(4 + 1, 0xFF);
    WriteLe32(lying.data(), 1000);
    CFlagArray big;
    big.ReadRange(lying, 0, 2047);
    EXPECT_TRUE(big.Get(7));
    EXPECT_FALSE(big.Get(8));
    big.SetRange(0, 20, 1);
    big.PatchRange(lying, 0, 100, 4);  // area bits 4.. get flags 0..; nothing past byte 5
    EXPECT_EQ(lying.size(), 5u);
    big.PatchRange(lying, 0, 100, -3);  // negative area index: only bits inside are written
    CFlagArray at;
    at.ReadRangeAt(lying, 100, 200, 6);
    EXPECT_TRUE(at.Get(100) && at.Get(101));
    EXPECT_FALSE(at.Get(102));
}

TEST(FlagArray, PatchWritesOnlyTheAreaBits) {
    CFlagArray flags;
    flags.Set(0, 1);
    flags.Set(2, 1);
    std::vector<uint8_t> area(4 + 1, 0);
    WriteLe32(area.data(), 8);
    // 0x49 (area 5, index 0, count 10, kind 0) with 8 global flags writes flags 0..2 into bits 5..7.
    flags.PatchRange(area, 0, 2, 5);
    EXPECT_EQ(area[4], 0xA0);
    CFlagArray back;
    back.ReadRangeAt(area, 40, 42, 5);
    EXPECT_TRUE(back.Get(40));
    EXPECT_FALSE(back.Get(41));
    EXPECT_TRUE(back.Get(42));
}

TEST(FlagArray, MessageFlagsComeFromTheirSection) {
    tools::TempGame game;
    tools::SaveFileLayout layout;
    layout.sections = {{62, {0xFF, 0x01}, std::nullopt, std::nullopt, std::nullopt}};
    game.AddFile("QUELB.SAV", tools::WriteSaveFile(layout));
    CSaveFile file;
    ASSERT_TRUE(file.Open(game.Path("QUELB.SAV")));
    CFlagArray flags;
    flags.Set(100, 1);
    EXPECT_TRUE(LoadMessageFlags(flags, file));
    EXPECT_TRUE(flags.Get(7) && flags.Get(8) && !flags.Get(9));
    EXPECT_TRUE(flags.Get(100));  // beyond the section: unchanged
}
