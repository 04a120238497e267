// The test menu run by the real main window on the headless host: opened
// through the menu manager, driven with the mouse and the arrow keys, and
// checked by the frames the window shows and the button that answered.
#include "layer_test_menu.h"

#include "core/frame_timer.h"
#include "core/game_app.h"
#include "core/virtual_keys.h"
#include "app/main_wnd.h"
#include "tests/support/headless_program.h"
#include "tools/images/menu_images.h"
#include "tools/images/png_writer.h"
#include "tools/scenario/assembler.h"
#include "ui/layer/sys_menu_manager.h"

#include <gtest/gtest.h>

namespace {

constexpr int TEST_MENU = 7;  // the manager's spare index
// The highlighted look is half transparent: the panel shows through it.
const std::vector<LookColour> LOOKS = {{40, 40, 200, 255}, {200, 200, 40, 128}, {200, 40, 40, 255}};
const LookColour PANEL{0, 120, 0, 255};

// A look as drawn over the panel: each channel (panel x (256 - a) + look x a) >> 8.
uint32_t Bgr(const LookColour& c) {
    // Red goes to bits 16 to 23 and blue to the lowest byte. The half transparent look gives red
    // (0 x 128 + 200 x 128) >> 8 = 100, green 160 and blue 20. At alpha 255 the panel still counts
    // for 1/256, so a look's red of 40 comes out as 39.
    uint32_t bgr = 0;
    for (int i = 0; i < 3; ++i) bgr |= uint32_t((PANEL[size_t(i)] * (256 - c[3]) + c[size_t(i)] * c[3]) >> 8) << (16 - 8 * i);
    return bgr;
}

// Builds a game holding the menu's images, creates the main window and puts the test menu into its
// manager. The manager owns the menu; m_pMenu is a plain pointer for reading its state and answer.
class TestMenuRun : public testing::Test {
protected:
    void SetUp() override {
        m_program.Game().AddFolderPart(
            "KKD", {{TestMenuArt::MASK, WriteHitMask(TestMenuArt::BUTTONS)},
                    {TestMenuArt::SHEET, WriteButtonSheet(TestMenuArt::BUTTONS, LOOKS)},
                    {TestMenuArt::PANEL, WritePng(SolidPng(600, 300, PANEL[0], PANEL[1], PANEL[2], PANEL[3]))}});
        std::vector<std::string> errors;
        // The game's script only waits, so the picture under the menu stays the same and can be
        // compared before and after.
        const auto start = tools::AssembleScenarioFile("wait 100000000\n", &errors);
        ASSERT_TRUE(start);
        m_program.Game().AddFile("ISF/START.isf", *start);
        theApp.m_strTitle = "TestMenu";
        ASSERT_EQ(m_program.SetMainWindow(std::make_unique<CMainWnd>()).CreateMainWindow(), 1);
        m_pManager = theMainWnd->m_pMenuMgr.get();
        auto menu = std::make_unique<CTestMenu>(m_pManager->Window());
        // The pointer is taken before the move, which leaves the local one empty.
        m_pMenu = menu.get();
        m_pManager->SetMenu(TEST_MENU, std::move(menu));
    }

    // The frame is 800 pixels to a row; the top byte is no colour and is masked off.
    uint32_t Shown(int x, int y) const { return m_program.Host().Frame()[size_t(y) * 800 + size_t(x)] & 0xFFFFFF; }
    uint32_t ButtonShown(int b) const {
        const Rect& r = TestMenuArt::BUTTONS[size_t(b)];
        return Shown(r.left + 5, r.top + 5);
    }
    void Passes(int n) {
        for (int i = 0; i < n; ++i) ASSERT_TRUE(m_program.Pass(17));
    }
    void OpenAndWait() {
        ASSERT_TRUE(m_pManager->Open(TEST_MENU));
        // At most 100 passes of 17 ms, 1700 ms in all. Fade and slide need 400, so a menu that
        // hangs fails the check below instead of looping for ever.
        for (int i = 0; i < 100 && m_pMenu->State() != MENU_STATE_RUNNING; ++i) ASSERT_TRUE(m_program.Pass(17));
        ASSERT_EQ(m_pMenu->State(), MENU_STATE_RUNNING);
    }
    // Goes straight to the manager without a pass, so whatever a key changes on screen must be
    // shown by the handler itself.
    void Key(int key) {
        m_pManager->OnKeyDown(key);
        m_pManager->OnKeyUp(key);
    }

    HeadlessProgram m_program;
    CSysMenuManager* m_pManager = nullptr;
    CTestMenu* m_pMenu = nullptr;
};

TEST_F(TestMenuRun, OpensWithItsFadeAndSlideAndAnswersTheKeyboard) {
    // Taken from a place inside the panel but off the buttons. It is compared with the marker's
    // start too, which relies on the game showing one colour at both.
    const uint32_t before = Shown(150, 250);
    // Parks the cursor away from the buttons, so none opens highlighted.
    m_program.Host().WarpCursor(790, 590);
    const uint32_t t0 = theFrameTimer.m_dwNow;
    OpenAndWait();
    EXPECT_GE(theFrameTimer.m_dwNow - t0, TestMenuArt::FADE_MS + TestMenuArt::MOVE_MS);
    EXPECT_TRUE(theMainWnd->IsAnyMenuOpen());
    // Green 120 is 0x78, the panel's exact colour: nothing of the game shows through.
    EXPECT_EQ(Shown(150, 250), 0x007800u) << "the panel has faded in";
    EXPECT_EQ(Shown(TestMenuArt::MARKER_START.left + 5, 160), before) << "the marker left its start";
    // White at alpha 255 may end at 254, since 255 x 255 >> 8 = 254.
    EXPECT_GE(Shown(TestMenuArt::MARKER_END.left + 5, 160) >> 16, 0xFEu) << "and stands at its end";
    for (int b = 0; b < 3; ++b) EXPECT_EQ(ButtonShown(b), Bgr(LOOKS[0])) << b;

    // The mouse over the middle button highlights it; Right moves on from it.
    m_program.Host().WarpCursor(400, 420);
    Passes(1);
    EXPECT_EQ(ButtonShown(1), Bgr(LOOKS[1]));
    Key(VK_RIGHT);
    EXPECT_EQ(ButtonShown(1), Bgr(LOOKS[0]));
    EXPECT_EQ(ButtonShown(2), Bgr(LOOKS[1]));
    Key(VK_RIGHT);
    EXPECT_EQ(ButtonShown(0), Bgr(LOOKS[1])) << "the row wraps round";
    // Two steps left from button 0 go round to 2 and then to 1.
    Key(VK_LEFT);
    Key(VK_LEFT);
    EXPECT_EQ(ButtonShown(1), Bgr(LOOKS[1]));
    EXPECT_EQ(ButtonShown(0), Bgr(LOOKS[0]));

    // Down and up are sent apart, so the pressed look can be read in between. The answer is
    // already set by the key going down.
    m_pManager->OnKeyDown(VK_RETURN);
    EXPECT_EQ(ButtonShown(1), Bgr(LOOKS[2])) << "pressed";
    EXPECT_EQ(m_pMenu->Answer(), 1);
    m_pManager->OnKeyUp(VK_RETURN);
    // The menu is taken off the stack by the passes after the answer, not by the key itself.
    Passes(3);
    EXPECT_FALSE(theMainWnd->IsAnyMenuOpen());
    EXPECT_EQ(m_pManager->StackDepth(), 0);
    EXPECT_EQ(Shown(150, 250), before) << "the game is shown again";
}

TEST_F(TestMenuRun, AnswersTheMouseOnASecondOpening) {
    m_program.Host().WarpCursor(790, 590);
    OpenAndWait();
    // With nothing focused, the first key does not move but gives the focus to button 0.
    Key(VK_DOWN);
    EXPECT_EQ(ButtonShown(0), Bgr(LOOKS[1])) << "the first key focuses the initial button";
    m_pManager->OnKeyDown(VK_RETURN);
    m_pManager->OnKeyUp(VK_RETURN);
    EXPECT_EQ(m_pMenu->Answer(), 0);
    Passes(3);
    ASSERT_FALSE(theMainWnd->IsAnyMenuOpen());

    OpenAndWait();
    // Opening cleared the answer 0 of the first round.
    EXPECT_EQ(m_pMenu->Answer(), MENU_NO_BUTTON);
    for (int b = 0; b < 3; ++b) EXPECT_EQ(ButtonShown(b), Bgr(LOOKS[0])) << "drawn anew: " << b;
    m_program.Host().WarpCursor(650, 420);
    Passes(1);
    EXPECT_EQ(ButtonShown(2), Bgr(LOOKS[1]));
    // x = 500 lies in the gap between the middle button, which ends at 450, and the last, which
    // starts at 600.
    m_program.Host().WarpCursor(500, 420);
    Passes(1);
    EXPECT_EQ(ButtonShown(2), Bgr(LOOKS[0])) << "off the button: normal again";
    // The press carries its own position; the cursor still stands at 500.
    m_pManager->OnLButtonDown(0, {650, 420});
    EXPECT_EQ(ButtonShown(2), Bgr(LOOKS[2]));
    EXPECT_EQ(m_pMenu->Answer(), 2);
    Passes(3);
    EXPECT_FALSE(theMainWnd->IsAnyMenuOpen());
}

}  // namespace
