// The frame-animation, scroll and shake commands through the engine, the main
// loop's passes and the real stage.
#include "tests/scenario_stage/stage_harness.h"
#include "tools/anims/kan_writer.h"

namespace {

// Each scenario runs until it ends or stands at a command that waits, and the engine's state then
// equals that command's code, which the two constants below stand for. Main loop passes made by
// hand then move time on and step the stage, so scrolls, shakes and animations can be watched
// midway. The checks read the engine's state and variables and the pixels of the shown slot.
constexpr int32_t OP_SCROLL = 0x62, OP_QUAKE = 0x63;

// Each frame is one flat colour, so a single pixel tells which is up: the last, 0x000020, reads
// back as Bgr{0x20, 0, 0}.
std::vector<uint8_t> ThreeFrames() {
    KanWriter w;
    std::vector<std::vector<uint32_t>> pictures;
    for (uint32_t c : {0x200000u, 0x002000u, 0x000020u}) pictures.emplace_back(size_t(800) * 600, c);
    w.Sequence(pictures, 1);
    w.Command(KAN_END, 0);
    return w.Bytes();
}

// Passes of the main loop, `ms` apart, while the engine waits on `state` (at most `limit` ms); the time taken.
int PassWhileWaiting(StageHarness& stage, int32_t state, int limit, int ms = 1) {
    // Time is summed from the steps asked for, so the result can pass the limit by less than one
    // step: 118 passes of 17 ms give 2006 for a limit of 2000. A pass that returns false ends the
    // count early.
    int t = 0;
    while (stage.Harness().Engine().GetState() == state && t < limit) {
        if (!stage.Harness().Pass(uint32_t(ms))) break;
        t += ms;
    }
    return t;
}

TEST(StageAnimCommands, AnAnimationLoadedByAnyExtensionPlaysToItsEndInTheShownSlot) {
    // The file is OP.Kan but the scenario asks for op.bmp, so the name must match whatever its
    // case or extension.
    StageHarness stage({{"OP.Kan", ThreeFrames()}});
    CScenarioEngine& engine = stage.Load(R"(
        show_slot 0, 0, 0
        anim_load 0, 0, 0, 0, "op.bmp"
        anim_start 0, 0, 0, 0, 0, 0
        wait 1000
        end)");
    stage.Harness().Run();
    EXPECT_TRUE(stage.Stage().Kan().IsLoaded()) << stage.Harness().Messages();
    EXPECT_TRUE(theMainWnd->IsAnimationPlaying());
    for (int i = 0; i < 1200 && !stage.Stage().Kan().IsFinished(); ++i) stage.Harness().Pass(1);
    EXPECT_TRUE(stage.Stage().Kan().IsFinished());
    EXPECT_FALSE(theMainWnd->IsAnimationPlaying());
    EXPECT_EQ(stage.ShownPixel(400, 300), (Bgr{0x20, 0, 0}));
    EXPECT_FALSE(engine.HasError());
}

TEST(StageAnimCommands, AMissingAnimationLoadsNothingAndTheScenarioGoesOn) {
    StageHarness stage;
    CScenarioEngine& engine = stage.Play(R"(
        anim_load 0, 0, 0, 0, "NONE"
        anim_start 0, 0, 0, 0, 0, 0
        anim_show
        anim_close
        set_var_count 4
        set_var 1, 7
        end)");
    // The variable is set last, so 7 shows that starting, showing and closing with nothing loaded
    // did not hold the engine.
    EXPECT_EQ(engine.Vars().Get(1), 7);
    EXPECT_FALSE(stage.Stage().Kan().IsLoaded());
    EXPECT_EQ(stage.Harness().Messages(), "");
}

TEST(StageAnimCommands, ScrollAndShakeWaitUntilTheStageEndsThem) {
    StageHarness stage({{"WIDE.kkp", SolidKkp(1600, 600, 0, 200, 0)}});
    CScenarioEngine& engine = stage.Load(R"(
        load_image 5, "WIDE"
        show_slot 0, 0, 0
        scroll 0, 5, 0, 0, 1600, 600, 0, 0, 400, 300, 0, 0, 800, 0, 1000
        quake 2, 8, 6, 400
        quake 0, 8, 6, 400
        scroll 0, 5, 0, 0, 400, 300, 0, 0, 400, 300, 0, 0, 800, 0, 1000
        end)");
    stage.Harness().Run();
    // Asserted first because PassWhileWaiting returns 0 at once in another state, which would look
    // like a wrong duration.
    ASSERT_EQ(engine.GetState(), OP_SCROLL) << stage.Harness().Messages();
    EXPECT_NEAR(PassWhileWaiting(stage, OP_SCROLL, 3000), 1000, 20);
    EXPECT_EQ(stage.ShownPixel(10, 10), (Bgr{0, 200, 0})) << "the scroll's end is written into the shown slot";
    ASSERT_EQ(engine.GetState(), OP_QUAKE);
    EXPECT_NEAR(PassWhileWaiting(stage, OP_QUAKE, 3000), 300, 20);
    // A shake of no cycles and a scroll of nothing to scroll go on at once.
    stage.Harness().Run();
    EXPECT_EQ(engine.GetState(), CScenarioEngine::ENGINE_RUNNING);
    EXPECT_FALSE(stage.Stage().IsScrolling());
    EXPECT_FALSE(stage.Stage().IsQuaking());
}

TEST(StageAnimCommands, AStillScrollEndsOnARightClickAndTellsTheScenario) {
    StageHarness stage({{"WIDE.kkp", SolidKkp(1600, 600, 0, 200, 0)}});
    CScenarioEngine& engine = stage.Load(R"(
        load_image 5, "WIDE"
        show_slot 0, 0, 0
        scroll 5, 5, 0, 0, 1600, 600, 0, 0, 400, 300, 0, 0, 800, 0, 1000
        set_var_count 4
        get_system_state 1, 8
        get_system_state 2, 16
        end)");
    stage.Harness().Run();
    ASSERT_EQ(engine.GetState(), OP_SCROLL);
    // The same last operand, 1000, ends sub-operation 0 after about a second; sub-operation 5 must
    // still stand after twice that.
    EXPECT_GE(PassWhileWaiting(stage, OP_SCROLL, 2000, 17), 2000) << "it stands until clicked";
    stage.Harness().Send(platform::EventType::ButtonDown, 2);
    stage.Harness().Send(platform::EventType::ButtonUp, 2);
    stage.Harness().Run();
    EXPECT_EQ(engine.Vars().Get(1), 1);
    EXPECT_EQ(engine.Vars().Get(2), 0);
}

}  // namespace

namespace {

// Nothing of a scroll, a shake or an animation holds the window: a close ends the program meanwhile.
TEST(StageAnimCommands, ACloseEndsTheProgramWhileAShakeAndAnAnimationRun) {
    StageHarness stage({{"WIDE.kkp", SolidKkp(1600, 600, 0, 200, 0)}, {"OP.Kan", ThreeFrames()}});
    CScenarioEngine& engine = stage.Load(R"(
        load_image 5, "WIDE"
        show_slot 0, 0, 0
        anim_load 0, 0, 0, 0, "OP"
        anim_start 0, 0, 0, 0, 0, 0
        quake 100, 8, 6, 100000
        end)");
    stage.Harness().Run();
    ASSERT_EQ(engine.GetState(), OP_QUAKE);
    stage.Harness().Send(platform::EventType::Close, 0);
    int passes = 0;
    while (stage.Harness().Pass(1) && passes < 100) ++passes;
    // A count under 100 means the close made a pass return false, as 100 passes of 1 ms are too
    // few for the shake to finish by itself.
    EXPECT_LT(passes, 100);
    EXPECT_FALSE(theMainWnd->HasWindow());
}

}  // namespace
