/*
 * Drives a CScreen through its public calls and checks slot pixels, the fake window's pixels and
 * the draw log against each other. The fixture links screen and window both ways, so drawing on
 * the shown slot comes back as a repaint that fills the window's buffer at once. Images come from
 * factories that a test registers under the file name before it loads them. The replay test saves
 * one screen's log, feeds it to a second screen and compares slots and bytes.
 */
#include "graphics/screen.h"

#include <gtest/gtest.h>

#include "tests/graphics/stage_fixture.h"

namespace {

class Stage : public testing::Test {
protected:
    void SetUp() override {
        // Set before Init, because Repaint paints through this pointer and only records the
        // rectangle while it is null.
        m_Window.m_pScreen = &m_Screen;
        ASSERT_TRUE(m_Screen.Init());
    }
    // The window must stay declared before the screen: the screen is built with its address, and
    // members are destroyed in reverse order, so the window outlives it.
    FakeStageWindow m_Window;
    CScreen m_Screen{&m_Window};
};

TEST_F(Stage, StartsWithTwoBlackSlotsAndTheDisplayOff) {
    ASSERT_TRUE(m_Screen.GetSlot(0));
    ASSERT_TRUE(m_Screen.GetSlot(1));
    EXPECT_FALSE(m_Screen.GetSlot(2));
    EXPECT_EQ(m_Screen.GetSlot(1)->Width(), 800);
    EXPECT_FALSE(m_Screen.IsDisplayOn());
    EXPECT_TRUE(m_Screen.DrawLog().Records().empty());
    m_Screen.OnPaint(nullptr);
    // The window buffer starts as 0x00ABCDEF, so a zero in the far corner proves that a null
    // rectangle painted the whole window.
    EXPECT_EQ(m_Window.Pixel(799, 599), 0u) << "display off paints black";
}

TEST_F(Stage, DrawingOnTheShownSlotRepaintsExactlyTheCoveredRectThroughTheView) {
    ASSERT_TRUE(m_Screen.CreateSlot(3, 40, 30));
    m_Screen.GetSlot(3)->Clear(0, 0, 200);
    m_Screen.ShowSlot(0, 100, 50);
    m_Window.m_Repaints.clear();
    m_Screen.CopySlot(3, 0, 0, 40, 30, 0, 120, 60);
    ASSERT_EQ(m_Window.m_Repaints.size(), 1u);
    // The copy covers (120, 60) to (160, 90) in slot 0. Subtracting the view origin (100, 50)
    // gives the window rectangle (20, 10) to (60, 40).
    EXPECT_EQ(m_Window.m_Repaints[0], (Rect{20, 10, 60, 40}));
    EXPECT_EQ(m_Window.Pixel(20, 10), 0xC8u << 0) << "blue in the low byte";
    EXPECT_EQ(m_Window.Pixel(19, 10), 0u);
    m_Window.m_Repaints.clear();
    m_Screen.CopySlot(3, 0, 0, 40, 30, 1, 0, 0);
    EXPECT_TRUE(m_Window.m_Repaints.empty()) << "another slot paints nothing";
    m_Screen.ShowSlot(0, 100, 50);
    EXPECT_TRUE(m_Window.m_Repaints.empty()) << "showing the shown slot again repaints nothing";
}

TEST_F(Stage, ASmallShownSlotLeavesTheRestOfTheWindowAsItWas) {
    ASSERT_TRUE(m_Screen.CreateSlot(3, 40, 30));
    m_Screen.FillSlot(3, 1, 2, 3);
    m_Screen.ShowSlot(3, 0, 0);
    EXPECT_EQ(m_Window.Pixel(39, 29), 0x010203u);
    // The slot ends at column 39, so this pixel still has the fake window's starting colour.
    EXPECT_EQ(m_Window.Pixel(40, 29), 0x00ABCDEFu);
    // An XOR fill is drawn but cannot be logged.
    const size_t records = m_Screen.DrawLog().Records().size();
    m_Screen.FillSlotRect(3, 0xFF, 0, 0, 0, 0, 2, 2, true);
    // The XOR works channel by channel: red 0x01 ^ 0xFF is 0xFE, while green and blue are XORed
    // with 0 and stay 02 and 03.
    EXPECT_EQ(m_Window.Pixel(0, 0), 0xFE0203u);
    EXPECT_EQ(m_Screen.DrawLog().Records().size(), records);
}

TEST_F(Stage, LoadedImagesFollowTheSlotSizeRules) {
    m_Window.m_Images["SMALL.kkp"] = [] { return NumberedSurface(640, 480, 9); };
    m_Window.m_Images["BIG.kkp"] = [] { return NumberedSurface(1024, 768, 3); };
    // A grey fill first, so that black outside the 640 x 480 image can only come from the load
    // itself.
    m_Screen.FillSlot(0, 50, 50, 50);
    ASSERT_TRUE(m_Screen.LoadImage(0, "SMALL"));
    const CSurface* slot = m_Screen.GetSlot(0);
    EXPECT_EQ(slot->Width(), 800);
    EXPECT_EQ(PixelOf(*slot, 700, 500), 0u) << "black outside the image";
    EXPECT_EQ(PixelOf(*slot, 5, 5), PixelOf(*NumberedSurface(640, 480, 9), 5, 5));
    const auto records = m_Screen.DrawLog().SlotRecords(0);
    ASSERT_FALSE(records.empty());
    EXPECT_EQ(records.back().kind, DRAWOP_IMAGE);
    // The record spans the whole 800 x 600 slot, not just the part the smaller image covers.
    EXPECT_EQ(records.back().dest, (Rect{0, 0, 800, 600}));
    EXPECT_STREQ(records.back().name, "SMALL.kkp");

    ASSERT_TRUE(m_Screen.LoadImage(130, "BIG"));  // 130 addresses slot 2
    EXPECT_EQ(m_Screen.GetSlot(2)->Width(), 1024);
    // A failed load returns false and must leave the slot at its earlier size.
    EXPECT_FALSE(m_Screen.LoadImage(0, "MISSING"));
    EXPECT_EQ(m_Screen.GetSlot(0)->Width(), 800);
}

TEST_F(Stage, ALongNameIsLoggedAsGiven) {
    m_Window.m_Images["ABCDEFGHIJKL.kkp"] = [] { return NumberedSurface(8, 8, 1); };
    ASSERT_TRUE(m_Screen.LoadImage(4, "ABCDEFGHIJKL"));
    // The short name above is logged with its extension, but this 12-character one without it.
    EXPECT_STREQ(m_Screen.DrawLog().SlotRecords(4).back().name, "ABCDEFGHIJKL");
}

TEST_F(Stage, BlendsKeepTheirFixedRounding) {
    ASSERT_TRUE(m_Screen.CreateSlot(5, 4, 4));
    m_Screen.FillSlot(5, 255, 255, 255);
    m_Screen.BlendSlot(5, 0, 0, 4, 4, 1, 0, 0, 128);
    EXPECT_EQ(PixelOf(*m_Screen.GetSlot(1), 0, 0), 0x7F7F7Fu);
    m_Screen.FillSlot(1, 255, 255, 255);
    m_Screen.BlendSlot(5, 0, 0, 4, 4, 1, 0, 0, 100);
    // The expected value pins a loss of 2 per channel, so a more exact blend formula would fail
    // here.
    EXPECT_EQ(PixelOf(*m_Screen.GetSlot(1), 0, 0), 0xFDFDFDu) << "white over white darkens to 253";

    m_Window.m_Images["a.kkp"] = [] {
        auto s = NumberedSurface(2, 1, 200, true);
        // Two pixels with the smallest non-zero and the largest alpha, so one blend call shows
        // both ends of the range.
        s->AlphaPlane()[0] = 1;
        s->AlphaPlane()[1] = 255;
        return s;
    };
    ASSERT_TRUE(m_Screen.LoadImage(6, "a"));
    m_Screen.FillSlot(1, 10, 10, 10);
    m_Screen.BlendSlotAlpha(6, 0, 0, 2, 1, 1, 0, 0, 254);
    EXPECT_EQ(PixelOf(*m_Screen.GetSlot(1), 0, 0), 0x0A0A0Au) << "T[1] = 0 leaves the pixel";
    EXPECT_NE(PixelOf(*m_Screen.GetSlot(1), 1, 0), 0x0A0A0Au);
}

TEST_F(Stage, ThumbnailsAreBlackWithTheDisplayOffAndTheShrunkPictureOtherwise) {
    // Filled with 0x55 so that every zero counted below must have been written by the call.
    std::vector<uint8_t> thumb(THUMB_BYTES, 0x55);
    m_Screen.MakeThumbnail(thumb.data(), -1, nullptr);
    EXPECT_EQ(std::count(thumb.begin(), thumb.end(), 0), std::ptrdiff_t(THUMB_BYTES));
    m_Screen.FillSlot(0, 10, 20, 30);
    m_Screen.ShowSlot(0, 0, 0);
    m_Screen.MakeThumbnail(thumb.data(), -1, nullptr);
    // The bytes run blue, green, red: a fill of (10, 20, 30) puts 30 first and 10 at the very end.
    EXPECT_EQ(thumb[0], 30);
    EXPECT_EQ(thumb[THUMB_BYTES - 1], 10);

    ASSERT_TRUE(m_Screen.LoadThumbnail(thumb.data(), thumb.size(), 1, 700, 550));
    EXPECT_EQ(PixelOf(*m_Screen.GetSlot(1), 799, 599), 0x0A141Eu);
    // Slot 9 was never created, so there is nothing to draw the thumbnail on.
    EXPECT_FALSE(m_Screen.LoadThumbnail(thumb.data(), thumb.size(), 9, 0, 0));
}

TEST_F(Stage, PaintRectToDrawsWhatTheWindowShowsThere) {
    CSurface target;
    ASSERT_TRUE(target.Create32Bit(20, 20, false));
    // White tells untouched pixels from the black that is painted: (5, 5) is the first pixel
    // written and (4, 4) lies just outside.
    target.Clear(255, 255, 255);
    m_Screen.PaintRectTo({0, 0, 10, 10}, target, {5, 5});
    EXPECT_EQ(PixelOf(target, 5, 5), 0u) << "display off: black";
    EXPECT_EQ(PixelOf(target, 4, 4), 0xFFFFFFu);
    m_Window.m_Images["n.kkp"] = [] { return NumberedSurface(800, 600, 7); };
    ASSERT_TRUE(m_Screen.LoadImage(0, "n"));
    m_Screen.ShowSlot(0, 30, 40);
    m_Screen.PaintRectTo({1, 2, 11, 12}, target, {0, 0});
    // Window point (1, 2) with the view at (30, 40) is slot point (31, 42), and it lands on the
    // target's origin.
    EXPECT_EQ(PixelOf(target, 0, 0), PixelOf(*NumberedSurface(800, 600, 7), 31, 42));
}

TEST_F(Stage, SnapshotCoversTheWindowAndALargerSlot) {
    ASSERT_TRUE(m_Screen.CreateSlot(7, 1000, 700));
    m_Screen.FillSlot(7, 1, 2, 3);
    m_Screen.ShowSlot(7, 0, 0);
    const auto snap = m_Screen.Snapshot();
    ASSERT_TRUE(snap);
    EXPECT_EQ(snap->Width(), 1000);
    EXPECT_EQ(PixelOf(*snap, 999, 699), 0x010203u);
}

TEST_F(Stage, ALoadedLogRebuildsTheSlots) {
    m_Window.m_Images["bg.kkp"] = [] { return NumberedSurface(800, 600, 40); };
    m_Window.m_Images["ch.kkp"] = [] { return NumberedSurface(100, 200, 90, true); };
    ASSERT_TRUE(m_Screen.LoadImage(10, "bg"));
    ASSERT_TRUE(m_Screen.LoadImage(11, "ch"));
    // Slots 10 and 11 are the sources. Slot 0 then gets a copy, an alpha blit and a fill in that
    // order, and slot 1 gets a blend, so the replay has to keep both the order and the source of
    // each step.
    m_Screen.CopySlot(10, 0, 0, 800, 600, 0, 0, 0);
    m_Screen.BlitSlot(11, 0, 0, 100, 200, 0, 350, 300);
    m_Screen.FillSlotRect(0, 9, 9, 9, 0, 0, 50, 50, false);
    m_Screen.BlendSlot(10, 0, 0, 200, 200, 1, 100, 100, 77);
    const auto blob = m_Screen.SaveDrawLog();

    // Its constructor makes its own clock the platform's source and its destructor leaves none, so
    // nothing timed on the first screen may follow this block.
    FakeStageWindow window2;
    CScreen loaded(&window2);
    window2.m_pScreen = &loaded;
    // Replay loads the images again by name, so the second window needs the same factories.
    window2.m_Images = m_Window.m_Images;
    ASSERT_TRUE(loaded.Init());
    ASSERT_TRUE(loaded.ReplayDrawLog(blob.data(), blob.size()));
    for (int slot : {0, 1, 10, 11}) {
        SCOPED_TRACE(slot);
        const CSurface* a = m_Screen.GetSlot(slot);
        const CSurface* b = loaded.GetSlot(slot);
        ASSERT_TRUE(b);
        ASSERT_EQ(a->Width(), b->Width());
        for (int y = 0; y < a->Height(); y += 7) {
            // Steps of 7 and 3 keep the comparison short. As 3 and 4 share no factor, the columns
            // still meet all four alpha values that NumberedSurface repeats.
            for (int x = 0; x < a->Width(); x += 3) ASSERT_EQ(PixelOf(*a, x, y), PixelOf(*b, x, y)) << x << "," << y;
        }
    }
    // The replayed screen must hold the same records, not only the same pixels, so saving it again
    // gives identical bytes.
    EXPECT_EQ(loaded.SaveDrawLog(), blob);
}

}  // namespace

namespace {

TEST_F(Stage, ASlotMadeAgainIsBlackWhateverItHeld) {
    // Same size (cleared in place), another size, and a slot that held an image with alpha.
    m_Window.m_Images["a.kkp"] = [] { return NumberedSurface(4, 4, 200, true); };
    struct Case { int32_t w, h; bool image; };
    // Slot 5 carries over between cases: the 400 x 300 case first finds an 800 x 600 slot, and the
    // 4 x 4 case a 400 x 300 one.
    const Case cases[] = {{800, 600, false}, {400, 300, false}, {4, 4, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h);
        ASSERT_TRUE(m_Screen.CreateSlot(5, c.w, c.h));
        if (c.image) ASSERT_TRUE(m_Screen.LoadImage(5, "a"));
        else m_Screen.FillSlot(5, 200, 100, 50);
        ASSERT_TRUE(m_Screen.CreateSlot(5, c.w, c.h));
        const CSurface& s = *m_Screen.GetSlot(5);
        EXPECT_EQ(s.Width(), c.w);
        EXPECT_EQ(PixelOf(s, 0, 0), 0u);
        EXPECT_EQ(PixelOf(s, c.w - 1, c.h - 1), 0u);
        EXPECT_FALSE(s.HasAlphaFlag());
        EXPECT_EQ(s.AlphaPlane(), nullptr);
    }
}

}  // namespace
