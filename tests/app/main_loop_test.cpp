#include "app/main_loop.h"

#include <gtest/gtest.h>

#include "scenario/scenario_engine.h"
#include "state/var_array.h"
#include "tests/app/app_fixture.h"
#include "tools/sounds/wave_builder.h"

namespace {

using MainLoopTest = AppFixture;

platform::HostEvent Event(platform::EventType type, int value = 0) {
    platform::HostEvent e;
    e.type = type;
    e.value = value;
    return e;
}

// A pass tells the loop how long it may sleep: not at all while the scenario
// runs, until something is due while nothing is to be done, 100 ms while another
// program has the focus; an event delivered in a pass starts the idle count again.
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
        // Minimising and restoring are events of their own; minimised, nothing is due.
        {"minimised", [&] { m_host.Minimize(); }, 100, 1, true},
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

// The loop sleeps until what the scenario waits for is due, and no longer: a
// timer ends on its millisecond, a sound effect's end and a click are seen when
// they come, a fade still steps every millisecond; and the few passes between
// them cost no virtual time to speak of.
TEST_F(MainLoopTest, AWaitingLoopSleepsUntilWhatItWaitsFor) {
    theApp.m_bSoundOn = 1;
    theApp.m_nSeMaster = 100;
    // 50 ms at 22050 Hz.
    m_game.AddFile("SE/SE01.wav", sounds::MakePcmWave(1, 22050, 16, sounds::Pcm16Bytes(std::vector<int16_t>(1102, 8000))));
    struct Case {
        const char* what;
        const char* waits;  // between the stopwatch's start and its reading
        uint32_t clickAt;   // 0: no click
        int32_t wantLow, wantHigh;  // the stopwatch when the wait ended
        int minPasses, maxPasses;
    };
    const Case cases[] = {
        {"a timer", "wait_stopwatch 1000\n", 0, 1000, 1000, 1, 20},
        {"an awaited sound effect", "play_se 0, 0\n", 0, 50, 51, 1, 10},
        {"a click", "wait_input 1, 0\n", 2000, 2030, 2031, 1, 40},
        // Each step of a slot fade lands on its millisecond.
        {"a fade", "play_se 64, 0\nfade_se 0, 300\nwait_stopwatch 400\n", 0, 400, 400, 300, 340},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        m_program.EndMainWindow();
        AddScenario("START", std::string("set_var_count 4\nload_se \"SE01.wav\", 0\nstart_stopwatch 0\n") + c.waits +
                                 "get_stopwatch 1\nset_var 2, 1\nhalt\n");
        ASSERT_TRUE(Create(new CMainWnd));
        const uint32_t start = m_host.Elapsed();
        if (c.clickAt) {
            platform::HostEvent down = Event(platform::EventType::ButtonDown, 1), up = Event(platform::EventType::ButtonUp, 1);
            down.x = up.x = 400;
            down.y = up.y = 300;
            m_host.AddEvent(start + c.clickAt, down);
            m_host.AddEvent(start + c.clickAt + 30, up);
        }
        MainLoopState state;
        int passes = 0;
        while (theMainWnd->m_pEngine->Vars().Get(2) == 0 && m_host.Elapsed() - start < 10000) {
            ASSERT_TRUE(RunOnePass(m_host, state));
            ++passes;
            WaitAfterPass(m_host, state);
        }
        const int32_t waited = theMainWnd->m_pEngine->Vars().Get(1);
        EXPECT_GE(waited, c.wantLow);
        EXPECT_LE(waited, c.wantHigh);
        EXPECT_GE(passes, c.minPasses);
        EXPECT_LE(passes, c.maxPasses);
    }
}

}  // namespace
