// Scenarios that build the picture with the slot commands, run through the
// engine and the real stage.
#include "tests/scenario_stage/stage_harness.h"

#include <algorithm>

namespace {

// Small scenarios load, create, copy, fill and stretch slots, and the resulting pixels are
// compared with exact colours, usually at the last pixel inside a rectangle and the first one
// outside. Colours are written blue, green, red here, while the scenario commands take red, green,
// blue. Where a command could stop the scenario, a later command in the script leaves a mark, a
// variable or a fill, that tells whether it was reached. The replay tests load the scenario first
// and prepare the stage by hand before running it.
constexpr Bgr BLACK{0, 0, 0};
constexpr Bgr RED{0, 0, 255};

TEST(StageCommands, LoadedImageCopiedIntoTheShownSlotIsWhatThePlayerSees) {
    StageHarness stage({{"BG01.kkp", SolidKkp(16, 8, 255, 0, 0)}});
    CScenarioEngine& engine = stage.Play(R"(
        load_image 2, "BG01"
        slot_op 0, 2, 0, 0, 16, 8, 0, 10, 20
        show_slot 0, 0, 0
        set_var_count 4
        set_var 1, 7
        end)");
    EXPECT_FALSE(engine.HasError()) << stage.Harness().Messages();
    EXPECT_EQ(engine.Vars().Get(1), 7);
    ASSERT_TRUE(stage.Stage().IsDisplayOn());
    EXPECT_EQ(stage.Stage().DisplayedSlot(), 0u);
    // The 16x8 copy at (10, 20) covers x 10 to 25 and y 20 to 27, so these five points test its
    // edges from both sides.
    EXPECT_EQ(stage.ShownPixel(10, 20), RED);
    EXPECT_EQ(stage.ShownPixel(25, 27), RED);
    EXPECT_EQ(stage.ShownPixel(9, 20), BLACK);
    EXPECT_EQ(stage.ShownPixel(26, 20), BLACK);
    EXPECT_EQ(stage.ShownPixel(10, 28), BLACK);

    // The log keeps the image by name and the copy into the shown slot.
    const auto image = stage.RecordsFor(2);
    ASSERT_FALSE(image.empty());
    EXPECT_EQ(image.back().kind, uint32_t(DRAWOP_IMAGE));
    EXPECT_STREQ(image.back().name, "BG01.kkp");
    const auto shown = stage.RecordsFor(0);
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.back().groupOp, uint32_t(DRAWOP_COPY));
    // Right and bottom are exclusive: 10 + 16 = 26 and 20 + 8 = 28.
    EXPECT_EQ(shown.back().dest, (Rect{10, 20, 26, 28}));
}

TEST(StageCommands, MissingImageIsReportedAndTheScenarioGoesOn) {
    StageHarness stage;
    CScenarioEngine& engine = stage.Play(R"(
        load_image 3, "NOFILE"
        fill_slot 0, 0, 255, 0
        end)");
    EXPECT_TRUE(stage.Harness().Shown("NOFILE の読み込みに失敗しました。")) << stage.Harness().Messages();
    EXPECT_FALSE(engine.HasError());
    EXPECT_EQ(stage.Stage().GetSlot(3), nullptr);
    EXPECT_EQ(stage.SlotPixel(0, 0, 0), (Bgr{0, 255, 0}));
}

// Unlike a missing image, a slot that cannot be created puts the engine in error, so the fill
// after it must not run and slot 0 stays black.
TEST(StageCommands, SlotThatCannotBeMadeStopsTheScenario) {
    StageHarness stage;
    CScenarioEngine& engine = stage.Play(R"(
        create_slot 5, 100000, 100000
        fill_slot 0, 0, 255, 0
        end)");
    EXPECT_TRUE(stage.Harness().Shown("VRAM のセットアップに失敗しました。")) << stage.Harness().Messages();
    EXPECT_TRUE(engine.HasError());
    EXPECT_EQ(stage.SlotPixel(0, 0, 0), BLACK);
}

TEST(StageCommands, CreatedSlotHasTheGivenSizeAndTakesFills) {
    StageHarness stage;
    stage.Play(R"(
        create_slot 7, 40, 30
        fill_slot 7, 1, 2, 3
        end)");
    const CSurface* slot = stage.Stage().GetSlot(7);
    ASSERT_NE(slot, nullptr);
    EXPECT_EQ(slot->Width(), 40);
    EXPECT_EQ(slot->Height(), 30);
    // The far corner of the 40x30 slot shows that the fill reaches its last row and column.
    EXPECT_EQ(stage.SlotPixel(7, 39, 29), (Bgr{3, 2, 1}));
}

// Sub-operations 0, 20 to 23 and 30 and up of the slot operation: a white
// 8x8 picture onto a destination of (r 10, g 20, b 30).
TEST(StageCommands, SlotOperationCopiesBlendsOrLeavesByOpacity) {
    // The expected blend shifts each product down separately, so rounding is lost twice. At
    // opacity 128, white over 30 gives (32640 >> 8) + (3810 >> 8) = 127 + 14 = 141; over 20 it
    // gives 136 and over 10 it gives 131.
    auto blend = [](int s, int d, int o) { return uint8_t(std::min(((s * o) >> 8) + ((d * (255 - o)) >> 8), 255)); };
    const Bgr dest{30, 20, 10};
    const Bgr white{255, 255, 255};
    struct Case {
        const char* op;
        // The end cases expect exact colours, which the blend formula would miss: at 255 white
        // would come out as 254, and at 0 the destination's 30 would drop to 29. Full opacity must
        // therefore copy and zero must leave the slot alone, with 1000 and -5 treated like those
        // ends.
        Bgr expected;
    } cases[] = {
        {"20, 2, 0, 0, 8, 8, 0, 0, 0, 255", white},
        {"20, 2, 0, 0, 8, 8, 0, 0, 0, 1000", white},
        {"20, 2, 0, 0, 8, 8, 0, 0, 0, 0", dest},
        {"20, 2, 0, 0, 8, 8, 0, 0, 0, -5", dest},
        {"20, 2, 0, 0, 8, 8, 0, 0, 0, 128", Bgr{blend(255, 30, 128), blend(255, 20, 128), blend(255, 10, 128)}},
        {"21, 2, 0, 0, 8, 8, 0, 0, 0, 0", dest},
        {"0, 2, 0, 0, 8, 8, 0, 0, 0", white},
        {"22, 2, 0, 0, 8, 8, 0, 0, 0", white},
        {"23, 2, 0, 0, 8, 8, 0, 0, 0", white},
        {"31, 2, 0, 0, 8, 8, 0, 0, 0", white},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.op);
        StageHarness stage({{"WHITE.kkp", SolidKkp(8, 8, 255, 255, 255)}});
        CScenarioEngine& engine = stage.Play(std::string(R"(
            load_image 2, "WHITE"
            fill_slot 0, 10, 20, 30
            slot_op )") + c.op + R"(
            set_var_count 4
            set_var 1, 9
            end)");
        EXPECT_EQ(engine.Vars().Get(1), 9) << "the operands were not all read";
        EXPECT_EQ(stage.SlotPixel(0, 3, 3), c.expected);
        // The picture covers 0 to 7 both ways, so (8, 8) is the first diagonal pixel that must
        // keep the fill.
        EXPECT_EQ(stage.SlotPixel(0, 8, 8), dest);
    }
}

TEST(StageCommands, FillRectPlainAndXor) {
    struct Case {
        // With the flag set, the fill is combined with what is there: red 0x55 ^ 0xff = 0xaa,
        // green 0x33 ^ 0x00 = 0x33, blue 0x0f ^ 0x0f = 0.
        int xorFill;
        Bgr inside;
    } cases[] = {{0, Bgr{0x0f, 0x00, 0xff}}, {1, Bgr{0x0f ^ 0x0f, 0x33 ^ 0x00, 0x55 ^ 0xff}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.xorFill);
        StageHarness stage;
        stage.Play("fill_slot 0, 0x55, 0x33, 0x0f\nfill_rect 0, 0xff, 0x00, 0x0f, " + std::to_string(c.xorFill) +
                   ", 4, 6, 10, 5\nend");
        // The last four operands are x, y, width and height, so 4, 6, 10, 5 covers x 4 to 13 and y
        // 6 to 10.
        EXPECT_EQ(stage.SlotPixel(0, 4, 6), c.inside);
        EXPECT_EQ(stage.SlotPixel(0, 13, 10), c.inside);
        EXPECT_EQ(stage.SlotPixel(0, 14, 10), (Bgr{0x0f, 0x33, 0x55}));
        EXPECT_EQ(stage.SlotPixel(0, 4, 11), (Bgr{0x0f, 0x33, 0x55}));
    }
}

TEST(StageCommands, StretchFillsTheDestinationRectangleOnlyForModesZeroAndOne) {
    for (int mode : {0, 1, 2}) {
        SCOPED_TRACE(mode);
        StageHarness stage({{"BG01.kkp", SolidKkp(4, 4, 255, 0, 0)}});
        stage.Play(R"(
            load_image 2, "BG01"
            stretch_slot )" + std::to_string(mode) + R"(, 2, 0, 0, 4, 4, 0, 100, 50, 32, 16
            end)");
        // Mode 2 must draw nothing, so the points inside the rectangle stay black like those
        // around it.
        const Bgr inside = mode <= 1 ? RED : BLACK;
        EXPECT_EQ(stage.SlotPixel(0, 100, 50), inside);
        EXPECT_EQ(stage.SlotPixel(0, 131, 65), inside);
        EXPECT_EQ(stage.SlotPixel(0, 132, 65), BLACK);
        EXPECT_EQ(stage.SlotPixel(0, 99, 50), BLACK);
        EXPECT_EQ(stage.SlotPixel(0, 100, 66), BLACK);
    }
}

TEST(StageCommands, HideDisplayTurnsTheStageOff) {
    StageHarness stage;
    stage.Play("show_slot 1, 0, 0\nhide_display\nend");
    EXPECT_FALSE(stage.Stage().IsDisplayOn());
}

TEST(StageCommands, ReplayOfAHeldDrawLogRestoresThePictureOnce) {
    StageHarness stage({{"BG01.kkp", SolidKkp(16, 8, 255, 0, 0)}});
    CScenarioEngine& engine = stage.Load("replay_draw_log\nend");
    CScreen& screen = stage.Stage();
    ASSERT_TRUE(screen.LoadImage(2, "BG01"));
    screen.CopySlot(2, 0, 0, 16, 8, 0, 10, 20);
    screen.ShowSlot(0, 0, 0);
    const std::vector<uint8_t> blob = screen.SaveDrawLog();
    // The blue fill comes after the log is saved, so it is not in the blob, and red at (10, 20)
    // can then only come from the replay.
    screen.FillSlot(0, 0, 0, 255);
    ASSERT_EQ(stage.ShownPixel(10, 20), (Bgr{255, 0, 0}));

    // The log must be held before the engine runs; the replay uses it up, so HasDrawLog turns
    // false afterwards.
    engine.HoldDrawLog(blob);
    ASSERT_TRUE(engine.HasDrawLog());
    stage.Harness().Run();
    EXPECT_FALSE(engine.HasDrawLog());
    EXPECT_EQ(stage.ShownPixel(10, 20), RED);
    EXPECT_EQ(stage.ShownPixel(9, 20), BLACK);
}

TEST(StageCommands, ReplayWithoutAHeldLogLeavesThePicture) {
    StageHarness stage;
    CScenarioEngine& engine = stage.Load("replay_draw_log\nset_var_count 2\nset_var 1, 3\nend");
    // Filled before the scenario runs, so a replay that cleared or redrew the slot would show.
    stage.Stage().FillSlot(0, 0, 0, 255);
    stage.Harness().Run();
    EXPECT_EQ(engine.Vars().Get(1), 3);
    EXPECT_EQ(stage.SlotPixel(0, 5, 5), (Bgr{255, 0, 0}));
}

}  // namespace
