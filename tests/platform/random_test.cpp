/*
 * Pins platform::Random to a known sequence and checks its range; both tests reseed first because
 * the generator keeps its state between calls.
 */
#include "platform/random.h"

#include <gtest/gtest.h>

namespace {

TEST(Random, IsTheClassicRuntimeSequence) {
    // The first values of the classic runtime's generator after seeding with 1.
    platform::SeedRandom(1);
    for (int want : {41, 18467, 6334, 26500, 19169, 15724, 11478, 29358, 26962, 24464}) EXPECT_EQ(platform::Random(), want);
}

TEST(Random, StaysInFifteenBitsAndRepeatsForTheSameSeed) {
    platform::SeedRandom(0xDEADBEEF);
    std::vector<int> first;
    for (int i = 0; i < 1000; ++i) {
        first.push_back(platform::Random());
        ASSERT_GE(first.back(), 0);
        ASSERT_LE(first.back(), 32767);
    }
    // Seeding again restarts the sequence, so all 1000 stored values must come back in order.
    platform::SeedRandom(0xDEADBEEF);
    for (int v : first) EXPECT_EQ(platform::Random(), v);
}

}  // namespace
