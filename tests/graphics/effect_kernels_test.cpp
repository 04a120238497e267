// The fade, crossfade and rule kernels: every SIMD path gives the plain path's bytes,
// and the plain path gives the formulas worked out here.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "graphics/effect_kernels.h"
#include "graphics/effect_rule_mask.h"
#include "graphics/pixel_kernels.h"
#include "tools/masks/rule_mask_writer.h"

namespace {

// The generator's sequence is fixed by the standard, so a failure repeats with the same bytes.
std::vector<uint8_t> Noise(size_t n, unsigned seed) {
    std::mt19937 rng(seed);
    std::vector<uint8_t> v(n);
    for (auto& b : v) b = uint8_t(rng());
    return v;
}

// Every path the processor runs, in turn; the fastest again afterwards.
std::vector<PixelPath> Paths() {
    std::vector<PixelPath> out;
    for (PixelPath p : {PixelPath::Plain, PixelPath::Sse2, PixelPath::Avx2, PixelPath::Avx512})
        if (p <= FastestPixelPath()) out.push_back(p);
    return out;
}

struct OnPath {
    explicit OnPath(PixelPath path) { SetPixelPath(path); }
    ~OnPath() { SetPixelPath(FastestPixelPath()); }
};

TEST(EffectKernels, EveryPathGivesTheFormulasBytes) {
    const uint8_t colour[3] = {30, 200, 255};
    for (PixelPath p : Paths()) {
        SCOPED_TRACE(int(p));
        OnPath path(p);
        for (size_t n : {size_t(1), size_t(7), size_t(13), size_t(800), size_t(803)}) {
            for (unsigned phase : {0u, 1u, 6u}) {
                const auto a = Noise(n * 4, 1), b = Noise(n * 4, 2), m = Noise(n, 3), before = Noise(n * 4, 4);
                for (unsigned w : {0u, 1u, 127u, 254u, 255u}) {
                    auto fade = before, cross = before;
                    FadeColourRow(fade.data(), a.data(), n, phase, colour, w);
                    CrossfadeRow(cross.data(), a.data(), b.data(), n, phase, w);
                    for (size_t x = 0; x < n; ++x) {
                        const bool written = (x + phase) % 2 == 1;
                        for (size_t c = 0; c < 4; ++c) {
                            const size_t i = x * 4 + c;
                            const unsigned o = a[i], v = b[i];
                            const unsigned f = c < 3 && written ? (colour[c] * (255 - w) + o * w) / 255 : before[i];
                            const unsigned x2 = c < 3 && written ? o - o * w / 255 + v * w / 255 : before[i];
                            ASSERT_EQ(fade[i], f) << n << " " << x << " " << c;
                            ASSERT_EQ(cross[i], x2) << n << " " << x << " " << c;
                        }
                    }
                }
                RuleWeights weights;
                for (unsigned k = 0; k < 256; ++k) weights.Set(k, k, k < 128 ? 255 - k : 256 - k);
                std::vector<uint8_t> rule(n * 4);
                RuleBlendRow(rule.data(), a.data(), b.data(), m.data(), n, weights);
                for (size_t i = 0; i < n * 4; ++i) {
                    const unsigned k = m[i / 4];
                    ASSERT_EQ(rule[i], (b[i] * k + a[i] * (k < 128 ? 255 - k : 256 - k)) >> 8) << i;
                }
            }
        }
    }
}

// Every weight with every byte: the fade over a ramp of picture bytes, the crossfade over
// every pair of old and new bytes, on both checkerboard halves.
TEST(EffectKernels, FadeAndCrossfadeAreExactForEveryWeightAndByte) {
    const uint8_t colour[3] = {0, 77, 255};
    std::vector<uint8_t> ramp(256 * 4), oldRow(65536 * 4), newRow(65536 * 4);
    for (size_t i = 0; i < ramp.size(); ++i) ramp[i] = uint8_t(i / 4);
    for (size_t j = 0; j < 65536; ++j)
        for (size_t c = 0; c < 4; ++c) oldRow[j * 4 + c] = uint8_t(j), newRow[j * 4 + c] = uint8_t(j >> 8);
    const auto before = Noise(65536 * 4, 5);
    for (PixelPath p : Paths()) {
        SCOPED_TRACE(int(p));
        OnPath path(p);
        for (unsigned w = 0; w < 256; ++w) {
            for (unsigned phase : {0u, 1u}) {
                std::vector<uint8_t> fade(before.begin(), before.begin() + 256 * 4), cross = before;
                FadeColourRow(fade.data(), ramp.data(), 256, phase, colour, w);
                CrossfadeRow(cross.data(), oldRow.data(), newRow.data(), 65536, phase, w);
                for (size_t x = 0; x < 65536; ++x) {
                    const bool written = (x + phase) % 2 == 1;
                    for (size_t c = 0; c < 4; ++c) {
                        const size_t i = x * 4 + c;
                        const bool colourByte = written && c < 3;
                        if (x < 256 && fade[i] != (colourByte ? (colour[c] * (255 - w) + x * w) / 255 : before[i]))
                            FAIL() << "fade w=" << w << " byte=" << x << " c=" << c;
                        const unsigned o = oldRow[i], v = newRow[i];
                        if (cross[i] != (colourByte ? o - o * w / 255 + v * w / 255 : before[i]))
                            FAIL() << "crossfade a=" << w << " old=" << o << " new=" << v << " c=" << c;
                    }
                }
            }
        }
    }
}

// The rule blend on every path over weights at their limits and between: the sums of
// the two weights 255 (soft and delayed) and 256 (hard), and each alone; over masks of
// noise and of runs, as a mask scaled up to the window has them, in and out of step with
// groups of four and eight pixels.
TEST(EffectKernels, RuleBlendTakesEachPixelsWeightsByItsMaskValue) {
    constexpr size_t N = 1003;
    const auto a = Noise(N * 4, 6), b = Noise(N * 4, 7), noise = Noise(N, 8);
    std::mt19937 rng(9);
    const size_t runs[] = {1, 3, 4, 8, 16, N};
    for (PixelPath p : Paths()) {
        for (size_t run : runs) {
            SCOPED_TRACE(testing::Message() << int(p) << ", runs of " << run);
            OnPath path(p);
            std::vector<uint8_t> m(N);
            for (size_t x = 0; x < N; ++x) m[x] = noise[x / run];
            for (int table = 0; table < 4; ++table) {
                RuleWeights weights;
                for (unsigned k = 0; k < 256; ++k) {
                    const unsigned q = table == 0 ? 256 * (k % 2) : table == 1 ? k : rng() % 257;
                    weights.Set(k, q, table == 1 ? 255 - q : table == 3 ? rng() % (257 - q) : 256 - q);
                }
                std::vector<uint8_t> rule(N * 4);
                RuleBlendRow(rule.data(), a.data(), b.data(), m.data(), N, weights);
                for (size_t i = 0; i < N * 4; ++i) {
                    const unsigned wn = unsigned(weights.lanesNew[m[i / 4]] & 0xFFFF);
                    const unsigned wo = unsigned(weights.lanesOld[m[i / 4]] & 0xFFFF);
                    ASSERT_EQ(rule[i], (b[i] * wn + a[i] * wo) >> 8) << "table " << table << " byte " << i;
                }
            }
        }
    }
}

// A frame's weights as each variant sets them, over every instant of the transition and
// past both its ends, inverted or not: every path blends by the table's weights, whichever
// way it works them out.
TEST(EffectKernels, RuleFramesOfEveryVariantBlendByTheTable) {
    constexpr size_t N = 803;
    const auto a = Noise(N * 4, 11), b = Noise(N * 4, 12);
    auto m = Noise(N, 13);
    for (size_t x = 0; x < N; x += 5) m[x] = x % 2 ? 0 : 255;
    struct Case { int32_t variant; int64_t t1, t2; };
    const Case cases[] = {{0, 1000, 0}, {0, 7, 0},    {1, 256, 0},      {1, 1000, 0},
                          {1, 3, 0},    {2, 100, 3},  {2, 1000, 1},     {2, 65792, 257}};
    RuleWeights weights;
    for (PixelPath p : Paths()) {
        OnPath path(p);
        for (const Case& c : cases) {
            for (bool invert : {false, true}) {
                const int64_t end = c.t1 + c.t2 * 256 + 2;
                for (int64_t acc = -3; acc <= end; acc += std::max<int64_t>(1, end / 397)) {
                    SCOPED_TRACE(testing::Message() << int(p) << ", variant " << c.variant << ", t1 " << c.t1
                                                    << ", invert " << invert << ", acc " << acc);
                    SetRuleWeights(weights, c.variant, acc, c.t1, invert, c.t2);
                    std::vector<uint8_t> rule(N * 4);
                    RuleBlendRow(rule.data(), a.data(), b.data(), m.data(), N, weights);
                    for (size_t i = 0; i < N * 4; ++i) {
                        const unsigned wn = unsigned(weights.lanesNew[m[i / 4]] & 0xFFFF);
                        const unsigned wo = unsigned(weights.lanesOld[m[i / 4]] & 0xFFFF);
                        ASSERT_EQ(rule[i], (b[i] * wn + a[i] * wo) >> 8) << "byte " << i;
                    }
                }
            }
        }
    }
}

// The weights per variant at a few instants, from the rules: soft edge, hard edge, delay.
TEST(EffectKernels, RuleWeightsFollowEachVariant) {
    RuleWeights w;
    // Reads the low 16 bits of an entry, since a weight can be 256 and would not fit in a byte.
    auto weightNew = [&](unsigned m) { return unsigned(w.lanesNew[m] & 0xFFFF); };
    auto weightOld = [&](unsigned m) { return unsigned(w.lanesOld[m] & 0xFFFF); };
    // Soft, t1 = 1000: up to a quarter nothing moves; at half time every value above 0 is new.
    SetRuleWeights(w, 0, 250, 1000, false, 0);
    EXPECT_EQ(weightNew(255), 0u);
    SetRuleWeights(w, 0, 375, 1000, false, 0);
    // 375 is midway between 250, where this value starts, and 500, where it is complete: 255 / 2
    // rounds down to 127, and the old picture gets the remaining 128.
    EXPECT_EQ(weightNew(255), 127u);
    EXPECT_EQ(weightOld(255), 128u);
    SetRuleWeights(w, 0, 500, 1000, false, 0);
    EXPECT_EQ(weightNew(255), 255u);
    EXPECT_EQ(weightNew(1), 1u) << "at half time the weight is the mask value";
    EXPECT_EQ(weightNew(0), 0u) << "mask value 0 waits for the final copy";
    SetRuleWeights(w, 0, 999, 1000, false, 0);
    EXPECT_EQ(weightNew(0), 0u);
    EXPECT_EQ(weightNew(1), 255u);
    SetRuleWeights(w, 0, 500, 1000, true, 0);
    EXPECT_EQ(weightNew(1), 255u) << "inverted, the low values go first";
    // Inverted, a value counts as 256 - m, so 255 becomes 1. Mask value 0 stays at weight 0 in
    // both directions.
    EXPECT_EQ(weightNew(255), 1u);
    EXPECT_EQ(weightNew(0), 0u);
    // Hard, t1 = 256: at 100 ms level 100; not inverted m counts as 256 - m.
    SetRuleWeights(w, 1, 100, 256, false, 0);
    // 200 counts as 56, which is below level 100, so it has changed. The full weight is 256, which
    // survives the shift by 8 without loss.
    EXPECT_EQ(weightNew(200), 256u);
    // 156 counts as exactly 100 and must be below the level to change; 157 counts as 99 and has.
    EXPECT_EQ(weightNew(156), 0u);
    EXPECT_EQ(weightNew(157), 256u);
    EXPECT_EQ(weightOld(0), 256u) << "0 changes last";
    SetRuleWeights(w, 1, 100, 256, true, 0);
    EXPECT_EQ(weightNew(99), 256u);
    EXPECT_EQ(weightNew(100), 0u);
    // Delayed, t1 = 100, t2 = 10: m' = 100 (m = 156) starts at 1000 ms, complete at 1100.
    SetRuleWeights(w, 2, 999, 100, false, 10);
    // The start is 100 * 10 = 1000 ms, so 1 ms earlier the old picture still has full weight.
    EXPECT_EQ(weightOld(156), 256u);
    SetRuleWeights(w, 2, 1050, 100, false, 10);
    // 50 of the 100 ms have passed, which gives half of 255 rounded down.
    EXPECT_EQ(weightNew(156), 127u);
    EXPECT_EQ(weightOld(156), 128u);
    SetRuleWeights(w, 2, 1100, 100, false, 10);
    EXPECT_EQ(weightNew(156), 256u);
    // Here 0 counts as 0; as 256 it would not start before 2560 ms.
    EXPECT_EQ(weightNew(0), 256u) << "0 changes first";
}

TEST(RuleMaskReader, ScalesTheMaskToTheWindow) {
    // 400x300: each value covers 2x2 window pixels.
    std::vector<uint8_t> values(400 * 300);
    // Neighbours in a row differ by 7 and values one row apart by 2801, which is 241 modulo 256,
    // so a reader that is off by one column or row is noticed.
    for (size_t i = 0; i < values.size(); ++i) values[i] = uint8_t(i * 7 + i / 400);
    std::vector<uint8_t> mask;
    const auto file = tools::WriteRuleMask(400, 300, values);
    ASSERT_TRUE(ReadRuleMask(file.data(), file.size(), mask));
    ASSERT_EQ(mask.size(), size_t(800 * 600));
    for (int y : {0, 1, 2, 301, 599})
        for (int x : {0, 1, 2, 555, 799}) EXPECT_EQ(mask[size_t(y) * 800 + size_t(x)], values[size_t(y / 2) * 400 + size_t(x / 2)]);
    // A width that is not a multiple of 4 skips each row's padding.
    const std::vector<uint8_t> small = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
    const auto padded = tools::WriteRuleMask(5, 3, small);
    ASSERT_TRUE(ReadRuleMask(padded.data(), padded.size(), mask));
    // Each value covers 160x200 window pixels. The steps sample all 15 areas without testing
    // 480000 pixels.
    for (int y = 0; y < 600; y += 37)
        for (int x = 0; x < 800; x += 41) ASSERT_EQ(mask[size_t(y) * 800 + size_t(x)], small[size_t(y / 200) * 5 + size_t(x / 160)]);
}

TEST(RuleMaskReader, RefusesWhatCannotBeAMaskAndReadsNoFurtherThanTheFile) {
    std::vector<uint8_t> mask;
    const std::vector<uint8_t> one(4 * 4, 200);
    struct Case {
        const char* what;
        std::vector<uint8_t> file;
    } refused[] = {
        {"short of the headers", std::vector<uint8_t>(1077, 0)},
        {"width 0", tools::WriteRuleMaskHeader(0, 4, 4, 4, one)},
        {"width above 4096", tools::WriteRuleMaskHeader(4097, 4, 4, 4, one)},
        {"height far too big", tools::WriteRuleMaskHeader(4, 1 << 30, 4, 4, one)},
    };
    for (const Case& c : refused) EXPECT_FALSE(ReadRuleMask(c.file.data(), c.file.size(), mask)) << c.what;
    EXPECT_FALSE(ReadRuleMask(nullptr, 0, mask));
    // A header taller than the data: the rows the file holds are the bottom ones, the rest read 0.
    const auto tall = tools::WriteRuleMaskHeader(4, 8, 4, 4, one);
    ASSERT_TRUE(ReadRuleMask(tall.data(), tall.size(), mask));
    EXPECT_EQ(mask[0], 0);
    EXPECT_EQ(mask[size_t(299) * 800], 0);
    EXPECT_EQ(mask[size_t(300) * 800], 200);
    EXPECT_EQ(mask[size_t(599) * 800 + 799], 200);
    // Only the headers, or a height of 0 or below (no rows, whatever the file holds): every value 0.
    for (const auto& file : {tools::WriteRuleMaskHeader(4, 4, 0, 0, {}), tools::WriteRuleMaskHeader(4, 0, 4, 4, one),
                             tools::WriteRuleMaskHeader(4, -4, 4, 4, one)}) {
        mask.assign(7, 9);
        ASSERT_TRUE(ReadRuleMask(file.data(), file.size(), mask));
        ASSERT_EQ(mask.size(), size_t(800 * 600));
        EXPECT_EQ(std::count(mask.begin(), mask.end(), 0), 800 * 600);
    }
}

}  // namespace
