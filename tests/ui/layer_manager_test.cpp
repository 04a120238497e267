// A menu's fade under the menu manager: its waits run the window's per-pass
// update, which comes back to the manager while the menu is inside its pass.
#include "ui/layer/sys_menu_manager.h"

#include "fake_ui_window.h"
#include "graphics/surface.h"
#include "tests/graphics/stage_fixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// The whole opening happens in one OnOpening call: the fade runs to its end inside it, and only
// then does the menu go to the running state.
class FadingMenu : public CSysMenu {
public:
    using CSysMenu::CSysMenu;
    void OnOpening() override {
        // Counted before the fade, so a nested pass that entered OnOpening again would raise it to
        // 2.
        ++openings;
        BindStageSurface(0, LAYER_BACKGROUND);
        CreateLayer(1, 40, 30);
        FillLayer(1, 255, 255, 255, 255);
        FadeInLayer(1, 0, 0, 40, 30, 10, 10, 100, true);
        CSysMenu::OnOpening();
        m_bClosed = 0;
        m_nState = MENU_STATE_RUNNING;
    }
    int openings = 0;
};

TEST(LayerFadeUnderTheManager, TheFadesWaitsDoNotRunTheMenuAgain) {
    FakeStageWindow stageWindow;
    CScreen screen(&stageWindow);
    stageWindow.m_pScreen = &screen;
    ASSERT_TRUE(screen.Init());
    FakeUiWindow window;
    window.stage = &screen;
    CSysMenuManager manager(window);
    auto owned = std::make_unique<FadingMenu>(window);
    FadingMenu* menu = owned.get();
    manager.SetMenu(MENU_GAME, std::move(owned));
    std::vector<bool> nested;
    // Each wait of the fade calls the manager again while the outer Update has not returned; the
    // answers are kept and checked after it.
    window.onWait = [&](uint32_t) { nested.push_back(manager.Update(stageWindow.m_Clock.NowMs())); };

    ASSERT_TRUE(manager.OpenGameMenu());
    // The picture must be set before the Update below, because OnOpening binds and draws on it.
    window.background = manager.Background();
    EXPECT_TRUE(manager.Update(stageWindow.m_Clock.NowMs()));
    EXPECT_EQ(menu->openings, 1);
    EXPECT_EQ(menu->State(), MENU_STATE_RUNNING);
    // Without at least one nested call the loop below would pass while checking nothing.
    ASSERT_FALSE(nested.empty()) << "the fade waited";
    for (bool running : nested) EXPECT_TRUE(running) << "a menu runs meanwhile";
    uint32_t white;
    // Pixel (10, 10) is the faded layer's top left corner, at four bytes a pixel. Full white shows
    // that the fade ended complete.
    std::memcpy(&white, manager.Background()->Row(10) + 10 * 4, 4);
    EXPECT_EQ(white & 0xFFFFFF, 0xFFFFFFu);
}

}  // namespace
