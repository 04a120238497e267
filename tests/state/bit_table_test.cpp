#include "state/bit_table.h"

#include <gtest/gtest.h>

TEST(BitTable, GrowsWhenABitBeyondIsSet) {
    CBitTable table;
    EXPECT_EQ(table.GetBitCount(), 2048);
    EXPECT_FALSE(table.Get(2047));
    EXPECT_FALSE(table.Get(-1));
    table.Set(9, true);
    EXPECT_TRUE(table.Get(9));
    table.Set(9, false);
    EXPECT_FALSE(table.Get(9));
    table.Set(3000, true);
    EXPECT_EQ(table.GetByteCount(), 256 + 3008);
    EXPECT_TRUE(table.Get(3000));
    EXPECT_FALSE(table.Get(2999));
    ASSERT_TRUE(table.Resize(4));
    EXPECT_EQ(table.GetByteCount(), 256 + 3008 + 4);
    table.Set(-5, true);
    EXPECT_EQ(table.GetByteCount(), 256 + 3008 + 4);
}
