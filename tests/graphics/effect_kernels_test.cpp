// The fade, crossfade and rule kernels: the SIMD path gives the plain path's bytes,
// and the plain path gives the formulas worked out here.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "graphics/effect_kernels.h"
#include "graphics/effect_rule_mask.h"
#include "graphics/pixel_kernels.h"
#include "tools/masks/rule_mask_writer.h"

namespace {

std::vector<uint8_t> Noise(size_t n, unsigned seed) {
    std::mt19937 rng(seed);
    std::vector<uint8_t> v(n);
    for (auto& b : v) b = uint8_t(rng());
    return v;
}

struct PlainKernels {
    explicit PlainKernels(bool plain) { SetPlainPixelKernels(plain); }
    ~PlainKernels() { SetPlainPixelKernels(false); }
};

TEST(EffectKernels, EveryPathGivesTheFormulasBytes) {
    const uint8_t colour[3] = {30, 200, 255};
    for (bool plain : {true, false}) {
        SCOPED_TRACE(plain);
        PlainKernels path(plain);
        for (size_t n : {size_t(1), size_t(7), size_t(800), size_t(803)}) {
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

// The weights per variant at a few instants, from the rules: soft edge, hard edge, delay.
TEST(EffectKernels, RuleWeightsFollowEachVariant) {
    RuleWeights w;
    auto weightNew = [&](unsigned m) { return unsigned(w.lanesNew[m] & 0xFFFF); };
    auto weightOld = [&](unsigned m) { return unsigned(w.lanesOld[m] & 0xFFFF); };
    // Soft, t1 = 1000: up to a quarter nothing moves; at half time every value above 0 is new.
    SetRuleWeights(w, 0, 250, 1000, false, 0);
    EXPECT_EQ(weightNew(255), 0u);
    SetRuleWeights(w, 0, 375, 1000, false, 0);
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
    EXPECT_EQ(weightNew(255), 1u);
    EXPECT_EQ(weightNew(0), 0u);
    // Hard, t1 = 256: at 100 ms level 100; not inverted m counts as 256 - m.
    SetRuleWeights(w, 1, 100, 256, false, 0);
    EXPECT_EQ(weightNew(200), 256u);
    EXPECT_EQ(weightNew(156), 0u);
    EXPECT_EQ(weightNew(157), 256u);
    EXPECT_EQ(weightOld(0), 256u) << "0 changes last";
    SetRuleWeights(w, 1, 100, 256, true, 0);
    EXPECT_EQ(weightNew(99), 256u);
    EXPECT_EQ(weightNew(100), 0u);
    // Delayed, t1 = 100, t2 = 10: m' = 100 (m = 156) starts at 1000 ms, complete at 1100.
    SetRuleWeights(w, 2, 999, 100, false, 10);
    EXPECT_EQ(weightOld(156), 256u);
    SetRuleWeights(w, 2, 1050, 100, false, 10);
    EXPECT_EQ(weightNew(156), 127u);
    EXPECT_EQ(weightOld(156), 128u);
    SetRuleWeights(w, 2, 1100, 100, false, 10);
    EXPECT_EQ(weightNew(156), 256u);
    EXPECT_EQ(weightNew(0), 256u) << "0 changes first";
}

TEST(RuleMaskReader, ScalesTheMaskToTheWindow) {
    // 400x300: each value covers 2x2 window pixels.
    std::vector<uint8_t> values(400 * 300);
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
