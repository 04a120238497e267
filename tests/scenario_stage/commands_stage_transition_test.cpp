// Transitions, colour fades and the rule transition as scenarios run them:
// the picture they end in, what is left untouched and what the log keeps.
#include "tests/scenario_stage/stage_harness.h"
#include "tools/masks/rule_mask_writer.h"

namespace {

constexpr Bgr BLACK{0, 0, 0};
constexpr Bgr RED{0, 0, 255};
constexpr Bgr GREY{40, 40, 40};

// The red 64x32 picture in slot 2, the shown slot 0 grey.
std::string WithPicture(const std::string& body) {
    return "load_image 2, \"BG01\"\nfill_slot 0, 40, 40, 40\nshow_slot 0, 0, 0\n" + body +
           "\nset_var_count 4\nset_var 1, 11\nend";
}

std::vector<tools::PackFile> Picture() { return {{"BG01.kkp", SolidKkp(64, 32, 255, 0, 0)}}; }

// Every family of the dispatcher ends with the source rectangle at the
// destination point and nothing else touched; mosaic out ends black. The
// pixel transitions take their time.
TEST(StageTransitionCommands, EachTransitionEndsInItsFinalPicture) {
    struct Case {
        const char* op;
        Bgr expected;
        bool timed = true;
    } cases[] = {
        {"slot_op 2, 2, 0, 0, 64, 32, 200, 100, 50", RED},                   // dissolve
        {"slot_op 3, 2, 0, 0, 64, 32, 200, 100, 50", RED},                   // hard wipe
        {"slot_op 7, 2, 0, 0, 64, 32, 200, 100, 50", RED},                   // sandy wipe
        {"slot_op 11, 2, 0, 0, 64, 32, 200, 100, 50", RED},                  // mosaic in
        {"slot_op 12, 2, 0, 0, 64, 32, 200, 100, 50", BLACK},                // mosaic out
        {"slot_op 17, 2, 0, 0, 64, 32, 200, 100, 50, 4, 2", RED, false},            // blocks, two extras
        {"slot_op 19, 2, 0, 0, 64, 32, 200, 100, 50", RED, false},                  // crossfade
        {"transition_music_out 2, 2, 0, 0, 64, 32, 200, 100, 50", RED},      // with a music fade
        {"transition_music_in 3, 2, 0, 0, 64, 32, 200, 100, 50, 0, 0", RED}, // once, track
        {"transition_music_in 17, 2, 0, 0, 64, 32, 200, 100, 50, 4, 2, 1, 0", RED, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.op);
        StageHarness stage(Picture());
        const uint32_t start = stage.Harness().Host().Clock().NowMs();
        CScenarioEngine& engine = stage.Play(WithPicture(c.op));
        EXPECT_EQ(engine.Vars().Get(1), 11) << "the operands were not all read, or the engine waits";
        EXPECT_FALSE(engine.HasError()) << stage.Harness().Messages();
        EXPECT_EQ(stage.ShownPixel(100, 50), c.expected);
        EXPECT_EQ(stage.ShownPixel(163, 81), c.expected);
        EXPECT_EQ(stage.ShownPixel(99, 50), GREY);
        EXPECT_EQ(stage.ShownPixel(164, 81), GREY);
        EXPECT_EQ(stage.ShownPixel(100, 82), GREY);
        // a6 is the duration: a timed transition keeps the clock going for it.
        if (c.timed) {
            EXPECT_GE(stage.Harness().Host().Clock().NowMs() - start, 150u);
        }
    }
}

// The slides, splits and stripe wipes take the whole source slot to the same
// place of the shown one, whatever the rectangle, and log it so.
TEST(StageTransitionCommands, EffectObjectsTakeTheWholeSlot) {
    for (const char* op : {"slot_op 24, 2, 0, 0, 64, 32, 200, 100, 50",
                           "slot_op 28, 2, 0, 0, 64, 32, 200, 100, 50, 1, 2, 3, 4"}) {
        SCOPED_TRACE(op);
        StageHarness stage(Picture());
        const uint32_t start = stage.Harness().Host().Clock().NowMs();
        CScenarioEngine& engine = stage.Play(WithPicture(op));
        EXPECT_EQ(engine.Vars().Get(1), 11);
        EXPECT_EQ(stage.ShownPixel(0, 0), RED);
        EXPECT_EQ(stage.ShownPixel(63, 31), RED);
        EXPECT_EQ(stage.ShownPixel(64, 0), GREY);
        EXPECT_EQ(stage.ShownPixel(100, 50), GREY);
        EXPECT_GE(stage.Harness().Host().Clock().NowMs() - start, 200u);
        const auto records = stage.RecordsFor(0);
        ASSERT_FALSE(records.empty());
        EXPECT_EQ(records.back().groupOp, uint32_t(DRAWOP_TRANSITION));
        EXPECT_EQ(records.back().src, (Rect{0, 0, 64, 32})) << "clipped to the source by the log";
    }
}

TEST(StageTransitionCommands, TransitionIsLogged) {
    StageHarness stage(Picture());
    stage.Play(WithPicture("slot_op 2, 2, 0, 0, 64, 32, 100, 10, 10"));
    const auto records = stage.RecordsFor(0);
    ASSERT_FALSE(records.empty());
    EXPECT_EQ(records.back().groupOp, uint32_t(DRAWOP_TRANSITION));
    EXPECT_EQ(records.back().dest, (Rect{10, 10, 74, 42}));
}

// Sub-operations 0 and 1 give the types -2 and -1: nothing is drawn, the
// scenario goes on.
TEST(StageTransitionCommands, MusicTransitionWithCopyOrBlitSubOperationDrawsNothing) {
    for (const char* op : {"transition_music_out 0, 2, 0, 0, 64, 32, 100, 100, 50",
                           "transition_music_out 1, 2, 0, 0, 64, 32, 100, 100, 50",
                           "transition_music_in 0, 2, 0, 0, 64, 32, 100, 100, 50, 1, 0"}) {
        SCOPED_TRACE(op);
        StageHarness stage(Picture());
        CScenarioEngine& engine = stage.Play(WithPicture(op));
        EXPECT_EQ(engine.Vars().Get(1), 11);
        EXPECT_EQ(stage.ShownPixel(100, 50), GREY);
    }
}

TEST(StageTransitionCommands, FadeOutFillsExactlyTheShownArea) {
    StageHarness stage;
    CScenarioEngine& engine = stage.Play(R"(
        create_slot 4, 1000, 600
        show_slot 4, 100, 0
        fade_color 500, -1, 255, 0, 0
        set_var_count 2
        set_var 1, 5
        end)");
    EXPECT_EQ(engine.Vars().Get(1), 5);
    EXPECT_EQ(stage.SlotPixel(4, 99, 10), BLACK);
    EXPECT_EQ(stage.SlotPixel(4, 100, 10), RED);
    EXPECT_EQ(stage.SlotPixel(4, 899, 599), RED);
    EXPECT_EQ(stage.SlotPixel(4, 900, 10), BLACK);
    const auto records = stage.RecordsFor(4);
    ASSERT_FALSE(records.empty());
    EXPECT_EQ(records.back().kind, uint32_t(DRAWOP_FILLRECT));
}

TEST(StageTransitionCommands, FadeInShowsTheSlotsPictureOverBlack) {
    StageHarness stage(Picture());
    stage.Play(R"(
        load_image 2, "BG01"
        fill_slot 0, 40, 40, 40
        show_slot 0, 0, 0
        fade_color 300, 130, 0, 0, 0
        end)");
    EXPECT_EQ(stage.ShownPixel(0, 0), RED);
    EXPECT_EQ(stage.ShownPixel(63, 31), RED);
    EXPECT_EQ(stage.ShownPixel(64, 0), BLACK);
    EXPECT_EQ(stage.ShownPixel(799, 599), BLACK);
}

// Fading in to the picture already shown keeps it, even when it is smaller than the stage.
TEST(StageTransitionCommands, FadeInToTheShownSlotKeepsItsPicture) {
    StageHarness stage(Picture());
    stage.Play("load_image 2, \"BG01\"\nshow_slot 2, 0, 0\nfade_color 300, 2, 0, 0, 0\nend");
    EXPECT_EQ(stage.ShownPixel(0, 0), RED);
    EXPECT_EQ(stage.ShownPixel(63, 31), RED);
}

TEST(StageTransitionCommands, FadeWithMusicFlagFillsTheDisplayedSlot) {
    for (int withMusic : {0, 1}) {
        SCOPED_TRACE(withMusic);
        StageHarness stage;
        stage.Play("show_slot 1, 0, 0\nfade_color_ex 0, 0, 255, 0, " + std::to_string(withMusic) + "\nend");
        EXPECT_EQ(stage.SlotPixel(1, 0, 0), (Bgr{0, 255, 0}));
        EXPECT_EQ(stage.SlotPixel(1, 799, 599), (Bgr{0, 255, 0}));
        EXPECT_EQ(stage.SlotPixel(0, 0, 0), BLACK);
    }
}

TEST(StageTransitionCommands, RuleTransitionShowsTheSourceOrNothing) {
    struct Case {
        const char* op;
        Bgr expected;
    } cases[] = {
        {"rule_transition 1, 2, 500, 0, 0, \"RULE01\"", RED},
        {"rule_transition 0, 130, 500, 0, 0, \"RULE01\"", RED},  // slot reduced modulo 128
        {"rule_transition 3, 2, 500, 0, 0, \"RULE01\"", RED},    // no such variant: still logged, so shown
        {"rule_transition 1, 9, 500, 0, 0, \"RULE01\"", GREY},   // absent source slot
        {"rule_transition 1, -2, 500, 0, 0, \"RULE01\"", GREY},  // no slot at all
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.op);
        StageHarness stage(Picture());
        CScenarioEngine& engine = stage.Play(WithPicture(c.op));
        EXPECT_EQ(engine.Vars().Get(1), 11);
        EXPECT_EQ(stage.ShownPixel(10, 10), c.expected);
        // Only the source's own 64x32 is copied.
        EXPECT_EQ(stage.ShownPixel(64, 10), GREY);
        // The drawing log holds the source image on the shown slot exactly when it is shown.
        bool logged = false;
        for (const DrawOpRecord& r : stage.RecordsFor(stage.Stage().DisplayedSlot()))
            logged = logged || r.kind == DRAWOP_IMAGE;
        EXPECT_EQ(logged, c.expected == RED);
    }
}

// A mask from the data set steers the transition over its time; ".bin" is added to the name.
TEST(StageTransitionCommands, RuleTransitionReadsItsMaskFromTheDataSet) {
    StageHarness stage(Picture());
    stage.Harness().Game().AddFolderPart(
        "DATA", {{"RULE01.bin", tools::WriteRuleMask(8, 6, *tools::RuleMaskPattern("radial", 8, 6))}});
    const uint32_t start = stage.Harness().Host().Clock().NowMs();
    CScenarioEngine& engine = stage.Play(WithPicture("rule_transition 0, 2, 400, 0, 0, \"RULE01\""));
    EXPECT_EQ(engine.Vars().Get(1), 11);
    EXPECT_GE(stage.Harness().Host().Clock().NowMs() - start, 400u);
    EXPECT_EQ(stage.ShownPixel(10, 10), RED);
    EXPECT_EQ(stage.ShownPixel(64, 10), GREY);
    EXPECT_TRUE(stage.Harness().Messages().empty()) << stage.Harness().Messages();
}

}  // namespace
