#pragma once
// The menu manager with its menus over a real stage and the menus' pictures
// in a temporary game, on the headless host (its cursor is where the tests
// point), with the program's globals made anew for the test. Input goes to
// the manager as the main window passes it on while a menu is open.
#include "core/input_state.h"
#include "core/virtual_keys.h"
#include "fake_ui_window.h"
#include "graphics/surface.h"
#include "resources/image_file_set.h"
#include "resources/save_file.h"
#include "tests/graphics/stage_fixture.h"
#include "tests/support/headless_program.h"
#include "tools/menus/menu_images.h"
#include "ui/layer/sys_menu_manager.h"

#include <gtest/gtest.h>

#include <cstring>

// A look drawn through the transparent copy may differ by one in each channel.
inline bool NearColour(uint32_t a, uint32_t b) {
    for (int shift = 0; shift < 24; shift += 8) {
        const int d = int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF);
        if (d < -1 || d > 1) return false;
    }
    return true;
}

// The pictures are drawn once for all the tests.
inline const std::vector<tools::PackFile>& MenuPictures() {
    static const std::vector<tools::PackFile> files = tools::MenuImageFiles();
    return files;
}

class MenuWindow : public FakeUiWindow {
public:
    CSurface* MenuBackground() override { return manager ? manager->Background() : nullptr; }
    CSurface* ThumbnailStrip() override { return manager ? manager->ThumbnailStrip() : nullptr; }
    CSysMenuManager* manager = nullptr;
};

// The manager and its menus over a real stage, with the given pictures in the
// game's image set; the window is MenuWindow or one derived from it.
template <class Window>
struct MenuDriverFixture : testing::Test {
    explicit MenuDriverFixture(const std::vector<tools::PackFile>& pictures) : screen(&stageWindow) {
        stageWindow.m_pScreen = &screen;
        EXPECT_TRUE(screen.Init());
        window.stage = &screen;
        program.Game().AddFolderPart("KKD", pictures);
        EXPECT_TRUE(imageSet.Open(program.Game().Path("KKD"), 0, 0));
        window.imageSet = &imageSet;
        // No fades: each screen shows its picture at once.
        window.effectSpeed = 100;
        window.manager = &manager;
        EXPECT_TRUE(manager.Create());
        theInput = new CInputState;
        // Somewhere no menu has a button.
        Point(795, 595);
    }

    // One pass of the main loop's menu update, `ms` after the last.
    bool Pass(uint32_t ms = 17) {
        now += ms;
        return manager.Update(now);
    }
    // Passes until no menu is open, at most n.
    void RunToEnd(int n = 200) {
        for (int i = 0; i < n && manager.StackDepth() > 0; ++i) Pass();
    }
    // The pointer moves there, and a pass sees it there.
    void Point(int x, int y) {
        program.Host().WarpCursor(x, y);
        manager.OnMouseMove(0, ::Point{x, y});
        Pass();
    }
    void Click(int x, int y) {
        Point(x, y);
        theInput->Press(VK_LBUTTON);
        manager.OnLButtonDown(0, {x, y});
        Pass();
        manager.OnLButtonUp(0, {x, y});
        theInput->Release(VK_LBUTTON);
        theInput->SetPressed(VK_LBUTTON, false);
        Pass();
    }
    void Click(const tools::MenuBox& b) { Click(b.cx(), b.cy()); }
    void RightClick() {
        theInput->Press(VK_RBUTTON);
        manager.OnRButtonDown(0, {795, 595});
        Pass();
        theInput->SetPressed(VK_RBUTTON, false);
        Pass();
    }
    void Key(int key) {
        manager.OnKeyDown(key);
        Pass();
        manager.OnKeyUp(key);
        Pass();
    }
    void Wheel(int delta) {
        manager.OnMouseWheel(0, delta, {795, 595});
        Pass();
    }
    // The pixel on screen as red, green, blue.
    uint32_t Shown(int x, int y) const {
        const CSurface* s = manager.Background();
        if (!s) return 0xFFFFFFFF;
        uint32_t p;
        std::memcpy(&p, s->Row(y) + size_t(x) * 4, 4);
        return p & 0x00FFFFFFu;
    }
    uint32_t Shown(const tools::MenuBox& b) const { return Shown(b.cx(), b.cy()); }

    HeadlessProgram program;
    FakeStageWindow stageWindow;
    CScreen screen;
    CImageFileSet imageSet;
    Window window;
    CSysMenuManager manager{window};
    uint32_t now = 1000;
};

struct MenusFixture : MenuDriverFixture<MenuWindow> {
    MenusFixture() : MenuDriverFixture(MenuPictures()) {}
};
