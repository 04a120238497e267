/*
 * Steps short animations on a fake window and reads single pixels to tell which picture is up.
 * Each test encodes solid frames and commands into bytes, puts them in the window's data under a
 * name, loads and starts them, then calls UpdateAnimation with times it works out itself, so the
 * clock is never advanced.
 */
#include <gtest/gtest.h>

#include "graphics/screen.h"
#include "tests/graphics/painted_msg_windows.h"
#include "tests/graphics/stage_fixture.h"
#include "tools/anims/kan_writer.h"

namespace {

std::vector<uint32_t> Solid(uint32_t colour) { return std::vector<uint32_t>(size_t(800) * 600, colour); }

// While an animation plays, the window shows its frames in place of the shown slot; its commit
// and its end write the frame into the slot.
TEST(StageAnimation, FramesTakeTheShownSlotsPlaceUntilCommitted) {
    FakeStageWindow window;
    CScreen screen(&window);
    window.m_pScreen = &screen;
    ASSERT_TRUE(screen.Init());
    screen.ShowSlot(0, 0, 0);
    KanWriter w;
    w.Frame(0, EncodeKanFull(Solid(0x102030)));
    w.Frame(0, EncodeKanFull(Solid(0x405060)));
    // The sound stands before the first show, so the first update both plays it and puts up a
    // picture.
    w.Command(KAN_SOUND, 70);
    w.Command(KAN_SHOW, 0);
    w.Command(KAN_SHOW, 100);
    w.Command(KAN_SHOW, 0);
    window.m_Data["OP.Kan"] = w.Bytes();
    ASSERT_TRUE(screen.Kan().Load("OP.Kan"));
    screen.Kan().Start(0);
    const uint32_t now = window.m_Clock.NowMs();
    EXPECT_TRUE(screen.UpdateAnimation(now));
    EXPECT_EQ(window.Pixel(400, 300) & 0xFFFFFF, 0x102030u);
    EXPECT_EQ(window.m_Sounds, (std::vector<std::pair<int, bool>>{{6, true}}));
    // The first frame still holds 40 ms after the start and gives way at 41.
    EXPECT_FALSE(screen.UpdateAnimation(now + 40));
    EXPECT_TRUE(screen.UpdateAnimation(now + 41));
    EXPECT_EQ(window.Pixel(799, 599) & 0xFFFFFF, 0x405060u);
    EXPECT_EQ(PixelOf(*screen.GetSlot(0), 400, 300), 0u) << "the slot is untouched while it plays";
    // A repaint of part of the window still shows the frame.
    const Rect part{10, 10, 20, 20};
    window.Repaint(&part);
    EXPECT_EQ(window.Pixel(15, 15) & 0xFFFFFF, 0x405060u);
    screen.Kan().CommitFrame();
    EXPECT_EQ(PixelOf(*screen.GetSlot(0), 400, 300), 0x405060u);
    EXPECT_EQ(window.Pixel(400, 300) & 0xFFFFFF, 0x405060u);
    screen.Kan().Reset();
    EXPECT_FALSE(screen.Kan().IsLoaded());
}

TEST(StageAnimation, FramesShowTheMessageWindows) {
    FakeStageWindow window;
    CScreen screen(&window);
    window.m_pScreen = &screen;
    ASSERT_TRUE(screen.Init());
    // Covers (400, 550) but not (400, 300), so one frame gives a pixel under the message window
    // and one beside it.
    auto windows = std::make_unique<PaintedMsgWindows>(Rect{100, 500, 700, 590}, 0x2040E0);
    // Taken before the move below, which leaves the pointer null.
    const PaintedMsgWindows& painted = *windows;
    screen.AttachMsgWindows(std::move(windows));
    screen.ShowSlot(0, 0, 0);
    KanWriter w;
    w.Frame(0, EncodeKanFull(Solid(0x102030)));
    w.Command(KAN_SHOW, 0);
    w.Command(KAN_SHOW, 100);
    window.m_Data["OP.Kan"] = w.Bytes();
    ASSERT_TRUE(screen.Kan().Load("OP.Kan"));
    screen.Kan().Start(0);
    ASSERT_TRUE(screen.UpdateAnimation(window.m_Clock.NowMs()));
    EXPECT_EQ(window.Pixel(400, 300) & 0xFFFFFF, 0x102030u);
    EXPECT_EQ(window.Pixel(400, 550) & 0xFFFFFF, painted.Over(0x102030));
    // Lies inside the message window; the result must again be Over applied once to the bare frame
    // colour.
    const Rect part{390, 540, 410, 560};
    window.Repaint(&part);
    EXPECT_EQ(window.Pixel(400, 550) & 0xFFFFFF, painted.Over(0x102030));
}

}  // namespace
