#include "ui/layer/sys_menu.h"

#include "core/virtual_keys.h"
#include "fake_ui_window.h"
#include "resources/image_file_set.h"
#include "tools/images/kkd_writer.h"
#include "tools/testgame/temp_game.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

// A layer that logs its drawing and buttons: "N3" normal, "H3" highlighted,
// "P3" pressed, "B3" acted on; a disabled button maps to no button.
class LoggingMenu : public CSysMenu {
public:
    explicit LoggingMenu(CUiWindow& window) : CSysMenu(window) {}

    void Run() {
        Open();
        m_nState = MENU_STATE_RUNNING;
    }
    void SetFocus(int b) { m_nFocus = b; }
    void SetHover(int b) { m_nHover = b; }
    int Focus() const { return m_nFocus; }
    int Hover() const { return m_nHover; }
    int LastButton() const { return m_nLastButton; }

    int MapHit(int b) override { return disabled.count(b) ? MENU_NO_BUTTON : b; }
    void OnButton(int b) override { Log("B", b); }
    void DrawButtonNormal(int b, bool) override { Log("N", b); }
    void DrawButtonHover(int b, bool) override { Log("H", b); }
    void DrawButtonPressed(int b, bool) override { Log("P", b); }

    std::set<int> disabled;
    std::string log;

private:
    void Log(const char* what, int b) {
        log += (log.empty() ? "" : " ") + std::string(what) + std::to_string(b);
        AddDirtyRect(b, b, b + 10, b + 10);
    }
};

TEST(SysMenu, HitMapHitsNoButtonWhereNoMaskPixelLies) {
    tools::TempGame game;
    // A 4x2 mask of button 0 with one pixel of button 7: outside it, no button.
    std::vector<uint8_t> pixels(8, 0);
    pixels[1] = 7;
    pixels[5] = 7;
    game.AddFolderPart("KKD", {{"MASK.KKD", WriteKkd(4, 2, GreyPalette(), LzssLiteralOnly(pixels))}});
    CImageFileSet set;
    ASSERT_TRUE(set.Open(game.Path("KKD"), 0, 0));
    FakeUiWindow window;
    window.imageSet = &set;
    LoggingMenu menu(window);

    EXPECT_EQ(menu.HitTest({0, 0}), MENU_NO_BUTTON) << "no hit map";
    menu.ClearHitMap();
    EXPECT_EQ(menu.HitTest({400, 300}), MENU_NO_BUTTON);
    ASSERT_TRUE(menu.SetHitMask("MASK.KKD"));
    const struct {
        Point p;
        int want;
    } cases[] = {
        {{0, 0}, 0},     {{1, 0}, 7},     {{1, 1}, 7},      {{3, 1}, 0},    {{4, 0}, MENU_NO_BUTTON},
        {{0, 2}, MENU_NO_BUTTON},         {{799, 599}, MENU_NO_BUTTON},    {{-1, 0}, MENU_NO_BUTTON},
        {{800, 0}, MENU_NO_BUTTON},       {{0, 600}, MENU_NO_BUTTON},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.p.x << "," << c.p.y);
        EXPECT_EQ(menu.HitTest(c.p), c.want);
    }
    menu.disabled = {7};
    EXPECT_EQ(menu.HitTest({1, 0}), MENU_NO_BUTTON) << "a disabled button is not hit";
    EXPECT_FALSE(menu.SetHitMask("NONE.KKD"));
    EXPECT_EQ(menu.HitTest({0, 0}), MENU_NO_BUTTON);
}

struct NavCase {
    const char* name;
    int focus, hover, key;
    std::set<int> disabled;
    int want;
};

TEST(SysMenu, ArrowKeysFollowTheNeighbourTable) {
    // Buttons 0 1 / 2 3; button 2's second choices lead on, or back to itself.
    const NavCase cases[] = {
        {"nothing focused: the initial focus", MENU_NO_BUTTON, MENU_NO_BUTTON, VK_DOWN, {}, 1},
        {"first choice", 0, MENU_NO_BUTTON, VK_RIGHT, {}, 1},
        {"from the highlighted button", MENU_NO_BUTTON, 0, VK_DOWN, {}, 2},
        {"disabled: the second choice", 0, MENU_NO_BUTTON, VK_DOWN, {2}, 3},
        {"all disabled: gives up after 63 steps", 0, MENU_NO_BUTTON, VK_UP, {2}, MENU_NO_BUTTON},
        {"back at the start: stays", 1, MENU_NO_BUTTON, VK_LEFT, {2}, 1},
        {"a neighbour beyond the 64 buttons", 3, MENU_NO_BUTTON, VK_RIGHT, {}, MENU_NO_BUTTON},
        {"initial focus disabled, no way on", MENU_NO_BUTTON, MENU_NO_BUTTON, VK_UP, {1}, MENU_NO_BUTTON},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FakeUiWindow window;
        LoggingMenu menu(window);
        menu.Run();
        //                 button  up down left right up2 down2 left2 right2
        ASSERT_TRUE(menu.SetNavEntry(0, 2, 2, 1, 1, 0, 0, 0, 0));
        ASSERT_TRUE(menu.SetNavEntry(1, 3, 3, 2, 0, 1, 1, 1, 1));
        ASSERT_TRUE(menu.SetNavEntry(2, 0, 0, 3, 3, 2, 3, 1, 3));
        ASSERT_TRUE(menu.SetNavEntry(3, 1, 1, 2, 200, 3, 3, 3, 3));
        EXPECT_FALSE(menu.SetNavEntry(64, 0, 0, 0, 0, 0, 0, 0, 0));
        menu.SetInitialFocus(1);
        menu.SetFocus(c.focus);
        menu.SetHover(c.hover);
        menu.disabled = c.disabled;
        menu.OnKeyDown(c.key);
        EXPECT_EQ(menu.Focus(), c.want);
        EXPECT_EQ(menu.Hover(), MENU_NO_BUTTON);
        EXPECT_EQ(menu.log.find("H255"), std::string::npos) << menu.log;
    }
}

TEST(SysMenu, KeysAndPressesActOnTheRightButton) {
    FakeUiWindow window;
    LoggingMenu menu(window);
    menu.Run();

    // Esc with no button held by Enter presses nothing.
    menu.SetFocus(4);
    menu.OnKeyDown(VK_ESCAPE);
    EXPECT_EQ(menu.log, "N4");
    EXPECT_EQ(menu.LastButton(), MENU_NO_BUTTON);
    menu.OnKeyUp(VK_ESCAPE);

    // Enter acts once however long it is held; Esc then presses the held button.
    menu.log.clear();
    menu.SetFocus(5);
    menu.OnKeyDown(VK_RETURN);
    menu.OnKeyDown(VK_RETURN);
    EXPECT_EQ(menu.log, "P5 B5");
    menu.OnEscKeyDown(VK_ESCAPE);
    EXPECT_EQ(menu.log, "P5 B5 N5 P5 B5");
    menu.OnEscKeyUp(VK_ESCAPE);
    menu.OnKeyUp(VK_RETURN);
    EXPECT_EQ(menu.Focus(), MENU_NO_BUTTON) << "Esc let go of the held button";

    // Any key held blocks mouse presses until a key comes up.
    menu.ClearHitMap();
    menu.log.clear();
    menu.OnKeyDown(VK_F1);
    menu.OnLButtonDown(0, {10, 10});
    EXPECT_EQ(menu.log, "");
    menu.OnKeyUp(VK_F1);

    // Enter acts on the highlighted button when nothing is focused; releasing
    // it leaves that button focused.
    menu.SetHover(6);
    menu.OnKeyDown(VK_RETURN);
    menu.OnKeyUp(VK_RETURN);
    EXPECT_EQ(menu.log, "P6 B6 H6");
    EXPECT_EQ(menu.Focus(), 6);
}

TEST(SysMenu, FlushRepaintsTheUnionOfWhatWasDrawn) {
    FakeUiWindow window;
    LoggingMenu menu(window);
    EXPECT_FALSE(menu.Flush());
    menu.AddDirtyRect(100, 50, 200, 60);
    menu.AddDirtyRect(10, 80, 150, 90);
    EXPECT_TRUE(menu.Flush());
    EXPECT_FALSE(menu.Flush());
    ASSERT_EQ(window.repaints.size(), 1u);
    EXPECT_EQ(window.repaints[0], (Rect{10, 50, 200, 90}));

    // Opening, then one pass in the opening state.
    EXPECT_TRUE(menu.Open());
    EXPECT_EQ(menu.State(), MENU_STATE_OPENING);
    EXPECT_TRUE(menu.Update(0, {}));
    EXPECT_TRUE(menu.IsActive());
}

}  // namespace
