/*
 * Drives the yes/no dialog through the menu manager with simulated mouse and keys, then checks the
 * answers it gave, the pixels on screen and the fake window's flags and variables. Ask sets the
 * mode, opens the dialog and collects whatever the callback delivers; the inherited input helpers
 * make passes of the clock, and RunToEnd continues them until no menu is open. Several tests loop
 * over cases on one fixture, so a case must close its menus before the next one opens.
 */
#include "menus_fixture.h"
#include "ui/menus/confirm_menu.h"
#include "ui/menus/title_menu.h"

#include <functional>
#include <string>

namespace {

using tools::ConfirmButtonBox;
using tools::MenuLookColour;


struct ConfirmFixture : MenusFixture {
    // The callback appends, so an answer given twice would show as two elements instead of hiding
    // behind the first. It captures this fixture, which must therefore outlive a dialog that can
    // still answer.
    bool Ask(int mode, const char* text = "") {
        manager.SetMode(MENU_CONFIRM, mode);
        answers.clear();
        return manager.OpenConfirm(text, [this](int answer) { answers.push_back(answer); });
    }
    CConfirmMenu& Menu() { return *static_cast<CConfirmMenu*>(manager.Menu(MENU_CONFIRM)); }
    std::vector<int> answers;
};

TEST_F(ConfirmFixture, EachWayOfAnsweringGivesItsAnswerAndPutsThePictureBack) {
    const struct {
        const char* name;
        std::function<void(ConfirmFixture&)> act;
        int answer;
    } cases[] = {
        {"click yes", [](ConfirmFixture& f) { f.Click(ConfirmButtonBox(0)); }, 1},
        {"click no", [](ConfirmFixture& f) { f.Click(ConfirmButtonBox(1)); }, 0},
        {"Enter on the first focus", [](ConfirmFixture& f) { f.Key(VK_RETURN); }, 1},
        {"Right then Enter", [](ConfirmFixture& f) { f.Key(VK_RIGHT); f.Key(VK_RETURN); }, 0},
        {"Left, Left then Enter", [](ConfirmFixture& f) { f.Key(VK_LEFT); f.Key(VK_LEFT); f.Key(VK_RETURN); }, 1},
        {"hover no then Enter",
         [](ConfirmFixture& f) {
             // Earlier cases leave the pointer on the no button, so it is parked first to make the
             // next move a real one. The Enter case above relies on the opposite: a pointer merely
             // resting there must not take the focus from yes.
             f.Point(795, 595);
             f.Point(ConfirmButtonBox(1).cx(), ConfirmButtonBox(1).cy());
             f.Pass();
             f.Key(VK_RETURN);
         },
         0},
        {"Esc", [](ConfirmFixture& f) { f.Key(VK_ESCAPE); }, 0},
        {"right click", [](ConfirmFixture& f) { f.RightClick(); }, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(Ask(CONFIRM_QUESTION));
        Pass();
        ASSERT_EQ(Menu().State(), MENU_STATE_RUNNING);
        const tools::MenuBox panel = tools::ConfirmPanelBox();
        // One pixel lies just inside the panel's corner and one just outside. They match once the
        // dialog has gone, so a difference here comes from the panel itself.
        EXPECT_NE(Shown(panel.x + 1, panel.y + 1), Shown(panel.x - 1, panel.y - 1)) << "the dialog is shown";
        EXPECT_TRUE(answers.empty());
        c.act(*this);
        RunToEnd();
        EXPECT_EQ(answers, std::vector<int>{c.answer});
        EXPECT_EQ(Shown(panel.x + 1, panel.y + 1), Shown(panel.x - 1, panel.y - 1)) << "the picture under it is back";
        EXPECT_FALSE(manager.IsAnyOpen());
    }
}

TEST_F(ConfirmFixture, TheYesButtonIsHighlightedAtOpeningAndFollowsThePointer) {
    ASSERT_TRUE(Ask(CONFIRM_QUIT));
    Pass();
    const auto yes = ConfirmButtonBox(0), no = ConfirmButtonBox(1);
    // The last argument of MenuLookColour is the look: 0 is normal and 1 highlighted. Checking
    // both buttons shows that the highlight moves and is not merely added.
    EXPECT_TRUE(NearColour(Shown(yes), MenuLookColour(0, 0, 1)));
    EXPECT_TRUE(NearColour(Shown(no), MenuLookColour(0, 1, 0)));
    Point(no.cx(), no.cy());
    Pass();
    EXPECT_TRUE(NearColour(Shown(no), MenuLookColour(0, 1, 1)));
    EXPECT_TRUE(NearColour(Shown(yes), MenuLookColour(0, 0, 0)));
}

TEST_F(ConfirmFixture, AModeOutsideTheTableIsRefused) {
    // CONFIRM_MODE_COUNT is the first value past the table, and the mode before it must still
    // open, as the last check shows.
    for (int mode : {-1, int(CONFIRM_MODE_COUNT), 255}) {
        SCOPED_TRACE(mode);
        EXPECT_FALSE(Ask(mode));
        EXPECT_FALSE(manager.IsAnyOpen());
        EXPECT_EQ(manager.StackDepth(), 0);
        RunToEnd();
        EXPECT_TRUE(answers.empty()) << "no answer comes";
    }
    EXPECT_TRUE(Ask(CONFIRM_QUICK_LOAD)) << "the last row opens";
}

TEST_F(ConfirmFixture, TheQuickSaveNoticeTakesNoInputAndSaysYesAfterTwoSeconds) {
    ASSERT_TRUE(Ask(CONFIRM_QUICK_SAVE_NOTICE));
    Pass();
    const uint32_t opened = now;
    // These four inputs use nine passes, 153 ms of the notice's time, and none may answer or close
    // it.
    Click(ConfirmButtonBox(1));
    Key(VK_RETURN);
    Key(VK_ESCAPE);
    RightClick();
    // Stops one 17 ms pass short of the limit, so that the notice is still open when checked
    // below.
    while (now - opened < CConfirmMenu::NOTICE_MS - 17) {
        ASSERT_TRUE(answers.empty()) << now - opened;
        Pass();
    }
    EXPECT_TRUE(manager.IsAnyOpen());
    RunToEnd();
    EXPECT_EQ(answers, std::vector<int>{1});
}

TEST_F(ConfirmFixture, YesToTheQuickLoadQuestionSwitchesQuickSaveAndLoadOff) {
    for (int answer : {0, 1}) {
        SCOPED_TRACE(answer);
        window.quickSave = window.quickLoad = true;
        ASSERT_TRUE(Ask(CONFIRM_QUICK_LOAD, "ロードしますか？"));
        Pass();
        // Button 0 is yes and button 1 is no, the reverse of the answer values.
        Click(ConfirmButtonBox(answer == 1 ? 0 : 1));
        RunToEnd();
        EXPECT_EQ(answers, std::vector<int>{answer});
        EXPECT_EQ(window.quickSave, answer == 0);
        EXPECT_EQ(window.quickLoad, answer == 0);
    }
}

TEST_F(ConfirmFixture, YesEndsATitleScreenUnderTheQuestion) {
    for (int answer : {0, 1}) {
        SCOPED_TRACE(answer);
        ASSERT_TRUE(manager.OpenTitle(7));
        Pass();
        ASSERT_TRUE(Ask(CONFIRM_QUIT));
        Pass();
        Click(ConfirmButtonBox(answer == 1 ? 0 : 1));
        // A fixed number of passes, as after a no the title stays open and RunToEnd would use up
        // its whole limit.
        for (int i = 0; i < 5; ++i) Pass();
        EXPECT_EQ(manager.IsOpen(MENU_TITLE), answer == 0);
        EXPECT_TRUE(window.variables.empty()) << "the title's result is not written";
        manager.ResetMenu(MENU_TITLE);
        RunToEnd();
    }
}

TEST_F(ConfirmFixture, OnlyATextShorterThan255BytesIsKept) {
    // 254 is the longest text kept. One of 255 is dropped whole, not cut, and the dialog opens all
    // the same.
    for (size_t length : {0u, 254u, 255u, 300u}) {
        SCOPED_TRACE(length);
        const std::string text(length, 'a');
        ASSERT_TRUE(Ask(CONFIRM_QUESTION, text.c_str()));
        EXPECT_EQ(Menu().Text(), length < 255 ? text : "");
        Pass();
        Key(VK_ESCAPE);
        RunToEnd();
    }
}

}  // namespace
