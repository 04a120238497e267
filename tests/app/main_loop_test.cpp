#include "app/main_loop.h"

#include <gtest/gtest.h>

#include "tests/app/app_fixture.h"

namespace {

using MainLoopTest = AppFixture;

platform::HostEvent Event(platform::EventType type, int value = 0) {
    platform::HostEvent e;
    e.type = type;
    e.value = value;
    return e;
}

// A pass tells the loop how long it may sleep: not at all while the scenario
// runs, briefly while nothing is to be done, longer while another program has
// the focus; an event delivered in a pass starts the idle count again.
TEST_F(MainLoopTest, APassSaysHowLongTheLoopMayWait) {
    AddScenario("START", "set_var_count 4\nloop:\ninc_var 1\ngoto loop\n");
    ASSERT_TRUE(Create(new CMainWnd));
    MainLoopState state;
    int before = 0;
    bool activeBefore = true;
    const auto beforePass = [&] {
        ++before;
        activeBefore = theMainWnd->m_bActive != 0;
    };
    const struct {
        const char* what;
        std::function<void()> setUp;
        int wantWaitMs;
        long wantIdleCount;
        bool wantActiveBefore;
    } steps[] = {
        {"running", [] {}, 0, 1, true},
        {"still running", [] {}, 0, 2, true},
        // Minimising and restoring are events of their own.
        {"minimised", [&] { m_host.Minimize(); }, 1, 1, true},
        {"restored", [&] { m_host.Restore(); }, 0, 1, true},
        // The event is delivered first, so the idle pass sees the window inactive.
        {"deactivated", [&] { m_host.PostEvent(Event(platform::EventType::AppActivate, 0)); }, 100, 0, false},
        {"reactivated",
         [&] {
             m_host.PostEvent(Event(platform::EventType::AppActivate, 1));
             m_host.PostEvent(Event(platform::EventType::WindowActivate, 1));
         },
         0, 1, true},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.what);
        s.setUp();
        const int beforeCalls = before;
        ASSERT_TRUE(RunOnePass(m_host, state, beforePass));
        EXPECT_EQ(state.waitMs, s.wantWaitMs);
        EXPECT_EQ(state.idleCount, s.wantIdleCount);
        EXPECT_EQ(before, beforeCalls + 1);
        EXPECT_EQ(activeBefore, s.wantActiveBefore);
    }
    m_host.PostEvent(Event(platform::EventType::Close));
    EXPECT_FALSE(RunOnePass(m_host, state, beforePass)) << "the close is delivered and ends the loop";
    EXPECT_EQ(before, int(std::size(steps))) << "no idle pass for a closed window";
    EXPECT_FALSE(RunOnePass(m_host, state, beforePass));
}

// The wait after a pass moves the virtual clock by the time the pass allowed,
// and no further than the next event, which it delivers.
TEST_F(MainLoopTest, TheWaitEndsAtTheNextEvent) {
    ASSERT_TRUE(Create(new CMainWnd));
    const struct {
        int waitMs;
        int eventInMs;  // -1: none
        uint32_t wantElapsed;
        bool wantActive;
    } cases[] = {
        {0, -1, 0, true},
        {0, 5, 0, true},
        {1, -1, 1, true},
        {100, -1, 100, true},
        {100, 30, 30, false},
        {100, 100, 100, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.waitMs << " " << c.eventInMs);
        const uint32_t start = m_host.Elapsed();
        if (c.eventInMs >= 0) m_host.AddEvent(start + uint32_t(c.eventInMs), Event(platform::EventType::AppActivate, 0));
        MainLoopState state;
        state.waitMs = c.waitMs;
        WaitAfterPass(m_host, state);
        EXPECT_EQ(m_host.Elapsed() - start, c.wantElapsed);
        EXPECT_EQ(theMainWnd->m_bActive != 0, c.wantActive);
        // Whatever was not due yet is taken now, and the window made active again.
        m_host.Clock().Advance(uint32_t(std::max(c.eventInMs, 0)));
        platform::HostEvent e;
        while (m_host.PollEvent(e)) theMainWnd->HandleEvent(e);
        m_host.PostEvent(Event(platform::EventType::AppActivate, 1));
        m_host.PostEvent(Event(platform::EventType::WindowActivate, 1));
        while (m_host.PollEvent(e)) theMainWnd->HandleEvent(e);
        ASSERT_EQ(theMainWnd->m_bActive, 1);
    }
}

}  // namespace
