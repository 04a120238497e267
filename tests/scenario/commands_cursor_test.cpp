#include <gtest/gtest.h>

#include "core/virtual_keys.h"
#include "tests/app/input_fixture.h"
#include "tools/cursors/cursor_writer.h"
#include "tools/images/kkd_writer.h"

namespace {

using CursorCommands = InputFixture;

TEST_F(CursorCommands, CustomCursorsAreLoadedShownAndRead) {
    m_game.AddFolderPart("DATA", {{"HAND.cur", tools::WriteCursorFile({tools::MakeHalfCursor(32, 32, 1, 2, 3, 32)})}});
    // get_cursor writes the current cursor number into the variable it names: once before any
    // change, once after 3 is set, and once after the attempt with 4.
    Start(R"(
        set_var_count 99
        get_cursor 1
        load_cursor 3, "HAND.cur"
        set_cursor 3
        get_cursor 2
        load_cursor 4, "NONE.cur"
        set_cursor 4
        get_cursor 3
        wait 100000000
    )");
    EXPECT_EQ(Var(1), -2) << "the arrow of the start";
    EXPECT_EQ(Var(2), 3);
    EXPECT_EQ(Var(3), 3) << "a cursor that did not load is not shown";
}

TEST_F(CursorCommands, TheClipRectangleIsKeptAndLetGo) {
    Start(R"(
        clip_cursor 10, 20, 300, 400
        set_cursor_pos 123, 45
        wait 100000000
    )");
    ASSERT_NE(theMainWnd->m_pClipRect, nullptr);
    EXPECT_EQ(*theMainWnd->m_pClipRect, (Rect{10, 20, 300, 400}));
    EXPECT_TRUE(m_host.IsCursorClipped());
    int x = 0, y = 0;
    EXPECT_TRUE(m_host.GetCursorPos(x, y));
    EXPECT_EQ(x, 123);
    EXPECT_EQ(y, 45);
    // Another program takes the focus and gives it back: the clip comes back with it.
    Deliver(platform::EventType::AppActivate, 0);
    EXPECT_FALSE(m_host.IsCursorClipped());
    Deliver(platform::EventType::AppActivate, 1);
    Deliver(platform::EventType::WindowActivate);
    EXPECT_TRUE(m_host.IsCursorClipped());

    m_program.EndMainWindow();
    // The first command sets a clip, so the null pointer afterwards shows that four zeros released
    // it.
    Start("clip_cursor 10, 20, 300, 400\nclip_cursor 0, 0, 0, 0\nwait 100000000\n");
    EXPECT_EQ(theMainWnd->m_pClipRect, nullptr);
    EXPECT_FALSE(m_host.IsCursorClipped());
}

TEST_F(CursorCommands, RecordsAreWrittenByIndexModulo64) {
    // Indexes and links are taken modulo 64 with the sign kept: 65 becomes 1, 66 becomes 2, 70
    // becomes 6, -70 becomes -6 and 127 becomes 63.
    Start(R"(
        define_click_area 65, 1, 2, 3, 4, 1, 300, 10, 20, 30
        define_choice 66, 70, -1, 5, 63, -70, 64, 0, 127
        set_default_choice -70
        run_click_areas 80, 81, 200, 0
        wait 100000000
    )");
    EXPECT_EQ(Areas().Count(), 64) << "a count beyond the 64 areas is cut to them";
    const ClickAreaRec& area = Areas().Area(1);
    EXPECT_EQ(area.rect, (Rect{1, 2, 3, 4}));
    EXPECT_EQ(area.condKind, 1);
    EXPECT_EQ(area.condIndex, 300);
    EXPECT_EQ(area.colour[0], 30) << "blue first";
    EXPECT_EQ(area.colour[2], 10);
    const ChoiceNavRec& nav = Areas().Nav(2);
    EXPECT_EQ(nav.defined, 1);
    const int8_t want[8] = {6, -1, 5, 63, -6, 0, 0, 63};
    for (int i = 0; i < 8; ++i) EXPECT_EQ(nav.links[i], want[i]) << i;
    EXPECT_EQ(Areas().GetDefaultChoice(), -6);
}

TEST_F(CursorCommands, ChoiceMapFromAnImageOrASlot) {
    // The map's two pixels hold 4 and 9; loaded at 10, 20 they are found at (10, 20) and (11, 20).
    m_game.AddFile("KKD/MAP.kkd", WriteKkd(2, 1, GreyPalette(), LzssLiteralOnly({4, 9, 0, 0})));
    // Slots -1 and 5 ask for 800 by 600 regions of value 3, so painting either would turn the 0
    // expected at (0, 0) into 3. Slot 130 paints 4 by 4 pixels at (0, 100), which puts (3, 103)
    // inside and (4, 103) outside.
    Start(R"(
        set_var_count 99
        load_choice_map "NOMAP", 0, 0
        set_var 1, 1
        load_choice_map "MAP", 10, 20
        create_slot 2, 8, 8
        fill_slot 2, 255, 255, 255
        set_choice_regions 130, 0, 100, 4, 4, 0, 100, 7, 0
        set_choice_regions -1, 0, 0, 800, 600, 0, 0, 3, 0
        set_choice_regions 5, 0, 0, 800, 600, 0, 0, 3, 0
        wait 100000000
    )");
    EXPECT_EQ(Var(1), 1) << "a missing map is told and the scenario goes on";
    EXPECT_NE(m_program.Messages().find("選択レイアウト画像ロード失敗"), std::string::npos) << m_program.Messages();
    CChoiceMap& map = Areas().Map();
    EXPECT_EQ(map.HitTest(10, 20), 4);
    EXPECT_EQ(map.HitTest(11, 20), 9);
    EXPECT_EQ(map.HitTest(3, 103), 7) << "slot 130 is slot 2";
    EXPECT_EQ(map.HitTest(4, 103), 0);
    EXPECT_EQ(map.HitTest(0, 0), 0) << "a negative or empty slot paints nothing";

    m_program.EndMainWindow();
    Start("load_choice_map \"MAP\", 10, 20\nfree_choice_map\nwait 100000000\n");
    EXPECT_FALSE(Areas().Map().Exists());
}

}  // namespace
