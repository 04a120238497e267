// The menus in the real program on the headless host: opened by the
// scenario and the window, answered with the mouse and keys as a player
// would, and what they change still there after a restart.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <string_view>

#include "core/virtual_keys.h"
#include "app/main_wnd.h"
#include "resources/save_file.h"
#include "state/var_array.h"
#include "scenario/scenario_engine.h"
#include "tests/e2e/bar_window.h"
#include "tests/support/headless_program.h"
#include "tools/menus/menu_images.h"
#include "tools/scenario/assembler.h"
#include "tools/sounds/wave_builder.h"
#include "ui/layer/sys_menu_manager.h"
#include "ui/menus/config_menu.h"

namespace {

using platform::EventType;

class MenusTest : public testing::Test {
protected:
    void MakeGame(std::string_view start) {
        m_program.Game().AddFile("QUELB.SUF", std::string_view("[StartUpInfo]\r\nTITLE=Menus Test\r\n"));
        auto images = tools::MenuImageFiles();
        const auto bar = bar_window::Files();
        images.insert(images.end(), bar.begin(), bar.end());
        m_program.Game().AddFolderPart("KKD", images);
        const std::vector<uint8_t> click(800, 0x20);
        std::vector<tools::PackFile> sounds;
        for (const char* name : {"TITLE01.wav", "TITLE02.wav", "TITLE03.wav"})
            sounds.push_back({name, sounds::MakePcmWave(1, 22050, 16, click)});
        m_program.Game().AddFolderPart("SE", sounds);
        Scenario("START", start);
    }
    void Scenario(std::string_view name, std::string_view source) {
        std::vector<std::string> errors;
        const auto file = tools::AssembleScenarioFile(source, &errors);
        ASSERT_TRUE(file) << name << ": " << (errors.empty() ? "" : errors[0]);
        m_program.Game().AddFile("ISF/" + std::string(name) + ".isf", *file);
    }
    // Pictures drawn transparently may come out a channel step below their colour.
    static bool Near(uint32_t got, uint32_t want) {
        for (int shift : {0, 8, 16})
            if (std::abs(int(got >> shift & 0xFF) - int(want >> shift & 0xFF)) > 1) return false;
        return true;
    }
    uint32_t Shown(int x, int y) const { return m_program.Host().Frame()[size_t(y) * 800 + size_t(x)] & 0xFFFFFF; }
    void Start() {
        ASSERT_EQ(m_program.SetMainWindow(std::make_unique<CMainWnd>()).CreateMainWindow(), 1) << m_program.Messages();
    }
    CSysMenuManager& Menus() { return *theMainWnd->m_pMenuMgr; }
    CScenarioEngine& Engine() { return *theMainWnd->m_pEngine; }
    // Passes until the menu runs, at most a few seconds of them.
    bool RunUntilRunning(int index) {
        for (int i = 0; i < 300; ++i) {
            const CSysMenu* menu = Menus().Menu(index);
            if (menu && menu->IsActive() && menu->State() == MENU_STATE_RUNNING) return true;
            if (!m_program.Pass(17)) return false;
        }
        return false;
    }
    void Passes(int n) {
        for (int i = 0; i < n && m_program.Pass(17); ++i) {
        }
    }
    void Click(const tools::MenuBox& b) {
        m_program.Deliver(EventType::MouseMove, 0, b.cx(), b.cy());
        m_program.Pass(17);
        m_program.Deliver(EventType::ButtonDown, 1, b.cx(), b.cy());
        m_program.Pass(30);
        m_program.Deliver(EventType::ButtonUp, 1, b.cx(), b.cy());
        m_program.Pass(17);
    }
    void Key(int key) {
        m_program.Deliver(EventType::KeyDown, key);
        m_program.Pass(30);
        m_program.Deliver(EventType::KeyUp, key);
        m_program.Pass(17);
    }

    HeadlessProgram m_program;
};

TEST_F(MenusTest, ConfigurationChangesAreStillThereAfterARestart) {
    MakeGame("set_var_count 50\nopen_config_menu\nwait 100000\n");
    Start();
    ASSERT_TRUE(RunUntilRunning(MENU_CONFIG)) << m_program.Messages();
    const int skipAtStart = theSaveFile.Header().skipMode;
    // Picks the mode that is not set, so the click is a real change whatever the default: from 0
    // it clicks ID_SKIP_READ and expects 1 after the restart, from any other value ID_SKIP_ALL and
    // 0.
    Click(tools::ConfigControlBox(skipAtStart ? CConfigMenu::ID_SKIP_ALL : CConfigMenu::ID_SKIP_READ));
    Click(tools::ConfigControlBox(CConfigMenu::ID_EFFECT_50));
    Click(tools::ConfigControlBox(CConfigMenu::ID_QUICK_CONFIRM));
    Click(tools::ConfigControlBox(CConfigMenu::ID_OK));
    Passes(40);
    EXPECT_FALSE(Menus().IsAnyOpen());
    EXPECT_EQ(Engine().Vars().Get(22), 50) << "the scenario sees the new effect speed";
    // The program ends without a word; the next run reads the file again.
    m_program.EndMainWindow();
    // The new window runs the same start scenario, which opens the configuration menu again; that
    // lets the test compare the menu's working copy with the file header.
    Start();
    const SaveFileHeader& h = theSaveFile.Header();
    EXPECT_EQ(h.skipMode, skipAtStart ? 0 : 1);
    EXPECT_EQ(h.effectSpeed, 50);
    EXPECT_EQ(h.quickNoConfirm, 1);
    ASSERT_TRUE(RunUntilRunning(MENU_CONFIG));
    EXPECT_EQ(static_cast<const CConfigMenu*>(Menus().Menu(MENU_CONFIG))->Working().effectSpeed, 50);
    EXPECT_EQ(m_program.Messages(), "");
}

TEST_F(MenusTest, TheQuitQuestionKeepsTheGameOnNoAndEndsItOnYes) {
    // The long wait keeps the scenario from reaching its end, so only the answer to the question
    // can close the window.
    MakeGame("set_var_count 10\nwait 100000\n");
    Start();
    Passes(3);
    m_program.Deliver(EventType::Close);
    ASSERT_TRUE(RunUntilRunning(MENU_CONFIRM)) << m_program.Messages();
    Key(VK_ESCAPE);
    Passes(5);
    EXPECT_FALSE(Menus().IsAnyOpen());
    EXPECT_TRUE(theMainWnd->HasWindow()) << "no keeps the game";
    m_program.Deliver(EventType::Close);
    ASSERT_TRUE(RunUntilRunning(MENU_CONFIRM));
    Click(tools::ConfirmButtonBox(0));
    Passes(40);
    EXPECT_FALSE(theMainWnd->HasWindow()) << "yes ends it";
}

TEST_F(MenusTest, TheScenariosQuestionStoresTheAnswerAndGoesOn) {
    for (int button : {0, 1}) {
        SCOPED_TRACE(button);
        // Variable 5 starts at 9, which is neither answer, so a 1 or 0 in it must have been stored
        // by the question. Variable 6 turns 1 only if the instruction after the question ran.
        MakeGame("set_var_count 10\nset_var 5, 9\nconfirm 5, \"question\", 0\nset_var 6, 1\nwait 100000\n");
        Start();
        ASSERT_TRUE(RunUntilRunning(MENU_CONFIRM)) << m_program.Messages();
        EXPECT_EQ(Engine().GetState(), 0xb3) << "the engine waits for the answer";
        Click(tools::ConfirmButtonBox(button));
        Passes(10);
        EXPECT_EQ(Engine().Vars().Get(5), button == 0 ? 1 : 0);
        EXPECT_EQ(Engine().Vars().Get(6), 1);
        // Ends this window before the next round writes its game and opens another.
        m_program.EndMainWindow();
    }
}

TEST_F(MenusTest, AQuestionOfAModeWithoutAPictureIsNoAndTheScenarioGoesOn) {
    // The 9 again tells a stored no from a variable left alone.
    MakeGame("set_var_count 10\nset_var 5, 9\nconfirm 5, \"question\", 5\nset_var 6, 1\nwait 100000\n");
    Start();
    Passes(10);
    EXPECT_FALSE(Menus().IsAnyOpen());
    EXPECT_EQ(Engine().Vars().Get(5), 0);
    EXPECT_EQ(Engine().Vars().Get(6), 1);
}

TEST_F(MenusTest, TheQuickSaveNoticeFollowsTheSaveAndGoesAfterTwoSeconds) {
    MakeGame("set_var_count 10\nenable_quick_save 1\nwait 100000\n");
    Start();
    // The scenario must have run enable_quick_save before the key is pressed.
    Passes(3);
    theMainWnd->OnQuickSaveKey();
    EXPECT_TRUE(theMainWnd->HasQuickSave()) << "the save is made before the notice";
    ASSERT_TRUE(RunUntilRunning(MENU_CONFIRM)) << m_program.Messages();
    Key(VK_ESCAPE);
    Click(tools::ConfirmButtonBox(1));
    // From the running notice, the key, the click and these passes take 47 + 64 + 1700 = 1811 ms,
    // still under two seconds. The 30 passes after the check add 510 ms and reach 2321 ms.
    // Changing the pass lengths in Key or Click shifts this margin.
    for (int i = 0; i < 100; ++i) m_program.Pass(17);
    EXPECT_TRUE(Menus().IsOpen(MENU_CONFIRM)) << "the notice takes no input";
    for (int i = 0; i < 30; ++i) m_program.Pass(17);
    EXPECT_FALSE(Menus().IsAnyOpen()) << "two seconds after it opened it has gone";
    EXPECT_EQ(m_program.Messages(), "");
}

// The button bar's title button asks first; no keeps the game as it was, yes
// closes the game's windows and starts the title scenario.
TEST_F(MenusTest, TheBarsTitleButtonAsksAndYesReturnsToTheTitle) {
    MakeGame("set_var_count 10\nfill_slot 0, 40, 80, 120\nshow_slot 0, 0, 0\n" + bar_window::SetupLines() +
             "open_msg_window 0\nmessage 0, \"abc\"\nwait_input 1, 0\nwait 100000\n");
    Scenario("TITLE", "set_var 7, 1\nfill_slot 0, 120, 40, 20\nshow_slot 0, 0, 0\nwait 100000\n");
    Start();
    Passes(30);
    const uint32_t stage = 40u << 16 | 80u << 8 | 120u, title = 120u << 16 | 40u << 8 | 20u;
    ASSERT_TRUE(bar_window::IsFrame(Shown(bar_window::ProbeX(), bar_window::ProbeY()))) << m_program.Messages();
    for (const int answer : {1, 0}) {
        SCOPED_TRACE(answer == 0 ? "yes" : "no");
        Click(bar_window::ButtonBox(bar_window::BUTTON_TITLE));
        ASSERT_TRUE(RunUntilRunning(MENU_CONFIRM)) << "the question opens";
        EXPECT_PRED2(Near, Shown(tools::ConfirmPanelBox().cx(), tools::ConfirmPanelBox().y + 4), 0x406a30u)
            << "the title question's own picture";
        Click(tools::ConfirmButtonBox(answer));
        Passes(20);
        EXPECT_FALSE(Menus().IsAnyOpen());
        if (answer == 1) {
            EXPECT_TRUE(bar_window::IsFrame(Shown(bar_window::ProbeX(), bar_window::ProbeY()))) << "the game goes on";
            EXPECT_EQ(Shown(790, 10), stage);
            EXPECT_EQ(Engine().Vars().Get(7), 0);
        } else {
            EXPECT_EQ(Engine().ScenarioName(), "TITLE.isf");
            EXPECT_EQ(Engine().Vars().Get(7), 1);
            EXPECT_EQ(Shown(790, 10), title) << "the title scenario's picture";
            EXPECT_EQ(Shown(bar_window::ProbeX(), bar_window::ProbeY()), title) << "the game's window is closed";
        }
    }
    EXPECT_EQ(m_program.Messages(), "");
}

}  // namespace
