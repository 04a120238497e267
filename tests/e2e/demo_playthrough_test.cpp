// The bundled demo played from its title to its ending as a player would,
// once by keys alone and once by the mouse alone, on the headless host with
// the real main window. On the way the player saves and loads (the save and
// load screens, quick save and quick load, the title's continue and F4), goes
// back to the title through the button bar, looks back in the backlog, turns
// skip and auto mode on and off, and changes the text speed, which a restart
// keeps.
// Every step checks what the player sees: the frame, or the message window's
// text.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "platform/sjis.h"
#include "sound/sound_device.h"
#include "sound/sound_slots.h"
#include "sound/sound_system.h"
#include "tests/e2e/play_test.h"
#include "tools/menus/bar_images.h"
#include "tools/menus/menu_images.h"
#include "tools/menus/slot_menu_images.h"
#include "ui/layer/sys_menu_manager.h"
#include "ui/menus/slot_panel_menu.h"

namespace {

constexpr int OP_MESSAGE = 0x2b, OP_SELECT = 0x18;
// Window 0's text lines, and the picture above the window.
const Rect LINE1{170, 438, 740, 462}, LINE2{170, 468, 740, 492}, PICTURE{0, 0, 800, 410};

bool Near(uint32_t a, uint32_t b) {
    for (int s : {0, 8, 16})
        if (std::abs(int(a >> s & 0xFF) - int(b >> s & 0xFF)) > 8) return false;
    return true;
}

class DemoPlaythroughTest : public PlayTest {
protected:
    struct Step {
        std::string what;
        std::function<bool()> ready;
        std::function<void()> act;
    };

    void SetUp() override { InstallDemoFrom(TM_DEMO_DIR); }

    // One run of the program: the steps from `first` on, each once it is
    // ready (and has stayed so for a few frames, so the frame shows it), until
    // one is not ready within its time, the program ends, or `until` steps are
    // done. True when every step up to `until` was taken.
    bool Run(size_t until) {
        theApp.m_strGameDir = m_game.Dir();
        if (!theApp.InitInstance()) {
            ADD_FAILURE() << "the demo did not start: " << testing::PrintToString(m_host.MessageLog());
            return false;
        }
        uint32_t since = Now(), readySince = 0;
        bool closing = false;
        RunMainLoop(m_host, [&] {
            if (closing || m_at >= until) return;
            Step& step = m_steps[m_at];
            if (!step.ready()) {
                readySince = 0;
                if (Now() - since > 30000) {
                    m_stuck = m_at;
                    closing = true;
                    CloseAtOnce(m_host);
                }
                return;
            }
            if (readySince == 0) readySince = Now();
            if (Now() - readySince < 60) return;
            SCOPED_TRACE(step.what);
            step.act();
            ++m_at;
            since = Now();
            readySince = 0;
        });
        theApp.ExitInstance();
        return m_at >= until;
    }
    // Runs the steps up to `until`; a step that never came fails the test.
    // True when every step up to `until` was taken.
    bool Play(size_t until) {
        const bool done = Run(until);
        if (!done && m_stuck != size_t(-1)) {
            ADD_FAILURE() << "the player got stuck at: " << m_steps[m_stuck].what << "\n"
                          << testing::PrintToString(m_host.MessageLog());
        } else {
            EXPECT_TRUE(done) << "the program ended before: " << m_steps[m_at].what;
        }
        return done;
    }
    size_t Add(std::string what, std::function<bool()> ready, std::function<void()> act = [] {}) {
        m_steps.push_back({std::move(what), std::move(ready), std::move(act)});
        return m_steps.size();
    }

    // Keys one after another, 80 ms apart.
    void Keys(std::initializer_list<const char*> names) {
        uint32_t at = 20;
        for (const char* name : names) Input(at += 80, std::string("key ") + name);
    }
    void Click(const tools::MenuBox& b) { Click(b.cx(), b.cy()); }
    void Click(int x, int y) {
        Input(10, "move " + std::to_string(x) + " " + std::to_string(y));
        Input(60, "click " + std::to_string(x) + " " + std::to_string(y));
    }

    static bool Up() { return theMainWnd && theMainWnd->m_pEngine && theMainWnd->m_pMenuMgr; }
    static const CSysMenu* Menu(int index) { return theMainWnd->m_pMenuMgr->Menu(index); }
    // Only this menu is up and takes the player's input.
    static bool MenuRuns(int index) {
        if (!Up()) return false;
        const CSysMenu* m = Menu(index);
        return m && m->IsActive() && m->State() == MENU_STATE_RUNNING;
    }
    static bool NoMenu() { return Up() && !theMainWnd->IsAnyMenuOpen(); }
    static int SlotMode(int index) {
        return MenuRuns(index) ? static_cast<const CSlotPanelMenu*>(Menu(index))->Mode() : -1;
    }
    // The story waits for the player after a whole message of the scenario.
    static bool WaitsAfter(const char* scenario, uint32_t message) {
        return NoMenu() && Engine().ScenarioName() == scenario && Engine().CurrentMessageId() == message &&
               Engine().GetState() == CScenarioEngine::WAIT_INPUT;
    }
    // The same in auto mode, which goes on by itself.
    static bool AutoWaitsAfter(const char* scenario, uint32_t message) {
        if (!NoMenu() || Engine().ScenarioName() != scenario || Engine().CurrentMessageId() != message) return false;
        const int32_t state = Engine().GetState();
        return Engine().IsAutoMode() && (state == CScenarioEngine::WAIT_AUTO || state == CScenarioEngine::WAIT_AUTO_VOICE);
    }
    static bool AtClickWait(uint32_t message) {
        return NoMenu() && Engine().ScenarioName() == "PROLOGUE.isf" && Engine().CurrentMessageId() == message &&
               Engine().GetState() == OP_MESSAGE && Window0().PrintState() == PRINT_WAIT;
    }
    static bool Choosing() { return NoMenu() && Engine().GetState() == OP_SELECT; }
    // The message window shows the text (part of the message it prints).
    static bool Shows(const char* utf8) {
        return Window0().IsShown() && Window0().SlotInfo().find(platform::Utf8ToSjis(utf8)) != std::string::npos;
    }
    static bool MusicPlays() {
        CSoundDevice* device = theMainWnd->m_pSound ? theMainWnd->m_pSound->GetDevice() : nullptr;
        return device && device->IsPlaying(SLOT_BGM);
    }

    using PlayTest::Pixel;
    uint32_t Pixel(const tools::MenuBox& b) const { return Pixel(b.x + 6, b.y + 4); }
    int CountDark(const Rect& r) const {
        return Count(r, [](uint32_t p) { return (p >> 16 & 0xFF) + (p >> 8 & 0xFF) + (p & 0xFF) < 120; });
    }
    int CountWhite(const Rect& r) const { return Count(r, IsWhite); }
    std::vector<uint32_t> Crop(const Rect& r) const {
        std::vector<uint32_t> out;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x) out.push_back(Pixel(x, y));
        return out;
    }
    void ExpectTitleScreen() {
        for (int b = 1; b < 5; ++b)
            EXPECT_TRUE(Near(Pixel(tools::TitleButtonBox(b)), tools::MenuLookColour(1, b, 0))) << "title button " << b;
    }
    void ExpectDialog(uint32_t rgb) {
        const tools::MenuBox panel = tools::ConfirmPanelBox();
        EXPECT_TRUE(Near(Pixel(panel.x + 10, panel.y + 10), rgb)) << std::hex << Pixel(panel.x + 10, panel.y + 10);
    }
    void ExpectBarLook(int button, int look) {
        EXPECT_TRUE(Near(Pixel(tools::BarButtonScreenBox(button)), tools::BarLookColour(button, look)))
            << "bar button " << button << " look " << look;
    }
    // A skip or auto button that is off: normal, or lit where the pointer rests.
    void ExpectBarOff(int button) {
        const uint32_t p = Pixel(tools::BarButtonScreenBox(button));
        EXPECT_TRUE(Near(p, tools::BarLookColour(button, 0)) || Near(p, tools::BarLookColour(button, 1)))
            << "bar button " << button << " is off";
    }
    // The backlog is up over the story with its panel; its top row holds an
    // entry's text, and the entry's voice button, marked, when it has a voice.
    Rect BacklogRowText() const {
        const tools::MenuBox icon = tools::BacklogButtonBox(0);
        return Rect{icon.x + icon.w, icon.y, 700, icon.y + icon.h};
    }
    void ExpectBacklogTop(bool voiced) {
        EXPECT_TRUE(Near(Pixel(300, 300), tools::BACKLOG_PANEL_COLOUR));
        EXPECT_GT(CountWhite(BacklogRowText()), 100) << "the entry's text";
        const tools::MenuBox icon = tools::BacklogButtonBox(0);
        if (!voiced) {
            EXPECT_TRUE(Near(Pixel(icon.cx(), icon.cy()), tools::BACKLOG_PANEL_COLOUR)) << "no voice button";
            return;
        }
        EXPECT_FALSE(Near(Pixel(icon.x + 2, icon.y + 2), tools::BACKLOG_PANEL_COLOUR)) << "the voice button";
        EXPECT_GT(CountWhite(Rect{icon.x, icon.y, icon.x + icon.w, icon.y + icon.h}), 20) << "its mark";
    }

    std::vector<Step> m_steps;
    size_t m_at = 0, m_stuck = size_t(-1);
};

TEST_F(DemoPlaythroughTest, ByKeysAloneFromTheTitleToTheEnding) {
    std::vector<uint32_t> savedPicture;
    uint32_t revealStart = 0;
    // First run: the text speed changed on the title's configuration screen.
    Add("the title screen", [] { return MenuRuns(MENU_TITLE); }, [&] {
        ExpectTitleScreen();
        Keys({"DOWN", "DOWN", "DOWN", "RETURN"});
    });
    Add("the configuration screen over the title", [] { return MenuRuns(MENU_CONFIG); }, [&] {
        EXPECT_TRUE(Near(Pixel(790, 300), 0x202830)) << "the screen's frame";
        // Up from help reaches the text speed; Page Up twice makes it slower; then OK.
        Keys({"UP", "UP", "PRIOR", "PRIOR", "DOWN", "RIGHT", "RETURN"});
    });
    const size_t firstRun = Add("the title screen again", [] {
        return MenuRuns(MENU_TITLE) && !theMainWnd->IsMenuOpen(MENU_CONFIG);
    }, [&] {
        EXPECT_EQ(theApp.m_nTextSpeed, 128 - (125 - 64));
        ExpectTitleScreen();
        CloseAtOnce(m_host);
    });
    // Second run: the new text speed is still there; a quick save at the second message, the backlog.
    Add("the title screen after a restart", [] { return MenuRuns(MENU_TITLE); }, [&] {
        EXPECT_EQ(theApp.m_nTextSpeed, 67) << "the text speed outlives the run";
        ExpectTitleScreen();
        Keys({"DOWN", "RETURN"});
    });
    Add("the first line up to its click wait", [] { return AtClickWait(0); }, [&] {
        EXPECT_GT(CountWhite(LINE1), 100);
        EXPECT_EQ(CountWhite(LINE2), 0);
        Keys({"RETURN"});
    });
    Add("the first message whole", [] { return WaitsAfter("PROLOGUE.isf", 0); }, [&] {
        EXPECT_GT(CountWhite(LINE2), 100) << "the second line";
        Keys({"RETURN"});
    });
    Add("the second message", [] { return WaitsAfter("PROLOGUE.isf", 1); }, [&] {
        EXPECT_TRUE(Shows("彼女はそう言って微笑んだ。"));
        EXPECT_GT(CountWhite(LINE2), 100);
        savedPicture = Crop(PICTURE);
        Keys({"F3"});
    });
    Add("the quick-save notice", [] { return MenuRuns(MENU_CONFIRM); }, [&] {
        ExpectDialog(0x6a4030);
        EXPECT_TRUE(theMainWnd->HasQuickSave());
    });
    Add("the notice gone", [] { return WaitsAfter("PROLOGUE.isf", 1); }, [&] {
        EXPECT_EQ(Crop(PICTURE), savedPicture) << "the picture under the notice is back";
        Keys({"PRIOR"});
    });
    // The first message is the only one behind the second.
    Add("the backlog", [] { return MenuRuns(MENU_BACKLOG); }, [&] {
        ExpectBacklogTop(false);
        Keys({"ESCAPE"});
    });
    const size_t secondRun = Add("the story again after the backlog", [] { return WaitsAfter("PROLOGUE.isf", 1); }, [&] {
        EXPECT_TRUE(Shows("彼女はそう言って微笑んだ。"));
        CloseAtOnce(m_host);
    });
    // Third run: F4 on the title brings the quick save back; the text comes at the new speed.
    Add("the title screen of the third run", [] { return MenuRuns(MENU_TITLE); }, [&] { Keys({"F4"}); });
    Add("the quick-load question on the title", [] { return MenuRuns(MENU_CONFIRM); }, [&] {
        ExpectDialog(0x6a306a);
        Keys({"RETURN"});
    });
    Add("the quick save loaded from the title", [] { return WaitsAfter("PROLOGUE.isf", 1); }, [&] {
        EXPECT_EQ(Crop(PICTURE), savedPicture) << "the saved picture";
        EXPECT_TRUE(Shows("彼女はそう言って微笑んだ。"));
        EXPECT_GT(CountWhite(LINE2), 100) << "the saved message, whole";
        EXPECT_TRUE(MusicPlays());
        Input(20, "keydown CONTROL");
    });
    Add("Ctrl skips to the choice", Choosing, [&] {
        ExpectBarLook(4, 2);
        Input(20, "keyup CONTROL");
    });
    Add("the choice", [] { return Choosing() && !Engine().IsSkipping(false); }, [&] {
        ExpectBarOff(4);
        Keys({"DOWN", "DOWN", "RETURN"});
    });
    Add("the branch's message begins", [] {
        return NoMenu() && Engine().CurrentMessageId() == 3 && Window0().ShownChars() > 0;
    }, [&] { revealStart = Now(); });
    Add("the branch's message comes at the new speed", [&] { return Now() >= revealStart + 100; }, [&] {
        // At 33 ms a character the line takes 0.6 s; at the first speed it would be whole.
        EXPECT_LT(Window0().ShownChars(), 24u) << "bytes of the line shown";
        EXPECT_EQ(CountWhite(Rect{460, 438, 740, 462}), 0) << "the end of the line is not there yet";
    });
    Add("the branch's message", [] { return WaitsAfter("PROLOGUE.isf", 3); }, [&] {
        EXPECT_TRUE(Shows("家でゆっくり"));
        Keys({"RETURN"});
    });
    Add("the epilogue's message", [] { return WaitsAfter("EPILOGUE.isf", 0); }, [&] {
        EXPECT_TRUE(Shows("回目の朝だった。"));
        EXPECT_GT(CountWhite(LINE1), 50);
        Keys({"F4"});
    });
    Add("the quick-load question", [] { return MenuRuns(MENU_CONFIRM); }, [&] {
        ExpectDialog(0x6a306a);
        Keys({"RETURN"});
    });
    Add("the quick save loaded in the game", [] { return WaitsAfter("PROLOGUE.isf", 1); }, [&] {
        EXPECT_EQ(Crop(PICTURE), savedPicture) << "the saved picture";
        EXPECT_TRUE(Shows("彼女はそう言って微笑んだ。"));
        Keys({"RETURN"});
    });
    Add("the choice again", Choosing, [&] { Keys({"DOWN", "DOWN", "RETURN"}); });
    Add("the branch's message again", [] { return WaitsAfter("PROLOGUE.isf", 3); }, [&] { Keys({"RETURN"}); });
    Add("the epilogue again", [] { return WaitsAfter("EPILOGUE.isf", 0); }, [&] { Keys({"RETURN"}); });
    Add("the ending", [] { return WaitsAfter("PROLOGUE.isf", 4); }, [&] {
        EXPECT_TRUE(Shows("おしまい。"));
        EXPECT_GT(CountWhite(LINE1), 30);
        Keys({"RETURN"});
    });
    const size_t all = Add("the quit question", [] { return MenuRuns(MENU_CONFIRM); }, [&] {
        ExpectDialog(0x30406a);
        Keys({"RETURN"});
    });

    if (Play(firstRun) && Play(secondRun)) Play(all);
}

TEST_F(DemoPlaythroughTest, ByTheMouseAloneFromTheTitleToTheEnding) {
    std::vector<uint32_t> savedPicture;
    Add("the title screen", [] { return MenuRuns(MENU_TITLE); }, [&] {
        ExpectTitleScreen();
        Click(tools::TitleButtonBox(0));
    });
    Add("the first line up to its click wait", [] { return AtClickWait(0); }, [&] {
        EXPECT_GT(CountWhite(LINE1), 100);
        EXPECT_EQ(CountWhite(LINE2), 0);
        for (int b : {0, 1, 2, 5, 6, 7}) ExpectBarLook(b, 0);
        // The backlog button has nothing to show yet: dim and grey beside the others.
        ExpectBarLook(3, 3);
        const auto level = [](uint32_t p) { return int(p >> 16 & 0xFF) + int(p >> 8 & 0xFF) + int(p & 0xFF); };
        const auto spread = [](uint32_t p) {
            const int r = int(p >> 16 & 0xFF), g = int(p >> 8 & 0xFF), b = int(p & 0xFF);
            return std::max({r, g, b}) - std::min({r, g, b});
        };
        const uint32_t disabled = Pixel(tools::BarButtonScreenBox(3));
        for (int b : {2, 6, 7}) EXPECT_LT(level(disabled), level(Pixel(tools::BarButtonScreenBox(b)))) << b;
        EXPECT_LT(spread(disabled), 24) << "grey";
        Click(400, 300);
    });
    // A click on the bar's skip or auto button is also a click on the story: it goes on.
    Add("the first message whole", [] { return WaitsAfter("PROLOGUE.isf", 0); }, [&] {
        EXPECT_GT(CountWhite(LINE2), 100);
        Click(tools::BarButtonScreenBox(4));
    });
    Add("the second message, unread, with skipping on", [] { return WaitsAfter("PROLOGUE.isf", 1); }, [&] {
        EXPECT_TRUE(Shows("彼女はそう言って微笑んだ。"));
        ExpectBarLook(4, 2);
        Click(tools::BarButtonScreenBox(4));
    });
    Add("the choice", Choosing, [&] {
        ExpectBarOff(4);
        Click(300, 460);
    });
    Add("the branch's message", [] { return WaitsAfter("PROLOGUE.isf", 2); }, [&] {
        EXPECT_TRUE(Shows("二人で外へ"));
        Input(20, "rclick 400 300");
    });
    Add("the game menu at the third message", [] { return MenuRuns(MENU_GAME); }, [&] {
        const tools::MenuBox close = tools::GameMenuButtonBox(4);
        EXPECT_LE(close.y + close.h, tools::BAR_WINDOW_Y) << "clear of the message window";
        EXPECT_TRUE(Near(Pixel(close), tools::MenuLookColour(2, 4, 0)));
        Click(close);
    });
    Add("the story after the game menu", [] { return WaitsAfter("PROLOGUE.isf", 2); }, [&] {
        Click(tools::BarButtonScreenBox(3));
    });
    // The newest entry first: the voiced second message; one entry back, the first.
    std::vector<uint32_t> newestEntry;
    uint32_t scrolledAt = 0;
    Add("the backlog from the bar", [] { return MenuRuns(MENU_BACKLOG); }, [&] {
        ExpectBacklogTop(true);
        newestEntry = Crop(BacklogRowText());
        Click(tools::BacklogButtonBox(5));
        scrolledAt = Now();
    });
    Add("the backlog one entry back", [&] { return MenuRuns(MENU_BACKLOG) && Now() > scrolledAt + 400; }, [&] {
        EXPECT_NE(Crop(BacklogRowText()), newestEntry) << "the first message is in the backlog";
        EXPECT_GT(CountWhite(BacklogRowText()), 100);
        ExpectBacklogTop(false);
        Input(20, "rclick 400 300");
    });
    Add("the story after the backlog", [] { return WaitsAfter("PROLOGUE.isf", 2); }, [&] {
        savedPicture = Crop(PICTURE);
        Click(tools::BarButtonScreenBox(7));
    });
    Add("the save screen", [] { return SlotMode(MENU_SAVE) == 1; }, [&] {
        EXPECT_TRUE(Near(Pixel(5, 590), tools::SAVE_BACKGROUND_COLOUR));
        const tools::MenuBox empty = tools::SlotButtonBox(1);
        EXPECT_GT(CountDark(Rect{empty.x + 26, empty.y + 10, empty.x + 138, empty.y + 94}), 20)
            << "an empty slot says so where a save shows its picture";
        Click(tools::SlotButtonBox(0));
    });
    Add("the save question", [] { return SlotMode(MENU_SAVE) == 2; }, [&] {
        const tools::MenuBox dialog = tools::SlotDialogBox();
        EXPECT_TRUE(Near(Pixel(dialog.x + 4, dialog.y + 4), tools::SLOT_DIALOG_COLOUR));
        Click(tools::SlotButtonBox(17));
    });
    Add("the saved slot in the list", [] { return SlotMode(MENU_SAVE) == 1 && CScenarioEngine::IsSlotUsed(0); }, [&] {
        const tools::MenuBox slot = tools::SlotButtonBox(0);
        EXPECT_FALSE(Near(Pixel(slot.x + 80, slot.y + 50), tools::SAVE_BACKGROUND_COLOUR)) << "its thumbnail";
        Click(tools::SlotButtonBox(15));
    });
    Add("the story after saving", [] { return WaitsAfter("PROLOGUE.isf", 2); }, [&] {
        EXPECT_EQ(Crop(PICTURE), savedPicture);
        Click(tools::BarButtonScreenBox(1));
    });
    Add("the question before the title", [] { return MenuRuns(MENU_CONFIRM); }, [&] {
        ExpectDialog(0x406a30);
        Click(tools::ConfirmButtonBox(0));
    });
    Add("the title screen again", [] { return MenuRuns(MENU_TITLE); }, [&] {
        ExpectTitleScreen();
        EXPECT_FALSE(Window0().IsShown()) << "the game's window is gone";
        Click(tools::TitleButtonBox(1));
    });
    Add("the load screen over the title", [] { return SlotMode(MENU_LOAD) == 1; }, [&] {
        const tools::MenuBox slot = tools::SlotButtonBox(0);
        EXPECT_FALSE(Near(Pixel(slot.x + 80, slot.y + 50), tools::LOAD_BACKGROUND_COLOUR)) << "the save's thumbnail";
        Click(slot);
    });
    Add("the load question", [] { return SlotMode(MENU_LOAD) == 2; }, [&] { Click(tools::SlotButtonBox(17)); });
    Add("the saved game back", [] { return WaitsAfter("PROLOGUE.isf", 2); }, [&] {
        EXPECT_EQ(Crop(PICTURE), savedPicture) << "the saved picture";
        EXPECT_TRUE(Shows("二人で外へ"));
        EXPECT_GT(CountWhite(LINE1), 100) << "the saved message, whole";
        EXPECT_TRUE(MusicPlays());
        Input(20, "rclick 400 300");
    });
    Add("the game menu on a loaded game", [] { return MenuRuns(MENU_GAME); }, [&] {
        const tools::MenuBox close = tools::GameMenuButtonBox(4);
        EXPECT_LE(close.y + close.h, tools::BAR_WINDOW_Y) << "clear of the message window";
        EXPECT_TRUE(Near(Pixel(close), tools::MenuLookColour(2, 4, 0)) ||
                    Near(Pixel(close), tools::MenuLookColour(2, 4, 1)));
        Click(close);
    });
    Add("the story after the game menu on a loaded game", [] { return WaitsAfter("PROLOGUE.isf", 2); }, [&] {
        EXPECT_EQ(Crop(PICTURE), savedPicture);
        Click(tools::BarButtonScreenBox(5));
    });
    Add("auto mode at the epilogue's message", [] { return AutoWaitsAfter("EPILOGUE.isf", 0); }, [&] {
        EXPECT_TRUE(Shows("回目の朝だった。"));
        ExpectBarLook(5, 2);
    });
    Add("auto mode carries the story to the ending", [] { return AutoWaitsAfter("PROLOGUE.isf", 4); }, [&] {
        EXPECT_TRUE(Shows("おしまい。"));
        EXPECT_GT(CountWhite(LINE1), 30);
        Click(tools::BarButtonScreenBox(5));
    });
    // Auto mode switched off turns its wait into one for the player's next click.
    Add("the ending", [] { return WaitsAfter("PROLOGUE.isf", 4); }, [&] {
        ExpectBarOff(5);
        Click(400, 300);
    });
    const size_t all = Add("the quit question", [] { return MenuRuns(MENU_CONFIRM); }, [&] {
        ExpectDialog(0x30406a);
        Click(tools::ConfirmButtonBox(0));
    });
    Play(all);
}

}  // namespace
