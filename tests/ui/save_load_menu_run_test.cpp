// The save and load screens in the running program: the scenario's command
// opens the save screen, a save goes into the save file through it, and the
// load screen brings that game back.
#include "core/input_state.h"
#include "core/virtual_keys.h"
#include "app/main_wnd.h"
#include "state/var_array.h"
#include "scenario/scenario_engine.h"
#include "tests/scenario/engine_harness.h"
#include "tools/menus/menu_images.h"
#include "tools/menus/slot_menu_images.h"
#include "ui/layer/sys_menu_manager.h"
#include "ui/menus/slot_panel_menu.h"

#include <gtest/gtest.h>

namespace {

// START sets variable 3 to 5 before it opens the save screen, so the save holds that 5, and sets
// variable 4 only after the command lets it go on. LOAD leaves its mark in variable 6. Both end in
// a very long wait, which keeps the scenario alive while the test drives the menus.
struct SlotScreensRun : testing::Test {
    SlotScreensRun() {
        auto pictures = tools::MenuImageFiles();
        const auto slots = tools::SlotMenuImageFiles();
        pictures.insert(pictures.end(), slots.begin(), slots.end());
        h.Game().AddFolderPart("KKD", pictures);
        h.AddSource("START.isf", "set_var_count 9\nset_var 3, 5\nopen_save_load_menu 0\nset_var 4, 1\nwait 100000000\n");
        h.AddSource("LOAD.isf", "set_var 6, 1\nwait 100000000\n");
    }
    CSysMenuManager& Manager() { return *theMainWnd->m_pMenuMgr; }
    CSlotPanelMenu& Screen(int index) { return *static_cast<CSlotPanelMenu*>(Manager().Menu(index)); }
    // Runs the program for at most 100 passes, so a screen that never opens fails the test instead
    // of hanging it. IsOpen is asked first, because the state alone does not show that the menu is
    // on the stack.
    void WaitRunning(int index) {
        for (int i = 0; i < 100 && !(Manager().IsOpen(index) && Screen(index).State() == MENU_STATE_RUNNING); ++i)
            ASSERT_TRUE(h.Pass());
        ASSERT_EQ(Screen(index).State(), MENU_STATE_RUNNING) << h.Messages();
    }
    // The cursor is moved and a pass is run before the press, so the program has seen the pointer
    // over the button by then; the pass after the release lets the click take effect.
    void Click(int id) {
        const auto b = tools::SlotButtonBox(id);
        h.Host().WarpCursor(b.cx(), b.cy());
        ASSERT_TRUE(h.Pass());
        Manager().OnLButtonDown(0, {b.cx(), b.cy()});
        Manager().OnLButtonUp(0, {b.cx(), b.cy()});
        ASSERT_TRUE(h.Pass());
    }
    void Passes(int n) {
        for (int i = 0; i < n; ++i) ASSERT_TRUE(h.Pass());
    }

    EngineHarness h;
};

TEST_F(SlotScreensRun, ASaveThroughTheSaveScreenComesBackThroughTheLoadScreen) {
    auto& e = h.Start();
    WaitRunning(MENU_SAVE);
    EXPECT_EQ(e.Vars().Get(4), 0) << "the scenario waits while the screen is open";
    Click(2);
    ASSERT_EQ(Screen(MENU_SAVE).Mode(), CSlotPanelMenu::MODE_CONFIRM);
    // Button 17 is the confirmation's yes.
    Click(17);
    EXPECT_TRUE(CScenarioEngine::IsSlotUsed(2)) << h.Messages();
    EXPECT_EQ(CScenarioEngine::FindNewestSlot(), 2);
    EXPECT_EQ(Screen(MENU_SAVE).Mode(), CSlotPanelMenu::MODE_LIST);
    Manager().OnKeyDown(VK_ESCAPE);
    Manager().OnKeyUp(VK_ESCAPE);
    Passes(5);
    EXPECT_FALSE(theMainWnd->IsAnyMenuOpen());
    EXPECT_EQ(e.Vars().Get(4), 1) << "and goes on once it has closed";

    // The live value is changed after the save, so the 5 found at the end can come only from the
    // save file.
    e.Vars().Set(3, 9);
    ASSERT_TRUE(theMainWnd->OpenLoadMenu());
    WaitRunning(MENU_LOAD);
    // The newest save is slot 2, and ten slots make a page, so the screen opens on page 0 and the
    // slot's button is again 2.
    EXPECT_EQ(Screen(MENU_LOAD).Page(), 0);
    Click(2);
    ASSERT_EQ(Screen(MENU_LOAD).Mode(), CSlotPanelMenu::MODE_CONFIRM);
    Click(17);
    Passes(5);
    EXPECT_FALSE(theMainWnd->IsAnyMenuOpen());
    EXPECT_EQ(e.Vars().Get(3), 5) << "the saved game is back";
    EXPECT_EQ(e.Vars().Get(6), 1) << "and its LOAD scenario ran";
}

}  // namespace
