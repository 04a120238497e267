#include "menus_fixture.h"
#include "ui/menus/confirm_menu.h"
#include "ui/menus/title_menu.h"

#include <functional>

namespace {

using tools::TitleButtonBox;

// The variable the title is told to write; the tests expect results under this number and no
// other.
constexpr int RESULT_VAR = 12;

struct TitleFixture : MenusFixture {
    void OpenTitle() {
        ASSERT_TRUE(manager.OpenTitle(RESULT_VAR));
        Pass();
        ASSERT_EQ(Title().State(), MENU_STATE_RUNNING);
    }
    CTitleMenu& Title() { return *static_cast<CTitleMenu*>(manager.Menu(MENU_TITLE)); }
    // Stage slot 0 where the title's start button lies.
    uint32_t StagePixel() {
        // Reads the stage itself and not the menus' picture, so it tells whether the title left
        // its image behind for the game. Without a slot the value has its top byte set, which no
        // masked pixel can have.
        const CSurface* slot = screen.GetSlot(0);
        if (!slot) return 0xFFFFFFFF;
        uint32_t p;
        const tools::MenuBox b = TitleButtonBox(0);
        std::memcpy(&p, slot->Row(b.cy()) + size_t(b.cx()) * 4, 4);
        return p & 0x00FFFFFFu;
    }
};

// The result is not the button's index: button 0 gives 0, but button 3 gives 2. By keys, the first
// Down focuses button 0, Up wraps to 4 and a second Up reaches 3; four Rights from no focus also
// end on 3.
TEST_F(TitleFixture, TheTwoResultButtonsWriteTheirResultByMouseOrKeys) {
    const struct {
        const char* name;
        std::function<void(TitleFixture&)> act;
        int result;
    } cases[] = {
        {"click start", [](TitleFixture& f) { f.Click(TitleButtonBox(0)); }, 0},
        {"click the second start", [](TitleFixture& f) { f.Click(TitleButtonBox(3)); }, 2},
        {"Down focuses start, Enter", [](TitleFixture& f) { f.Key(VK_DOWN); f.Key(VK_RETURN); }, 0},
        {"Up wraps round to quit, Up again", [](TitleFixture& f) { f.Key(VK_DOWN); f.Key(VK_UP); f.Key(VK_UP); f.Key(VK_RETURN); }, 2},
        {"Right four times", [](TitleFixture& f) { for (int i = 0; i < 4; ++i) f.Key(VK_RIGHT); f.Key(VK_RETURN); }, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        window.variables.clear();
        OpenTitle();
        c.act(*this);
        RunToEnd();
        EXPECT_FALSE(manager.IsAnyOpen());
        // Comparing the whole map also catches a write to a second variable.
        EXPECT_EQ(window.variables, (std::map<int, int32_t>{{RESULT_VAR, c.result}}));
        EXPECT_EQ(StagePixel(), Shown(TitleButtonBox(0))) << "the game goes on from the title picture";
    }
}

TEST_F(TitleFixture, EscAndTheRightButtonLeaveTheTitleUp) {
    OpenTitle();
    Key(VK_ESCAPE);
    RightClick();
    for (int i = 0; i < 5; ++i) Pass();
    EXPECT_EQ(Title().State(), MENU_STATE_RUNNING);
    EXPECT_TRUE(window.variables.empty());
}

// Only the title's own result buttons write the result: a quick load that
// ends the screen leaves the loaded game's variable alone, and one that fails
// leaves the screen up.
TEST_F(TitleFixture, AQuickLoadEndsTheTitleWithoutWritingTheResult) {
    theSaveFile.Header().quickNoConfirm = 1;
    const struct {
        bool hasQuickSave;
        bool loadWorks;
        int loads;
        bool stillOpen;
    } cases[] = {{false, true, 0, true}, {true, true, 1, false}, {true, false, 1, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.hasQuickSave << c.loadWorks);
        window.hasQuickSave = c.hasQuickSave;
        window.quickLoadWorks = c.loadWorks;
        window.quickLoads = 0;
        window.quickSave = window.quickLoad = true;
        OpenTitle();
        const uint32_t stageBefore = StagePixel();
        Key(VK_F4);
        for (int i = 0; i < 3; ++i) Pass();
        EXPECT_EQ(window.quickLoads, c.loads);
        EXPECT_EQ(manager.IsOpen(MENU_TITLE), c.stillOpen);
        EXPECT_EQ(window.quickLoad, !c.loads);
        EXPECT_TRUE(window.variables.empty());
        EXPECT_EQ(StagePixel(), stageBefore) << "the loaded game keeps its picture";
        manager.ResetMenu(MENU_TITLE);
        RunToEnd();
    }
}

TEST_F(TitleFixture, F4AsksFirstUnlessTheQuickSwitchSaysNot) {
    window.hasQuickSave = true;
    OpenTitle();
    Key(VK_F4);
    ASSERT_TRUE(manager.IsOpen(MENU_CONFIRM));
    EXPECT_TRUE(manager.IsOpen(MENU_TITLE)) << "the title stays under the question";
    Key(VK_F4);
    EXPECT_EQ(manager.StackDepth(), 2) << "F4 while the question is open does nothing";
    Pass();
    Click(tools::ConfirmButtonBox(0));
    for (int i = 0; i < 5; ++i) Pass();
    EXPECT_EQ(window.quickLoads, 1);
    EXPECT_FALSE(manager.IsAnyOpen()) << "a yes ends the title";
    EXPECT_TRUE(window.variables.empty());
}

// The answer no, and a yes over a slot that cannot be loaded, keep the title.
TEST_F(TitleFixture, TheTitleStaysUnderAQuickLoadQuestionThatLoadsNothing) {
    window.hasQuickSave = true;
    window.quickLoadWorks = false;
    for (const int button : {1, 0}) {
        SCOPED_TRACE(button);
        window.quickLoads = 0;
        window.quickLoadAnswers.clear();
        OpenTitle();
        Key(VK_F4);
        ASSERT_TRUE(manager.IsOpen(MENU_CONFIRM));
        Pass();
        Click(tools::ConfirmButtonBox(button));
        for (int i = 0; i < 5; ++i) Pass();
        EXPECT_EQ(window.quickLoads, button == 0 ? 1 : 0);
        EXPECT_EQ(window.quickLoadAnswers, button == 0 ? std::vector<int>{} : std::vector<int>{0});
        EXPECT_FALSE(manager.IsOpen(MENU_CONFIRM));
        EXPECT_EQ(Title().State(), MENU_STATE_RUNNING) << "the title is up again";
        EXPECT_TRUE(window.variables.empty());
        manager.ResetMenu(MENU_TITLE);
        RunToEnd();
    }
}

TEST_F(TitleFixture, QuitAsksTheWindowAndTheTitleComesBack) {
    OpenTitle();
    Click(TitleButtonBox(4));
    // Quit only asks the window to close. The fake window counts the request and opens no dialog,
    // so the title must recover by itself.
    EXPECT_EQ(window.closes, 1);
    Pass();
    EXPECT_EQ(Title().State(), MENU_STATE_RUNNING) << "no question came: the title runs again";
    EXPECT_TRUE(window.variables.empty());
}

TEST_F(TitleFixture, TheConfigurationOpensOverTheTitleAndReturnsToIt) {
    OpenTitle();
    Click(TitleButtonBox(2));
    ASSERT_TRUE(manager.IsOpen(MENU_CONFIG));
    // Here the title stays on the stack below the configuration, whereas the game menu is not
    // returned to afterwards.
    EXPECT_EQ(manager.StackDepth(), 2);
    Pass();
    Key(VK_ESCAPE);
    for (int i = 0; i < 5; ++i) Pass();
    EXPECT_FALSE(manager.IsOpen(MENU_CONFIG));
    EXPECT_EQ(Title().State(), MENU_STATE_RUNNING);
    EXPECT_TRUE(window.variables.empty());
}

TEST_F(TitleFixture, ButtonsShowTheirLooks) {
    OpenTitle();
    const auto start = TitleButtonBox(0);
    // Look 0 is normal and 1 highlighted; moving the pointer off must bring the normal look back.
    EXPECT_TRUE(NearColour(Shown(start), tools::MenuLookColour(1, 0, 0)));
    Point(start.cx(), start.cy());
    EXPECT_TRUE(NearColour(Shown(start), tools::MenuLookColour(1, 0, 1)));
    Point(795, 595);
    EXPECT_TRUE(NearColour(Shown(start), tools::MenuLookColour(1, 0, 0)));
}

}  // namespace
