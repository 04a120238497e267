#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "core/game_app.h"
#include "core/virtual_keys.h"
#include "app/main_ui_window.h"
#include "graphics/msg_window_set_base.h"
#include "tests/app/input_fixture.h"
#include "tests/scenario_stage/fake_msg_windows.h"
#include "ui/layer/sys_menu.h"
#include "ui/layer/sys_menu_manager.h"

namespace {

using platform::EventType;
using InputRoutes = InputFixture;

// Colours in the 0xRRGGBB form ShownPixel returns, the same as the last three numbers of each
// define_click_area below.
constexpr uint32_t RED = 0xFF0000, BLUE = 0x0000FF, BLACK = 0;
// The engine's state while a scenario stands in run_click_areas; tests assert it first, so that a
// script that failed to get there is not taken for a routing failure.
constexpr int32_t OP_RUN_CLICK_AREAS = 0x85;

// Two areas, red 0 and blue 1, enabled by variables 10 and 11, then a wait
// (or a poll) with these flags.
std::string TwoAreas(int flags) {
    // The area goes to variable 80 and the code to 81. Variable 82 becomes 1 once run_click_areas
    // is passed, and the long wait then keeps the scenario alive while the test reads them. In the
    // flags, 2 waits instead of polling, 1 lets the player cancel a wait or a poll on release, and
    // 4 makes a poll look at releases; so 3 is a wait that a right click cancels.
    return R"(
    set_var_count 99
    fill_vars 10, 11, 1
    define_click_area 0, 100, 100, 200, 150, 1, 10, 255, 0, 0
    define_click_area 1, 300, 100, 400, 150, 1, 11, 0, 0, 255
    run_click_areas 80, 81, 2, )" +
           std::to_string(flags) + R"(
    set_var 82, 1
    wait 100000000
)";
}

// IN_0 and IN_1 are the middles of the two areas, NOWHERE lies in the picture but in neither area,
// and OUTSIDE is left of the picture.
constexpr Point IN_0{150, 125}, IN_1{350, 125}, NOWHERE{700, 550}, OUTSIDE{-10, 300};

TEST_F(InputRoutes, TheWaitHighlightsTheAreaUnderTheCursor) {
    Start(TwoAreas(2), IN_0);
    ASSERT_EQ(Engine().GetState(), OP_RUN_CLICK_AREAS) << m_program.Messages();
    EXPECT_EQ(ShownPixel(150, 125), RED);
    Move(IN_1);
    EXPECT_EQ(ShownPixel(150, 125), BLACK) << "the old highlight drawn away";
    // An area's right and bottom edges are exclusive: area 1 runs from 300 to 400 and 100 to 150,
    // so (399, 149) is its last pixel and (400, 149) is already outside.
    EXPECT_EQ(ShownPixel(399, 149), BLUE);
    EXPECT_EQ(ShownPixel(400, 149), BLACK);
    Move(NOWHERE);
    EXPECT_EQ(ShownPixel(350, 125), BLACK);
}

TEST_F(InputRoutes, TheHighlightFollowsTheViewOffset) {
    Start("create_slot 3, 1000, 800\nshow_slot 3, 100, 50\n" + TwoAreas(2), IN_0);
    ASSERT_EQ(Engine().GetState(), OP_RUN_CLICK_AREAS) << m_program.Messages();
    // The cursor moves in window coordinates while ShownPixel reads the slot's. With the view at
    // (100, 50) the window's (150, 125) is the slot's (250, 175), and area 0 covers 200 to 300 by
    // 150 to 200 there, which makes (299, 199) its last pixel.
    EXPECT_EQ(ShownPixel(250, 175), RED) << "the area's corner on the slot is its window corner plus the view";
    EXPECT_EQ(ShownPixel(299, 199), RED);
    EXPECT_EQ(ShownPixel(150, 125), BLACK);
    // The click is given in window coordinates too; it answers the wait, which takes the highlight
    // away.
    Click(IN_0);
    EXPECT_EQ(ShownPixel(250, 175), BLACK);
}

TEST_F(InputRoutes, AWaitEndsOnAClickEnterOrACancellingRightClick) {
    // The expected result is variable 80, an area's number or -1 for none, and the code is
    // variable 81, 1 for an answer and -1 for a cancel. A cancel still stores the area under the
    // cursor. Where the wait goes on, both are still 0, as nothing has been stored.
    struct Case {
        const char* why;
        int flags;
        void (*act)(InputRoutes&);
        bool ended;
        int result, code;
    } cases[] = {
        {"a click on an area", 2, [](InputRoutes& t) { t.Click(IN_1); }, true, 1, 1},
        {"a click beside them", 2, [](InputRoutes& t) { t.Click(NOWHERE); }, true, -1, 1},
        {"a click outside the picture", 2, [](InputRoutes& t) { t.Click(OUTSIDE); }, false, 0, 0},
        {"Enter answers the keys' choice", 2,
         [](InputRoutes& t) {
             // The cursor stays on area 0 while the arrow moves the keys' choice to area 1, so the
             // result 1 shows that Enter goes by the choice and not by the cursor.
             t.Key(VK_RIGHT);
             t.Key(VK_RETURN);
         },
         true, 1, 1},
        {"but a click answers the area it is on", 2,
         [](InputRoutes& t) {
             // The reverse of the case above: the keys have chosen area 1, yet the click on area 0
             // gives 0.
             t.Key(VK_RIGHT);
             t.Click(IN_0);
         },
         true, 0, 1},
        {"Enter without one answers the area at the corner", 2, [](InputRoutes& t) { t.Key(VK_RETURN); }, true, -1,
         1},
        {"a right click cancels in the cancelling mode", 3, [](InputRoutes& t) { t.Click(IN_1, 2); }, true, 1, -1},
        {"and not in the other", 2, [](InputRoutes& t) { t.Click(IN_1, 2); }, false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        Start(TwoAreas(c.flags), IN_0);
        ASSERT_EQ(Engine().GetState(), OP_RUN_CLICK_AREAS) << m_program.Messages();
        c.act(*this);
        // Lets the scenario get past run_click_areas to set variable 82; where the wait should
        // hold, these passes show that it does.
        Run();
        EXPECT_EQ(Var(82), c.ended ? 1 : 0);
        EXPECT_EQ(Var(80), c.result);
        EXPECT_EQ(Var(81), c.code);
        if (c.ended) {
            EXPECT_EQ(ShownPixel(150, 125), BLACK) << "the highlight is taken away";
            EXPECT_FALSE(Areas().IsWaiting());
        }
        m_program.EndMainWindow();
    }
}

TEST_F(InputRoutes, APollStoresTheAreaAndTheInputOfTheMoment) {
    using Act = void (*)(InputRoutes&);
    // Here the result can also be -2, for a cursor outside the picture with no choice made by
    // keys. The code is 0 for no input, 2 for a confirming one and -1 for a cancel. Without flag 4
    // a held Esc or a right click gives -1 even though flag 1 is not set; with flag 4, Esc needs
    // it.
    struct Case {
        const char* why;
        int flags;
        Point cursor;
        Act act;
        int result, code;
    } cases[] = {
        {"the area under the cursor", 0, IN_1, nullptr, 1, 0},
        {"none", 0, NOWHERE, nullptr, -1, 0},
        {"outside the picture", 0, OUTSIDE, nullptr, -2, 0},
        {"outside, but the keys chose", 0, OUTSIDE, [](InputRoutes& t) { t.Key(VK_RIGHT); }, 0, 0},
        {"left button held", 0, IN_1, [](InputRoutes& t) { t.Deliver(EventType::ButtonDown, 1, 350, 125); }, 1, 2},
        {"Enter held", 0, IN_1, [](InputRoutes& t) { t.Deliver(EventType::KeyDown, VK_RETURN); }, 1, 2},
        {"Esc held", 0, IN_1, [](InputRoutes& t) { t.Deliver(EventType::KeyDown, VK_ESCAPE); }, 1, -1},
        {"right button pressed", 0, IN_1, [](InputRoutes& t) { t.Click(IN_1, 2); }, 1, -1},
        {"on release: Enter let go", 4, IN_1, [](InputRoutes& t) { t.Key(VK_RETURN); }, 1, 2},
        {"on release: a click", 4, IN_1, [](InputRoutes& t) { t.Click(IN_1); }, 1, 2},
        {"on release: Enter held is nothing yet", 4, IN_1,
         [](InputRoutes& t) { t.Deliver(EventType::KeyDown, VK_RETURN); }, 1, 0},
        {"on release: Esc let go cancels", 5, IN_1, [](InputRoutes& t) { t.Key(VK_ESCAPE); }, 1, -1},
        {"on release: but only with the cancel flag", 4, IN_1, [](InputRoutes& t) { t.Key(VK_ESCAPE); }, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // A poll looks once and goes on, so the input has to be delivered before the first
        // instruction runs; after Start it would come too late.
        Start(TwoAreas(c.flags), c.cursor, [&] {
            if (c.act) c.act(*this);
        });
        EXPECT_EQ(Var(82), 1) << "the scenario goes on at once";
        EXPECT_EQ(Var(80), c.result);
        EXPECT_EQ(Var(81), c.code);
        // (A cursor outside has the frame tick let the buttons go after the poll.)
        if (c.cursor.x >= 0) {
            // If a latch stayed set, a second poll would take the same click or the same release
            // of Enter for a new one.
            EXPECT_FALSE(theInput->IsPressed(VK_LBUTTON) || theInput->IsReleased(VK_LBUTTON) ||
                         theInput->IsReleased(VK_RETURN))
                << "the poll takes the latches";
        }
        // Holds for every case, also the one where Esc is let go without the cancel flag and the
        // poll reports 0: an unused cancel must not be left for the next poll.
        EXPECT_EQ(theMainWnd->m_bCancelKey, 0);
        m_program.EndMainWindow();
    }
}

// A menu that only notes what it is given.
class LogMenu : public CSysMenu {
public:
    // The log belongs to the fixture and is held by reference, so it has to outlive the menu. Each
    // note ends in a space, which is why the expected strings do too.
    LogMenu(CUiWindow& window, std::string& log) : CSysMenu(window), m_log(log) {}
    void OnLButtonDown(unsigned, Point) override { m_log += "ldown "; }
    void OnLButtonUp(unsigned, Point) override { m_log += "lup "; }
    void OnRButtonDown(unsigned, Point) override { m_log += "rdown "; }
    void OnRButtonUp(unsigned, Point) override { m_log += "rup "; }
    void OnMButtonDown(unsigned, Point) override { m_log += "mdown "; }
    void OnMButtonUp(unsigned, Point) override { m_log += "mup "; }
    bool OnMouseMove(unsigned, Point) override {
        m_log += "move ";
        return true;
    }
    void OnMouseWheel(unsigned, int delta, Point) override { m_log += "wheel" + std::to_string(delta) + " "; }
    void OnKeyDown(int key) override { m_log += "down" + std::to_string(key) + " "; }
    void OnKeyUp(int key) override { m_log += "up" + std::to_string(key) + " "; }

private:
    std::string& m_log;
};

// One event and what an open menu should note of it. The value is a key code, a button (1 left, 2
// right, 4 middle), a wheel delta or a command number, depending on the type; the point is in
// window coordinates and means nothing for keys.
struct Route {
    const char* why;
    EventType type;
    int value;
    Point pt;
    // Compared just in the test that goes through ROUTES; the tables of the other tests leave it
    // empty and bring their own expectation.
    const char* menuGets;
};

// These are sent one after another to the same open menu, and nothing lets go of Ctrl, Shift or a
// pressed button in between unless a row does so itself.
const Route ROUTES[] = {
    {"arrow", EventType::KeyDown, VK_RIGHT, {}, "down39 "},
    {"Enter", EventType::KeyDown, VK_RETURN, {}, "down13 "},
    {"Ctrl", EventType::KeyDown, VK_CONTROL, {}, "down17 "},
    {"Shift", EventType::KeyDown, VK_SHIFT, {}, "down16 "},
    {"Esc let go", EventType::KeyUp, VK_ESCAPE, {}, "up27 "},
    {"left button", EventType::ButtonDown, 1, IN_1, "ldown "},
    {"left button let go", EventType::ButtonUp, 1, IN_1, "lup "},
    {"right button", EventType::ButtonDown, 2, OUTSIDE, "rdown "},
    {"right button let go", EventType::ButtonUp, 2, IN_1, "rup "},
    {"middle button", EventType::ButtonDown, 4, IN_1, "mdown "},
    {"middle button let go", EventType::ButtonUp, 4, IN_1, "mup "},
    {"mouse", EventType::MouseMove, 0, IN_1, "move "},
    {"wheel", EventType::Wheel, 120, IN_1, "wheel120 "},
};

class MenuRoutes : public InputRoutes {
protected:
    // The two areas' wait, Ctrl-free and with the right click opening the game
    // menu outside the picture; the logging menu in the game menu's place.
    void StartWaiting() {
        // Start comes first because it creates the main window, and the menu manager and the flag
        // set below belong to that window.
        Start(TwoAreas(3), IN_0);
        ASSERT_EQ(Engine().GetState(), OP_RUN_CLICK_AREAS) << m_program.Messages();
        theMainWnd->m_bRightClickMenu = 1;
        // The logging menus are built on this UI window by reference, so the fixture keeps it
        // until after the main window has ended.
        m_ui = std::make_unique<CMainUiWindow>(*theMainWnd);
        theMainWnd->m_pMenuMgr->SetMenu(MENU_GAME, std::make_unique<LogMenu>(*m_ui, m_log));
    }
    void Send(const Route& r) {
        // A release is preceded by its press, as with a real key or button, so a test of a release
        // sees the effects of both.
        if (r.type == EventType::KeyUp) Deliver(EventType::KeyDown, r.value);
        if (r.type == EventType::ButtonUp) Deliver(EventType::ButtonDown, r.value, r.pt.x, r.pt.y);
        // Keeps the host's own cursor at the point the event carries, for code that asks the host
        // where the cursor is.
        if (r.type == EventType::ButtonDown || r.type == EventType::ButtonUp || r.type == EventType::MouseMove ||
            r.type == EventType::Wheel)
            m_host.WarpCursor(r.pt.x, r.pt.y);
        // Drops what the menu noted of the preparing press. The message windows' calls are not
        // cleared here, so in WindowRoutes a release shows up with its press, as in "down40 up40
        // ".
        m_log.clear();
        Deliver(r.type, r.value, r.pt.x, r.pt.y);
    }
    // The menu notes into this fixture's log, so the window goes first.
    void TearDown() override { m_program.EndMainWindow(); }

    std::unique_ptr<CMainUiWindow> m_ui;
    std::string m_log;
};

TEST_F(MenuRoutes, WithAMenuOpenEveryKeyAndButtonGoesToItAlone) {
    StartWaiting();
    ASSERT_TRUE(theMainWnd->m_pMenuMgr->OpenGameMenu());
    for (const Route& r : ROUTES) {
        SCOPED_TRACE(r.why);
        Send(r);
        EXPECT_EQ(m_log, r.menuGets);
    }
    // Nothing reached the game.
    EXPECT_EQ(Engine().GetState(), OP_RUN_CLICK_AREAS) << "the wait goes on";
    // The arrow in ROUTES would have made a choice and the mouse move to IN_1 would have moved the
    // highlight; -1 here and red on area 0 below show that neither got past the menu.
    EXPECT_EQ(Areas().KeyChoice(), -1);
    EXPECT_EQ(ShownPixel(150, 125), RED) << "the highlight stays where it was";
    EXPECT_EQ(theMainWnd->m_bCancelKey, 0);
    // Asked with false, IsSkipping also counts a held Ctrl; asked with true, it leaves Ctrl out
    // and tells of the skip mode alone. Ctrl is still down from ROUTES, so this is the form that
    // would notice it.
    EXPECT_FALSE(Engine().IsSkipping(false));
    EXPECT_EQ(Engine().GetReadSkipFlags(), 0);
}

TEST_F(MenuRoutes, F3QuickSavesOnItsReleaseAndNotUnderAMenu) {
    StartWaiting();
    theMainWnd->m_bQuickSaveEnabled = 1;
    Deliver(EventType::KeyDown, VK_F3);
    EXPECT_FALSE(CScenarioEngine::IsSlotUsed(50)) << "not on the press";
    Deliver(EventType::KeyUp, VK_F3);
    EXPECT_TRUE(CScenarioEngine::IsSlotUsed(50)) << m_program.Messages();
    // Opened through the main window this time; the log is cleared afterwards so that it holds
    // just the two F3 events, 114 being the code of VK_F3.
    ASSERT_TRUE(theMainWnd->OpenGameMenu());
    m_log.clear();
    Deliver(EventType::KeyDown, VK_F3);
    Deliver(EventType::KeyUp, VK_F3);
    EXPECT_EQ(m_log, "down114 up114 ");
    // Slot 50 is in use since the first save and could not show a second one, so the next slot is
    // looked at.
    EXPECT_FALSE(CScenarioEngine::IsSlotUsed(51));
}

TEST_F(MenuRoutes, WithoutAMenuTheGameTakesThem) {
    // Each case names one event and a test of the state it should leave behind, since without a
    // menu there is no log to compare.
    struct Case {
        Route route;
        bool (*done)(InputRoutes&);
    } cases[] = {
        {{"an arrow moves the keys' choice", EventType::KeyDown, VK_RIGHT, {}, ""},
         [](InputRoutes& t) { return t.Areas().KeyChoice() == 1; }},
        {{"Ctrl skips while held", EventType::KeyDown, VK_CONTROL, {}, ""},
         [](InputRoutes& t) { return t.Engine().IsSkipping(false) && !t.Engine().IsSkipping(true); }},
        {{"and stops when let go", EventType::KeyUp, VK_CONTROL, {}, ""},
         [](InputRoutes& t) { return !t.Engine().IsSkipping(false); }},
        {{"Shift asks for read skip while held", EventType::KeyDown, VK_SHIFT, {}, ""},
         [](InputRoutes& t) { return (t.Engine().GetReadSkipFlags() & 2) != 0; }},
        {{"and not when let go", EventType::KeyUp, VK_SHIFT, {}, ""},
         [](InputRoutes& t) { return t.Engine().GetReadSkipFlags() == 0; }},
        {{"Esc let go cancels the next poll", EventType::KeyUp, VK_ESCAPE, {}, ""},
         [](InputRoutes&) { return theMainWnd->m_bCancelKey == 1; }},
        {{"the mouse moves the highlight", EventType::MouseMove, 0, IN_1, ""},
         [](InputRoutes& t) { return t.ShownPixel(350, 125) == BLUE && t.ShownPixel(150, 125) == BLACK; }},
        {{"a right click in the picture opens no game menu", EventType::ButtonDown, 2, {400, 500}, ""},
         [](InputRoutes&) { return !theMainWnd->m_pMenuMgr->IsOpen(MENU_GAME); }},
        {{"outside it one does", EventType::ButtonDown, 2, OUTSIDE, ""},
         [](InputRoutes&) { return theMainWnd->m_pMenuMgr->IsOpen(MENU_GAME); }},
        {{"a right click answers the cancelling wait", EventType::ButtonDown, 2, IN_1, ""},
         [](InputRoutes& t) { return !t.Areas().IsWaiting() && t.Var(80) == 1 && t.Var(81) == -1; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.route.why);
        StartWaiting();
        Send(c.route);
        // No passes are run in between, so the effect has to be there as soon as the event has
        // been delivered, down to the variables the cancelled wait stores.
        EXPECT_TRUE(c.done(*this));
        // The right click outside the picture opens the logging menu itself, so the log is checked
        // just where no menu came up.
        if (!theMainWnd->IsAnyMenuOpen()) {
            EXPECT_EQ(m_log, "") << "no menu was open";
        }
        m_program.EndMainWindow();
    }
}

TEST_F(InputRoutes, WindowCommandsSwitchTheModes) {
    // LOADSYS sets variable 83 and returns to its caller. Variable 84 is set right after START's
    // wait_input, so it tells whether that wait has ended.
    AddScenario("LOADSYS", "set_var 83, 5\nreturn_scenario\n");
    Start("set_var_count 99\nwait_input 0, 0\nset_var 84, 1\nwait 100000000\n");
    // The few passes let the scenario act on a command, which the last one needs to run LOADSYS
    // and come back.
    const auto command = [this](int id) {
        Deliver(EventType::Command, id);
        Run(5);
    };
    command(32802);
    EXPECT_TRUE(Engine().IsSkipping(true)) << "skip on";
    command(32811);
    EXPECT_EQ(Engine().GetReadSkipFlags() & 2, 2) << "read skip on";
    EXPECT_FALSE(Engine().IsSkipping(true)) << "ends skip";
    // The same command switches read skip off again, and 32803 below does the same for auto mode;
    // both are toggles, so their order and number matter here.
    command(32811);
    EXPECT_EQ(Engine().GetReadSkipFlags() & 2, 0);
    command(32803);
    EXPECT_TRUE(Engine().IsAutoMode());
    command(32803);
    EXPECT_FALSE(Engine().IsAutoMode());

    command(32773);
    EXPECT_EQ(Var(84), 0) << "the system menus are off: the wait goes on";
    theApp.m_bSysMenusEnabled = 1;
    command(32773);
    EXPECT_EQ(Var(84), 1) << "the wait ends";
    EXPECT_EQ(Var(83), 5) << "LOADSYS ran first";
}

TEST_F(InputRoutes, EnterLetGoEndsSkipWhenTheSettingSaysSo) {
    Start("set_var_count 99\nwait 100000000\n");
    for (const uint32_t setting : {0u, 1u}) {
        SCOPED_TRACE(setting);
        theApp.m_SysSettings[SYS_CLICK_ENDS_SKIP] = setting;
        // Switched on anew in each round, so the second does not depend on what the first left.
        // With setting 0 the skip outlives Enter, with 1 it ends.
        Engine().SetSkipMode(true);
        Key(VK_RETURN);
        EXPECT_EQ(Engine().IsSkipping(true), setting == 0);
    }
}

// Message windows that note the player's input and the slides, with a show
// state the slides change.
class InputMsgWindows : public FakeMsgWindows {
public:
    // Kept apart from the windows because the screen takes ownership of them; the fixture holds
    // the state, sets it up and can still read it after the windows are gone.
    struct State {
        int show = MSG_SHOW_VISIBLE;
        bool backlog = false, sliding = false;
        std::vector<std::string> calls;
    };
    // The base class notes into the same list, so its slides and closes stand in order with the
    // input noted here. It is given the parameter and not m_s, which is not bound yet when the
    // base is constructed.
    explicit InputMsgWindows(State& state) : FakeMsgWindows(state.calls), m_s(state) {}
    void SlideHide(int w, bool hide) override {
        FakeMsgWindows::SlideHide(w, hide);
        // The new state counts at once, without a slide running. That is how Enter let go can
        // first bring the windows back and then reach them in the same delivery, noted as "in lup
        // ". One state serves all windows, so the window number does not matter.
        m_s.show = hide ? MSG_SHOW_HIDDEN : MSG_SHOW_VISIBLE;
    }
    int GetShowState(int) override { return m_s.show; }
    bool HasBacklog() override { return m_s.backlog; }
    // Set by a test alone; SlideHide leaves it as it is.
    bool IsAnySliding() override { return m_s.sliding; }
    void OnLButtonDown(unsigned, Point) override { m_s.calls.push_back("ldown"); }
    void OnLButtonUp(unsigned, Point) override { m_s.calls.push_back("lup"); }
    void OnMouseMove(unsigned, Point) override { m_s.calls.push_back("move"); }
    void OnKeyDown(int key) override { m_s.calls.push_back("down" + std::to_string(key)); }
    void OnKeyUp(int key) override { m_s.calls.push_back("up" + std::to_string(key)); }

private:
    State& m_s;
};

class WindowRoutes : public MenuRoutes {
protected:
    void StartWithWindows(int show) {
        StartWaiting();
        // Needs the screen of the window that StartWaiting has just created.
        theMainWnd->m_pScreen->AttachMsgWindows(std::make_unique<InputMsgWindows>(m_windows));
        theMainWnd->m_pMenuMgr->SetMenu(MENU_BACKLOG, std::make_unique<LogMenu>(*m_ui, m_log));
        // The state outlives the windows of one case, so the show state and the calls are set
        // anew, after attaching, which may have noted calls of its own. The backlog and sliding
        // flags are not reset and keep what a test gave them.
        m_windows.show = show;
        m_windows.calls.clear();
    }
    // What reached the windows, slides as "in" or "out" once for all eight.
    std::string Calls() const {
        std::string out;
        for (const std::string& c : m_windows.calls) {
            // Window 0 speaks for all: "slide_hide 0 1" gives "out ", while the same note for
            // window 3 matches neither line and is dropped by the prefix test below. Other calls
            // are copied with a space after them.
            if (c == "slide_hide 0 0") out += "in ";
            else if (c == "slide_hide 0 1") out += "out ";
            else if (c.rfind("slide_hide", 0) != 0) out += c + " ";
        }
        return out;
    }
    InputMsgWindows::State m_windows;
};

TEST_F(WindowRoutes, KeysAndClicksReachTheMessageWindowsOrBringThemBack) {
    const int VISIBLE = MSG_SHOW_VISIBLE, HIDDEN = MSG_SHOW_HIDDEN;
    // The show state is the one before the event. What the windows get includes the press that
    // Send puts before a release, and so does the end of the wait: hidden, Enter's press ends it
    // before the release brings the windows back.
    struct Case {
        Route route;
        int show;
        const char* windowsGet;
        bool waitEnds;  // the click-area wait under them
    } cases[] = {
        {{"Esc hides them", EventType::KeyDown, VK_ESCAPE, {}, ""}, VISIBLE, "out ", false},
        {{"Space brings them back", EventType::KeyDown, VK_SPACE, {}, ""}, HIDDEN, "in ", false},
        {{"Shift brings them back", EventType::KeyDown, VK_SHIFT, {}, ""}, HIDDEN, "in ", false},
        {{"but does not hide them", EventType::KeyDown, VK_SHIFT, {}, ""}, VISIBLE, "", false},
        {{"arrows reach them", EventType::KeyDown, VK_DOWN, {}, ""}, VISIBLE, "down40 ", false},
        {{"Enter reaches them and answers the wait", EventType::KeyDown, VK_RETURN, {}, ""}, VISIBLE, "down13 ",
         true},
        {{"hidden, Enter does not reach them", EventType::KeyDown, VK_RETURN, {}, ""}, HIDDEN, "", true},
        {{"a key let go reaches them", EventType::KeyUp, VK_DOWN, {}, ""}, VISIBLE, "down40 up40 ", false},
        {{"hidden, the arrows' release does not", EventType::KeyUp, VK_DOWN, {}, ""}, HIDDEN, "down40 ", false},
        // Back, they take the click that Enter's release stands for.
        {{"Enter let go brings them back", EventType::KeyUp, VK_RETURN, {}, ""}, HIDDEN, "in lup ", true},
        {{"a click reaches them and answers the wait", EventType::ButtonUp, 1, IN_1, ""}, VISIBLE, "ldown lup ",
         true},
        {{"hidden, a click only brings them back", EventType::ButtonUp, 1, IN_1, ""}, HIDDEN, "in ", false},
        {{"the mouse reaches them", EventType::MouseMove, 0, IN_1, ""}, VISIBLE, "move ", false},
        {{"a right click in the picture hides them", EventType::ButtonDown, 2, {400, 500}, ""}, VISIBLE, "out ",
         true},
        {{"hidden, one outside brings them back", EventType::ButtonDown, 2, OUTSIDE, ""}, HIDDEN, "in ", false},
        {{"Ctrl brings them back to skip", EventType::KeyDown, VK_CONTROL, {}, ""}, HIDDEN, "in ", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.route.why);
        StartWithWindows(c.show);
        Send(c.route);
        EXPECT_EQ(Calls(), c.windowsGet);
        // The wait has flags 3, so a right click in the picture both hides the windows and cancels
        // it, while one outside the picture leaves it running.
        EXPECT_EQ(!Areas().IsWaiting(), c.waitEnds);
        EXPECT_FALSE(theMainWnd->IsAnyMenuOpen()) << "a right click outside opens no game menu while hidden";
        m_program.EndMainWindow();
    }
}

TEST_F(WindowRoutes, ARightClickWhileTheWindowsSlideOpensNoGameMenu) {
    StartWithWindows(MSG_SHOW_VISIBLE);
    // Stays set for the whole test, so both the right click and Ctrl below meet windows that are
    // still sliding.
    m_windows.sliding = true;
    Send({"", EventType::ButtonDown, 2, OUTSIDE, ""});
    EXPECT_FALSE(theMainWnd->IsAnyMenuOpen());
    // The click is not lost: it still hides the windows, though it opens no menu.
    EXPECT_EQ(Calls(), "out ");
    Deliver(EventType::ButtonUp, 2, OUTSIDE.x, OUTSIDE.y);
    m_windows.calls.clear();
    // With visible windows at rest Ctrl would skip while held; during a slide it must not.
    Send({"", EventType::KeyDown, VK_CONTROL, {}, ""});
    EXPECT_FALSE(Engine().IsSkipping(false)) << "nor does Ctrl skip";
}

TEST_F(WindowRoutes, TheBacklogOpensOnTheWheelPageUpAndHomeWhenThereIsOne) {
    struct Case {
        Route route;
        // Whether the log has entries, whether the main window allows the backlog, and whether it
        // should open. It takes both of the first two, and from the wheel a positive delta: 120
        // opens it, -120 does not.
        bool backlog, allowed, opens;
    } cases[] = {
        {{"wheel away from the player", EventType::Wheel, 120, IN_1, ""}, true, true, true},
        {{"wheel towards the player", EventType::Wheel, -120, IN_1, ""}, true, true, false},
        {{"an empty log", EventType::Wheel, 120, IN_1, ""}, false, true, false},
        {{"not allowed", EventType::Wheel, 120, IN_1, ""}, true, false, false},
        {{"Page Up let go", EventType::KeyUp, VK_PRIOR, {}, ""}, true, true, true},
        {{"Home let go", EventType::KeyUp, VK_HOME, {}, ""}, true, true, true},
        {{"the backlog command", EventType::Command, 32812, {}, ""}, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.route.why);
        StartWithWindows(MSG_SHOW_VISIBLE);
        m_windows.backlog = c.backlog;
        theMainWnd->m_bBacklogAllowed = c.allowed;
        Send(c.route);
        EXPECT_EQ(theMainWnd->m_pMenuMgr->IsOpen(MENU_BACKLOG), c.opens);
        m_program.EndMainWindow();
    }
}

TEST_F(WindowRoutes, ReturningToTheTitleEndsTheWaitClosesTheWindowsAndRunsTitle) {
    // The long wait keeps TITLE the current scenario while its name and variable 85 are checked.
    AddScenario("TITLE", "set_var 85, 1\nwait 100000000\n");
    StartWithWindows(MSG_SHOW_VISIBLE);
    theMainWnd->ReturnToTitle();
    // ReturnToTitle is followed by a few passes so that TITLE's first instruction gets to run.
    Run(5);
    EXPECT_FALSE(Areas().IsWaiting());
    EXPECT_EQ(Engine().ScenarioName(), "TITLE.isf");
    EXPECT_EQ(Var(85), 1);
    const auto& calls = m_windows.calls;
    // The windows are numbered from 0 and there are eight, so a note for 7 shows that the closing
    // went on to the last one.
    EXPECT_NE(std::find(calls.begin(), calls.end(), "close 7"), calls.end());
    EXPECT_NE(std::find(calls.begin(), calls.end(), "close_select 7"), calls.end());
}

}  // namespace
