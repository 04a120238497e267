/*
 * Checks how a layer menu draws from one layer to another: copies, stretches, fills, text and
 * composed button looks. The tests prepare small layers, make one drawing call and then read
 * pixels and alpha bytes back. Layer 0 is the background, which is on screen, so drawing there
 * grows the dirty rectangle, and Flush passes that rectangle to the window as a repaint. Layers
 * made with CreateLayer are off screen and leave it alone, and the window's repaints list shows
 * what was really sent.
 */
#include "layer_fixture.h"

#include "graphics/screen.h"
#include "tests/support/text_globals.h"

namespace {

using LayerCopy = LayerFixture;

// A 4x4 layer of one colour and one alpha, with or without the has-alpha flag.
void MakeLayer(LayerMenu& menu, int layer, uint32_t bgr, uint8_t alpha, bool alphaFlag) {
    // A failing ASSERT_TRUE returns from this helper but not from the test that called it, so the
    // test goes on without the layer.
    ASSERT_TRUE(menu.CreateLayer(layer, 4, 4));
    CSurface& s = *menu.GetLayer(layer);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) PutPixel(s, x, y, bgr);
    // One alpha byte per pixel, 4 x 4 = 16. The plane is filled even when the flag will be off, so
    // a copy that wrongly read it would show in the result.
    std::memset(s.AlphaPlane(), alpha, 16);
    s.SetHasAlphaFlag(alphaFlag);
}

// The plane has no padding between rows: in a layer 4 wide, pixel (2, 2) is byte 2 x 4 + 2 = 10.
uint8_t AlphaAt(const CSurface& s, int x, int y) { return s.AlphaPlane()[size_t(y) * size_t(s.Width()) + size_t(x)]; }

TEST_F(LayerCopy, ModesFollowTheHasAlphaFlags) {
    // For red the blend gives (0x20 x 128 + 0xA0 x 128) >> 8 = 0x60, which differs from both
    // inputs, so a blend cannot be taken for a copy or for no drawing.
    const uint32_t dest = 0x204060, src = 0xA0C0E0;
    // Each channel (d (256 - 128) + s 128) >> 8.
    const uint32_t half = 0x6080A0;
    const struct {
        const char* what;
        int mode;
        bool srcFlag, destFlag;
        bool wantOk;
        uint32_t wantColour;
        // The start values 7 and 128 share no bits, so the three outcomes stay apart: 128 when the
        // alpha is copied, 7 when it is kept and 7 | 128 = 135 when the two are combined.
        uint8_t wantAlpha;
    } cases[] = {
        {"opaque, both carry alpha: colour and alpha", 0, true, true, true, src, 128},
        {"opaque, destination without: colour only", 0, true, false, true, src, 7},
        {"transparent blends by the source's alpha and ors the alphas", 1, true, true, true, half, 7 | 128},
        {"transparent without a source alpha copies", 1, false, true, true, src, 7},
        {"another mode draws nothing", 2, true, true, false, dest, 7},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Both layers are made anew for each case, so no pixel drawn by the case before can
        // satisfy this one.
        MakeLayer(menu, 1, src, 128, c.srcFlag);
        MakeLayer(menu, 2, dest, 7, c.destFlag);
        // Copies 2x2 pixels from (0, 0) of layer 1 to (1, 1) of layer 2. The target is (1, 1) to
        // (2, 2), which leaves a ring one pixel wide where (0, 0) and (3, 3) must keep their
        // colour.
        EXPECT_EQ(menu.CopyLayer(c.mode, 1, 0, 0, 2, 2, 2, 1, 1), c.wantOk);
        const CSurface& d = *menu.GetLayer(2);
        EXPECT_EQ(PixelAt(d, 1, 1), c.wantColour);
        EXPECT_EQ(PixelAt(d, 0, 0), dest) << "outside the rectangle";
        EXPECT_EQ(PixelAt(d, 3, 3), dest);
        EXPECT_EQ(AlphaAt(d, 2, 2), c.wantAlpha);
    }
    EXPECT_FALSE(menu.IsDirty()) << "owned layers are not on screen";
    EXPECT_FALSE(menu.Flush());
}

TEST_F(LayerCopy, OnlyScreenLayersGrowTheDirtyRectangle) {
    MakeLayer(menu, 1, 0x101010, 255, true);
    CSurface frame;
    ASSERT_TRUE(frame.Create32Bit(100, 100, false));
    // The window has to hold the frame before the bind, because binding a kind whose surface the
    // window lacks fails.
    window.windowFrame = &frame;
    ASSERT_TRUE(menu.BindStageSurface(3, LAYER_WINDOW_FRAME));
    ASSERT_TRUE(menu.SetLayer(4, &frame));
    EXPECT_TRUE(menu.IsScreenLayer(0));
    EXPECT_TRUE(menu.IsScreenLayer(3));
    EXPECT_FALSE(menu.IsScreenLayer(4)) << "the same surface handed over is not on screen";
    EXPECT_FALSE(menu.IsScreenLayer(1));

    // Layer 4 names the very surface that layer 3 shows, yet this copy leaves nothing dirty: what
    // counts is how the layer got its surface, not which surface it is.
    ASSERT_TRUE(menu.CopyLayer(0, 1, 0, 0, 4, 4, 4, 10, 10));
    EXPECT_FALSE(menu.IsDirty());
    ASSERT_TRUE(menu.CopyLayer(0, 1, 0, 0, 4, 4, 0, 100, 50));
    ASSERT_TRUE(menu.CopyLayer(1, 1, 0, 0, 3, 2, 3, 20, 30));
    EXPECT_TRUE(menu.IsDirty());
    // The union of the two copies: 4x4 at (100, 50) covers {100, 50, 104, 54} and 3x2 at (20, 30)
    // covers {20, 30, 23, 32}.
    EXPECT_EQ(menu.Dirty(), (Rect{20, 30, 104, 54}));
    EXPECT_TRUE(menu.Flush());
    EXPECT_EQ(window.repaints.back(), (Rect{20, 30, 104, 54}));

    // Out of range or empty: false, nothing drawn.
    for (int layer : {-1, 32, 9}) {
        SCOPED_TRACE(layer);
        EXPECT_FALSE(menu.CopyLayer(0, layer, 0, 0, 4, 4, 0, 0, 0));
        EXPECT_FALSE(menu.CopyLayer(0, 1, 0, 0, 4, 4, layer, 0, 0));
    }
    // The flush above emptied the dirty rectangle, so it would show here if a refused copy had
    // added to it.
    EXPECT_FALSE(menu.IsDirty());
}

TEST_F(LayerCopy, DrawLayerAtBlendsASourceWithoutAlphaAsTheBackgroundKeepsBlack) {
    CSurface source;
    ASSERT_TRUE(source.Create32Bit(2, 1, false));
    PutPixel(source, 0, 0, 0x000010);
    PutPixel(source, 1, 0, 0x000000);
    const Rect all{0, 0, 2, 1};
    const Point at{5, 6};
    // Taken from the pattern that fills the background, as these are the values the draw has to
    // combine with.
    const uint32_t under0 = Pattern(5, 6), under1 = Pattern(6, 6);
    ASSERT_TRUE(menu.DrawLayerAt(&at, &source, &all, 1, false));
    // The expected colour is the background or'ed with the source: 0x10 sets that one bit, and the
    // black neighbour changes nothing.
    EXPECT_EQ(PixelAt(background, 5, 6), under0 | 0x10);
    EXPECT_EQ(PixelAt(background, 6, 6), under1) << "black leaves the background";
    EXPECT_EQ(menu.Dirty(), (Rect{5, 6, 7, 7}));
    const size_t repaints = window.repaints.size();
    ASSERT_TRUE(menu.DrawLayerAt(&at, &source, &all, 0, true));
    EXPECT_EQ(PixelAt(background, 5, 6), 0x10u);
    EXPECT_EQ(PixelAt(background, 6, 6), 0u);
    // With true as the last argument the call repaints by itself, without a Flush from the test;
    // the earlier call with false had left its rectangle waiting.
    EXPECT_EQ(window.repaints.size(), repaints + 1);
    EXPECT_FALSE(menu.DrawLayerAt(nullptr, &source, &all, 0, false));
    window.background = nullptr;
    EXPECT_FALSE(menu.DrawLayerAt(&at, &source, &all, 0, false));
}

TEST_F(LayerCopy, BindsTheStagesSurfacesByKind) {
    CScreen stage(nullptr);
    ASSERT_TRUE(stage.Init());
    window.stage = &stage;
    // Layer 7 is bound to each kind in turn. Thumbnails and window frame fail because the fake
    // window has no such surface here, and kinds 4 and 5 give slots 0 and 1 of the stage.
    const struct {
        int kind;
        bool want;
        const CSurface* surface;
    } cases[] = {
        {LAYER_BACKGROUND, true, &background}, {LAYER_THUMBNAILS, false, nullptr},
        {LAYER_WINDOW_FRAME, false, nullptr},  {4, true, stage.GetSlot(0)},
        {5, true, stage.GetSlot(1)},           {6, false, nullptr},
        {12, false, nullptr},                  {LAYER_EXTERNAL, false, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        EXPECT_EQ(menu.BindStageSurface(7, c.kind), c.want);
        // A failed bind also empties the layer: the thumbnails case follows a successful bind of
        // the background, yet null is expected.
        EXPECT_EQ(menu.GetLayer(7), c.surface);
    }
    ASSERT_TRUE(menu.BindStageSurface(7, LAYER_SNAPSHOT));
    ASSERT_NE(menu.GetLayer(7), nullptr);
    EXPECT_NE(menu.GetLayer(7), stage.GetSlot(0)) << "a snapshot is a picture of its own";
    EXPECT_EQ(menu.GetLayer(7)->Width(), 800);
    EXPECT_FALSE(menu.SetLayer(7, nullptr));
    EXPECT_FALSE(menu.BindStageSurface(32, LAYER_BACKGROUND));

    // Reset empties every layer; what a layer only named lives on.
    menu.Reset();
    EXPECT_EQ(menu.GetLayer(0), nullptr);
    EXPECT_EQ(menu.GetLayer(7), nullptr);
    // The kind outlives the surface, so LayerKind alone does not tell whether a layer still holds
    // a picture; GetLayer does.
    EXPECT_EQ(menu.LayerKind(7), LAYER_SNAPSHOT);
    EXPECT_TRUE(stage.GetSlot(0)->IsCreated());
}

TEST_F(LayerCopy, CreateAndFillRefuseWhatCannotBe) {
    EXPECT_FALSE(menu.CreateLayer(1, 0, 10));
    EXPECT_EQ(menu.GetLayer(1), nullptr);
    EXPECT_FALSE(menu.FillLayer(1, 1, 2, 3, 4));
    EXPECT_FALSE(menu.LoadLayerImage(1, "NONE"));
    // A failed load both returns false and shows the player one notice that names the image.
    EXPECT_EQ(window.notices, std::vector<std::string>{"NONE の読み込みに失敗しました。"});
    ASSERT_TRUE(menu.CreateLayer(1, 3, 2));
    const CSurface& s = *menu.GetLayer(1);
    // A new layer starts black with alpha 0 and with the flag set, so until something is drawn it
    // is fully transparent.
    EXPECT_TRUE(s.HasAlphaFlag());
    EXPECT_EQ(PixelAt(s, 2, 1), 0u);
    EXPECT_EQ(AlphaAt(s, 2, 1), 0);
    // The colour arguments run from the highest byte down, then alpha: 0x11, 0x22, 0x33 read back
    // as 0x112233. Pixel (2, 1) is the last of the 3x2 layer, so the fill has reached the end.
    ASSERT_TRUE(menu.FillLayer(1, 0x11, 0x22, 0x33, 0x44));
    EXPECT_EQ(PixelAt(s, 2, 1), 0x112233u);
    EXPECT_EQ(AlphaAt(s, 2, 1), 0x44);
}

// Enlarging within one layer must read every source pixel before it is drawn over.
TEST_F(LayerCopy, StretchEnlargesWithinOneLayer) {
    ASSERT_TRUE(menu.CreateLayer(5, 8, 4));
    CSurface& s = *menu.GetLayer(5);
    PutPixel(s, 0, 0, 0xFF0000);
    PutPixel(s, 1, 0, 0x0000FF);
    // Stretches 2x1 to 4x2 from the same corner, so targets 0 and 1 show source pixel 0 and
    // targets 2 and 3 show source pixel 1. Drawn in place from left to right, target 1 would turn
    // source pixel 1 red before targets 2 and 3 had read it.
    ASSERT_TRUE(menu.StretchLayer(5, 0, 0, 2, 1, 5, 0, 0, 4, 2));
    for (int y = 0; y < 2; ++y) {
        SCOPED_TRACE(y);
        EXPECT_EQ(PixelAt(s, 0, y), 0xFF0000u);
        EXPECT_EQ(PixelAt(s, 1, y), 0xFF0000u);
        EXPECT_EQ(PixelAt(s, 2, y), 0x0000FFu);
        EXPECT_EQ(PixelAt(s, 3, y), 0x0000FFu);
    }
    EXPECT_FALSE(menu.IsDirty());
    EXPECT_FALSE(menu.StretchLayer(6, 0, 0, 2, 1, 5, 0, 0, 4, 2));
}

TEST_F(LayerCopy, TextShowsWithTheNextFlushThatOtherDrawingCallsFor) {
    TextGlobals globals;
    CScreen stage(nullptr);
    ASSERT_TRUE(stage.Init());
    window.stage = &stage;
    // On a black background a pixel that is not 0 must come from the text, which is what the count
    // below relies on.
    background.Clear(0, 0, 0);
    menu.DrawLayerText(0, 10, 20, "AB", 16, 0xFFFFFF, false, false);
    EXPECT_FALSE(menu.IsDirty());
    EXPECT_FALSE(menu.Flush()) << "text alone is not shown";
    EXPECT_TRUE(window.repaints.empty());
    // Two characters at size 16 from (10, 20) take up to 2 x 16 = 32 columns and 16 rows, hence 10
    // to 42 and 20 to 36.
    int ink = 0;
    for (int y = 20; y < 36; ++y)
        for (int x = 10; x < 42; ++x) ink += PixelAt(background, x, y) != 0;
    EXPECT_GT(ink, 0) << "but it is in the picture";

    MakeLayer(menu, 1, 0x101010, 255, true);
    ASSERT_TRUE(menu.CopyLayer(0, 1, 0, 0, 4, 4, 0, 100, 100));
    EXPECT_TRUE(menu.Flush());
    ASSERT_EQ(window.repaints.size(), 1u);
    // The text's rectangle was remembered though IsDirty said false: its corner (10, 20) and the
    // copy's far corner, 100 + 4 = 104 both ways, make the one repaint.
    EXPECT_EQ(window.repaints[0], (Rect{10, 20, 104, 104})) << "together with the copy";
}

// Layer 1 is the blue image the cells are cut from, and layer 2 is the empty work area into which
// ComposeButtonImages puts finished looks.
struct ButtonLooks : LayerFixture {
    void SetUp() override {
        // Cells 0..2: 10x4, 6x8, 8x2, standing at three places of the screen.
        ASSERT_TRUE(menu.CreateLayer(1, 30, 10));
        // A cell gives its place on the screen first, then its corner in the image, then its size:
        // cell 1 belongs at (200, 60) and is cut from (10, 0) as 6x8.
        const SurfaceCell cells[] = {{100, 50, 0, 0, 10, 4}, {200, 60, 10, 0, 6, 8}, {300, 70, 16, 0, 8, 2}};
        menu.GetLayer(1)->SetCells(cells, 3);
        menu.FillLayer(1, 0, 0, 0xFF, 255);
        ASSERT_TRUE(menu.CreateLayer(2, 64, 64));
    }
};

TEST_F(ButtonLooks, EachComposeAddsARowBelowThePrevious) {
    ButtonImageRec a{}, b{};
    ASSERT_TRUE(CSysMenu::SetButtonImages(&a, 0, 1, 0, 1, -1, 2));
    ASSERT_TRUE(CSysMenu::SetButtonImages(&b, -1, 1, 2, -1, -1, -1));
    EXPECT_FALSE(a.source[2].set) << "a look of cell -1 is left unset";
    ASSERT_TRUE(menu.ComposeButtonImages(2, &a));
    // The looks of one row stand side by side: widths 10 + 6 + 8 = 24, with the unset look taking
    // no room. The row is as high as its tallest look, 8.
    EXPECT_EQ(menu.AtlasWidth(), 24);
    EXPECT_EQ(menu.AtlasHeight(), 8);
    // A result is an opaque copy, mode 0, from layer 2 to the cell's place on the screen. It
    // starts at x = 10 in the work area, right after the first look.
    const LayerBlitRec wantLook1{0, 200, 60, 10, 0, 6, 8, 2};
    EXPECT_EQ(std::memcmp(&a.result[1], &wantLook1, sizeof wantLook1), 0);
    // The fourth look follows the second directly, at 10 + 6 = 16.
    EXPECT_EQ(a.result[3].sx, 16);
    ASSERT_TRUE(menu.ComposeButtonImages(2, &b));
    EXPECT_EQ(b.result[0].sy, 8) << "below the tallest look of the first row";
    EXPECT_EQ(menu.AtlasWidth(), 24);
    // The second row adds the 2 pixels of cell 2 to the 8 above it, and its width of 8 does not
    // exceed the 24 already reached.
    EXPECT_EQ(menu.AtlasHeight(), 10);

    // A look is one opaque copy that already holds the background under the
    // button: blue at full alpha over it, (d + 255 x 255) >> 8.
    ASSERT_TRUE(menu.DrawBlitRec(0, &a.result[0]));
    // The remainder by 256 is the background's blue byte d. Full alpha is not quite a copy: d = 0
    // gives 65025 >> 8 = 254, and only d = 255 gives 255.
    EXPECT_EQ(PixelAt(background, 100, 50) & 0xFF, (Pattern(100, 50) % 256 + 255u * 255) >> 8);
    EXPECT_EQ(menu.Dirty(), (Rect{100, 50, 110, 54}));

    // A copy that fails leaves the work area as it was.
    ButtonImageRec bad{};
    // Layer 9 has no image in this fixture, so a copy from it cannot succeed.
    ASSERT_TRUE(CSysMenu::SetButtonImagesEx(&bad, -1, 1, 0, -1, 9, 1, -1, -1, -1, -1, -1, -1));
    EXPECT_FALSE(menu.ComposeButtonImages(2, &bad));
    EXPECT_EQ(menu.AtlasHeight(), 10);
    EXPECT_FALSE(CSysMenu::SetButtonImages(nullptr, 0, 1, 0, 0, 0, 0));
}

TEST_F(ButtonLooks, CellRecordsComeFromLayersOneToThirtyOne) {
    // Filled with sevens so that a write to the record shows in the comparison, even a write of
    // zeros.
    LayerBlitRec rec{7, 7, 7, 7, 7, 7, 7, 7};
    const LayerBlitRec untouched = rec;
    menu.GetCellRec(&rec, 0, 0);
    EXPECT_EQ(std::memcmp(&rec, &untouched, sizeof rec), 0) << "layer 0";
    menu.GetCellRec(&rec, 9, 0);
    EXPECT_EQ(std::memcmp(&rec, &untouched, sizeof rec), 0) << "an empty layer";
    menu.GetCellRecMode(&rec, 1, 1, 2);
    // Mode first, then the screen place, the corner in the image, the size and the source layer:
    // cell 2 of layer 1 in mode 1.
    const LayerBlitRec want{1, 300, 70, 16, 0, 8, 2, 1};
    EXPECT_EQ(std::memcmp(&rec, &want, sizeof rec), 0);
    // The image has cells 0 to 2. Unlike a wrong layer, a wrong cell does rewrite the record: the
    // width of 8 left from the call before becomes 0.
    menu.GetCellRec(&rec, 1, 3);
    EXPECT_EQ(rec.width, 0) << "a cell the image does not have copies nothing";
    EXPECT_TRUE(menu.DrawCell(0, 0, 1, 1));
    // The last pixel of cell 1, which stands at (200, 60): 200 + 6 - 1 and 60 + 8 - 1.
    EXPECT_EQ(PixelAt(background, 205, 67), 0xFFu);
    EXPECT_FALSE(menu.DrawCell(0, 0, 0, 1)) << "cells come from layers 1 to 31";
}

}  // namespace
