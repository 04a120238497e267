// Scenarios in the assembler's text form, run headless by the main window's
// engine in the main loop's idle passes, and checked by the variables and
// flags they leave.
#include "scenario/flag_array.h"
#include "scenario/var_array.h"
#include "tests/scenario/engine_harness.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

int32_t Wrap(int64_t v) { return int32_t(uint32_t(uint64_t(v))); }

TEST(Conformance, Arithmetic) {
    EngineHarness h;
    h.AddConformance("arith.txt");
    // The start scenario is "START": run arith as it.
    h.AddScenario("START.isf", h.Game().ReadFile("ISF/ARITH.isf"));
    auto& e = h.Start();
    h.Run();
    ASSERT_FALSE(e.HasError()) << h.Messages();
    auto& v = e.Vars();
    EXPECT_EQ(v.Get(1), 2 + 3 * 4);
    EXPECT_EQ(v.Get(2), 5);
    EXPECT_EQ(v.Get(3), 7 % -3);
    EXPECT_EQ(v.Get(4), -5);
    EXPECT_EQ(v.Get(5), 0);
    EXPECT_EQ(v.Get(6), 100 - 2 * 3 * 4 + 1);
    EXPECT_EQ(v.Get(7), 2 * 3 + 4 * 5 / 2);
    EXPECT_EQ(v.Get(10), INT32_MIN);
    EXPECT_EQ(v.Get(11), INT32_MIN);
    EXPECT_EQ(v.Get(12), 0);
    EXPECT_EQ(v.Get(13), INT32_MAX);
    EXPECT_EQ(v.Get(14), INT32_MIN);
    EXPECT_EQ(v.Get(15), INT32_MAX);
    EXPECT_EQ(v.Get(16), Wrap(int64_t(536870911) * 536870911));
    EXPECT_EQ(v.Get(17), -3);
    EXPECT_EQ(v.Get(18), -1);
    for (int n = 20; n <= 24; ++n) EXPECT_EQ(v.Get(n), 9) << n;
    for (int n = 30; n <= 32; ++n) EXPECT_EQ(v.Get(n), 9) << n;
    EXPECT_EQ(v.Get(33), 0);
    EXPECT_EQ(v.Get(40), 0);
    EXPECT_EQ(v.Get(41), 0);
    EXPECT_EQ(v.Get(44), 1);
}

TEST(Conformance, FlowAndFlags) {
    EngineHarness h;
    h.AddConformance("flow.txt");
    h.AddScenario("START.isf", h.Game().ReadFile("ISF/FLOW.isf"));
    auto& e = h.Start();
    h.Run();
    ASSERT_FALSE(e.HasError()) << h.Messages();
    auto& v = e.Vars();
    EXPECT_EQ(v.Get(1), 1);
    EXPECT_EQ(v.Get(2), 1);
    EXPECT_EQ(v.Get(3), 1);
    EXPECT_EQ(v.Get(4), 9);
    EXPECT_EQ(v.Get(5), 1);
    for (int n = 90; n <= 96; ++n) EXPECT_EQ(v.Get(n), 0) << "marker " << n << " reached";
    auto& f = e.Flags();
    EXPECT_TRUE(f.Get(5));
    EXPECT_FALSE(f.Get(6));
    for (int n = 10; n <= 17; ++n) EXPECT_TRUE(f.Get(n)) << n;
    for (int n = 100; n <= 107; ++n) EXPECT_TRUE(f.Get(n)) << n;
    EXPECT_FALSE(f.Get(18));
    EXPECT_FALSE(e.IsAutoMode());
    EXPECT_EQ(e.SubroutineDepth(), 0u);
}

TEST(Conformance, CallsAndReturnsAcrossScenarios) {
    EngineHarness h;
    for (const char* f : {"start.txt", "sub.txt", "sub2.txt", "tail.txt"}) h.AddConformance(f);
    auto& e = h.Start();
    h.Run();
    ASSERT_FALSE(e.HasError()) << h.Messages();
    auto& v = e.Vars();
    EXPECT_EQ(v.Get(2), 12);
    EXPECT_EQ(v.Get(3), 14);
    EXPECT_EQ(v.Get(4), 1);
    EXPECT_EQ(e.ScenarioName(), "TAIL.isf");
    EXPECT_EQ(e.ScenarioDepth(), 0u);
    EXPECT_EQ(e.NestingLevel(), 0u);
    EXPECT_EQ(e.SubroutineDepth(), 0u);
}

}  // namespace
