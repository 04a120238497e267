// The message-window commands, run through the engine and the window's stage
// into a set that writes down what reached it.
#include "core/game_app.h"
#include "resources/save_file.h"
#include "tests/scenario_stage/fake_msg_windows.h"
#include "tests/scenario_stage/stage_harness.h"

#include <memory>

namespace {

constexpr int32_t GOES_ON = CScenarioEngine::ENGINE_RUNNING;

// One script with the calls it must make on the message windows, in order, written as the fake
// notes them: the call's name and then its operands.
struct CommandCase {
    const char* name;
    std::string source;
    std::vector<std::string> calls;
    int32_t state;  // the engine's state afterwards: an opcode it waits in, or GOES_ON
};

// The fake windows write into calls while the script runs. The engine belongs to the StageHarness,
// so the pointer may be used only as long as that harness lives.
struct MessageRun {
    std::vector<std::string> calls;
    CScenarioEngine* engine = nullptr;
};

// Loads the script with an end added, puts the fake in place and runs it. The fake and skip mode
// must both be set before Run, or the first commands would miss them.
void RunWithFake(StageHarness& stage, const std::string& source, MessageRun& out, bool skipping = false) {
    CScenarioEngine& engine = stage.Load(source + "\nend");
    stage.Stage().AttachMsgWindows(std::make_unique<FakeMsgWindows>(out.calls));
    if (skipping) engine.SetSkipMode(true);
    stage.Harness().Run();
    out.engine = &engine;
}

TEST(MessageCommands, ReachTheWindowsWithTheirOperands) {
    // Longer than a string slot holds, so its case sees the text cut to 255 bytes.
    const std::string longText(300, 'a');
    // Rectangles come in as position and size and go out as corners. 700 + 200 is cut to the
    // stage's 800 and 500 + 200 to 600, while a height of -5 leaves the bottom at the top, 20.
    // Colours are packed with the first part lowest: 1, 2, 3 is 1 + 2 * 256 + 3 * 65536 = 197121.
    // Style flags are passed bit by bit, so 5 sets bits 0 and 2 and clears bit 1.
    const CommandCase cases[] = {
        {"rectangles are clipped to the stage", "set_backlog_rect 2, 700, 500, 200, 200\nset_text_rect 1, 10, 20, 30, -5",
         {"backlog_rect 2 700 500 800 600", "area 1 10 20 40 20"}, GOES_ON},
        {"setup with the frame alone", "setup_msg_window 0, 0, \"waku\"", {"setup 0 waku - - - - -"}, GOES_ON},
        {"setup with every name", "setup_msg_window 1, 0, \"waku\", \"btn\", \"ind\", \"mask\", \"auto\", \"skip\"",
         {"setup 1 waku btn ind mask auto skip"}, GOES_ON},
        {"setup with the sheets but an empty mask", "setup_msg_window 1, 0, \"waku\", \"btn\", \"ind\", \"\"",
         {"setup 1 waku btn ind - - -"}, GOES_ON},
        {"a mouse choice waits", "begin_select 0, 7, 0", {"select 0 7 0"}, 0x18},
        {"a keyboard choice goes on", "begin_select 0, 7, 1", {"select 0 7 1"}, GOES_ON},
        {"a message waits, its ending zero left out", "message 3, \"ab\"", {"message 3 6"}, 0x2c},
        {"a numbered message too", "numbered_message 77, 0, \"ab\"", {"message 0 6"}, 0x2b},
        {"show only for windows 0 to 4", "show_msg_window 4\nshow_msg_window 5\nhide_msg_window 6",
         {"slide_hide 4 0", "slide_hide 6 1"}, GOES_ON},
        {"text speed 0 is instant", "set_text_speed 2, 0\nset_text_speed 1, 9", {"speed 2 0", "speed 1 1"}, GOES_ON},
        {"a string slot keeps 255 bytes", "set_string_slot 0, 4, \"" + longText + "\"",
         {"slot 0 4 " + longText.substr(0, 255)}, GOES_ON},
        {"choice colours as bytes", "set_select_colours 0, 1,2,3, 4,5,6, 7,8,9, 10,11,12, 13,14,15, 16,17,18",
         {"select_colours 0 197121 394500 591879 789258 986637 1184016"}, GOES_ON},
        {"items, labels, open and close",
         "add_select_item 1, 3, 10, 20, 30, 40, \"yes\"\nopen_select 1, 2, 6\n"
         "add_label 1, 5, 6, 7, 8, \"lab\", 255, 0, 0, 0, 0, 255\nclose_select 1",
         {"item 1 3 yes 10 20 30 40", "open_select 1 2 6", "label 1 lab 5 6 7 8 255 16711680", "close_select 1"}, GOES_ON},
        {"clear and shuffle windows 0 to 4", "clear_select_items\nshuffle_select_items",
         {"clear_items 0", "clear_items 1", "clear_items 2", "clear_items 3", "clear_items 4", "shuffle 0", "shuffle 1",
          "shuffle 2", "shuffle 3", "shuffle 4"},
         GOES_ON},
        {"style flags one by one", "set_msg_style_flags 1, 5",
         {"flag 1 0 1 0", "flag 1 1 0 1", "flag 1 2 1 1"}, GOES_ON},
        {"colour, size, style, move, face", "set_msg_colour 0, 1, 1, 2, 3\nset_font_size 0, 24\nset_font_style 0, 3\n"
                                            "move_msg_window 0, 50, 60, 0, 0, 0\nset_face_pos 0, 4, 5",
         {"colour 0 1 197121", "size 0 24", "style 0 3", "move 0 50 60", "face 0 4 5"}, GOES_ON},
        {"voice prefixes and the default character", "add_voice_prefixes 3, \"ka\", \"kb\"\nset_default_voice_char 2",
         {"prefix 3 ka", "prefix 3 kb", "default_character 2"}, GOES_ON},
        {"backlog settings", "clear_backlog\nset_backlog_spacing 0, 4, 9", {"clear_backlog", "spacing 4 9"}, GOES_ON},
        {"a line text goes on, line 0 starts the lines and waits", "line_text 0, 2, \"xy\"\nline_text 0, 0, \"z\"",
         {"line 0 7 2", "lines 0 5"}, 0xd6},
        {"code 20 of the system control sets the shown characters",
         "set_var_count 8\nset_var 3, 45\nsystem_control 3, 20\nsystem_control 3, 19", {"shown 45"}, GOES_ON},
        {"window numbers are passed as they come", "open_select 200, 1, 0", {"open_select 200 1 0"}, GOES_ON},
    };
    // Each case has its own stage and record, so no call, variable or waiting state carries over
    // to the next.
    for (const CommandCase& c : cases) {
        SCOPED_TRACE(c.name);
        StageHarness stage;
        MessageRun run;
        RunWithFake(stage, c.source, run);
        // Looked at first because a script that failed to run would also have the wrong calls; the
        // messages then give the cause.
        EXPECT_FALSE(run.engine->HasError()) << stage.Harness().Messages();
        EXPECT_EQ(run.calls, c.calls);
        EXPECT_EQ(run.engine->GetState(), c.state);
    }
}

TEST(MessageCommands, OpeningAndClosingSlideUnlessSkipping) {
    // The slide takes 200 ms scaled by the effect speed: 200 * (100 - 30) / 100 = 140, and the
    // full 200 at speed 0. While skipping, the windows open and close with no time given, whatever
    // the speed.
    struct SlideCase {
        uint8_t effectSpeed;
        bool skipping;
        std::vector<std::string> calls;
    };
    const SlideCase cases[] = {
        {30, false, {"slide_in 0 140", "slide_out 0 140"}},
        {0, false, {"slide_in 0 200", "slide_out 0 200"}},
        {30, true, {"open 0", "close 0"}},
    };
    for (const SlideCase& c : cases) {
        SCOPED_TRACE(int(c.effectSpeed));
        StageHarness stage;
        MessageRun run;
        // Loaded here and not through RunWithFake because the effect speed has to be set between
        // loading and running.
        CScenarioEngine& engine = stage.Load("open_msg_window 0\nclose_msg_window 0\nend");
        theSaveFile.Header().effectSpeed = c.effectSpeed;
        stage.Stage().AttachMsgWindows(std::make_unique<FakeMsgWindows>(run.calls));
        if (c.skipping) engine.SetSkipMode(true);
        stage.Harness().Run();
        EXPECT_EQ(run.calls, c.calls);
    }
}

TEST(MessageCommands, VoiceOnlyPlayPrintsNothingAndGoesOn) {
    StageHarness stage;
    MessageRun run;
    CScenarioEngine& engine = stage.Load("message 0, \"ab\"\nset_var_count 4\nset_var 1, 5\nend");
    theApp.m_bVoiceOn = 1;
    // With voices on and text off, message must not reach the windows. The script goes on to
    // set_var and its end, so nothing is left waiting for a text that was not shown.
    theApp.TextOn() = 0;
    stage.Stage().AttachMsgWindows(std::make_unique<FakeMsgWindows>(run.calls));
    stage.Harness().Run();
    EXPECT_TRUE(run.calls.empty());
    EXPECT_EQ(engine.GetState(), GOES_ON);
}

TEST(MessageCommands, WithoutWindowsNothingWaits) {
    StageHarness stage;
    // With windows present each of these three commands holds the engine, as the table above shows
    // with 0x2c, 0x18 and 0xd6. With none attached there is nothing that could end such a wait, so
    // they must let the scenario go on.
    CScenarioEngine& engine = stage.Load("message 0, \"ab\"\nbegin_select 0, 1, 0\nline_text 0, 0, \"z\"\nend");
    stage.Stage().AttachMsgWindows(nullptr);
    stage.Harness().Run();
    EXPECT_FALSE(engine.HasError());
    EXPECT_EQ(engine.GetState(), GOES_ON);
}

}  // namespace
