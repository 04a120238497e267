#include "graphics/pixel_kernels.h"

#include <gtest/gtest.h>

#include <ostream>
#include <functional>
#include <random>
#include <vector>

void PrintTo(PixelPath path, std::ostream* os) {
    *os << (path == PixelPath::Plain ? "plain"
            : path == PixelPath::Sse2 ? "SSE2"
            : path == PixelPath::Avx2 ? "AVX2"
                                      : "AVX-512");
}

namespace {

// Each SIMD path the processor runs is compared with the plain one over the same input.
class PixelKernels : public testing::TestWithParam<PixelPath> {
protected:
    void SetUp() override {
        // The comparison relies on the enumerators being ordered from slowest to fastest. The skip
        // also returns from SetUp, so an unsupported path is not selected here.
        if (GetParam() > FastestPixelPath()) GTEST_SKIP() << "the processor does not run this path";
        // Otherwise a path would be compared with itself.
        SetPlainPixelKernels(true);
        ASSERT_EQ(CurrentPixelPath(), PixelPath::Plain);
        SetPixelPath(GetParam());
        ASSERT_EQ(CurrentPixelPath(), GetParam());
    }
    // The selected path outlives the test, so the forced plain mode is switched off for whatever
    // runs next.
    void TearDown() override { SetPlainPixelKernels(false); }

    struct BothPaths {
        std::vector<uint8_t> plain, simd;
    };

    // Runs a kernel on the plain path and on the tested one, each on its own copy of dst.
    BothPaths RunBoth(const std::vector<uint8_t>& dst, const std::function<void(uint8_t*)>& kernel) {
        // Both buffers start as copies of dst, which itself stays unchanged, so callers can reuse
        // it for the next kernel and compare against it afterwards.
        BothPaths out{dst, dst};
        SetPlainPixelKernels(true);
        kernel(out.plain.data());
        SetPixelPath(GetParam());
        kernel(out.simd.data());
        return out;
    }
};

// 256 pixels whose bytes are all i, the destination values of one exhaustive row.
std::vector<uint8_t> Ramp() {
    std::vector<uint8_t> row(256 * 4);
    // Pixel i holds i in all four bytes, so a test's pixel index d is also the destination value
    // it started from.
    for (size_t i = 0; i < row.size(); ++i) row[i] = uint8_t(i / 4);
    return row;
}

TEST_P(PixelKernels, AlphaBlendMatchesTheFormulaOnBothPathsForEveryInput) {
    const auto ramp = Ramp();
    std::vector<uint8_t> src(256 * 4), alpha(256);
    // One call covers all 256 destination values, so the two loops together reach every
    // combination of alpha, source and destination.
    for (int a = 0; a < 256; ++a) {
        std::fill(alpha.begin(), alpha.end(), uint8_t(a));
        for (int s = 0; s < 256; ++s) {
            std::fill(src.begin(), src.end(), uint8_t(s));
            const auto out = RunBoth(ramp, [&](uint8_t* d) { AlphaBlendRow(d, src.data(), alpha.data(), 256); });
            for (int d = 0; d < 256; ++d) {
                // The weights add up to 256, not 255: a=128, s=200, d=100 gives 38400 >> 8 = 150.
                // Alpha 255 therefore still keeps 1/256 of the destination, and s=255 over d=0
                // gives 254.
                const int want = a == 0 ? d : (d * (256 - a) + s * a) >> 8;
                for (int c = 0; c < 3; ++c) {
                    if (out.plain[size_t(d) * 4 + c] != want || out.simd[size_t(d) * 4 + c] != want) {
                        FAIL() << "a=" << a << " s=" << s << " d=" << d << " plain="
                               << int(out.plain[size_t(d) * 4 + c]) << " simd=" << int(out.simd[size_t(d) * 4 + c]);
                    }
                }
            }
            // The formula loop looks at three channels; comparing whole rows makes the paths agree
            // on the fourth byte too.
            ASSERT_EQ(out.plain, out.simd);
        }
    }
}

TEST_P(PixelKernels, BlendConstMatchesTheFormulaAndKeepsTheFourthByte) {
    const auto ramp = Ramp();
    std::vector<uint8_t> src(256 * 4);
    for (int o = 0; o < 256; ++o) {
        for (int s = 0; s < 256; ++s) {
            std::fill(src.begin(), src.end(), uint8_t(s));
            const auto out = RunBoth(ramp, [&](uint8_t* d) { BlendConstRow(d, src.data(), 256, uint8_t(o)); });
            for (int d = 0; d < 256; ++d) {
                // Each product is shifted on its own and loses its own fraction: s=d=255 at o=128
                // gives 127 + 126 = 253, where one shift of the sum would give 254. Opacity 0 is
                // not a no-op either, as d=100 becomes 99.
                const int want = std::min(255, ((s * o) >> 8) + ((d * (255 - o)) >> 8));
                for (int c = 0; c < 3; ++c) {
                    if (out.plain[size_t(d) * 4 + c] != want) FAIL() << "o=" << o << " s=" << s << " d=" << d;
                }
                if (out.plain[size_t(d) * 4 + 3] != d) FAIL() << "fourth byte changed";
            }
            ASSERT_EQ(out.plain, out.simd) << "o=" << o << " s=" << s;
        }
    }
}

TEST_P(PixelKernels, BlendWeightedMatchesTheFormulaForEveryAlphaAtSeveralOpacities) {
    const auto ramp = Ramp();
    std::vector<uint8_t> src(256 * 4), alpha(256);
    // Steps of 3 keep the run shorter and still include both ends, 0 and 255.
    for (int o = 0; o < 256; o += 3) {
        for (int a = 0; a < 256; ++a) {
            std::fill(alpha.begin(), alpha.end(), uint8_t(a));
            // The division truncates, so a small alpha can vanish: a=1 at o=254 gives e=0, and the
            // pixel counts as untouched.
            const int e = a * o / 255;
            for (int s = 0; s < 256; ++s) {
                std::fill(src.begin(), src.end(), uint8_t(s));
                const auto out = RunBoth(
                    ramp, [&](uint8_t* d) { BlendWeightedRow(d, src.data(), alpha.data(), 256, uint8_t(o)); });
                for (int d = 0; d < 256; ++d) {
                    // The case e == 0 has to be separate, because the formula would darken the
                    // pixel: 100 * 255 >> 8 is 99.
                    const int want = e == 0 ? d : (s * e + d * (255 - e)) >> 8;
                    for (int c = 0; c < 3; ++c) {
                        if (out.plain[size_t(d) * 4 + c] != want) FAIL() << "o=" << o << " a=" << a << " s=" << s;
                    }
                    // A blended pixel gets 0 in its fourth byte, while a skipped one keeps what it
                    // had.
                    if (out.plain[size_t(d) * 4 + 3] != (e == 0 ? d : 0)) FAIL() << "fourth byte";
                }
                ASSERT_EQ(out.plain, out.simd) << "o=" << o << " a=" << a << " s=" << s;
            }
        }
    }
}

// Mixed alphas within a group of four and every tail length, at an unaligned start.
TEST_P(PixelKernels, PathsAgreeOnMixedRowsOfEveryShortLength) {
    std::vector<uint8_t> dst(4 * 40 + 1), src(4 * 40 + 1), alpha(41);
    for (size_t i = 0; i < dst.size(); ++i) {
        dst[i] = uint8_t(i * 37 + 11);
        src[i] = uint8_t(i * 91 + 5);
    }
    // Every third alpha is 0 and the rest are nonzero, so any group of four holds both skipped and
    // blended pixels.
    for (size_t i = 0; i < alpha.size(); ++i) alpha[i] = uint8_t(i % 3 == 0 ? 0 : i * 53);
    for (size_t n = 0; n <= 40; ++n) {
        SCOPED_TRACE(n);
        const std::vector<std::function<void(uint8_t*)>> kernels = {
            [&](uint8_t* d) { AlphaBlendRow(d + 1, src.data() + 1, alpha.data() + 1, n); },
            [&](uint8_t* d) { OrRow(d + 1, src.data() + 1, n); },
            [&](uint8_t* d) { FillRow(d + 1, 0x80402010u, n); },
            [&](uint8_t* d) { XorRow(d + 1, 0x01FF7F33u, n); },
            [&](uint8_t* d) { BlendConstRow(d + 1, src.data() + 1, n, 77); },
            [&](uint8_t* d) { BlendWeightedRow(d + 1, src.data() + 1, alpha.data() + 1, n, 200); },
        };
        for (const auto& kernel : kernels) {
            const auto out = RunBoth(dst, kernel);
            EXPECT_EQ(out.plain, out.simd);
            // Nothing beyond the n pixels is written.
            EXPECT_EQ(out.simd[0], dst[0]);
            // The paths were compared just above, so checking the bytes around the row on one of
            // them covers both.
            EXPECT_TRUE(std::equal(out.simd.begin() + 1 + std::ptrdiff_t(n * 4), out.simd.end(),
                                   dst.begin() + 1 + std::ptrdiff_t(n * 4)));
        }
    }
}

// Rows of random lengths and starts, their alpha in runs of 0, 255, near-zero and random
// values, so every kind of group meets every other inside a SIMD block and its halves.
TEST_P(PixelKernels, PathsAgreeOnRandomRowsWithMixedAlpha) {
    constexpr size_t MAX_PIXELS = 300;
    std::mt19937 rng(5);
    // Starts over 64 bytes meet every head before a 64-byte boundary.
    std::vector<uint8_t> dst(MAX_PIXELS * 4 + 64), src(dst.size()), alpha(MAX_PIXELS + 64);
    for (int round = 0; round < 3000; ++round) {
        for (auto& b : dst) b = uint8_t(rng());
        for (auto& b : src) b = uint8_t(rng());
        for (size_t i = 0; i < alpha.size();) {
            const unsigned kind = rng() % 4, run = 1 + rng() % 12;
            for (unsigned k = 0; k < run && i < alpha.size(); ++k, ++i) {
                alpha[i] = uint8_t(kind == 0 ? 0 : kind == 1 ? 255 : kind == 2 ? rng() % 3 : rng());
            }
        }
        const size_t n = rng() % (MAX_PIXELS + 1), at = rng() % 64, alphaAt = rng() % 64;
        const unsigned pick = rng() % 4;
        const auto o = uint8_t(pick == 0 ? 0 : pick == 1 ? 255 : rng());
        const auto pixel = uint32_t(rng());
        SCOPED_TRACE(testing::Message() << "round " << round << " n=" << n << " at=" << at << " o=" << int(o));
        const std::function<void(uint8_t*)> kernels[] = {
            [&](uint8_t* d) { AlphaBlendRow(d + at, src.data() + at, alpha.data() + alphaAt, n); },
            [&](uint8_t* d) { BlendConstRow(d + at, src.data() + 64 - at, n, o); },
            [&](uint8_t* d) { BlendWeightedRow(d + at, src.data() + at, alpha.data() + alphaAt, n, o); },
            [&](uint8_t* d) { OrRow(d + at, src.data() + 64 - at, n); },
            [&](uint8_t* d) { FillRow(d + at, pixel, n); },
            [&](uint8_t* d) { XorRow(d + at, pixel, n); },
        };
        for (const auto& kernel : kernels) {
            const auto out = RunBoth(dst, kernel);
            ASSERT_EQ(out.plain, out.simd);
        }
    }
}

// The SIMD path derives each pixel's weight from the opacity; every opacity is checked
// against the formula with every alpha mixed inside the groups of eight.
TEST_P(PixelKernels, BlendWeightedGivesTheFormulaAtEveryOpacity) {
    std::vector<uint8_t> dst(256 * 4), src(256 * 4), alpha(256);
    for (size_t i = 0; i < dst.size(); ++i) {
        dst[i] = uint8_t(i * 13 + 5);
        src[i] = uint8_t(i * 7 + 3);
    }
    // 97 is odd, so i * 97 modulo 256 takes every alpha exactly once, with neighbours far apart.
    for (size_t i = 0; i < alpha.size(); ++i) alpha[i] = uint8_t(i * 97);
    for (int o = 0; o < 256; ++o) {
        const auto out = RunBoth(dst, [&](uint8_t* d) { BlendWeightedRow(d, src.data(), alpha.data(), 256, uint8_t(o)); });
        for (size_t p = 0; p < 256; ++p) {
            const int e = alpha[p] * o / 255;
            for (size_t c = 0; c < 4; ++c) {
                const int d = dst[p * 4 + c], s = src[p * 4 + c];
                // Source and destination bytes differ between channels here, so a kernel that
                // mixed channels up would miss the expected value.
                const int want = e == 0 ? d : c == 3 ? 0 : (s * e + d * (255 - e)) >> 8;
                if (out.simd[p * 4 + c] != want) FAIL() << "o=" << o << " a=" << int(alpha[p]) << " c=" << c;
            }
        }
        ASSERT_EQ(out.plain, out.simd) << "o=" << o;
    }
}

TEST(PixelKernelPaths, OrFillAndXorFollowTheirBitRules) {
    std::vector<uint8_t> d = {0x0F, 0xF0, 0x00, 0x55, 1, 2, 3, 4};
    const std::vector<uint8_t> s = {0xF0, 0x0F, 0x00, 0xAA, 0, 0, 0, 0};
    OrRow(d.data(), s.data(), 2);
    EXPECT_EQ(d, (std::vector<uint8_t>{0xFF, 0xFF, 0x00, 0xFF, 1, 2, 3, 4}));
    // The low byte of the pixel value is the first in memory, so 0x000000FF flips only byte 0 of
    // each pixel: 0xFF becomes 0x00 and 1 becomes 0xFE.
    XorRow(d.data(), 0x000000FFu, 2);
    EXPECT_EQ(d, (std::vector<uint8_t>{0x00, 0xFF, 0x00, 0xFF, 0xFE, 2, 3, 4}));
    FillRow(d.data(), 0x11223344u, 2);
    EXPECT_EQ(d, (std::vector<uint8_t>{0x44, 0x33, 0x22, 0x11, 0x44, 0x33, 0x22, 0x11}));
}

INSTANTIATE_TEST_SUITE_P(Simd, PixelKernels, testing::Values(PixelPath::Sse2, PixelPath::Avx2, PixelPath::Avx512),
                         [](const testing::TestParamInfo<PixelPath>& info) {
                             return info.param == PixelPath::Sse2   ? "Sse2"
                                    : info.param == PixelPath::Avx2 ? "Avx2"
                                                                    : "Avx512";
                         });

}  // namespace
