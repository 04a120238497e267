#include <gtest/gtest.h>

#include "core/virtual_keys.h"
#include "tests/app/app_fixture.h"

namespace {

// A main window that counts what the main loop runs.
class CountingWnd : public CMainWnd {
public:
    void OnFrameTick(uint32_t frames, uint32_t now) override {
        ++ticks;
        CMainWnd::OnFrameTick(frames, now);
    }
    bool StepAnimation(uint32_t) override {
        ++steps;
        return showsFrame;
    }
    void UpdateFrame(uint32_t now) override {
        ++updates;
        CMainWnd::UpdateFrame(now);
    }
    bool IsAnimationPlaying() const override { return animating; }

    int ticks = 0, steps = 0, updates = 0;
    bool animating = false, showsFrame = true;
};

class IdlePassTest : public AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        ASSERT_TRUE(Create(m_wnd));
    }
    // One pass at the given virtual time since the last mark.
    void PassAt(uint32_t ms) {
        m_host.Clock().Set(m_mark + ms);
        EXPECT_TRUE(theApp.OnIdle(0));
    }
    void Mark() { m_mark = platform::NowMs(); }

    CountingWnd* m_wnd = new CountingWnd;
    uint32_t m_mark = 0;
};

TEST_F(IdlePassTest, FrameTickKeepsToTheSeventeenMillisecondGrid) {
    Mark();
    PassAt(0);
    EXPECT_EQ(m_wnd->ticks, 1) << "the first pass ticks: the last tick time is 0";
    Mark();
    theApp.m_dwLastFrameTick = m_mark;
    const struct {
        uint32_t at;
        int ticks;
        uint32_t tickTime;
    } passes[] = {
        {17, 1, 0},    // exactly 17 ms: none
        {18, 2, 17},   // 18: one, and the grid moves by 17
        {58, 3, 51},   // 40 after the last tick: one tick, not two, and the grid moves by 34
        {58, 3, 51},
    };
    for (const auto& p : passes) {
        SCOPED_TRACE(p.at);
        PassAt(p.at);
        EXPECT_EQ(m_wnd->ticks, p.ticks);
        EXPECT_EQ(theApp.m_dwLastFrameTick, m_mark + p.tickTime);
    }
}

TEST_F(IdlePassTest, UpdateRunsEveryPassOutsideAnAnimation) {
    Mark();
    theApp.m_dwLastUpdate = m_mark;
    PassAt(0);
    PassAt(0);
    PassAt(1);
    EXPECT_EQ(m_wnd->updates, 3);
    EXPECT_EQ(theApp.m_dwLastUpdate, m_mark) << "kept on the 50 ms grid";
    PassAt(73);
    EXPECT_EQ(theApp.m_dwLastUpdate, m_mark + 50);
}

TEST_F(IdlePassTest, AnimationAlternatesTickAndStepTenMillisecondsApart) {
    Mark();
    PassAt(0);  // outside the animation first
    theApp.m_dwLastFrameTick = theApp.m_dwLastUpdate = m_mark;
    m_wnd->animating = true;
    m_wnd->ticks = m_wnd->steps = m_wnd->updates = 0;
    const struct {
        uint32_t at;
        int ticks, steps, updates;
        uint8_t toggle;
    } passes[] = {
        {20, 1, 0, 0, 1},   // toggle 0: the due tick goes first, no step in the same pass
        {25, 1, 0, 0, 1},   // 5 ms later: too soon for either
        {30, 1, 1, 0, 0},   // toggle 1: the step shows a frame
        {35, 1, 1, 0, 0},   // too soon after the frame
        {40, 2, 1, 0, 1},   // toggle 0: the tick is due again (23 ms after the grid point 17)
        {51, 2, 2, 1, 0},   // the update runs only on its 50 ms grid
        {52, 2, 2, 1, 0},
    };
    for (const auto& p : passes) {
        SCOPED_TRACE(p.at);
        PassAt(p.at);
        EXPECT_EQ(m_wnd->ticks, p.ticks);
        EXPECT_EQ(m_wnd->steps, p.steps);
        EXPECT_EQ(m_wnd->updates, p.updates);
        EXPECT_EQ(theAnimToggle, p.toggle);
    }
    // A step that shows no frame lets the due tick run in the same pass.
    m_wnd->showsFrame = false;
    PassAt(75);  // toggle 0: tick (grid point 68)
    EXPECT_EQ(m_wnd->ticks, 3);
    PassAt(86);  // toggle 1: the step shows nothing, then the tick is due (18 ms after 68)
    EXPECT_EQ(m_wnd->steps, 3);
    EXPECT_EQ(m_wnd->ticks, 4);
    PassAt(97);  // toggle 1 again: the step shows nothing, the tick is not due (12 ms after 85)
    EXPECT_EQ(m_wnd->steps, 4);
    EXPECT_EQ(m_wnd->ticks, 4);

    m_wnd->animating = false;
    PassAt(100);
    EXPECT_EQ(theAnimToggle, 0);
    EXPECT_EQ(theLastTickTime, 0u);
    EXPECT_EQ(theLastStepTime, 0u);
}

TEST_F(IdlePassTest, FrameTickReleasesButtonsLetGoOutsideTheWindow) {
    Mark();
    PassAt(0);
    Deliver(platform::EventType::ButtonDown, 1, 400, 300);
    EXPECT_TRUE(theInput->IsPressed(VK_LBUTTON));
    Deliver(platform::EventType::MouseMove, 0, 900, 700);  // still held, now outside
    theInput->Press(VK_RBUTTON);
    PassAt(10);
    EXPECT_TRUE(theInput->IsPressed(VK_LBUTTON)) << "no tick yet";
    PassAt(18);
    EXPECT_FALSE(theInput->IsPressed(VK_LBUTTON));
    EXPECT_TRUE(theInput->IsReleased(VK_RBUTTON));
}

TEST_F(IdlePassTest, NothingRunsWhileInactive) {
    Mark();
    Deliver(platform::EventType::AppActivate, 0);
    m_host.Clock().Set(m_mark + 100);
    EXPECT_FALSE(theApp.OnIdle(0));
    EXPECT_EQ(m_wnd->updates, 0);
    EXPECT_EQ(theFrameTimer.m_bPaused, 1);
    Deliver(platform::EventType::AppActivate, 1);
    EXPECT_TRUE(theApp.OnIdle(0));
    EXPECT_EQ(m_wnd->updates, 1);
}

}  // namespace
