/*
 * Checks CSurface pixel by pixel on tiny surfaces whose expected values can be worked out by hand.
 * S32 makes the surfaces, Number gives their pixels distinct values and Bgr reads single pixels
 * back. The tests go from creation and clipping to copying, filling, transparency, blending and
 * stretching. Several operations change the point or rectangle passed to them, so the tests hand
 * over named variables and check those afterwards, or make new ones for a second call.
 */
#include "graphics/surface.h"

#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <cstring>

namespace {

// A 32-bit surface made on the spot.
struct S32 : CSurface {
    // A constructor cannot return early, which the ASSERT macros need, so a refused creation is
    // reported here but the test goes on.
    S32(int w, int h, bool hasAlpha = false) { EXPECT_TRUE(Create32Bit(w, h, hasAlpha)); }
};

// The pixel (x, y) of a 32-bit surface as blue, green, red.
std::array<uint8_t, 3> Bgr(const CSurface& s, int x, int y) {
    const uint8_t* p = s.Row(y) + x * 4;
    return {p[0], p[1], p[2]};
}

// Fills every pixel with a value that tells its position.
void Number(CSurface& s) {
    for (int y = 0; y < s.Height(); ++y) {
        for (int x = 0; x < s.Width(); ++x) {
            uint8_t* p = s.Row(y) + x * 4;
            // The values are distinct only up to 256 pixels a side, as x and y are cut to a byte;
            // the surfaces here are at most 6 x 6. The fourth byte is set as well, because whole
            // buffers are later compared with memcmp.
            p[0] = uint8_t(x);
            p[1] = uint8_t(y);
            p[2] = 0x80;
            p[3] = 0;
        }
    }
}

TEST(Surface, CreationRefusesBadSizesAndSecondCreation) {
    CSurface s;
    // All these refusals hit the same object, and the creation after them still succeeds: a
    // refused size leaves the surface ready to be created. Once it exists, even the same size is
    // refused.
    EXPECT_FALSE(s.Create32Bit(0, 10, false));
    EXPECT_FALSE(s.Create32Bit(10, -1, false));
    EXPECT_FALSE(s.Create32Bit(SURFACE_MAX_SIDE + 1, 1, false));
    EXPECT_FALSE(s.Create32Bit(SURFACE_MAX_SIDE, SURFACE_MAX_SIDE, false));  // total over the cap
    EXPECT_TRUE(s.Create32Bit(3, 2, true));
    EXPECT_EQ(s.Stride(), 12u);
    EXPECT_TRUE(s.HasAlphaFlag());
    EXPECT_EQ(s.AlphaPlane(), nullptr);
    EXPECT_FALSE(s.Create32Bit(3, 2, true));

    std::array<uint8_t, 1024> palette;
    // With every byte at 0xEE, a zero in the fourth byte of an entry can only come from
    // Create8Bit, while the third shows that colour bytes are kept. Rows of 8-bit pixels are
    // padded to a multiple of four bytes: width 5 takes 8, width 9 takes 12.
    palette.fill(0xEE);
    for (const auto& [w, stride] : std::array<std::pair<int, size_t>, 4>{{{1, 4}, {4, 4}, {5, 8}, {9, 12}}}) {
        CSurface p;
        ASSERT_TRUE(p.Create8Bit(w, 2, palette.data()));
        EXPECT_EQ(p.Stride(), stride) << w;
        EXPECT_EQ(p.Palette()[3], 0) << "reserved byte cleared";
        EXPECT_EQ(p.Palette()[2], 0xEE);
    }
}

// ClipRects works in place, so wantP and wantR are what p and r must hold after the call.
struct ClipCase {
    Point p;
    Rect r;
    Point wantP;
    Rect wantR;
};

TEST(Surface, ClipRectsTable) {
    // Destination 10x8, source 6x5.
    S32 dst(10, 8), src(6, 5);
    // Clipping on one side moves the other by the same amount. For point (-1, 0) and source {4, 0,
    // 9, 5}, the right edge drops from 9 to the source width 6, then the point moves from -1 to 0
    // and takes the left edge from 4 to 5, leaving {5, 0, 6, 5}. For point (7, 6), 10 - 7 = 3
    // columns and 8 - 6 = 2 rows remain.
    const ClipCase cases[] = {
        {{1, 1}, {0, 0, 6, 5}, {1, 1}, {0, 0, 6, 5}},          // fits
        {{2, 3}, {6, 5, 0, 0}, {2, 3}, {0, 0, 6, 5}},          // reversed rectangle normalised
        {{0, 0}, {-2, -1, 3, 2}, {2, 1}, {0, 0, 3, 2}},        // source sticks out top-left: point moves
        {{7, 6}, {0, 0, 6, 5}, {7, 6}, {0, 0, 3, 2}},          // sticks out of the destination
        {{-2, -3}, {1, 1, 5, 5}, {0, 0}, {3, 4, 5, 5}},        // destination point negative
        {{-1, 0}, {4, 0, 9, 5}, {0, 0}, {5, 0, 6, 5}},         // both sides clip
        {{0, 0}, {6, 0, 8, 5}, {0, 0}, {0, 0, 0, 5}},          // wholly outside the source
        {{10, 0}, {0, 0, 6, 5}, {0, 0}, {0, 0, 0, 0}},         // wholly outside the destination
        {{0, 0}, {INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX}, {0, 0}, {}},  // extremes from game data
        {{INT32_MIN, INT32_MAX}, {0, 0, 6, 5}, {0, 0}, {}},
        {{-5, -5}, {INT32_MAX, 0, INT32_MIN, 5}, {0, 0}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.p.x << "," << c.p.y << " " << c.r.left << "," << c.r.top << ","
                                        << c.r.right << "," << c.r.bottom);
        Point p = c.p;
        Rect r = c.r;
        dst.ClipRects(p, src, r);
        // When nothing is left, only the emptiness counts. The point and the exact edges of an
        // empty rectangle are not compared, so the values in those rows are not a promise.
        if (c.wantR.IsEmpty()) {
            EXPECT_TRUE(r.IsEmpty());
        } else {
            EXPECT_EQ(p, c.wantP);
            EXPECT_EQ(r, c.wantR);
        }
    }
}

TEST(Surface, CopyCopiesOnlyTheOverlapAndReturnsWhatItCovered) {
    S32 dst(10, 8), src(6, 5);
    Number(src);
    Point p{7, 6};
    // The missing source column moves the point from 7 to 8, which leaves 10 - 8 = 2 columns and 8
    // - 6 = 2 rows of the destination. The source rectangle therefore shrinks to {0, 0, 2, 2}.
    Rect r{-1, 0, 6, 5};
    const Rect covered = dst.Copy(p, src, r);
    // The column at source x -1 does not exist, so the picture starts one pixel further right.
    EXPECT_EQ(covered, (Rect{8, 6, 10, 8}));
    EXPECT_EQ(r, (Rect{0, 0, 2, 2}));
    EXPECT_EQ(Bgr(dst, 8, 6), (std::array<uint8_t, 3>{0, 0, 0x80}));
    EXPECT_EQ(Bgr(dst, 9, 7), (std::array<uint8_t, 3>{1, 1, 0x80}));
    EXPECT_EQ(Bgr(dst, 7, 6), (std::array<uint8_t, 3>{0, 0, 0}));

    S32 untouched(4, 4);
    Point far{20, 20};
    Rect all{0, 0, 6, 5};
    EXPECT_TRUE(untouched.Copy(far, src, all).IsEmpty());
}

TEST(Surface, CopyWithinOneSurfaceActsAsIfFromACopy) {
    // The offsets move the picture diagonally, straight down, along its own rows and back up to
    // the left. Source and target overlap in each case, so a copy in one fixed direction would
    // read pixels it had already overwritten in some of them.
    for (const Point to : {Point{1, 1}, Point{0, 2}, Point{2, 0}, Point{-1, -1}}) {
        SCOPED_TRACE(testing::Message() << to.x << "," << to.y);
        S32 s(6, 6), expect(6, 6), before(6, 6);
        Number(s);
        Number(expect);
        Number(before);
        Point p = to;
        Rect r{0, 0, 5, 5};
        s.Copy(p, s, r);
        Point q = to;
        Rect rq{0, 0, 5, 5};
        // The reference reads from a separate surface with the same pixels, so no overlap can
        // disturb it.
        expect.Copy(q, before, rq);
        EXPECT_EQ(std::memcmp(s.Bits(), expect.Bits(), 6 * 6 * 4), 0);
    }
}

TEST(Surface, CopyFromAPalettedSurfaceLooksUpThePalette) {
    std::array<uint8_t, 1024> palette{};
    // Entry 7 starts at byte 28 and holds blue, green and red in that order. Its three values
    // differ, so a swapped channel would show.
    palette[7 * 4 + 0] = 10;
    palette[7 * 4 + 1] = 20;
    palette[7 * 4 + 2] = 30;
    CSurface p;
    ASSERT_TRUE(p.Create8Bit(3, 1, palette.data()));
    p.Bits()[1] = 7;
    S32 dst(3, 1);
    Point at{};
    Rect r = p.Bounds();
    dst.Copy(at, p, r);
    EXPECT_EQ(Bgr(dst, 1, 0), (std::array<uint8_t, 3>{10, 20, 30}));
    EXPECT_EQ(Bgr(dst, 0, 0), (std::array<uint8_t, 3>{0, 0, 0}));
}

TEST(Surface, ClearSetsTheAlphaPlaneByBlackness) {
    S32 s(5, 3, true);
    ASSERT_TRUE(s.CreateAlphaPlane(5, 3, true));
    // The arguments are red, green and blue. A blue of 1 already counts as not black, so the whole
    // plane goes to 255; only 0, 0, 0 sets it to 0.
    s.Clear(0, 0, 1);
    EXPECT_EQ(Bgr(s, 4, 2), (std::array<uint8_t, 3>{1, 0, 0}));
    for (int i = 0; i < 15; ++i) EXPECT_EQ(s.AlphaPlane()[i], 255);
    s.Clear(0, 0, 0);
    for (int i = 0; i < 15; ++i) EXPECT_EQ(s.AlphaPlane()[i], 0);

    S32 noFlag(2, 2, false);
    ASSERT_TRUE(noFlag.CreateAlphaPlane(2, 2, true));
    // The colour is not black, yet the plane stays at 0: without the has-alpha flag, Clear leaves
    // an existing plane as it is.
    noFlag.Clear(9, 9, 9);
    EXPECT_EQ(noFlag.AlphaPlane()[0], 0);
}

TEST(Surface, FillRectClipsInPlaceAndTakesRedInTheLowByte) {
    S32 s(4, 4, true);
    ASSERT_TRUE(s.CreateAlphaPlane(4, 4, true));
    Rect r{2, -1, 9, 2};
    s.FillRect(r, MakeRgb(1, 2, 3));
    EXPECT_EQ(r, (Rect{2, 0, 4, 2}));
    EXPECT_EQ(Bgr(s, 3, 1), (std::array<uint8_t, 3>{3, 2, 1}));
    EXPECT_EQ(Bgr(s, 1, 1), (std::array<uint8_t, 3>{0, 0, 0}));
    EXPECT_EQ(s.AlphaPlane()[3], 0) << "fills leave the alpha plane";
    Rect x{0, 0, 3, 1};
    // The XOR runs over the pixels just filled: at (2, 0) red 1 ^ 0xFF gives 0xFE, while the black
    // pixel at (0, 0) becomes 0xFF. Blue and green get 0 and keep their values.
    s.XorFillRect(x, 0xFF, 0, 0);
    EXPECT_EQ(Bgr(s, 2, 0), (std::array<uint8_t, 3>{3, 2, 0xFE}));
    EXPECT_EQ(Bgr(s, 0, 0), (std::array<uint8_t, 3>{0, 0, 0xFF}));
}

TEST(Surface, DrawTransparentFollowsTheSourceTransparency) {
    // No has-alpha flag: OR, so white stays white and black takes the source.
    S32 src(2, 1);
    src.Row(0)[0] = 0x12;
    src.Row(0)[1] = 0x34;
    src.Row(0)[2] = 0x56;
    S32 white(2, 1), black(2, 1);
    white.Clear(255, 255, 255);
    white.DrawTransparent({0, 0}, src, src.Bounds());
    black.DrawTransparent({0, 0}, src, src.Bounds());
    EXPECT_EQ(Bgr(white, 0, 0), (std::array<uint8_t, 3>{255, 255, 255}));
    EXPECT_EQ(Bgr(black, 0, 0), (std::array<uint8_t, 3>{0x12, 0x34, 0x56}));

    // Has-alpha flag without a plane: a plain copy.
    S32 flagged(2, 1, true);
    flagged.Clear(0, 0, 9);
    white.DrawTransparent({0, 0}, flagged, flagged.Bounds());
    EXPECT_EQ(Bgr(white, 1, 0), (std::array<uint8_t, 3>{9, 0, 0}));

    // With a plane: alpha blend, and the planes OR together.
    S32 sprite(3, 1, true);
    ASSERT_TRUE(sprite.CreateAlphaPlane(3, 1, true));
    // Clear must come before the memcpy: on a flagged surface with a plane, white sets every alpha
    // to 255 and would wipe out the three test values.
    sprite.Clear(255, 255, 255);
    const uint8_t alphas[3] = {0, 128, 255};
    std::memcpy(sprite.AlphaPlane(), alphas, 3);
    S32 stage(3, 1, true);
    ASSERT_TRUE(stage.CreateAlphaPlane(3, 1, true));
    stage.AlphaPlane()[0] = 0x0F;
    const Rect covered = stage.DrawTransparent({0, 0}, sprite, {0, 0, 3, 1});
    EXPECT_EQ(covered, (Rect{0, 0, 3, 1}));
    EXPECT_EQ(Bgr(stage, 0, 0)[0], 0);
    // The destination weighs 256 - alpha. Alpha 128 gives 255 * 128 >> 8 = 127; alpha 255 gives
    // 255 * 255 >> 8 = 254, one short of the source's white because the black destination still
    // has weight 1.
    EXPECT_EQ(Bgr(stage, 1, 0)[0], (0 * 128 + 255 * 128) >> 8);
    EXPECT_EQ(Bgr(stage, 2, 0)[0], 254) << "full weight keeps a weight of 1 on the destination";
    EXPECT_EQ(stage.AlphaPlane()[0], 0x0F);
    EXPECT_EQ(stage.AlphaPlane()[1], 128);
    EXPECT_EQ(stage.AlphaPlane()[2], 255);
}

TEST(Surface, AlphaBlendNeedsASourcePlaneAndClips) {
    S32 dst(4, 4);
    dst.Clear(10, 10, 10);
    S32 bare(2, 2, true);
    bare.Clear(200, 200, 200);
    // The has-alpha flag alone is not enough for AlphaBlend: with no plane, or with no source at
    // all, the destination keeps its 10.
    dst.AlphaBlend(0, 0, 2, 2, &bare, 0, 0);
    dst.AlphaBlend(0, 0, 2, 2, nullptr, 0, 0);
    EXPECT_EQ(Bgr(dst, 0, 0)[0], 10);

    ASSERT_TRUE(bare.CreateAlphaPlane(2, 2, false));
    std::memset(bare.AlphaPlane(), 255, 4);
    // Only one pixel of the 2 x 2 source lands on the 4 x 4 surface. It becomes (1 * 10 + 255 *
    // 200) >> 8 = 199, and its neighbour at (2, 2) is untouched.
    dst.AlphaBlend(3, 3, 2, 2, &bare, 0, 0);
    EXPECT_EQ(Bgr(dst, 3, 3)[0], (10 + 255 * 200) >> 8);
    EXPECT_EQ(Bgr(dst, 2, 2)[0], 10);
}

TEST(Surface, StretchAveragesWhatEachPixelCovers) {
    S32 src(4, 2);
    for (int x = 0; x < 4; ++x) {
        // The blue values are 0, 40, 80, 120 in the first row and 20, 60, 100, 140 in the second,
        // so each pixel can be told from the others after a stretch.
        src.Row(0)[x * 4] = uint8_t(x * 40);
        src.Row(1)[x * 4] = uint8_t(x * 40 + 20);
    }
    S32 half(2, 1);
    half.StretchFrom(src, src.Bounds(), half.Bounds());
    // Each target pixel covers a 2 x 2 block, and the added 2 rounds the quarter to the nearest
    // value: 122 / 4 = 30 on the left, 442 / 4 = 110 on the right.
    EXPECT_EQ(Bgr(half, 0, 0)[0], (0 + 40 + 20 + 60 + 2) / 4);
    EXPECT_EQ(Bgr(half, 1, 0)[0], (80 + 120 + 100 + 140 + 2) / 4);

    S32 same(4, 2);
    same.StretchFrom(src, src.Bounds(), same.Bounds());
    EXPECT_EQ(std::memcmp(same.Row(0), src.Row(0), 4), 0);

    // Doubling repeats each source pixel; a target outside is clipped away.
    S32 twice(3, 4);
    // The target is four columns wide on a surface of three, and the scale still follows the
    // unclipped rectangles: (2, 3) shows source pixel (1, 1), which is 60.
    twice.StretchFrom(src, {0, 0, 2, 2}, {0, 0, 4, 4});
    EXPECT_EQ(Bgr(twice, 1, 1)[0], 0);
    EXPECT_EQ(Bgr(twice, 2, 3)[0], 60);

    // Onto itself reads from the original pixels.
    src.StretchFrom(src, {2, 0, 4, 2}, {0, 0, 4, 2});
    EXPECT_EQ(Bgr(src, 0, 0)[0], 80);
    EXPECT_EQ(Bgr(src, 3, 1)[0], 140);
}

TEST(Surface, CopyWithAlphaCarriesThePlaneOnlyWhenBothHaveOne) {
    S32 src(2, 2, true);
    ASSERT_TRUE(src.CreateAlphaPlane(2, 2, true));
    // Index 3 is pixel (1, 1) of the two-wide source. Copied to (1, 1), it lands on (2, 2) of the
    // three-wide target, at index 2 * 3 + 2 = 8.
    src.AlphaPlane()[3] = 77;
    S32 dst(3, 3, true);
    ASSERT_TRUE(dst.CreateAlphaPlane(3, 3, true));
    Point p{1, 1};
    Rect r{0, 0, 2, 2};
    dst.CopyWithAlpha(p, src, r);
    EXPECT_EQ(dst.AlphaPlane()[2 * 3 + 2], 77);

    // This target has a plane but no has-alpha flag, and that is enough for the source's alpha to
    // stay behind.
    S32 plain(3, 3, false);
    ASSERT_TRUE(plain.CreateAlphaPlane(3, 3, true));
    Point q{1, 1};
    Rect rq{0, 0, 2, 2};
    plain.CopyWithAlpha(q, src, rq);
    EXPECT_EQ(plain.AlphaPlane()[8], 0);
}

TEST(Surface, EightBitSurfacesIgnoreThirtyTwoBitOnlyOperations) {
    std::array<uint8_t, 1024> palette{};
    CSurface p;
    ASSERT_TRUE(p.Create8Bit(4, 1, palette.data()));
    p.Bits()[0] = 5;
    // None of the three calls may touch the index bytes: they take colours, whereas a byte here is
    // a palette index.
    p.Clear(1, 2, 3);
    Rect r{0, 0, 4, 1};
    p.FillRect(r, 0xFFFFFF);
    p.XorFillRect(r, 1, 1, 1);
    EXPECT_EQ(p.Bits()[0], 5);
}

}  // namespace
