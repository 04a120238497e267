#include "ui/message/button_bar.h"

#include "core/game_app.h"
#include "msg_fixture.h"
#include "tests/support/scoped_value.h"
#include "ui/message/msg_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The bar as every window carries it: opened by showing the window.
struct BarFixture : MsgFixture {
    BarFixture() { SetUp(); }
    // The bar draws into window 0's frame; this window stands for window 0.
    bool SetUp(const char* frame = "FRAME.kkp") {
        const bool ok = text.Setup(frame, "BAR.kkp", "IND.kkp", "MASK.KKD");
        // Setup may have put a new frame surface in place, so the window's pointer is taken again
        // after each call, failed ones included.
        window.windowFrame = text.FrameSurface();
        return ok;
    }
    // The look a button shows, read back from the cell colour in the frame.
    int Look(int b) {
        // Each button has four cells, counted from cell 1: button 5 in look 2 is cell 1 + 20 + 2 =
        // 23. A colour matching none of the four gives -1.
        const uint32_t p = PixelOf(*text.FrameSurface(), ButtonX(b) + 1, 11);
        for (int look = 0; look < 4; ++look)
            if (p == CellRgb(1 + 4 * b + look)) return look;
        return -1;
    }
    bool Highlighted(int b) {
        // For button 2 this asks for red of at least 199 and green of 34 or 35, so a green one
        // short of 33 + b still passes.
        const uint32_t p = PixelOf(*text.FrameSurface(), ButtonX(b) + 1, 11);
        return (p >> 16) >= 199 && ((p >> 8) & 0xFF) >= uint32_t(33 + b - 1) && ((p >> 8) & 0xFF) <= uint32_t(33 + b);
    }
    int Indicator() {
        const uint32_t p = PixelOf(*text.FrameSurface(), 361, 11);
        for (int c = 0; c < 7; ++c)
            if (p == IndicatorRgb(c)) return c;
        return -1;
    }
    // The default pointer is off the buttons, so a plain pass hovers nothing.
    void Pass(uint32_t now, Point p = {0, 500}) { text.Update(now, p); }
    static Point At(int b) { return {ButtonX(b) + 5, 20}; }

    CMsgText text{window, host};
};

constexpr int N = BAR_LOOK_NORMAL, H = BAR_LOOK_HOVER, P = BAR_LOOK_PRESSED, D = BAR_LOOK_DISABLED;

TEST(ButtonBar, OpeningShowsEachButtonInTheLookItsStateGives) {
    // The eight looks stand in button order. Going by the cases, 3 follows the backlog, 4
    // skipping, 5 auto mode, 6 loading and 7 saving. quickSaveEnabled turns 7 off only while
    // skipping; quickSaveInWaits turns it off when not skipping.
    const struct {
        const char* what;
        void (*set)(FakeMsgHost&);
        int want[8];
    } cases[] = {
        {"plain", [](FakeMsgHost&) {}, {N, N, N, N, N, N, N, N}},
        {"no backlog", [](FakeMsgHost& h) { h.hasBacklog = false; }, {N, N, N, D, N, N, N, N}},
        {"skipping", [](FakeMsgHost& h) { h.skipping = true; }, {N, N, N, N, P, N, N, N}},
        {"skipping without quick save", [](FakeMsgHost& h) { h.skipping = true, h.quickSaveEnabled = false; },
         {N, N, N, N, P, N, N, D}},
        {"quick save off, not skipping", [](FakeMsgHost& h) { h.quickSaveEnabled = false; }, {N, N, N, N, N, N, N, N}},
        {"Shift held", [](FakeMsgHost& h) { h.shiftHeld = true; }, {N, N, N, N, P, N, N, N}},
        {"Ctrl skipping", [](FakeMsgHost& h) { h.ctrlSkipping = true; }, {N, N, N, N, P, N, N, N}},
        {"read-skip request", [](FakeMsgHost& h) { h.skipReadsOnly = true, h.readSkipFlags = 2; },
         {N, N, N, N, P, N, N, N}},
        {"read-skip button ignores plain skipping", [](FakeMsgHost& h) { h.skipReadsOnly = true, h.skipping = true; },
         {N, N, N, N, N, N, N, N}},
        {"auto", [](FakeMsgHost& h) { h.autoMode = true; }, {N, N, N, N, N, P, N, N}},
        {"quick load off", [](FakeMsgHost& h) { h.quickLoadEnabled = false; }, {N, N, N, N, N, N, D, N}},
        {"the wait forbids loading", [](FakeMsgHost& h) { h.waitAllowsSaveLoad = false; }, {N, N, N, N, N, N, D, N}},
        {"no quick save in waits", [](FakeMsgHost& h) { h.quickSaveInWaits = false; }, {N, N, N, N, N, N, N, D}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A new fixture for each case, with the host set before Show, so the looks come from
        // opening alone and no Update is involved.
        BarFixture f;
        c.set(f.host);
        f.text.Show();
        ASSERT_TRUE(f.text.IsActive());
        EXPECT_EQ(f.text.State(), MENU_STATE_RUNNING);
        for (int b = 0; b < 8; ++b) EXPECT_EQ(f.Look(b), c.want[b]) << "button " << b;
    }
}

TEST(ButtonBar, RunningRedrawsWhatChanged) {
    BarFixture f;
    f.text.Show();
    f.Pass(1000);
    // The steps build on one another: a flag stays as set until a later step changes it. "skip
    // off" leaves quick save off too, yet button 7 is normal again, because that flag counts only
    // while skipping; from the next step on it stays disabled through quickSaveInWaits.
    const struct {
        const char* what;
        void (*set)(FakeMsgHost&);
        int want[8];
    } steps[] = {
        {"skip on", [](FakeMsgHost& h) { h.skipping = true; }, {N, N, N, N, P, N, N, N}},
        {"quick save off while skipping", [](FakeMsgHost& h) { h.quickSaveEnabled = false; }, {N, N, N, N, P, N, N, D}},
        {"and on again", [](FakeMsgHost& h) { h.quickSaveEnabled = true; }, {N, N, N, N, P, N, N, N}},
        {"skip off", [](FakeMsgHost& h) { h.skipping = false, h.quickSaveEnabled = false; }, {N, N, N, N, N, N, N, N}},
        {"no quick save in waits", [](FakeMsgHost& h) { h.quickSaveInWaits = false; }, {N, N, N, N, N, N, N, D}},
        {"auto on", [](FakeMsgHost& h) { h.autoMode = true; }, {N, N, N, N, N, P, N, D}},
        {"auto off", [](FakeMsgHost& h) { h.autoMode = false; }, {N, N, N, N, N, N, N, D}},
        {"loading forbidden", [](FakeMsgHost& h) { h.waitAllowsSaveLoad = false; }, {N, N, N, N, N, N, D, D}},
        {"backlog gone", [](FakeMsgHost& h) { h.hasBacklog = false; }, {N, N, N, D, N, N, D, D}},
    };
    uint32_t now = 1000;
    for (const auto& s : steps) {
        SCOPED_TRACE(s.what);
        s.set(f.host);
        f.Pass(now += 17);
        for (int b = 0; b < 8; ++b) EXPECT_EQ(f.Look(b), s.want[b]) << "button " << b;
    }
}

TEST(ButtonBar, HoverHighlightsAndLeavingRestores) {
    BarFixture f;
    f.text.Show();
    f.Pass(1000, BarFixture::At(2));
    EXPECT_TRUE(f.Highlighted(2));
    f.Pass(1017, {0, 500});
    EXPECT_EQ(f.Look(2), N);
    // Skipping starts in the same pass as the hover, so leaving has to draw the look of the
    // present state, not one remembered from before the hover.
    f.host.skipping = true;
    f.Pass(1034, BarFixture::At(4));
    EXPECT_TRUE(f.Highlighted(4)) << "skip on, hovered";
    f.Pass(1051, {0, 500});
    EXPECT_EQ(f.Look(4), P) << "skip on shows its on look when left";
}

TEST(ButtonBar, IndicatorRunsOnTheVirtualClock) {
    const int WAIT = ENGINE_STATE_WAIT_INPUT;
    // The cells go round in eight frames: at 200 ms a frame, 1000 and 1100 show 3, 1200 shows 4,
    // and 2600 is at 3 again after a full round of 1600 ms. Auto mode holds cell 1 even during an
    // input wait.
    const struct {
        const char* what;
        int32_t state;
        bool skip, autoOn;
        uint32_t step;
        // The cell shown after each step from 1000 on; the bar opens at frame 1 of 2 3 4 5 6 5 4 3.
        std::vector<int> want;
    } cases[] = {
        {"input wait: 200 ms a frame", WAIT, false, false, 100, {3, 3, 4, 4, 5, 5, 6, 6, 5, 5, 4, 4, 3, 3, 2, 2, 3}},
        {"skipping: 100 ms a frame", -1, true, false, 100, {3, 4, 5, 6, 5, 4, 3, 2, 3, 4}},
        {"auto mode: idle", WAIT, false, true, 100, {1, 1, 1}},
        {"running: idle", -1, false, false, 100, {1, 1, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        BarFixture f;
        f.host.engineState = c.state;
        f.host.skipping = c.skip;
        f.host.autoMode = c.autoOn;
        f.text.Show();
        for (size_t i = 0; i < c.want.size(); ++i) {
            f.Pass(1000 + uint32_t(i) * c.step);
            EXPECT_EQ(f.Indicator(), c.want[i]) << "step " << i;
        }
    }
}

TEST(ButtonBar, ButtonsActWhenPressed) {
    const struct {
        int button;
        bool readsOnly;
        std::vector<std::string> want;
    } cases[] = {
        {BAR_QUIT, false, {"close"}},
        {BAR_TITLE, false, {"confirm2 タイトルに戻ります"}},
        {BAR_CONFIG, false, {"config"}},
        {BAR_BACKLOG, false, {"backlog"}},
        {BAR_SKIP, false, {"send32802"}},
        {BAR_SKIP, true, {"send32811"}},
        {BAR_AUTO, false, {"send32803"}},
        {BAR_LOAD, false, {"load"}},
        {BAR_SAVE, false, {}},  // only pending
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        BarFixture f;
        f.host.skipReadsOnly = c.readsOnly;
        f.text.Show();
        f.text.OnLButtonDown(0, BarFixture::At(c.button));
        // The log is not cleared after Show, so this also checks that opening the bar logs
        // nothing.
        EXPECT_EQ(f.host.log, c.want);
        EXPECT_EQ(f.text.IsSavePending(), c.button == BAR_SAVE);
    }
}

TEST(ButtonBar, TheTitleQuestionReturnsOnYesOnly) {
    for (const bool yes : {false, true}) {
        BarFixture f;
        f.text.Show();
        f.text.OnLButtonDown(0, BarFixture::At(BAR_TITLE));
        // The press only hands the host a callback; without one there is nothing to call below.
        ASSERT_TRUE(f.host.confirmAnswer);
        f.host.log.clear();
        f.host.confirmAnswer(yes);
        EXPECT_EQ(f.host.log, yes ? std::vector<std::string>{"to title"} : std::vector<std::string>{});
    }
}

TEST(ButtonBar, DisabledButtonsCannotBePressed) {
    BarFixture f;
    f.host.hasBacklog = false;
    f.host.quickLoadEnabled = false;
    // Quick save being off disables its button only while skipping, so both are set.
    f.host.skipping = true;
    f.host.quickSaveEnabled = false;
    f.text.Show();
    for (int b : {BAR_BACKLOG, BAR_LOAD, BAR_SAVE}) {
        EXPECT_EQ(f.text.HitTest(BarFixture::At(b)), MENU_NO_BUTTON) << b;
        f.text.OnLButtonDown(0, BarFixture::At(b));
    }
    EXPECT_FALSE(f.text.IsSavePending());
    // A press on a disabled button counts as one beside the buttons and may post an end of
    // skipping, depending on a setting this test leaves alone. Entries starting with "post" are
    // therefore allowed; a button's own action is not.
    for (const auto& entry : f.host.log) EXPECT_EQ(entry.rfind("post", 0), 0u) << entry;
}

TEST(ButtonBar, SaveOpensOnTheNextPassOnlyWhileSavingIsOn) {
    const struct {
        const char* what;
        bool quickSave;
        std::vector<std::string> wantLog;
    } cases[] = {
        {"saving on", true, {"snapshot", "save"}},
        // A save asked for while saving is off must not open later by itself.
        {"saving off", false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        BarFixture f;
        // With skipping off the button can be pressed even when this is false, so the request is
        // accepted and it is the pass that drops it.
        f.host.quickSaveEnabled = c.quickSave;
        f.text.Show();
        f.text.OnLButtonDown(0, BarFixture::At(BAR_SAVE));
        EXPECT_TRUE(f.text.IsSavePending());
        EXPECT_TRUE(f.host.log.empty());
        f.Pass(1000);
        EXPECT_FALSE(f.text.IsSavePending());
        // Saving comes on after the request is used up; the second pass must add neither a late
        // save nor a repeated one.
        f.host.quickSaveEnabled = true;
        f.Pass(1017);
        EXPECT_EQ(f.host.log, c.wantLog);
    }
}

TEST(ButtonBar, APressBesideTheButtonsEndsSkippingWhenTheSettingAllows) {
    // Skipping of read text counts as running only when bit 0 of readSkip is set: 3 posts 32811, 2
    // does nothing. With readsOnly set, plain skipping is ignored, as the last case shows.
    const struct {
        uint32_t clickEnds;
        bool readsOnly, skipping;
        uint8_t readSkip;
        std::vector<std::string> want;
    } cases[] = {
        {1, false, true, 0, {"post32802"}},
        {0, false, true, 0, {}},
        {1, false, false, 0, {}},
        {1, true, false, 3, {"post32811"}},
        {1, true, false, 2, {}},   // requested but not reading read text yet
        {1, true, true, 0, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.clickEnds << c.readsOnly << c.skipping << int(c.readSkip));
        // theApp outlives the test, so the setting is put back at the end of each round.
        ScopedValue<uint32_t> setting(theApp.m_SysSettings[SYS_CLICK_ENDS_SKIP], c.clickEnds);
        BarFixture f;
        f.host.skipReadsOnly = c.readsOnly;
        f.host.skipping = c.skipping;
        f.host.readSkipFlags = c.readSkip;
        f.text.Show();
        f.text.OnLButtonDown(0, {600, 300});
        EXPECT_EQ(f.host.log, c.want);
    }
}

TEST(ButtonBar, DrawingShowsWhereWindowZeroIs) {
    BarFixture f;
    f.host.framePosition = {50, 500};
    // This window is moved away from window 0 at {50, 500}, so a repaint at the wrong place would
    // show. The auto cell is ten pixels down the frame, giving 510.
    f.text.MoveTo(300, 0);
    f.text.Show();
    f.Pass(1000);
    f.window.repaints.clear();
    f.host.autoMode = true;
    f.Pass(1017);
    const Rect want{ButtonX(BAR_AUTO) + 50, 510, ButtonX(BAR_AUTO) + BAR_CELL + 50, 510 + BAR_CELL};
    ASSERT_EQ(f.window.repaints.size(), 1u);
    EXPECT_EQ(f.window.repaints[0], want);

    // Opening and closing draw there too, beyond this window's own repaint.
    const auto repaintsBelow = [&f] {
        int n = 0;
        // This window lies at y 0, so a repaint whose top is 500 or more is taken as one for
        // window 0's frame.
        for (const Rect& r : f.window.repaints) n += r.top >= 500;
        return n;
    };
    f.window.repaints.clear();
    f.text.Hide();
    EXPECT_EQ(repaintsBelow(), 1);
    f.window.repaints.clear();
    f.text.Show();
    EXPECT_EQ(repaintsBelow(), 1);
}

TEST(ButtonBar, ASecondSetupClosesTheBarBeforeItsSurfacesGo) {
    BarFixture f;
    f.text.Show();
    ASSERT_TRUE(f.text.IsActive());
    ASSERT_TRUE(f.SetUp());
    EXPECT_FALSE(f.text.IsActive());
    EXPECT_FALSE(f.text.IsShown());
    f.Pass(1000);
    f.text.Show();
    ASSERT_TRUE(f.text.IsActive());
    EXPECT_EQ(f.Look(BAR_AUTO), N) << "drawn into the new frame";

    f.window.repaints.clear();
    EXPECT_FALSE(f.SetUp("NOFRAME.kkp"));
    EXPECT_FALSE(f.text.IsActive());
    ASSERT_FALSE(f.window.repaints.empty());
    EXPECT_EQ(f.window.repaints.back(), (Rect{0, 0, FRAME_W, FRAME_H})) << "the window that went is repainted away";
    EXPECT_FALSE(f.text.IsSetUp());
    // With no frame loaded, neither Show nor a pass may open the bar.
    f.text.Show();
    f.Pass(1017);
    EXPECT_FALSE(f.text.IsActive());
}

TEST(ButtonBar, AnotherWindowsBarIsRebound) {
    BarFixture f;
    // Shares f's window and host but has its own Setup; its bar still draws into f's frame.
    CMsgText other(f.window, f.host);
    ASSERT_TRUE(other.Setup("FRAME.kkp", "BAR.kkp", "IND.kkp", "MASK.KKD"));
    other.Show();
    ASSERT_EQ(other.GetLayer(BAR_LAYER_FRAME), f.text.FrameSurface()) << "the bar draws into window 0's frame";

    const bool wasOpen = other.IsActive();
    // The second Setup replaces the frame that other's bar draws into, so the bar is closed before
    // it and reopened after, and only if it was open.
    other.CloseBar();
    ASSERT_TRUE(f.SetUp());
    if (wasOpen) other.ReopenBar();
    EXPECT_TRUE(other.IsActive());
    EXPECT_EQ(other.GetLayer(BAR_LAYER_FRAME), f.text.FrameSurface());
    other.Update(1000, BarFixture::At(BAR_CONFIG));
    EXPECT_EQ(f.Look(BAR_AUTO), N);
}

TEST(ButtonBar, AWindowWithoutSheetsShowsWithoutABar) {
    MsgFixture f;
    CMsgText text(f.window, f.host);
    ASSERT_TRUE(text.Setup("FRAME.kkp", nullptr, nullptr, nullptr));
    text.Show();
    EXPECT_TRUE(text.IsShown());
    EXPECT_FALSE(text.IsActive());
    // There is no bar to hover here, and the pass still has to run.
    text.Update(1000, {10, 10});
}

}  // namespace
