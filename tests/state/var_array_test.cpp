#include "state/var_array.h"

#include "resources/byte_reader.h"
#include "platform/random.h"

#include <gtest/gtest.h>

#include <climits>

TEST(VarArray, BasicsAndWrapAround) {
    CVarArray vars;
    EXPECT_EQ(vars.GetCount(), 2048);
    vars.Set(5, INT32_MAX);
    vars.Inc(5);
    EXPECT_EQ(vars.Get(5), INT32_MIN);
    vars.Dec(5);
    EXPECT_EQ(vars.Get(5), INT32_MAX);
    vars.Set(-1, 3);
    vars.Set(2048, 3);
    vars.Inc(2048);
    EXPECT_EQ(vars.Get(-1), 0);
    EXPECT_EQ(vars.Get(2048), 0);
    ASSERT_TRUE(vars.Resize(10));
    EXPECT_EQ(vars.Get(5), INT32_MAX);
    EXPECT_EQ(vars.Get(10), 0);
}

TEST(VarArray, FillAndMove) {
    struct Case { int first, count; std::vector<int> want; };
    const Case cases[] = {{1, 2, {0, 7, 7, 0}}, {-2, 4, {7, 7, 0, 0}}, {2, 100, {0, 0, 7, 7}}, {1, 0, {0, 0, 0, 0}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.first);
        CVarArray vars;
        vars.Resize(4);
        vars.Fill(c.first, c.count, 7);
        for (int i = 0; i < 4; ++i) EXPECT_EQ(vars.Get(i), c.want[size_t(i)]) << i;
    }
    CVarArray vars;
    for (int i = 0; i < 5; ++i) vars.Set(i, i + 1);
    vars.Move(0, 1, 4);  // overlapping upwards: 1 1 2 3 4
    EXPECT_EQ(vars.Get(1), 1);
    EXPECT_EQ(vars.Get(4), 4);
    vars.Move(1, 0, 4);  // downwards: 1 2 3 4 4
    EXPECT_EQ(vars.Get(0), 1);
    EXPECT_EQ(vars.Get(3), 4);
    vars.Move(2046, 2047, 2);  // runs past the end: nothing
    EXPECT_EQ(vars.Get(2047), 0);
}

TEST(VarArray, ResolvesValueOperands) {
    CVarArray vars;
    vars.Set(3, 42);
    vars.Set(4, -7);
    const uint32_t sign = 1u << 29;
    struct Case { uint32_t raw; int32_t want; };
    const Case cases[] = {
        {5, 5},
        {sign + 5, 5 - int32_t(sign)},            // bit 29 extends the sign
        {0x3FFFFFFF, -1},
        {OPERAND_VARIABLE | 3, 42},
        {OPERAND_VARIABLE | 0x3FFFFFFF, 0},       // a negative variable number
        {OPERAND_VARIABLE | 5000, 0},
        {OPERAND_RANDOM, 0},                      // random below 0: 0
        {OPERAND_RANDOM | OPERAND_VARIABLE | 9, 0},  // variable 9 holds 0
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.raw);
        EXPECT_EQ(vars.ResolveOperand(c.raw), c.want);
    }
}

TEST(VarArray, RandomOperandsFollowTheSharedSequence) {
    CVarArray vars;
    vars.Set(4, -7);
    struct Case { uint32_t raw; int32_t n; };
    const Case cases[] = {{OPERAND_RANDOM | 6, 6}, {OPERAND_RANDOM | (0x40000000u - 5), -5},
                          {OPERAND_RANDOM | OPERAND_VARIABLE | 4, -7}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.raw);
        platform::SeedRandom(77);
        std::vector<int32_t> want;
        for (int i = 0; i < 50; ++i) {
            const int r = platform::Random();
            want.push_back(c.n > 0 ? r % c.n : -(r % c.n));
        }
        platform::SeedRandom(77);
        for (int i = 0; i < 50; ++i) {
            const int32_t got = vars.ResolveOperand(c.raw);
            EXPECT_EQ(got, want[size_t(i)]);
            if (c.n > 0) EXPECT_TRUE(got >= 0 && got < c.n);
            else EXPECT_TRUE(got > c.n && got <= 0);
        }
    }
}

TEST(VarArray, StoredRangesAndSlotBytes) {
    CVarArray vars;
    for (int i = 0; i < 10; ++i) vars.Set(i, 100 + i);
    std::vector<uint8_t> area(4 + 4 * 4, 0);
    WriteLe32(area.data(), 4);
    vars.WriteRange(area, 2, 9, 1);  // 3 values fit after area index 1
    EXPECT_EQ(ReadLe32(&area[4]), 0u);
    EXPECT_EQ(ReadLe32(&area[8]), 102u);
    EXPECT_EQ(ReadLe32(&area[16]), 104u);
    vars.WriteRange(area, 0, 9, -2);  // a negative area index writes only what lies inside
    EXPECT_EQ(ReadLe32(&area[4]), 102u);

    // A count larger than the area is cut to its values.
    std::vector<uint8_t> lying(4 + 4, 0);
    WriteLe32(lying.data(), 1000);
    WriteLe32(&lying[4], 55);
    CVarArray back;
    back.ReadRange(lying, -5, 2047, 0);
    EXPECT_EQ(back.Get(0), 55);
    EXPECT_EQ(back.Get(1), 0);

    std::vector<uint8_t> bytes;
    vars.Write(bytes);
    ASSERT_EQ(bytes.size(), 4u * 2048);
    CVarArray small;
    small.Resize(3);
    small.Read(bytes);
    EXPECT_EQ(small.Get(2), 102);
    CVarArray large;
    large.Set(5, -1);
    large.Read(std::span<const uint8_t>(bytes).first(8));
    EXPECT_EQ(large.Get(1), 101);
    EXPECT_EQ(large.Get(5), -1);
}
