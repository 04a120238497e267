#include <gtest/gtest.h>

#include "graphics/screen.h"
#include "tests/graphics/painted_msg_windows.h"
#include "tests/graphics/stage_fixture.h"

namespace {

constexpr uint8_t SEED = 7;
const Rect VIEW{100, 100, 500, 400};  // 400 x 300

// What NumberedSurface holds at (x, y), worked out from its rule.
uint32_t Numbered(int x, int y, uint8_t seed) {
    return uint32_t(uint8_t(x + seed)) | uint32_t(uint8_t(y * 3 + seed)) << 8 | uint32_t(seed) << 16;
}

// Slot 3 is a 1600 x 600 picture scrolled through a 400 x 300 view of the shown slot 0.
class Scrolls : public testing::Test {
protected:
    void SetUp() override {
        m_Window.m_pScreen = &m_Screen;
        m_Window.m_Images["WIDE.kkp"] = [] { return NumberedSurface(1600, 600, SEED); };
        ASSERT_TRUE(m_Screen.Init());
        ASSERT_TRUE(m_Screen.LoadImage(3, "WIDE"));
        m_Screen.ShowSlot(0, 0, 0);
        m_t0 = Now();
    }
    uint32_t Now() { return m_Window.m_Clock.NowMs(); }
    bool Start(int mode, Point start = {0, 0}, Point end = {800, 0}, int duration = 4000) {
        return m_Screen.StartScroll(mode, 3, {0, 0, 1600, 600}, VIEW, start, end, duration);
    }
    // Ticks every millisecond up to `until` ms after the start, clicking at `clickAt`;
    // the time the scroll ended, or -1.
    int RunUntil(int until, int clickAt = -1) {
        for (;;) {
            const int t = int(Now() - m_t0);
            m_Screen.OnTick(Now());
            if (t == clickAt) m_Screen.OnScrollClick();
            if (!m_Screen.IsScrolling()) return t;
            if (t >= until) return -1;
            m_Window.m_Clock.Advance(1);
        }
    }
    // The window and the shown slot show the viewport at the view.
    void ExpectViewShows(Point corner, bool inSlot) {
        for (const Point p : {Point{0, 0}, Point{399, 299}, Point{123, 45}}) {
            const uint32_t want = Numbered(corner.x + p.x, corner.y + p.y, SEED);
            EXPECT_EQ(m_Window.Pixel(VIEW.left + p.x, VIEW.top + p.y) & 0xFFFFFF, want);
            if (inSlot) {
                EXPECT_EQ(PixelOf(*m_Screen.GetSlot(0), VIEW.left + p.x, VIEW.top + p.y), want);
            }
        }
    }

    FakeStageWindow m_Window;
    CScreen m_Screen{&m_Window};
    uint32_t m_t0 = 0;
};

TEST_F(Scrolls, EachModeEndsAsItsClickSays) {
    struct Case {
        int mode, clickAt, wantEnd, wantLeft;
    };
    const Case cases[] = {
        {0, -1, 4000, 800},   {0, 1000, 4000, 800},  // a click is only noted
        {1, 1000, 2000, 800},                        // the 3000 ms left become 1000
        {2, 2000, 2000, 400},                        // ends where it is
        {3, -1, -1, 0},       {3, 1000, 5000, 800},  // a click starts the move over the whole distance
        {4, -1, -1, 0},       {4, 1000, 1000, 0},
        {5, -1, -1, 0},       {5, 1000, 1000, 0},    // a still view ends on a click too
        {9, -1, 4000, 800},                          // an unknown mode moves by itself
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " click " << c.clickAt);
        SetUp();
        const int resumes = m_Window.m_nResumes;
        ASSERT_TRUE(Start(c.mode));
        EXPECT_EQ(RunUntil(8000, c.clickAt), c.wantEnd);
        EXPECT_EQ(m_Screen.Scroll().viewport.left, c.wantLeft);
        EXPECT_EQ(m_Screen.IsScrollClicked(), c.clickAt >= 0);
        if (c.wantEnd < 0) {
            EXPECT_EQ(m_Window.m_nResumes, resumes);
            continue;
        }
        EXPECT_EQ(m_Window.m_nResumes, resumes + 1);
        EXPECT_EQ(m_Screen.TickMode(), TICK_NONE);
        ExpectViewShows({c.wantLeft, 0}, true);
    }
}

TEST_F(Scrolls, TheViewMovesWithTimeAndIsWrittenIntoTheSlotOnlyAtItsEnds) {
    ASSERT_TRUE(Start(0, {0, 100}, {800, 300}));
    ExpectViewShows({0, 100}, true);
    m_Window.m_Repaints.clear();
    RunUntil(2000);
    EXPECT_EQ(m_Screen.Scroll().viewport, (Rect{400, 200, 800, 500}));
    ExpectViewShows({400, 200}, false);
    EXPECT_EQ(PixelOf(*m_Screen.GetSlot(0), VIEW.left, VIEW.top), Numbered(0, 100, SEED));
    // Only the view is painted while it moves.
    for (const Rect& r : m_Window.m_Repaints) EXPECT_EQ(r, VIEW);
}

TEST_F(Scrolls, ALoadedDrawingLogShowsWhereTheScrollStopped) {
    ASSERT_TRUE(Start(2));
    RunUntil(8000, 2000);
    ASSERT_FALSE(m_Screen.IsScrolling());
    const std::vector<uint8_t> blob = m_Screen.SaveDrawLog();
    FakeStageWindow window;
    window.m_Images = m_Window.m_Images;
    CScreen again{&window};
    window.m_pScreen = &again;
    ASSERT_TRUE(again.Init());
    ASSERT_TRUE(again.ReplayDrawLog(blob.data(), blob.size()));
    for (const Point p : {Point{0, 0}, Point{399, 299}})
        EXPECT_EQ(PixelOf(*again.GetSlot(0), VIEW.left + p.x, VIEW.top + p.y), Numbered(400 + p.x, p.y, SEED));
}

TEST_F(Scrolls, RefusedStarts) {
    EXPECT_FALSE(m_Screen.StartScroll(0, 3, {0, 0, 400, 300}, VIEW, {0, 0}, {10, 0}, 100)) << "no larger than the view";
    EXPECT_FALSE(m_Screen.StartScroll(0, 9, {0, 0, 1600, 600}, VIEW, {0, 0}, {10, 0}, 100)) << "an absent slot";
    EXPECT_FALSE(m_Screen.StartScroll(0, 3, {0, 0, 1600, 600}, {500, 100, 100, 400}, {0, 0}, {10, 0}, 100))
        << "an empty view";
    EXPECT_FALSE(m_Screen.IsScrolling());
    EXPECT_EQ(m_Window.m_nResumes, 0);
}

TEST_F(Scrolls, AScrollStartedWithCtrlHeldEndsAtTheNextStep) {
    m_Window.m_Advance = [](uint32_t) { return true; };
    ASSERT_TRUE(Start(0));
    m_Window.m_Clock.Advance(1);
    m_Screen.OnTick(Now());
    EXPECT_FALSE(m_Screen.IsScrolling());
    EXPECT_EQ(m_Screen.Scroll().viewport.left, 800);
    EXPECT_EQ(m_Window.m_nResumes, 1);
}

TEST_F(Scrolls, AFrameGapAdvancesAtMost200Ms) {
    ASSERT_TRUE(Start(0));
    m_Window.m_Clock.Advance(5000);
    m_Screen.OnTick(Now());
    EXPECT_EQ(m_Screen.Scroll().viewport.left, 800 * 200 / 4000);
}

TEST_F(Scrolls, StartAndEndAreKeptInsideTheSource) {
    ASSERT_TRUE(m_Screen.StartScroll(0, 3, {-50, -50, 5000, 5000}, VIEW, {-10, -10}, {4000, 4000}, 100));
    EXPECT_EQ(m_Screen.Scroll().start, (Point{0, 0}));
    EXPECT_EQ(m_Screen.Scroll().end, (Point{1200, 300}));
}

TEST_F(Scrolls, ADragStopsAtTheSourceBounds) {
    ASSERT_TRUE(Start(4, {100, 0}));
    struct Move {
        Point to;
        unsigned buttons;
        Point wantCorner;
    };
    m_Screen.OnScrollDrag(0, {200, 200});
    ASSERT_TRUE(m_Screen.BeginScrollDrag({200, 200}));
    const Move moves[] = {
        {{150, 180}, 1, {150, 20}},
        {{450, 380}, 1, {0, 0}},      // stops at the left and top
        {{110, 110}, 1, {340, 270}},
        {{490, 390}, 1, {0, 0}},
        {{110, 110}, 1, {380, 280}},
        {{490, 390}, 0, {380, 280}},  // no button: only the pointer is noted
        {{110, 110}, 1, {760, 300}},  // stops at the bottom
        {{600, 110}, 1, {760, 300}},  // outside the view: the drag ends
        {{300, 300}, 1, {760, 300}},
    };
    for (const auto& m : moves) {
        SCOPED_TRACE(testing::Message() << m.to.x << "," << m.to.y);
        m_Screen.OnScrollDrag(m.buttons, m.to);
        EXPECT_EQ((Point{m_Screen.Scroll().viewport.left, m_Screen.Scroll().viewport.top}), m.wantCorner);
    }
    ExpectViewShows({760, 300}, false);
    EXPECT_FALSE(m_Screen.BeginScrollDrag({50, 50}));
}

}  // namespace

namespace {

// The menus' frozen picture and the popups' backgrounds show the scroll as the window does.
TEST_F(Scrolls, SnapshotsAndPaintedRectanglesShowTheViewport) {
    ASSERT_TRUE(Start(0));
    RunUntil(2000);
    const auto snap = m_Screen.Snapshot();
    ASSERT_NE(snap, nullptr);
    EXPECT_EQ(PixelOf(*snap, VIEW.left + 5, VIEW.top + 6), Numbered(400 + 5, 6, SEED));
    EXPECT_EQ(PixelOf(*snap, 10, 10), 0u);
    CSurface target;
    ASSERT_TRUE(target.Create32Bit(100, 100, false));
    m_Screen.PaintRectTo({50, 50, 150, 150}, target, {0, 0});
    EXPECT_EQ(PixelOf(target, 10, 10), 0u);
    EXPECT_EQ(PixelOf(target, 60, 70), Numbered(400 + 10, 20, SEED));
}

// A message window across the view's corner is drawn once over the viewport and the slot
// around it, however often the window is painted while the view moves.
TEST_F(Scrolls, FramesShowTheMessageWindowsOnce) {
    auto windows = std::make_unique<PaintedMsgWindows>(Rect{90, 90, 110, 110}, 0x2040E0);
    const PaintedMsgWindows& painted = *windows;
    m_Screen.AttachMsgWindows(std::move(windows));
    ASSERT_TRUE(Start(0));
    for (const int until : {1000, 2000}) {
        RunUntil(until);
        m_Window.Repaint(nullptr);
        const int x = 800 * until / 4000;
        EXPECT_EQ(m_Window.Pixel(105, 105) & 0xFFFFFF, painted.Over(Numbered(x + 5, 5, SEED))) << until;
        EXPECT_EQ(m_Window.Pixel(95, 95) & 0xFFFFFF, painted.Over(0)) << until;
        EXPECT_EQ(m_Window.Pixel(120, 120) & 0xFFFFFF, Numbered(x + 20, 20, SEED)) << until;
    }
}

}  // namespace
