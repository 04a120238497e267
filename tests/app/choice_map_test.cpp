/*
 * Checks the choice map, an 800 by 600 grid of byte values that Place copies from an image, Fill
 * writes where a surface has non-zero pixels, and HitTest reads back. HitTest gives -1 outside the
 * grid or when there is no map, which sets that apart from a stored 0. The table tests make a new
 * map for each case, so no case depends on the one before.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "app/choice_map.h"
#include "graphics/surface.h"

namespace {

// An 8-bit surface whose pixel (x, y) is f(x, y).
template <class F>
std::unique_ptr<CSurface> Image8(int w, int h, F f) {
    auto s = std::make_unique<CSurface>();
    const uint8_t palette[1024] = {};
    // EXPECT is used because ASSERT cannot return from a function that has a result.
    EXPECT_TRUE(s->Create8Bit(w, h, palette));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) s->Row(y)[x] = uint8_t(f(x, y));
    return s;
}

TEST(ChoiceMap, WithoutAMapEveryPointIsOutside) {
    CChoiceMap map;
    EXPECT_EQ(map.HitTest(0, 0), -1);
}

TEST(ChoiceMap, ImagePlacedAtACornerIsCutAtTheMapsEdges) {
    // 5 pixels a row: rows lie 8 bytes apart, and only 5 of them are picture.
    const auto image = Image8(5, 3, [](int x, int y) { return 10 * y + x + 1; });
    // The pixel values differ and none is 0, so a probe shows exactly which pixel landed there.
    // Placed at (797, 598), map point (799, 599) takes image pixel (2, 1): 10 + 2 + 1 = 13. In the
    // refused cases no map is made, hence -1.
    struct Case {
        int x, y;
        bool ok;
        int probeX, probeY, want;
    } cases[] = {
        {0, 0, true, 4, 2, 25},      // the last pixel
        {0, 0, true, 5, 0, 0},       // beside the image: untouched
        {797, 598, true, 799, 599, 13},  // cut at both edges
        {800, 600, true, 799, 599, 0},   // the far corner itself takes nothing
        {-1, 0, false, 0, 0, -1},
        {0, 601, false, 0, 0, -1},
        {801, 0, false, 0, 0, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        CChoiceMap map;
        EXPECT_EQ(map.Place(*image, c.x, c.y), c.ok);
        EXPECT_EQ(map.HitTest(c.probeX, c.probeY), c.want);
    }
}

TEST(ChoiceMap, PointsOutsideTheGameAreaHitNothing) {
    CChoiceMap map;
    const auto image = Image8(800, 600, [](int, int) { return 7; });
    ASSERT_TRUE(map.Place(*image, 0, 0));
    // The last point inside each edge is paired with the first one beyond it.
    const int points[][3] = {{0, 0, 7}, {799, 599, 7}, {800, 0, -1}, {0, 600, -1}, {-1, 5, -1}, {5, -1, -1}};
    for (const auto& p : points) EXPECT_EQ(map.HitTest(p[0], p[1]), p[2]) << p[0] << "," << p[1];
    map.Free();
    EXPECT_EQ(map.HitTest(0, 0), -1);
}

TEST(ChoiceMap, FillFromASlotStaysInsideTheMap) {
    // Source pixel (c, r - startY): non-zero in its left half.
    const auto slot8 = Image8(100, 100, [](int x, int) { return x < 50 ? 1 : 0; });
    CSurface slot32;
    ASSERT_TRUE(slot32.Create32Bit(100, 100, false));
    for (int y = 0; y < 100; ++y) std::memset(slot32.Row(y), 0, slot32.Stride());
    // Setting byte 2 alone shows that a 32-bit pixel counts as non-zero by more than its first
    // byte.
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 50; ++x) slot32.Row(y)[x * 4 + 2] = 0x80;
    // The map starts full of 5 and Fill writes 9, so a probe of 9 means written, 0 cleared and 5
    // untouched. With start y 20, map row 20 reads source row 0 and row 19 keeps its 5. In the
    // last case 700 + INT32_MAX would overflow 32 bits, and the probe expects 0 because column 799
    // lies beyond the 100-pixel surface.
    struct Case {
        const char* why;
        const CSurface* slot;
        int x, y, w, h, sx, sy;
        bool keepZero;
        int probeX, probeY, want;
    } cases[] = {
        {"set pixel", slot8.get(), 0, 0, 100, 100, 0, 0, false, 10, 10, 9},
        {"zero pixel writes 0", slot8.get(), 0, 0, 100, 100, 0, 0, false, 60, 10, 0},
        {"zero pixel kept", slot8.get(), 0, 0, 100, 100, 0, 0, true, 60, 10, 5},
        {"32-bit pixels", &slot32, 0, 0, 100, 100, 0, 0, false, 49, 99, 9},
        {"outside the surface counts as zero", slot8.get(), 0, 0, 800, 600, 0, 0, false, 10, 150, 0},
        {"rows start at start y", slot8.get(), 0, 0, 100, 100, 0, 20, false, 10, 19, 5},
        {"source row is r - start y", slot8.get(), 0, 0, 100, 100, 0, 20, false, 10, 20, 9},
        {"columns start at start x", slot8.get(), 0, 0, 100, 100, 30, 0, false, 29, 0, 5},
        {"but the source column is the map's", slot8.get(), 0, 0, 100, 100, 30, 0, false, 30, 0, 9},
        {"negative starts write from 0", slot8.get(), 0, 0, 100, 100, -40, -40, false, 0, 0, 9},
        {"huge sizes end at the edge", slot8.get(), 700, 500, INT32_MAX, INT32_MAX, 700, 500, false, 799, 599, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        CChoiceMap map;
        const auto fives = Image8(800, 600, [](int, int) { return 5; });
        ASSERT_TRUE(map.Place(*fives, 0, 0));
        map.Fill(*c.slot, c.x, c.y, c.w, c.h, c.sx, c.sy, 9, c.keepZero);
        EXPECT_EQ(map.HitTest(c.probeX, c.probeY), c.want);
    }
}

TEST(ChoiceMap, FillMakesAZeroMapFirst) {
    CChoiceMap map;
    const auto slot = Image8(10, 10, [](int, int) { return 1; });
    map.Fill(*slot, 0, 0, 10, 10, 0, 0, 3, true);
    EXPECT_EQ(map.HitTest(9, 9), 3);
    // A 0 here, not -1, shows that Fill made the whole map and not just the filled square.
    EXPECT_EQ(map.HitTest(10, 10), 0);
}

}  // namespace
