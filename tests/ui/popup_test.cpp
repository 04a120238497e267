// The choice popup's picture, size and placement rules.
#include <gtest/gtest.h>

#include "graphics/surface.h"
#include "resources/image_file_set.h"
#include "tests/ui/fake_ui_window.h"
#include "tools/images/png_writer.h"
#include "tools/testgame/temp_game.h"
#include "ui/popup/nuv_wnd.h"

namespace {

// A 30x30 skin whose nine 10x10 parts each have their own red value (40 x part index).
std::vector<uint8_t> NinePartSkin() {
    // Pixels go in row by row from the top, and a pixel's part is y / 10 * 3 + x / 10: at x 25, y
    // 12 that is 3 + 2 = 5, so its red is 150. Part 8 gives the largest value, 240, which still
    // fits a byte.
    PngImage skin;
    skin.width = skin.height = 30;
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 30; ++x) skin.rgba.insert(skin.rgba.end(), {uint8_t(30 * (y / 10 * 3 + x / 10)), 0, 0, 255});
    return WritePng(skin);
}

// The window holds a plain pointer to the image set, so the set is declared before it and is
// destroyed after it.
struct PopupFixture : testing::Test {
    PopupFixture() {
        game.AddFolderPart("CG", {{"SKIN.PNG", NinePartSkin()}, {"PIC.PNG", WritePng(SolidPng(70, 33, 1, 2, 3, 255))}});
        EXPECT_TRUE(images.Open(game.Path("CG"), 0, 0));
        window.imageSet = &images;
    }
    tools::TempGame game;
    CImageFileSet images;
    FakeUiWindow window;
};

// A pixel is four bytes with blue first, so its red is at offset 2.
int RedAt(const CSurface& s, int x, int y) { return s.Row(y)[x * 4 + 2]; }

TEST_F(PopupFixture, SkinnedSizesAreWholeTilesOfAtLeastThreeByTwo) {
    // The results follow from tiles 16 wide and 20 high: 100x50 holds 6 by 2 whole tiles, which
    // gives 96x40, and 161x79 holds 10 by 3, which gives 160x60. Width and height are raised to
    // the minimum separately, so -5x1000 becomes 48x1000.
    const struct {
        int w, h, wantW, wantH;
    } cases[] = {{100, 50, 96, 40}, {20, 10, 48, 40}, {48, 40, 48, 40}, {-5, 1000, 48, 1000}, {161, 79, 160, 60}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h);
        CNUVWnd popup(window);
        popup.Resize(c.w, c.h);
        ASSERT_TRUE(popup.Create(true, "SKIN.PNG"));
        EXPECT_EQ(popup.Kind(), CNUVWnd::PICTURE_SKIN);
        EXPECT_EQ(popup.Width(), c.wantW);
        EXPECT_EQ(popup.Height(), c.wantH);
        ASSERT_NE(popup.Composition(), nullptr);
        EXPECT_EQ(popup.Composition()->Width(), c.wantW);
        EXPECT_EQ(popup.Composition()->Height(), c.wantH);
    }
}

TEST_F(PopupFixture, TheFrameTakesTheSkinsCornersEdgesAndMiddle) {
    CNUVWnd popup(window);
    popup.Resize(96, 60);
    ASSERT_TRUE(popup.Create(true, "SKIN.PNG"));
    const CSurface& c = *popup.Composition();
    const struct {
        int x, y, part;
    } cases[] = {{0, 0, 0}, {50, 0, 1}, {95, 0, 2}, {0, 30, 3}, {50, 30, 4}, {95, 30, 5}, {0, 59, 6}, {50, 59, 7}, {95, 59, 8}};
    for (const auto& k : cases) EXPECT_EQ(RedAt(c, k.x, k.y), 30 * k.part) << k.x << "," << k.y;

    // 200 is cut to 12 tiles of 16, so the last column is 191. The composition is asked for again
    // instead of being read through c, so the check does not rely on the earlier surface outliving
    // the resize.
    popup.Resize(200, 100);
    ASSERT_EQ(popup.Composition()->Width(), 192);
    EXPECT_EQ(RedAt(*popup.Composition(), 191, 99), 30 * 8) << "a resized frame is built again";
}

TEST_F(PopupFixture, ASinglePictureKeepsItsSize) {
    CNUVWnd popup(window);
    popup.Resize(300, 200);
    ASSERT_TRUE(popup.Create(false, "PIC.PNG"));
    EXPECT_EQ(popup.Kind(), CNUVWnd::PICTURE_SINGLE);
    // Neither the size asked for before loading nor this later one changes a single picture.
    popup.Resize(500, 500);
    EXPECT_EQ(popup.Width(), 70);
    EXPECT_EQ(popup.Height(), 33);
}

TEST_F(PopupFixture, AMissingImageIsRefusedWithItsMessageAndLeavesNoPicture) {
    for (bool skinned : {false, true}) {
        CNUVWnd popup(window);
        // A good skin goes up first, so the failed call has a picture to drop; without it, the two
        // checks for no picture would pass on a fresh popup.
        ASSERT_TRUE(popup.Create(true, "SKIN.PNG"));
        window.notices.clear();
        EXPECT_FALSE(popup.Create(skinned, "NONE.PNG"));
        EXPECT_EQ(popup.Kind(), CNUVWnd::PICTURE_NONE);
        EXPECT_EQ(popup.Composition(), nullptr);
        ASSERT_EQ(window.notices.size(), 1u);
        EXPECT_NE(window.notices[0].find("NONE.PNG"), std::string::npos);
    }
}

TEST_F(PopupFixture, WithoutFreePlacementThePopupStaysAtHome) {
    CNUVWnd popup(window);
    popup.SetHomePos({30, 40});
    EXPECT_EQ(popup.Position(), (Point{30, 40})) << "a new home is taken at once";
    // With free placement off the move is ignored without an error.
    popup.MoveTo(100, 100);
    EXPECT_EQ(popup.Position(), (Point{30, 40}));
    popup.SetFreePlacement(true);
    popup.MoveTo(100, 100);
    EXPECT_EQ(popup.Position(), (Point{100, 100}));
    popup.SetFreePlacement(false);
    EXPECT_EQ(popup.Position(), (Point{30, 40})) << "switching free placement off goes home";
}

}  // namespace
