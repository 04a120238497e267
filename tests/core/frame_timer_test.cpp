#include "core/frame_timer.h"

#include <gtest/gtest.h>

#include "platform/clock.h"

namespace {

class FrameTimerTest : public testing::Test {
protected:
    void SetUp() override { platform::SetClockSource(&m_clock); }
    void TearDown() override { platform::SetClockSource(nullptr); }
    platform::VirtualClock m_clock{100000};
    CFrameTimer m_timer;
};

TEST_F(FrameTimerTest, FirstTickAfterResetLeavesDeltaAlone) {
    m_timer.Reset();
    EXPECT_TRUE(IsTimerPeriodRequested());
    m_timer.m_dwDelta = 123;
    m_timer.Tick();
    EXPECT_EQ(m_timer.m_dwNow, 100000u);
    EXPECT_EQ(m_timer.m_dwDelta, 123u);
    m_clock.Advance(16);
    m_timer.Tick();
    EXPECT_EQ(m_timer.m_dwDelta, 16u);
}

TEST_F(FrameTimerTest, PausedTimeIsLeftOutForGood) {
    m_timer.Reset();
    m_timer.Tick();
    m_clock.Advance(100);
    m_timer.SetPaused(true);
    EXPECT_EQ(m_timer.m_dwNow, 100100u);
    EXPECT_FALSE(IsTimerPeriodRequested());
    m_clock.Advance(2000);
    m_timer.SetPaused(true);  // a second pause changes nothing
    m_clock.Advance(3000);
    m_timer.Tick();           // nothing while paused
    EXPECT_EQ(m_timer.m_dwNow, 100100u);
    m_timer.SetPaused(false);
    EXPECT_EQ(m_timer.m_dwNow, 100100u) << "continues from where it stood";
    EXPECT_TRUE(IsTimerPeriodRequested());
    m_clock.Advance(10);
    m_timer.Tick();
    EXPECT_EQ(m_timer.m_dwNow, 100110u);
    EXPECT_EQ(m_timer.m_dwDelta, 10u);

    const uint32_t offset = m_timer.m_dwOffset;
    m_timer.SetPaused(false);  // resuming a running clock changes nothing
    EXPECT_EQ(m_timer.m_dwOffset, offset);
    m_timer.End();
    EXPECT_FALSE(IsTimerPeriodRequested());
}

}  // namespace
