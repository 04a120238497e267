// An open menu with nothing moving in it lets the main loop sleep as a click
// wait does, and what moves in a menu keeps its time: the real program over
// the demo's pictures on the headless host, run pass by pass as the main loop
// runs, the sleep after each pass included.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "core/virtual_keys.h"
#include "tests/e2e/play_test.h"
#include "tools/menus/menu_images.h"
#include "tools/menus/slot_menu_images.h"
#include "ui/layer/sys_menu_manager.h"
#include "ui/menus/config_menu.h"
#include "ui/menus/confirm_menu.h"
#include "ui/menus/slot_panel_menu.h"

namespace {

namespace fs = std::filesystem;
using platform::EventType;

// The title screen, then four lines of text in window 0 (a backlog of several
// pages), each waiting for a click; the last wait allows the game menu and
// quick saves, which the end of each wait takes away again.
const std::string START = R"(
    set_flag_count 255
    set_var_count 99
    open_title_menu 30
    set_system_value 21, 0
)" + DemoWindowLines(1) + R"(
    numbered_message 0, 0, "一行目。"
    wait_input 1, 0
    numbered_message 1, 0, "{page}二行目。"
    wait_input 1, 0
    numbered_message 2, 0, "{page}三行目。"
    wait_input 1, 0
    numbered_message 3, 0, "{page}四行目。"
    enable_game_menu 1
    enable_quick_save 1
    wait_input 1, 0
    wait 100000000
)";

// Somewhere no menu has a button.
constexpr int AWAY_X = 1, AWAY_Y = 1;

class MenuIdleTest : public PlayTest {
protected:
    void SetUp() override {
        CopyGame(TM_DEMO_DIR);
        fs::remove(m_game.Path("ISF/START.isf"));
        AddStart(START);
    }
    // A new run of the program, without a save file, up to its first pass.
    bool Start() {
        m_program.EndMainWindow();
        RemoveSaveFile();
        m_loop = {};
        return m_program.SetMainWindow(std::make_unique<CMainWnd>()).CreateMainWindow() == 1 &&
               RunOnePass(m_host, m_loop);
    }

    CSysMenuManager& Menus() { return *theMainWnd->m_pMenuMgr; }
    // The sleep after the last pass and the next pass, as the main loop runs them.
    bool Step() {
        WaitAfterPass(m_host, m_loop);
        return RunOnePass(m_host, m_loop);
    }
    // Steps until the condition holds, for at most ms virtual milliseconds.
    bool StepUntil(const std::function<bool()>& done, uint32_t ms = 30000) {
        const uint32_t start = Now();
        while (!done()) {
            if (Now() - start > ms || !Step()) return false;
        }
        return true;
    }
    // The passes the loop runs in the next ms virtual milliseconds.
    int PassesIn(uint32_t ms) {
        const uint32_t end = Now() + ms;
        int passes = 0;
        while (Now() < end && Step()) ++passes;
        return passes;
    }
    bool IsRunning(int index) {
        const CSysMenu* menu = Menus().Menu(index);
        return menu && menu->IsActive() && menu->State() == MENU_STATE_RUNNING && !menu->IsMoving();
    }
    void At(uint32_t inMs, EventType type, int value = 0, int x = 0, int y = 0) {
        platform::HostEvent e;
        e.type = type;
        e.value = value;
        e.x = x;
        e.y = y;
        m_host.AddEvent(Now() + inMs, e);
    }
    void Press(uint32_t inMs, int button, const tools::MenuBox& b) {
        At(inMs, EventType::MouseMove, 0, b.cx(), b.cy());
        At(inMs, EventType::ButtonDown, button, b.cx(), b.cy());
        At(inMs + 40, EventType::ButtonUp, button, b.cx(), b.cy());
    }
    bool IsWaitingForAClick() const {
        return !theMainWnd->m_pMenuMgr->IsAnyOpen() &&
               theMainWnd->m_pEngine->GetState() == CScenarioEngine::WAIT_INPUT;
    }
    // Past the title to the last line's click wait.
    bool ToTheStory() {
        bool clicked = false;
        if (!StepUntil([&] { return StartFromTheTitle(m_host, clicked); }) ||
            !StepUntil([&] { return IsWaitingForAClick(); }))
            return false;
        for (int line = 0; line < 3; ++line) {
            Press(50, 1, {20, 420, 760, 160});
            if (!StepUntil([&] { return !IsWaitingForAClick(); }) || !StepUntil([&] { return IsWaitingForAClick(); }))
                return false;
        }
        return true;
    }
    // The game menu by a right click, then one of its buttons (none for -1).
    bool FromTheGameMenu(int button) {
        Press(20, 2, {400, 300, 0, 0});
        if (!StepUntil([&] { return IsRunning(MENU_GAME); })) return false;
        if (button >= 0) Press(20, 1, tools::GameMenuButtonBox(button));
        return true;
    }
    std::vector<uint32_t> Shown(const tools::MenuBox& b) const {
        std::vector<uint32_t> out;
        for (int y = b.y; y < b.y + b.h; ++y)
            for (int x = b.x; x < b.x + b.w; ++x) out.push_back(m_host.Frame()[size_t(y) * 800 + size_t(x)]);
        return out;
    }

    MainLoopState m_loop;
};

// Every menu, waiting with nothing moving, lets the loop sleep: a virtual
// second costs about ten passes, not a thousand. A pointer moved onto one of
// its buttons ends the sleep on its millisecond and shows the hover look at once.
TEST_F(MenuIdleTest, AnIdleMenuSleepsAndAHoverShowsAtOnce) {
    struct Case {
        const char* what;
        int menu;
        std::function<bool()> open;
        tools::MenuBox hover;
    };
    const Case cases[] = {
        {"title", MENU_TITLE, [] { return true; }, tools::TitleButtonBox(2)},
        {"game menu", MENU_GAME, [this] { return ToTheStory() && FromTheGameMenu(-1); },
         tools::GameMenuButtonBox(2)},
        {"save", MENU_SAVE, [this] { return ToTheStory() && FromTheGameMenu(0); },
         tools::SlotButtonBox(CSlotPanelMenu::BUTTON_BACK)},
        {"load", MENU_LOAD, [this] { return ToTheStory() && FromTheGameMenu(1); },
         tools::SlotButtonBox(CSlotPanelMenu::BUTTON_BACK)},
        {"configuration", MENU_CONFIG, [this] { return ToTheStory() && FromTheGameMenu(2); },
         tools::ConfigControlBox(CConfigMenu::ID_CANCEL)},
        {"backlog", MENU_BACKLOG, [this] { return ToTheStory() && FromTheGameMenu(3); },
         tools::BacklogButtonBox(5)},
        {"quit question", MENU_CONFIRM,
         [this] {
             At(20, EventType::Close);
             return true;
         },
         tools::ConfirmButtonBox(1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(Start()) << m_program.Messages();
        ASSERT_TRUE(c.open()) << m_program.Messages();
        ASSERT_TRUE(StepUntil([&] { return IsRunning(c.menu); })) << m_program.Messages();
        At(1, EventType::MouseMove, 0, AWAY_X, AWAY_Y);
        PassesIn(50);
        EXPECT_LE(PassesIn(1000), 15);
        const std::vector<uint32_t> before = Shown(c.hover);
        const uint32_t due = Now() + 37;
        At(37, EventType::MouseMove, 0, c.hover.cx(), c.hover.cy());
        while (Now() < due) ASSERT_TRUE(Step());
        EXPECT_EQ(Now(), due) << "the sleep ends at the move";
        EXPECT_NE(Shown(c.hover), before) << "the hover look shows at once";
        EXPECT_TRUE(IsRunning(c.menu));
    }
}

// What moves in a menu keeps its time while the loop sleeps around it: the
// game menu's buttons slide in and out every millisecond and end when they
// did, and the quick-save notice answers itself two seconds after it opened,
// with the loop asleep in between.
TEST_F(MenuIdleTest, WhatMovesInAMenuKeepsItsTime) {
    bool seenOpen = false;
    const auto closedAgain = [&](int menu) {
        return [&, menu] {
            seenOpen = seenOpen || Menus().IsOpen(menu);
            return seenOpen && !Menus().IsOpen(menu);
        };
    };
    struct Case {
        const char* what;
        std::function<bool()> setUp;  // before the time starts
        std::function<void()> act;    // events from now on
        std::function<bool()> done;
        uint32_t wantMs;  // from the act to done
        int minPasses, maxPasses;
    };
    const Case cases[] = {
        {"the game menu slides in", [] { return true; }, [&] { Press(0, 2, {400, 300, 0, 0}); },
         [&] { return IsRunning(MENU_GAME); }, 250, 250, 260},
        {"the game menu slides out", [&] { return FromTheGameMenu(-1); },
         [&] { Press(0, 1, tools::GameMenuButtonBox(4)); }, closedAgain(MENU_GAME), 251, 250, 260},
        {"the quick-save notice", [] { return true; },
         [&] {
             At(0, EventType::KeyDown, VK_F3);
             At(0, EventType::KeyUp, VK_F3);
             // The pointer moves meanwhile: the notice's time is its own, not a step of the sleep.
             At(45, EventType::MouseMove, 0, 300, 200);
         },
         closedAgain(MENU_CONFIRM), 2001, 3, 40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        seenOpen = false;
        ASSERT_TRUE(Start() && ToTheStory() && c.setUp()) << m_program.Messages();
        PassesIn(100);
        const uint32_t start = Now();
        c.act();
        int passes = 0;
        while (!c.done() && Now() - start < 10000 && Step()) ++passes;
        EXPECT_EQ(Now() - start, c.wantMs);
        EXPECT_GE(passes, c.minPasses);
        EXPECT_LE(passes, c.maxPasses);
    }
}

}  // namespace
