// A transition holds the window's thread, yet the player's input and a close
// request reach it: Ctrl, Shift, a click or Enter cut short the kinds that can
// be cut, a close ends any of them at once, and the events it read stay for
// the main loop.
#include "core/virtual_keys.h"
#include "tests/scenario_stage/stage_harness.h"

namespace {

constexpr Bgr BLACK{0, 0, 0};
constexpr Bgr RED{0, 0, 255};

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
const Kind WIPE_RIGHT{"wipe right", 3, RED}, WIPE_LEFT{"wipe left", 4, RED}, WIPE_DOWN{"wipe down", 5, RED},
    WIPE_UP{"wipe up", 6, RED}, MOSAIC_IN{"mosaic in", 11, RED}, MOSAIC_OUT{"mosaic out", 12, BLACK},
    MOSAIC_IN_CENTRE{"mosaic in, centre", 13, RED}, MOSAIC_OUT_CENTRE{"mosaic out, centre", 14, BLACK},
    DISSOLVE{"dissolve", 2, RED}, SANDY_WIPE{"sandy wipe", 7, RED};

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
        {WIPE_RIGHT, 100, 300},
        {WIPE_LEFT, 100, 300},
        {WIPE_DOWN, 100, 300},
        {WIPE_UP, 100, 300},
        {MOSAIC_IN, LEVEL_MS, LEVEL_MS + 200},
        {MOSAIC_OUT, LEVEL_MS, LEVEL_MS + 200},
        {MOSAIC_IN_CENTRE, LEVEL_MS, LEVEL_MS + 200},
        {MOSAIC_OUT_CENTRE, LEVEL_MS, LEVEL_MS + 200},
        {DISSOLVE, 2 * DISSOLVE_MS, 2 * DISSOLVE_MS + 200},
        {SANDY_WIPE, 2 * SANDY_MS, 2 * SANDY_MS + 200},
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
        {WIPE_RIGHT, 2000, 2030, 2000, 2050},
        {WIPE_UP, 2000, 2030, 2000, 2050},
        {WIPE_DOWN, 2000, 2000, 2000, 2050},  // a tap whose release comes with its press
        // A mosaic sees a press that is still held when a level is due.
        {MOSAIC_IN, LEVEL_MS - 30, LEVEL_MS + 70, LEVEL_MS, LEVEL_MS + 50},
        {MOSAIC_OUT_CENTRE, LEVEL_MS - 30, LEVEL_MS + 70, LEVEL_MS, LEVEL_MS + 50},
        {SANDY_WIPE, 2000, 2030, SANDY_MS, SANDY_MS + 50},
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
            stage.Load(Scenario(Transition(WIPE_RIGHT, DURATION) + "wait_input " + std::to_string(c.mode) + ", 0\n"));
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
    for (const Kind& k : {WIPE_RIGHT, WIPE_UP, MOSAIC_IN, MOSAIC_OUT, DISSOLVE, SANDY_WIPE}) {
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
