/*
 * Shakes a numbered picture on a fake window and checks what is visible at each millisecond. Look
 * turns the window's pixels into one letter, Timeline ticks the screen and strings the changes
 * together, and a test compares that string with the expected swings. The last test asks
 * TickWaitMs for waits at times it passes in, without advancing the clock.
 */
#include <gtest/gtest.h>

#include <string>

#include "graphics/screen.h"
#include "tests/graphics/stage_fixture.h"

namespace {

constexpr uint8_t SEED = 21;
constexpr int VX = 50, VY = 40, DX = 8, DY = 6;

// Red is 21 everywhere, so no picture pixel is 0 and a black one means bare border.
uint32_t Numbered(int x, int y) {
    return uint32_t(uint8_t(x + SEED)) | uint32_t(uint8_t(y * 3 + SEED)) << 8 | uint32_t(SEED) << 16;
}

// A 1000 x 700 slot shown at the view offset (50, 40).
class Shakes : public testing::Test {
protected:
    void SetUp() override {
        m_Window.m_pScreen = &m_Screen;
        m_Window.m_Images["BIG.kkp"] = [] { return NumberedSurface(1000, 700, SEED); };
        ASSERT_TRUE(m_Screen.Init());
        ASSERT_TRUE(m_Screen.LoadImage(4, "BIG"));
        m_Screen.ShowSlot(4, VX, VY);
    }
    uint32_t Px(int x, int y) const { return m_Window.Pixel(x, y) & 0xFFFFFF; }
    // What the window shows: L shifted left and up, R right and down, N in place, ? anything else.
    char Look() const {
        auto shows = [&](int sx, int sy) {
            // Inset far enough that a shift of 8 by 6 either way keeps all three on the picture.
            for (const Point p : {Point{400, 300}, Point{20, 20}, Point{780, 580}}) {
                if (Px(p.x, p.y) != Numbered(VX + p.x + sx, VY + p.y + sy)) return false;
            }
            return true;
        };
        if (shows(0, 0)) return 'N';
        // The slot reaches past the view, yet the strip uncovered at the right and bottom must be
        // black. With a shift of 8 it is columns 792 to 799, so 791 still shows the picture.
        if (shows(DX, DY) && Px(799, 10) == 0 && Px(10, 599) == 0 && Px(800 - DX - 1, 10) != 0) return 'L';
        if (shows(-DX, -DY) && Px(0, 10) == 0 && Px(10, 0) == 0 && Px(DX, DY) != 0) return 'R';
        return '?';
    }
    // The window's look each millisecond, with the time each new look began.
    std::string Timeline(int ms) {
        std::string out;
        const uint32_t t0 = m_Window.m_Clock.NowMs();
        // Matches no look, so the one at 0 ms is written too.
        char last = 0;
        for (int t = 0; t < ms; ++t) {
            m_Screen.OnTick(m_Window.m_Clock.NowMs());
            const char look = Look();
            if (look != last) out += look + std::to_string(m_Window.m_Clock.NowMs() - t0) + " ";
            last = look;
            m_Window.m_Clock.Advance(1);
        }
        return out;
    }

    FakeStageWindow m_Window;
    CScreen m_Screen{&m_Window};
};

TEST_F(Shakes, ThePictureSwingsAndComesBackToTheViewOffset) {
    struct Case {
        int count, duration;
        const char* want;
    };
    // A step lasts duration / (2 x count) and the sides alternate for 2 x count - 1 steps: 400 / 4
    // = 100 gives L at 0, R at 100, L at 200 and the rest position at 300.
    const Case cases[] = {
        {1, 1000, "L0 N500 "},
        {2, 400, "L0 R100 L200 N300 "},
        {3, 60, "L0 R10 L20 R30 L40 N50 "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.count);
        SetUp();
        const int resumes = m_Window.m_nResumes;
        ASSERT_TRUE(m_Screen.StartQuake(c.count, DX, DY, c.duration));
        EXPECT_EQ(Timeline(c.duration + 200), c.want);
        EXPECT_FALSE(m_Screen.IsQuaking());
        EXPECT_EQ(m_Screen.TickMode(), TICK_NONE);
        EXPECT_EQ(m_Window.m_nResumes, resumes + 1);
        // The slot itself never moved.
        EXPECT_EQ(PixelOf(*m_Screen.GetSlot(4), 0, 0), Numbered(0, 0));
    }
}

TEST_F(Shakes, RefusedStarts) {
    struct Case {
        int count, dx, dy, duration;
        bool want;
    };
    // A shift along one axis is enough, but not none at all.
    const Case cases[] = {
        {0, 5, 5, 100, false}, {1, 0, 0, 100, false}, {1, 5, 5, 0, false}, {-1, 5, 5, 100, false},
        {1, 0, 1, 1, true},    {1, 1, 0, 1, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.count << " " << c.dx << " " << c.dy << " " << c.duration);
        EXPECT_EQ(m_Screen.StartQuake(c.count, c.dx, c.dy, c.duration), c.want);
        EXPECT_EQ(m_Screen.IsQuaking(), c.want);
        Timeline(5);
    }
}

TEST_F(Shakes, TheLoopWakesAtTheNextStepOfAShakeOrAScroll) {
    m_Window.m_Images["WIDE.kkp"] = [] { return NumberedSurface(1600, 600, SEED); };
    ASSERT_TRUE(m_Screen.LoadImage(3, "WIDE"));
    const uint32_t start = m_Window.m_Clock.NowMs();
    EXPECT_EQ(m_Screen.TickWaitMs(start), 0u) << "nothing runs";
    ASSERT_TRUE(m_Screen.StartScroll(0, 3, {0, 0, 1600, 600}, {0, 0, 400, 300}, {0, 0}, {800, 0}, 100));
    // A running scroll waits 8 ms unless its end is nearer, as at 95 of 100; an overdue one waits
    // 1, since 0 means nothing runs.
    EXPECT_EQ(m_Screen.TickWaitMs(start), 8u);
    EXPECT_EQ(m_Screen.TickWaitMs(start + 95), 5u) << "the step that ends it comes on time";
    EXPECT_EQ(m_Screen.TickWaitMs(start + 300), 1u);
    // Ends the scroll so that the waits below are the shake's alone.
    m_Screen.OnTick(start + 100);
    ASSERT_FALSE(m_Screen.IsScrolling());

    ASSERT_TRUE(m_Screen.StartQuake(2, DX, DY, 400));
    const uint32_t t0 = m_Window.m_Clock.NowMs();
    EXPECT_EQ(m_Screen.TickWaitMs(t0), 1u);
    m_Screen.OnTick(t0);
    // Steps are 400 / 4 = 100 ms, so 30 ms in leaves 70.
    EXPECT_EQ(m_Screen.TickWaitMs(t0 + 30), 70u);
    EXPECT_EQ(m_Screen.TickWaitMs(t0 + 100), 1u);
}

}  // namespace
