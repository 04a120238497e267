// Scenarios in the assembler's text form, run headless by the main window's
// engine in the main loop's idle passes, and checked by the variables and
// flags they leave against the expectations they state beside their code.
#include "tests/scenario/engine_harness.h"

#include <gtest/gtest.h>

namespace {

// Runs the start scenario to its end; every stated expectation must hold.
CScenarioEngine& RunAndCheck(EngineHarness& h) {
    auto& e = h.Start();
    h.Run();
    EXPECT_FALSE(e.HasError()) << h.Messages();
    EXPECT_GT(h.ExpectationCount(), 0u) << "the files state no expectation";
    const std::vector<std::string> unmet = h.UnmetExpectations();
    for (const std::string& line : unmet) ADD_FAILURE() << line;
    return e;
}

TEST(Conformance, Arithmetic) {
    EngineHarness h;
    h.AddConformance("arith.txt");
    // The start scenario is "START": run arith as it.
    h.AddScenario("START.isf", h.Game().ReadFile("ISF/ARITH.isf"));
    RunAndCheck(h);
}

TEST(Conformance, FlowAndFlags) {
    EngineHarness h;
    h.AddConformance("flow.txt");
    h.AddScenario("START.isf", h.Game().ReadFile("ISF/FLOW.isf"));
    auto& e = RunAndCheck(h);
    EXPECT_FALSE(e.IsAutoMode());
    EXPECT_EQ(e.SubroutineDepth(), 0u);
}

TEST(Conformance, CallsAndReturnsAcrossScenarios) {
    EngineHarness h;
    for (const char* f : {"start.txt", "sub.txt", "sub2.txt", "tail.txt"}) h.AddConformance(f);
    auto& e = RunAndCheck(h);
    EXPECT_EQ(e.ScenarioName(), "TAIL.isf");
    EXPECT_EQ(e.ScenarioDepth(), 0u);
    EXPECT_EQ(e.NestingLevel(), 0u);
    EXPECT_EQ(e.SubroutineDepth(), 0u);
}

// An expectation that does not hold names its file and line, one line per
// variable or flag; those that hold say nothing.
TEST(Conformance, AnUnmetExpectationNamesItsLine) {
    EngineHarness h;
    h.AddConformanceSource("start.txt",
                           "set_var_count 9\n"
                           "set_var 4, 8\n"
                           ".expect $4 = 9\n"
                           ".expect $4 = 8\n"
                           "set_flag_count 16\n"
                           "set_flag 3, 1\n"
                           ".expect flag 2..4 = 1\n"
                           "end\n");
    h.Start();
    h.Run();
    const std::vector<std::string> want = {
        "start.txt:3: $4 is 8, expected 9",
        "start.txt:7: flag 2 is 0, expected 1",
        "start.txt:7: flag 4 is 0, expected 1",
    };
    EXPECT_EQ(h.UnmetExpectations(), want);
}

}  // namespace
