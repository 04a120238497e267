// Waits driven by scripted input and the virtual clock; skip, read skip and auto.
#include "core/virtual_keys.h"
#include "resources/save_file.h"
#include "state/var_array.h"
#include "tests/scenario/engine_harness.h"

#include <gtest/gtest.h>

namespace {

using platform::EventType;

// Runs START until it waits; returns the harness for more passes.
struct WaitFixture {
    EngineHarness h;
    CScenarioEngine* e = nullptr;
    // clock: the virtual time the program starts at.
    explicit WaitFixture(const std::string& source, uint32_t clock = 1) {
        h.Host().Clock().Set(clock);
        h.AddSource("START.isf", "set_var_count 9\n" + source + "\nset_var 1, 1\nend\n");
        e = &h.Start();
        h.Run();
    }
    bool Done() { return e->Vars().Get(1) == 1; }
    void Passes(int n, uint32_t ms = 17) {
        for (int i = 0; i < n; ++i) h.Pass(ms);
    }
};

TEST(Waits, ClickWaitAdvancesOnRelease) {
    WaitFixture f("wait_input 0, 0");
    EXPECT_EQ(f.e->GetState(), CScenarioEngine::WAIT_CLICK);
    f.h.Send(EventType::ButtonDown, 1);
    f.Passes(3);
    EXPECT_FALSE(f.Done());
    f.h.Send(EventType::ButtonUp, 1);
    f.Passes(3);
    EXPECT_TRUE(f.Done());
}

TEST(Waits, EnterAdvancesOnReleaseButNotWithAlt) {
    WaitFixture f("wait_input 0, 0");
    f.h.Send(EventType::KeyDown, VK_MENU);
    f.h.Send(EventType::KeyDown, VK_RETURN);
    f.Passes(2);
    f.h.Send(EventType::KeyUp, VK_RETURN);
    f.h.Send(EventType::KeyUp, VK_MENU);
    f.Passes(3);
    EXPECT_FALSE(f.Done()) << "Alt+Enter is no advance";
    f.h.Send(EventType::KeyDown, VK_RETURN);
    f.Passes(2);
    EXPECT_FALSE(f.Done());
    f.h.Send(EventType::KeyUp, VK_RETURN);
    f.Passes(2);
    EXPECT_TRUE(f.Done());
}

TEST(Waits, ButtonHeldWhenTheWaitStartsDoesNotEndIt) {
    EngineHarness h;
    h.AddSource("START.isf", "set_var_count 9\nnop_64\nwait_input 1, 0\nset_var 1, 1\nend\n");
    auto& e = h.Start();
    h.Pass();
    h.Send(EventType::ButtonDown, 1);
    h.Run();
    ASSERT_EQ(e.GetState(), CScenarioEngine::WAIT_INPUT);
    // Still held while the wait polls, then released during it: no advance.
    for (int i = 0; i < 3; ++i) h.Pass();
    h.Send(EventType::ButtonUp, 1);
    for (int i = 0; i < 5; ++i) h.Pass();
    EXPECT_EQ(e.Vars().Get(1), 0);
    h.Send(EventType::ButtonDown, 1);
    h.Pass();
    h.Send(EventType::ButtonUp, 1);
    for (int i = 0; i < 3; ++i) h.Pass();
    EXPECT_EQ(e.Vars().Get(1), 1);
}

TEST(Waits, AutoDelayFollowsTheAutoSpeed) {
    // At least 20 characters count: (20 / 2) x speed x 20 / 2 milliseconds.
    for (uint8_t speed : {uint8_t(13), uint8_t(0)}) {
        EngineHarness h;
        h.AddSource("START.isf", "set_var_count 9\nset_system_value 12, 1\nwait_input 1, 0\nset_var 1, 1\nend\n");
        auto& e = h.Start();
        // The window opens the save file as it starts: the setting goes in after that.
        theSaveFile.Header().autoAdvance = speed;
        h.Run();
        const uint32_t delay = speed == 0 ? 0 : (20 / 2) * speed * 20 / 2;
        // The countdown starts at the first poll with the button up.
        h.Pass(1);
        uint32_t waited = 1;
        while (e.Vars().Get(1) == 0 && waited < 5000) {
            h.Pass(10);
            waited += 10;
        }
        EXPECT_EQ(e.Vars().Get(1), 1) << int(speed);
        EXPECT_GE(waited, delay) << int(speed);
        EXPECT_LE(waited, delay + 40) << int(speed);
    }
}

TEST(Waits, TimerWaits) {
    struct Case {
        int time;
        uint32_t atLeast;
        uint32_t clock;
    } cases[] = {{100, 100, 1}, {0, 0, 1}, {-5, 0, 1}, {100, 100, 0xFFFFFFC0u}, {100, 100, 0x7FFFFFC0u}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.clock);
        WaitFixture f("wait " + std::to_string(c.time), c.clock);
        uint32_t waited = 0;
        while (!f.Done() && waited < 1000) {
            f.h.Pass(5);
            waited += 5;
        }
        EXPECT_TRUE(f.Done()) << c.time;
        EXPECT_GE(waited, c.atLeast) << c.time;
        EXPECT_LE(waited, c.atLeast + 15) << c.time;
    }
}

TEST(Waits, StopwatchAddsItsOffset) {
    WaitFixture f("start_stopwatch 50\nwait_stopwatch 100\nget_stopwatch 2");
    uint32_t waited = 0;
    while (!f.Done() && waited < 1000) {
        f.h.Pass(5);
        waited += 5;
    }
    ASSERT_TRUE(f.Done());
    EXPECT_GE(waited, 150u);
    EXPECT_LE(waited, 165u);
    EXPECT_GE(f.e->Vars().Get(2), 150 + 50);
}

TEST(Waits, ReadSkipEndsAWaitAtOnceOnlyOverReadText) {
    // Flags: bit 0 the message was read before, bit 1 read skip requested.
    for (int flags : {3, 2, 1}) {
        WaitFixture f("set_system_value 14, " + std::to_string(flags) + "\nwait_input 1, 0");
        f.Passes(3);
        EXPECT_EQ(f.Done(), flags == 3) << flags;
        EXPECT_EQ(f.e->GetReadSkipFlags(), flags);
    }
}

TEST(Waits, TheClearedAutoDeadlineIsReachedWhateverTheClock) {
    // The wait command clears the deadline; read skip ends the wait before any is set.
    for (uint32_t clock : {1u, 0x7FFFFFF0u, 0x80000010u, 0xFFFFFF00u}) {
        WaitFixture f("set_system_value 14, 3\nwait_input 1, 0\nget_system_state 2, 0", clock);
        EXPECT_TRUE(f.Done()) << clock;
        EXPECT_EQ(f.e->Vars().Get(2), 1) << clock;
    }
}

TEST(Waits, ReadMarksRequestReadSkip) {
    WaitFixture f(
        "test_read_mark 5\nget_system_state 3, 0\nset_read_mark\n"
        "test_read_mark 5\nset_var 4, 1\nset_read_mark\n"
        "test_read_mark 6\n");
    // The second test of id 5 found its mark: the request bit was set, then id 6 cleared it.
    EXPECT_TRUE(f.Done());
    EXPECT_EQ(f.e->GetReadSkipFlags() & 2, 0);
    EngineHarness h;
    h.AddSource("START.isf", "set_system_value 8, 2\ntest_read_mark 9\nset_read_mark\ntest_read_mark 9\nend\n");
    auto& e = h.Start();
    h.Run();
    EXPECT_EQ(e.GetReadSkipFlags() & 2, 2);
    EXPECT_FALSE(e.IsSkipping(true)) << "a read mark ends skip mode";
}

TEST(Waits, InterruptEndsAClickWaitAndPrimesTheNextWait) {
    WaitFixture f("wait_input 0, 0");
    f.e->InterruptWait();
    f.Passes(2);
    EXPECT_TRUE(f.Done());

    WaitFixture g("wait 1000\nwait_input 0, 0");
    g.e->InterruptWait();  // during the timer: the next wait command ends at once
    g.Passes(70, 17);
    EXPECT_TRUE(g.Done());
}

TEST(Waits, ModesAndTheirAccessors) {
    EngineHarness h;
    h.AddSource("START.isf", "end\n");
    auto& e = h.Start();
    e.SetReadSkip(true);
    e.SetSkipMode(true);
    EXPECT_EQ(e.GetReadSkipFlags(), 0) << "skip mode clears the read-skip request";
    EXPECT_TRUE(e.IsSkipping(true));
    e.SetReadSkipFlags(2);
    EXPECT_FALSE(e.IsSkipping(true)) << "a request ends skip mode";
    e.SetCtrlSkip(true);
    EXPECT_TRUE(e.IsSkipping(false));
    EXPECT_FALSE(e.IsSkipping(true));
    e.SetCtrlSkip(false);
    e.SetShiftSkip(true);
    e.SetReadSkipFlags(1);
    EXPECT_EQ(e.GetReadSkipFlags(), 3) << "Shift adds the request while Ctrl is up";
    EXPECT_TRUE(e.IsReadSkipping(false));
    EXPECT_TRUE(e.IsSkipActive());
}

}  // namespace
