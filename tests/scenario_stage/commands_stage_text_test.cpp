// The stage's text commands, run through the engine and the window's stage.
#include "graphics/font.h"
#include "tests/scenario_stage/stage_harness.h"

#include <cstring>

namespace {

// Text streamed by a scenario must match, byte for byte over all 600 rows, what the same font
// draws directly on a second surface of the same size. The script sets size and style before
// drawing, and the twin gets a stage font built from the same values; style 1 is bold and 3 is
// bold italic.
TEST(StageTextCommands, SizeStyleAndStreamDrawWhatTheStageFontDraws) {
    struct StyleCase {
        int style;
        bool bold, italic;
    };
    for (const auto c : {StyleCase{0, false, false}, StyleCase{1, true, false}, StyleCase{3, true, true}}) {
        SCOPED_TRACE(c.style);
        StageHarness stage;
        // Red, "Hi", then variable 5 in three half-width places, zero-padded.
        CScenarioEngine& engine = stage.Play(R"(
            set_var_count 10
            set_var 5, 42
            set_screen_font_size 24
            set_screen_font_style )" + std::to_string(c.style) + R"(
            show_slot 0, 0, 0
            draw_text_stream 0, 10, 20, "{code 1}{code 255}{code 0}{code 0}Hi{code 10}{code 5}{code 0}{code 3}{code 1}{code 1}"
            end)");
        EXPECT_FALSE(engine.HasError()) << stage.Harness().Messages();
        CSurface twin;
        ASSERT_TRUE(twin.Create32Bit(800, 600, false));
        CFont font;
        ASSERT_TRUE(font.CreateStage(24, c.bold, c.italic));
        // The returned 60 is the width of five half-width characters at size 24: 5 * 12.
        EXPECT_EQ(twin.DrawText(10, 20, MakeRgb(255, 0, 0), font, 24, "Hi042", false), 60);
        const CSurface& slot = *stage.Stage().GetSlot(0);
        bool drawn = false;
        for (int y = 0; y < 600; ++y) {
            ASSERT_EQ(std::memcmp(slot.Row(y), twin.Row(y), 800 * 4), 0) << "row " << y;
            // Row 599 lies far below the text and serves as a blank row; without this check two
            // empty surfaces would also match.
            drawn = drawn || std::memcmp(slot.Row(y), twin.Row(599), 800 * 4) != 0;
        }
        EXPECT_TRUE(drawn);
        EXPECT_EQ(stage.Stage().TextColour(), MakeRgb(255, 0, 0));
    }
}

}  // namespace
