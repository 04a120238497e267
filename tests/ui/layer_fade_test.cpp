#include "layer_fixture.h"

#include "graphics/pixel_kernels.h"
#include "ui/layer/layer_fade.h"

#include <random>
#include <vector>

namespace {

// Fades white over black, where the three channels are equal, so the hook needs to keep just the
// lowest byte of the two neighbours.
struct FadeFixture : LayerFixture {
    FadeFixture() {
        background.Clear(0, 0, 0);
        SolidLayer(1, 40, 30, 255, 255, 255);
        // What the window is shown of two neighbours at every repaint: (10, 20)
        // has x + y even, (11, 20) odd.
        window.onRepaint = [this](const Rect&) {
            even.push_back(PixelAt(background, 10, 20) & 0xFF);
            odd.push_back(PixelAt(background, 11, 20) & 0xFF);
        };
    }
    std::vector<uint32_t> even, odd;
};

// White over black at alpha a shows a (255 x a / 255): each frame refreshes
// one checkerboard half, the other half keeps the previous frame's alpha.
TEST_F(FadeFixture, MixesOneCheckerboardHalfPerFrameOnTheClock) {
    const uint32_t t0 = clock.NowMs();
    // Source corner (0, 0), size 40x30, target (10, 20), 255 ms, and true for a fade that a click
    // may not end.
    ASSERT_TRUE(menu.FadeInLayer(1, 0, 0, 40, 30, 10, 20, 255, true));
    EXPECT_EQ(clock.NowMs() - t0, 255u) << "one alpha step a millisecond";
    ASSERT_EQ(even.size(), 256u) << "255 frames and the final copy";
    for (uint32_t a = 1; a <= 255; ++a) {
        SCOPED_TRACE(a);
        // Frame 1 gives the odd pixel 1 and leaves the even one at 0; frame 2 gives the even pixel
        // 2 while the odd one keeps 1. After frame 255 the even pixel still shows 254, and the
        // final copy brings both to 255.
        const bool oddFrame = a % 2 == 1;
        EXPECT_EQ(odd[a - 1], oddFrame ? a : a - 1);
        EXPECT_EQ(even[a - 1], oddFrame ? a - 1 : a);
    }
    EXPECT_EQ(even.back(), 255u);
    EXPECT_EQ(odd.back(), 255u);
    EXPECT_EQ(window.repaints.back(), (Rect{10, 20, 50, 50}));
    EXPECT_EQ(PixelAt(background, 9, 20), 0u) << "nothing outside the rectangle";
    EXPECT_EQ(PixelAt(background, 49, 49), 0xFFFFFFu);
}

TEST_F(FadeFixture, TheEffectSpeedScalesTheTimeAndIsKeptWithinAHundred) {
    // The time is the duration less speed percent: 510 ms at speed 50 takes 255. The number of
    // frames does not follow the duration, so 510 ms also gives 256 repaints, but with no time
    // left only the final copy is shown.
    const struct {
        int speed;
        uint32_t duration, wantTime;
        size_t wantRepaints;
    } cases[] = {
        {0, 510, 510, 256},
        {50, 510, 255, 256},
        {100, 510, 0, 1},
        // Beyond 100 is as 100, not a fade of days.
        {250, 510, 0, 1},
        {-5, 255, 255, 256},
        {0, 0, 0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.speed << " " << c.duration);
        window.effectSpeed = c.speed;
        // The hook keeps appending, so the list is emptied to count this case alone, and the
        // background is blackened so that white at the end comes from this fade.
        even.clear();
        background.Clear(0, 0, 0);
        const uint32_t t0 = clock.NowMs();
        ASSERT_TRUE(menu.FadeInLayer(1, 0, 0, 40, 30, 10, 20, c.duration, true));
        EXPECT_EQ(clock.NowMs() - t0, c.wantTime);
        EXPECT_EQ(even.size(), c.wantRepaints);
        EXPECT_EQ(PixelAt(background, 10, 20), 0xFFFFFFu);
    }
}

TEST_F(FadeFixture, AClickEndsItUnlessItMayNotBeSkipped) {
    // The clock starts at 1000 here, so the click comes once 100 ms have passed. The condition
    // stays true from then on, which means the second fade runs with a click pending from its
    // first wait.
    window.onWait = [this](uint32_t) { window.advance = clock.NowMs() - 1000 >= 100; };
    ASSERT_TRUE(menu.FadeInLayer(1, 0, 0, 40, 30, 10, 20, 255, false));
    EXPECT_EQ(clock.NowMs(), 1100u);
    EXPECT_EQ(PixelAt(background, 10, 20), 0xFFFFFFu) << "the final copy shows the new picture";

    ASSERT_TRUE(menu.FadeInLayer(1, 0, 0, 40, 30, 10, 20, 255, true));
    // 1100 + 255: the pending click did not shorten the fade.
    EXPECT_EQ(clock.NowMs(), 1355u);

    // A close request ends the waits at once.
    window.onWait = nullptr;
    window.closing = true;
    background.Clear(0, 0, 0);
    ASSERT_TRUE(menu.FadeInLayer(1, 0, 0, 40, 30, 10, 20, 255, true));
    // The fake wait lets its one millisecond pass before it reports the closing window, hence 1355
    // + 1. The new picture is still drawn in full.
    EXPECT_EQ(clock.NowMs(), 1356u);
    EXPECT_EQ(PixelAt(background, 10, 20), 0xFFFFFFu);
}

TEST_F(FadeFixture, RefusesAnEmptyLayerAndClipsToThePictures) {
    EXPECT_FALSE(menu.FadeInLayer(7, 0, 0, 40, 30, 0, 0, 100, true));
    window.effectSpeed = 100;
    // At speed 100 no frame is drawn, so the empty layer has to be refused on this shorter way
    // too.
    EXPECT_FALSE(menu.FadeInLayer(7, 0, 0, 40, 30, 0, 0, 100, true));
    window.effectSpeed = 0;
    // Half off the right edge: only what lies on the picture is faded.
    ASSERT_TRUE(menu.FadeInLayer(1, 0, 0, 40, 30, 780, 590, 100, true));
    // The 40x30 layer would reach to (820, 620), and the repaint is cut to the 800x600 picture
    // along with the drawing.
    EXPECT_EQ(window.repaints.back(), (Rect{780, 590, 800, 600}));
    EXPECT_EQ(PixelAt(background, 799, 599), 0xFFFFFFu);
}

// Every pixel path gives the rule's bytes, on rows whose width is no multiple
// of the SIMD step: channel old - old a / 255 + new a / 255, fourth byte kept.
TEST(LayerFadeFrame, EveryPixelPathMixesByTheRule) {
    std::mt19937 rng(7);
    CSurface source, start;
    ASSERT_TRUE(source.Create32Bit(37, 5, false));
    ASSERT_TRUE(start.Create32Bit(45, 9, false));
    for (CSurface* s : {&source, &start})
        for (size_t i = 0; i < s->Stride() * size_t(s->Height()); ++i) s->Bits()[i] = uint8_t(rng());
    const Point at{3, 2};
    for (const uint32_t alpha : {1u, 128u, 254u}) {
        for (const int parity : {0, 1}) {
            std::vector<std::vector<uint8_t>> results;
            for (const PixelPath path : {PixelPath::Plain, PixelPath::Sse2, PixelPath::Avx2, PixelPath::Avx512}) {
                SetPixelPath(path);
                CSurface target;
                ASSERT_TRUE(target.Create32Bit(45, 9, false));
                std::copy_n(start.Bits(), start.Stride() * 9, target.Bits());
                CLayerFade fade;
                ASSERT_TRUE(fade.Begin(source, source.Bounds(), target, at));
                fade.Frame(alpha, parity);
                results.emplace_back(target.Bits(), target.Bits() + target.Stride() * 9);
            }
            SetPlainPixelKernels(false);
            SCOPED_TRACE(testing::Message() << "alpha " << alpha << " parity " << parity);
            EXPECT_EQ(results[1], results[0]);
            EXPECT_EQ(results[2], results[0]);
            for (int y = 0; y < 9; ++y)
                for (int x = 0; x < 45; ++x)
                    for (int c = 0; c < 4; ++c) {
                        const size_t i = size_t(y) * 45 * 4 + size_t(x) * 4 + size_t(c);
                        const int sx = x - at.x, sy = y - at.y;
                        const bool inside = sx >= 0 && sx < 37 && sy >= 0 && sy < 5;
                        const bool refreshed = inside && (sx + sy + parity) % 2 == 1 && c < 3;
                        uint32_t want = start.Bits()[i];
                        if (refreshed) {
                            const uint32_t n = source.Row(sy)[size_t(sx) * 4 + size_t(c)];
                            want = want - want * alpha / 255 + n * alpha / 255;
                        }
                        ASSERT_EQ(results[0][i], want) << x << "," << y << " byte " << c;
                    }
        }
    }
}

}  // namespace
