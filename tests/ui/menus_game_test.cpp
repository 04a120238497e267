/*
 * Checks the in-game menu whose buttons slide in and out over the stage, by comparing pixels at
 * the buttons' places with the expected looks or with the untouched game picture. OpenSlidIn
 * brings the menu to its running state, from which most of the tests here start; two others act
 * while the slide is still under way. Closing only begins the slide out, so further passes are
 * needed before the manager reports no open menu.
 */
#include "menus_fixture.h"
#include "ui/menus/game_menu.h"

namespace {

using tools::GameMenuButtonBox;
using tools::MenuLookColour;

struct GameMenuFixture : MenusFixture {
    CGameMenu& Menu() { return *static_cast<CGameMenu*>(manager.Menu(MENU_GAME)); }
    // Save, load and configuration in their normal looks; the backlog is
    // disabled, as there is no backlog screen to open.
    void ExpectSlidIn() {
        // Look 3 is the disabled one, expected for button 3 only. Button 4, close, is left out
        // because it does not slide in.
        for (int b = 0; b < 4; ++b)
            EXPECT_TRUE(NearColour(Shown(GameMenuButtonBox(b)), MenuLookColour(2, b, b == 3 ? 3 : 0))) << b;
    }
    // The game picture: the stage as it was, where no menu draws.
    uint32_t Game() const { return Shown(10, 10); }
    // The wait is bounded at 40 passes, or 680 ms, so a slide that never ends fails the test and
    // does not hang it. A failed ASSERT leaves only this helper, not the calling test.
    void OpenSlidIn() {
        ASSERT_TRUE(manager.OpenGameMenu());
        for (int i = 0; i < 40 && Menu().State() != MENU_STATE_RUNNING; ++i) Pass();
        ASSERT_EQ(Menu().State(), MENU_STATE_RUNNING);
    }
};

TEST_F(GameMenuFixture, TheButtonsSlideInAndOutAgain) {
    ASSERT_TRUE(manager.OpenGameMenu());
    Pass();
    EXPECT_EQ(Menu().State(), MENU_STATE_SUSPENDED) << "sliding in";
    EXPECT_TRUE(NearColour(Shown(GameMenuButtonBox(4)), MenuLookColour(2, 4, 0))) << "close is there at once";
    for (int i = 0; i < 40 && Menu().State() != MENU_STATE_RUNNING; ++i) Pass();
    ASSERT_EQ(Menu().State(), MENU_STATE_RUNNING);
    ExpectSlidIn();

    Click(GameMenuButtonBox(4));
    EXPECT_EQ(Menu().SlidePhase(), CGameMenu::SLIDE_OUT);
    RunToEnd();
    EXPECT_FALSE(manager.IsAnyOpen());
    for (int b = 0; b < 5; ++b) EXPECT_EQ(Shown(GameMenuButtonBox(b)), Game()) << "the game picture is back";
}

TEST_F(GameMenuFixture, ARightClickWhileSlidingEndsTheSlideAndASecondOneCloses) {
    ASSERT_TRUE(manager.OpenGameMenu());
    Pass();
    Pass();
    // Two passes in, the slide is still running, so this click is spent on ending it and does not
    // close the menu.
    RightClick();
    EXPECT_TRUE(manager.IsOpen(MENU_GAME));
    EXPECT_EQ(Menu().State(), MENU_STATE_RUNNING) << "the slide ended at once";
    ExpectSlidIn();
    RightClick();
    EXPECT_EQ(Menu().SlidePhase(), CGameMenu::SLIDE_OUT);
    RunToEnd();
    EXPECT_FALSE(manager.IsAnyOpen());
}

TEST_F(GameMenuFixture, EscClosesAndAClickWhileSlidingOutFinishesIt) {
    OpenSlidIn();
    Key(VK_ESCAPE);
    ASSERT_EQ(Menu().SlidePhase(), CGameMenu::SLIDE_OUT);
    Click(GameMenuButtonBox(2));
    EXPECT_FALSE(manager.IsOpen(MENU_CONFIG)) << "nothing can be chosen while the buttons leave";
    // Three passes are too few to prove a normal slide out; the small limit shows that the click
    // cut it short.
    RunToEnd(3);
    EXPECT_FALSE(manager.IsAnyOpen());
}

TEST_F(GameMenuFixture, SaveAndLoadAreDisabledWithoutQuickSaveAndLoad) {
    window.quickSave = window.quickLoad = false;
    OpenSlidIn();
    for (int b : {0, 1}) EXPECT_TRUE(NearColour(Shown(GameMenuButtonBox(b)), MenuLookColour(2, b, 3))) << b;
    Point(GameMenuButtonBox(0).cx(), GameMenuButtonBox(0).cy());
    EXPECT_TRUE(NearColour(Shown(GameMenuButtonBox(0)), MenuLookColour(2, 0, 3))) << "no highlight";
    Click(GameMenuButtonBox(0));
    EXPECT_TRUE(manager.IsOpen(MENU_GAME));
    // The keys pass over them: Down from nothing focuses configuration.
    Point(795, 595);
    Key(VK_DOWN);
    EXPECT_TRUE(NearColour(Shown(GameMenuButtonBox(2)), MenuLookColour(2, 2, 1)));
    // From button 2, up skips the disabled 1 and 0 and wraps to 4.
    Key(VK_UP);
    EXPECT_TRUE(NearColour(Shown(GameMenuButtonBox(4)), MenuLookColour(2, 4, 1))) << "up wraps past save";
}

TEST_F(GameMenuFixture, ConfigurationTakesItsPlaceAndClosingItReturnsToTheGame) {
    OpenSlidIn();
    // With nothing focused at first, three Downs go to save, load and then configuration, button
    // 2.
    Key(VK_DOWN);
    Key(VK_DOWN);
    Key(VK_DOWN);
    Key(VK_RETURN);
    ASSERT_TRUE(manager.IsOpen(MENU_CONFIG));
    Pass();
    Key(VK_ESCAPE);
    RunToEnd();
    EXPECT_FALSE(manager.IsAnyOpen()) << "not back to the game menu";
    EXPECT_EQ(Shown(GameMenuButtonBox(2)), Game());
}

}  // namespace
