// The menu commands on the real main window, in a game folder without any
// menu pictures: nothing can be shown, and the scenario must still go on.
#include "state/var_array.h"
#include "tests/scenario/engine_harness.h"

#include <gtest/gtest.h>

namespace {

TEST(MenuCommands, AQuestionThatCannotBeShownCountsAsNo) {
    for (int mode : {0, 4, 5, 255}) {
        SCOPED_TRACE(mode);
        EngineHarness h;
        h.AddSource("START.isf", "set_var_count 9\nset_var 3, 7\nconfirm 3, \"question\", " + std::to_string(mode) +
                                     "\nset_var 4, 1\nend\n");
        auto& e = h.Start();
        h.Run();
        EXPECT_FALSE(e.HasError()) << h.Messages();
        EXPECT_EQ(e.Vars().Get(3), 0);
        EXPECT_EQ(e.Vars().Get(4), 1) << "the scenario went on";
    }
}

TEST(MenuCommands, TheGameMenuSwitchFollowsTheOperand) {
    for (int on : {0, 1, 2}) {
        SCOPED_TRACE(on);
        EngineHarness h;
        h.AddSource("START.isf", "set_var_count 9\nenable_game_menu " + std::to_string(1 - on % 2) +
                                     "\nenable_game_menu " + std::to_string(on) +
                                     "\nopen_config_menu\nopen_title_menu 2\nset_var 4, 1\nend\n");
        auto& e = h.Start();
        h.Run();
        EXPECT_FALSE(e.HasError()) << h.Messages();
        EXPECT_EQ(theMainWnd->m_bRightClickMenu, on != 0);
        EXPECT_EQ(e.Vars().Get(4), 1) << "menus that cannot open do not hold the scenario";
    }
}

}  // namespace
