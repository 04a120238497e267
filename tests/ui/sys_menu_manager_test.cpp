#include "ui/layer/sys_menu_manager.h"

#include "core/virtual_keys.h"
#include "fake_ui_window.h"
#include "graphics/surface.h"
#include "tests/graphics/stage_fixture.h"
#include "ui/layer/sys_menu.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// A menu that opens in one pass, logs the keys it is given and closes on request.
class KeyMenu : public CSysMenu {
public:
    KeyMenu(CUiWindow& window, std::string& log, char name) : CSysMenu(window), m_log(log), m_name(name) {}

    // The base class opens first, so the running state set afterwards is the one that stays and no
    // pass is spent in the opening state.
    void OnOpening() override {
        CSysMenu::OnOpening();
        m_bClosed = 0;
        m_nState = MENU_STATE_RUNNING;
    }
    void OnKeyDown(int) override { m_log += m_name; }
    // Only marks the menu as closed; it stays on the stack until the manager's passes take it off.
    void Close() { m_nState = MENU_STATE_CLOSED; }

private:
    std::string& m_log;
    char m_name;
};

struct ManagerFixture {
    ManagerFixture() : screen(&stageWindow) {
        stageWindow.m_pScreen = &screen;
        // The manager takes its background from this stage; without it no menu opens.
        window.stage = &screen;
    }
    // The manager owns the menu. The returned pointer is for looking and closing, and is valid as
    // long as the manager keeps that menu.
    KeyMenu* Add(int index, char name) {
        auto menu = std::make_unique<KeyMenu>(window, log, name);
        KeyMenu* raw = menu.get();
        manager.SetMenu(index, std::move(menu));
        return raw;
    }

    FakeStageWindow stageWindow;
    CScreen screen;
    FakeUiWindow window;
    CSysMenuManager manager{window};
    std::string log;
};

TEST(SysMenuManager, RefusedRequestsPushNothing) {
    ManagerFixture f;
    KeyMenu* menus[MENU_SLOTS];
    // The last place is left empty to test a request for a menu that is not there.
    for (int i = 0; i < MENU_SLOTS - 1; ++i) menus[i] = f.Add(i, char('a' + i));

    EXPECT_FALSE(f.manager.Open(MENU_SLOTS - 1)) << "no menu there";
    EXPECT_FALSE(f.manager.Open(-1));
    EXPECT_FALSE(f.manager.IsAnyOpen());
    EXPECT_EQ(f.manager.StackDepth(), 0);

    ASSERT_TRUE(f.manager.OpenConfig());
    EXPECT_FALSE(f.manager.OpenConfig()) << "already open";
    EXPECT_EQ(f.manager.StackDepth(), 1);
    // The refusal is tried both before and after a pass, since the menu counts as open from the
    // request on.
    EXPECT_TRUE(f.manager.Update(0));
    EXPECT_FALSE(f.manager.OpenConfig());
    EXPECT_EQ(menus[0]->State(), MENU_STATE_RUNNING) << "not opened again";

    // Each menu stands on the stack once, so the eight fill it exactly; the
    // last one opened gets the keys.
    menus[MENU_SLOTS - 1] = f.Add(MENU_SLOTS - 1, 'h');
    // Starts at 1 because the config menu, index 0, is already on the stack.
    for (int i = 1; i < MENU_SLOTS; ++i) ASSERT_TRUE(f.manager.Open(i));
    EXPECT_EQ(f.manager.StackDepth(), MENU_SLOTS);
    EXPECT_FALSE(f.manager.Open(3));
    EXPECT_EQ(f.manager.StackDepth(), MENU_SLOTS);
    EXPECT_TRUE(f.manager.Update(0));
    f.manager.OnKeyDown(VK_SPACE);
    EXPECT_EQ(f.log, "h");
}

TEST(SysMenuManager, RunsTheTopMenuAndRepaintsTheGameWhenTheLastCloses) {
    ManagerFixture f;
    KeyMenu* config = f.Add(MENU_CONFIG, 'c');
    KeyMenu* title = f.Add(MENU_TITLE, 't');

    // With no menu open the key goes nowhere, which the log of just "c" further down confirms.
    f.manager.OnKeyDown(VK_SPACE);
    EXPECT_FALSE(f.manager.Update(0)) << "no menu";

    ASSERT_TRUE(f.manager.Open(MENU_TITLE));
    const CSurface* picture = f.manager.Background();
    ASSERT_NE(picture, nullptr);
    EXPECT_TRUE(f.manager.Update(0));
    ASSERT_TRUE(f.manager.OpenConfig());
    EXPECT_EQ(f.manager.Background(), picture) << "a menu over a menu keeps the picture";
    EXPECT_TRUE(f.manager.Update(0));
    f.manager.OnKeyDown(VK_SPACE);
    EXPECT_EQ(f.log, "c");

    // Closing: one pass runs the close, the next removes the menu.
    config->Close();
    // The title is still below, so these passes both report an open menu and cause no repaint.
    EXPECT_TRUE(f.manager.Update(0));
    EXPECT_TRUE(f.manager.Update(0));
    EXPECT_EQ(f.manager.StackDepth(), 1);
    f.manager.OnKeyDown(VK_SPACE);
    EXPECT_EQ(f.log, "ct");

    title->Close();
    EXPECT_TRUE(f.manager.Update(0));
    // Nothing is repainted in the pass that runs the close. The next one empties the stack,
    // answers false and gives the game its whole 800x600 area back, with one engine flush and one
    // mouse move.
    EXPECT_TRUE(f.window.repaints.empty());
    EXPECT_FALSE(f.manager.Update(0));
    EXPECT_FALSE(f.manager.IsAnyOpen());
    EXPECT_EQ(f.manager.StackDepth(), 0);
    ASSERT_EQ(f.window.repaints.size(), 1u);
    EXPECT_EQ(f.window.repaints[0], (Rect{0, 0, 800, 600}));
    EXPECT_EQ(f.window.engineFlushes, 1);
    EXPECT_EQ(f.window.mouseMoves.size(), 1u);
    // An idle pass must not repeat the repaint.
    EXPECT_FALSE(f.manager.Update(0));
    EXPECT_EQ(f.window.repaints.size(), 1u);
}

TEST(SysMenuManager, NoPictureOpensNoMenu) {
    // This window has no stage, so there is no picture to put behind a menu and the request must
    // leave the stack untouched.
    FakeUiWindow window;
    std::string log;
    CSysMenuManager manager(window);
    manager.SetMenu(MENU_CONFIG, std::make_unique<KeyMenu>(window, log, 'c'));
    EXPECT_FALSE(manager.OpenConfig());
    EXPECT_FALSE(manager.IsOpen(MENU_CONFIG));
    EXPECT_EQ(manager.StackDepth(), 0);
}

}  // namespace
