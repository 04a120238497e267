// A transition holds the window's thread, yet the player's input and a close
// request reach it: Ctrl, Shift, a click or Enter cut short the kinds that can
// be cut, a close ends any of them at once, and the events it read stay for
// the main loop.
#include "app/core/virtual_keys.h"
#include "tests/scenario_stage/stage_harness.h"

namespace {

constexpr Bgr kBlack{0, 0, 0};
constexpr Bgr kRed{0, 0, 255};

// A 64x32 picture over 20 s: a wipe looks at the player's input every millisecond, a mosaic
// between its 6 levels (every 20000 / 6 ms), a dissolve after each of its steps but keeps its
// timetable to 63 / 64 of the duration, and a sandy wipe never (its last wait ends at
// (64 + 15) / (64 + 32) of the duration).
constexpr uint32_t DURATION = 20000;
constexpr uint32_t LEVEL_MS = DURATION / 6;
constexpr uint32_t DISSOLVE_MS = DURATION * 63 / 64;
constexpr uint32_t SANDY_MS = DURATION * 79 / 96;

struct Kind {
    const char* name;
    int subOp;
    Bgr final;
};
const Kind kWipeRight{"wipe right", 3, kRed}, kWipeLeft{"wipe left", 4, kRed}, kWipeDown{"wipe down", 5, kRed},
    kWipeUp{"wipe up", 6, kRed}, kMosaicIn{"mosaic in", 11, kRed}, kMosaicOut{"mosaic out", 12, kBlack},
    kMosaicInCentre{"mosaic in, centre", 13, kRed}, kMosaicOutCentre{"mosaic out, centre", 14, kBlack},
    kDissolve{"dissolve", 2, kRed}, kSandyWipe{"sandy wipe", 7, kRed};

std::vector<tools::PackFile> Picture() { return {{"BG01.kkp", SolidKkp(64, 32, 255, 0, 0)}}; }

std::string Transition(const Kind& k, uint32_t ms) {
    return "slot_op " + std::to_string(k.subOp) + ", 2, 0, 0, 64, 32, " + std::to_string(ms) + ", 100, 50\n";
}

// The red picture in slot 2 over the grey shown slot 0; the body, then variable 1 becomes 11.
std::string Scenario(const std::string& body) {
    return "set_var_count 4\nload_image 2, \"BG01\"\nfill_slot 0, 40, 40, 40\nshow_slot 0, 0, 0\n" + body +
           "set_var 1, 11\nend";
}

platform::HostEvent Event(platform::EventType type, int value) {
    platform::HostEvent e;
    e.type = type;
    e.value = value;
    e.x = 400;
    e.y = 300;
    return e;
}

// A left click at `at` (virtual ms of the host), held 30 ms.
void Click(platform::HeadlessHost& host, uint32_t at) {
    host.AddEvent(at, Event(platform::EventType::ButtonDown, 1));
    host.AddEvent(at + 30, Event(platform::EventType::ButtonUp, 1));
}

TEST(BlockingTransitions, CtrlHeldThroughTwoLongTransitionsEndsTheKindsThatCanBeCut) {
    // Ctrl goes down 100 ms in and stays down; when the two transitions have ended.
    struct Case {
        Kind kind;
        uint32_t from, before;
    } cases[] = {
        {kWipeRight, 100, 300},
        {kWipeLeft, 100, 300},
        {kWipeDown, 100, 300},
        {kWipeUp, 100, 300},
        {kMosaicIn, LEVEL_MS, LEVEL_MS + 200},
        {kMosaicOut, LEVEL_MS, LEVEL_MS + 200},
        {kMosaicInCentre, LEVEL_MS, LEVEL_MS + 200},
        {kMosaicOutCentre, LEVEL_MS, LEVEL_MS + 200},
        {kDissolve, 2 * DISSOLVE_MS, 2 * DISSOLVE_MS + 200},
        {kSandyWipe, 2 * SANDY_MS, 2 * SANDY_MS + 200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind.name);
        StageHarness stage(Picture());
        CScenarioEngine& engine =
            stage.Load(Scenario(Transition(c.kind, DURATION) + Transition(c.kind, DURATION)));
        platform::HeadlessHost& host = stage.Harness().Host();
        const uint32_t t0 = host.Elapsed();
        host.AddEvent(t0 + 100, Event(platform::EventType::KeyDown, VK_CONTROL));
        stage.Harness().Run();
        ASSERT_EQ(engine.Vars().Get(1), 11) << stage.Harness().Messages();
        EXPECT_GE(host.Elapsed() - t0, c.from);
        EXPECT_LT(host.Elapsed() - t0, c.before);
        EXPECT_EQ(stage.ShownPixel(100, 50), c.kind.final);
        EXPECT_EQ(stage.ShownPixel(163, 81), c.kind.final);
    }
}

TEST(BlockingTransitions, AClickDuringALongTransitionCutsIt) {
    // A press and its release; when the transition has ended.
    struct Case {
        Kind kind;
        uint32_t press, release, from, before;
    } cases[] = {
        {kWipeRight, 2000, 2030, 2000, 2050},
        {kWipeUp, 2000, 2030, 2000, 2050},
        {kWipeDown, 2000, 2000, 2000, 2050},  // a tap whose release comes with its press
        // A mosaic sees a press that is still held when a level is due.
        {kMosaicIn, LEVEL_MS - 30, LEVEL_MS + 70, LEVEL_MS, LEVEL_MS + 50},
        {kMosaicOutCentre, LEVEL_MS - 30, LEVEL_MS + 70, LEVEL_MS, LEVEL_MS + 50},
        {kSandyWipe, 2000, 2030, SANDY_MS, SANDY_MS + 50},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind.name);
        StageHarness stage(Picture());
        CScenarioEngine& engine = stage.Load(Scenario(Transition(c.kind, DURATION)));
        platform::HeadlessHost& host = stage.Harness().Host();
        const uint32_t t0 = host.Elapsed();
        host.AddEvent(t0 + c.press, Event(platform::EventType::ButtonDown, 1));
        host.AddEvent(t0 + c.release, Event(platform::EventType::ButtonUp, 1));
        stage.Harness().Run();
        ASSERT_EQ(engine.Vars().Get(1), 11) << stage.Harness().Messages();
        EXPECT_GE(host.Elapsed() - t0, c.from);
        EXPECT_LT(host.Elapsed() - t0, c.before);
        EXPECT_EQ(stage.ShownPixel(100, 50), c.kind.final);
        EXPECT_EQ(stage.ShownPixel(163, 81), c.kind.final);
        const auto records = stage.RecordsFor(0);
        ASSERT_FALSE(records.empty());
        EXPECT_EQ(records.back().dest, (Rect{100, 50, 164, 82})) << "the log holds the whole transition";
    }
}

// The press that cut a transition is still held when the next wait begins. An input wait holds
// until the button has been seen up, so that click is not taken for an answer; a plain click wait
// counts the release of a press it finds, so it ends on that release.
TEST(BlockingTransitions, TheClickThatCutATransitionAnswersOnlyAPlainClickWait) {
    struct Case {
        int mode;
        bool endsOnTheCuttingClick;
    } cases[] = {{1, false}, {0, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        StageHarness stage(Picture());
        CScenarioEngine& engine =
            stage.Load(Scenario(Transition(kWipeRight, DURATION) + "wait_input " + std::to_string(c.mode) + ", 0\n"));
        platform::HeadlessHost& host = stage.Harness().Host();
        const uint32_t t0 = host.Elapsed();
        Click(host, t0 + 2000);
        Click(host, t0 + 6000);
        // Passes a millisecond apart, as the main loop runs them while the engine works.
        while (host.Elapsed() - t0 < 5000 && stage.Harness().Pass(1)) {
        }
        EXPECT_EQ(engine.Vars().Get(1), c.endsOnTheCuttingClick ? 11 : 0);
        while (host.Elapsed() - t0 < 7000 && stage.Harness().Pass(1)) {
        }
        EXPECT_EQ(engine.Vars().Get(1), 11) << "a new click answers";
    }
}

TEST(BlockingTransitions, ACloseEndsAnyTransitionAtOnceAndTheWindowCloses) {
    for (const Kind& k : {kWipeRight, kWipeUp, kMosaicIn, kMosaicOut, kDissolve, kSandyWipe}) {
        SCOPED_TRACE(k.name);
        StageHarness stage(Picture());
        // About six days: only the close can end it.
        stage.Load(Scenario(Transition(k, 500000000)));
        platform::HeadlessHost& host = stage.Harness().Host();
        const uint32_t t0 = host.Elapsed();
        host.AddEvent(t0 + 2000, Event(platform::EventType::Close, 0));
        stage.Harness().Run();
        EXPECT_FALSE(theMainWnd->HasWindow());
        // The close path itself lets a worker 100 ms to finish.
        EXPECT_LT(host.Elapsed() - t0, 2200u);
    }
}

}  // namespace
