#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <thread>

#include "core/message_box.h"
#include "platform/single_instance.h"
#include "tests/app/app_fixture.h"

namespace {

using MainWndTest = AppFixture;

// A game without its image set says which set; a folder with neither the
// setup file nor the image set is not a game at all, and the message says so.
TEST_F(MainWndTest, MissingImageSetFailsCreation) {
    for (const bool setupFile : {true, false}) {
        SCOPED_TRACE(setupFile);
        tools::TempGame empty;
        theApp.m_strGameDir = empty.Dir();
        theApp.m_bSetupFileFound = setupFile;
        const size_t told = m_host.MessageLog().size();
        EXPECT_FALSE(Create(new CMainWnd));
        ASSERT_EQ(m_host.MessageLog().size(), told + 1);
        EXPECT_EQ(m_host.MessageLog().back(),
                  setupFile ? std::string("[AppFixture] 連結ファイル KKD が使用できません。 -> OK")
                            : "[AppFixture] フォルダ " + empty.Dir() +
                                  " はゲームのフォルダではありません。設定ファイル QUELB.SUF も連結ファイル KKD もありません。 -> OK");
        EXPECT_FALSE(m_host.HasWindow());
    }
}

TEST_F(MainWndTest, ABoxThatCannotBeShownIsWrittenToStandardErrorAndTakesItsDefaultButton) {
    tools::TempGame noImages;
    const struct {
        const char* why;
        bool noSound, noImageSet;
        bool wantCreated;
        const char* wantSaid;
        const char* wantAnswer;
    } cases[] = {
        {"no sound output: the start goes on without sound", true, false, true,
         "message box: [警告] この環境ではDirectSoundの使用ができないため", "answered Yes"},
        {"no image set: the start ends, and says why", false, true, false,
         "message box: [AppFixture] 連結ファイル KKD が使用できません。", "answered OK"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        m_host.Audio().SetFailOpen(c.noSound);
        theApp.m_strGameDir = c.noImageSet ? noImages.Dir() : m_game.Dir();
        theApp.m_bSetupFileFound = true;
        m_host.QueueAnswer(std::nullopt);
        testing::internal::CaptureStderr();
        const bool created = Create(new CMainWnd);
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_EQ(created, c.wantCreated);
        EXPECT_EQ(m_host.HasWindow(), c.wantCreated);
        EXPECT_NE(said.find(c.wantSaid), std::string::npos) << said;
        EXPECT_NE(said.find(std::string("could not be shown; ") + c.wantAnswer), std::string::npos) << said;
        theMainWnd->DestroyWindow();
        delete theMainWnd;
        theMainWnd = nullptr;
        theSaveFile.Close();
        theApp.m_bSoundDeviceMissing = 0;
        theApp.m_bSoundOn = theApp.m_bVoiceOn = 1;
    }
    m_host.Audio().SetFailOpen(false);
}

TEST_F(MainWndTest, CreatesTheWindowAndClosesAtOnceWithoutAConfirmationMenu) {
    ASSERT_TRUE(Create(new CMainWnd));
    EXPECT_TRUE(m_host.HasWindow());
    EXPECT_EQ(m_host.m_title, "AppFixture");
    EXPECT_GE(m_host.PresentCount(), 1) << "the first picture is shown";
    // No pass has run since Create, so any other value would mean that time spent on loading
    // counts as game time.
    EXPECT_EQ(theFrameTimer.m_dwNow, 0u) << "the clock is reset last";
    Deliver(platform::EventType::Close);
    EXPECT_TRUE(theMainWnd->m_bClosing);
    EXPECT_FALSE(theMainWnd->HasWindow());
    EXPECT_FALSE(m_host.HasWindow());
}

TEST_F(MainWndTest, SoundProblemsAskWhetherToGoOn) {
    ASSERT_TRUE(Create(new CMainWnd));
    // Two zeros mean that there is no problem: the answer is true, and no box is opened, so no
    // queued answer is needed.
    EXPECT_TRUE(theMainWnd->ConfirmSoundProblem(0, 0));
    EXPECT_TRUE(m_host.MessageLog().empty());

    // The switches start out opposite to what is expected below, so each check proves that the
    // call has set the switch.
    theApp.m_bVoiceOn = theApp.m_bSoundOn = 1;
    theApp.m_bMusicOn = 0;
    m_host.QueueAnswer(platform::MessageBoxAnswer::No);
    EXPECT_FALSE(theMainWnd->ConfirmSoundProblem(0x32, 0x1234001F));
    ASSERT_EQ(m_host.MessageLog().size(), 1u);
    // The code shows the upper digit of the first argument and the lower part of the second, both
    // in hex: 0x32 gives 3, and 0x1234001F gives 1f with the upper half dropped. Likewise 0x01 and
    // 7 give 0:7 further down.
    EXPECT_EQ(m_host.MessageLog()[0],
              "[警告] この環境ではDirectSoundの使用ができないため、音声、効果音が再生できません。続行しますか？ "
              "( CODE = 3:1f ) -> No");
    // The switches change although the answer was No: voice and effects, which the message names,
    // go off and music goes on. The answer decides only the return value.
    EXPECT_EQ(theApp.m_bVoiceOn, 0u);
    EXPECT_EQ(theApp.m_bSoundOn, 0u);
    EXPECT_EQ(theApp.m_bMusicOn, 1u);

    m_host.QueueAnswer(platform::MessageBoxAnswer::Yes);
    EXPECT_TRUE(theMainWnd->ConfirmSoundProblem(0x01, 7));
    EXPECT_NE(m_host.MessageLog()[1].find("ADPCM形式"), std::string::npos);
    EXPECT_NE(m_host.MessageLog()[1].find("( CODE = 0:7 )"), std::string::npos);
    // The mark must be taken back once the box closes; left set, it would keep the game from
    // minimising when it loses focus in full screen.
    EXPECT_EQ(theMainWnd->m_bInMessageBox, 0);
}

TEST_F(MainWndTest, SavePathIsNeverCutShort) {
    CMainWnd wnd;
    const std::string saved = theApp.m_strSaveDir;
    char buffer[260];
    const struct {
        size_t folderLength;
        int want;
    } cases[] = {{250, 259}, {251, 0}, {2, 11}};  // 250 + 9 = 259 fits; one more would be cut
    // The file name has 9 characters and the buffer holds 259 plus the closing zero. A folder of
    // 251 would need 260, so the result is 0 and an empty string, never a shortened path that
    // names another file.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.folderLength);
        // folderLength includes the closing backslash, hence one letter fewer.
        theApp.m_strSaveDir = std::string(c.folderLength - 1, 'd') + "\\";
        // Filled with x so that the empty string of the failing case can only come from a zero the
        // call itself wrote.
        std::memset(buffer, 'x', sizeof buffer);
        EXPECT_EQ(wnd.GetSaveFilePath(buffer, sizeof buffer), c.want);
        EXPECT_EQ(std::string(buffer), c.want ? theApp.m_strSaveDir + "QUELB.SAV" : "");
        EXPECT_EQ(wnd.GetSaveFilePath(), theApp.m_strSaveDir + "QUELB.SAV");
    }
    theApp.m_strSaveDir = saved;
}

TEST_F(MainWndTest, DeactivationMinimisesOnlyInFullScreenWithoutAMessageBox) {
    ASSERT_TRUE(Create(new CMainWnd));
    const struct {
        bool full, inBox, wantMinimised;
    } cases[] = {{false, false, false}, {true, true, false}, {true, false, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.full << c.inBox);
        // Only the flag is set and the host's screen mode stays as it is, because the decision to
        // minimise rests on theApp's flag and the message box mark.
        theApp.m_bFullScreen = c.full;
        theMainWnd->m_bInMessageBox = c.inBox;
        Deliver(platform::EventType::AppActivate, 0);
        EXPECT_EQ(m_host.IsMinimized(), c.wantMinimised);
        EXPECT_EQ(theMainWnd->m_bActive, 0);
        EXPECT_EQ(theMainWnd->m_bHandleDeactivate, 1);
        // The frame timer pauses in all three cases, minimised or not, so no game time passes
        // while another program has the focus.
        EXPECT_EQ(theFrameTimer.m_bPaused, 1);
        m_host.Restore();
        Deliver(platform::EventType::AppActivate, 1);
        // Activity is checked only after both events, the program's and the window's; by then
        // nothing may be left pending and the timer must run again.
        Deliver(platform::EventType::WindowActivate, 1);
        EXPECT_EQ(theMainWnd->m_bActive, 1);
        EXPECT_EQ(theMainWnd->m_bActivatePending, 0);
        EXPECT_EQ(theFrameTimer.m_bPaused, 0);
    }
}

TEST_F(MainWndTest, ScreenModeSwitchReturnsToTheWindowPosition) {
    theApp.m_ptWindowPos = {123, 45};
    ASSERT_TRUE(Create(new CMainWnd));
    int x = 0, y = 0;
    m_host.GetWindowPosition(x, y);
    EXPECT_EQ(x, 123);
    EXPECT_EQ(y, 45);
    Deliver(platform::EventType::Command, CMainWnd::ID_SCREEN_MODE);
    EXPECT_TRUE(m_host.IsFullScreen());
    EXPECT_EQ(theApp.m_bFullScreen, 1);
    // If this move were stored, the switch back would put the window at (0, 0) instead of (123,
    // 45).
    Deliver(platform::EventType::Move, 0, 0, 0);  // moves in full screen are not the window position
    Deliver(platform::EventType::Command, CMainWnd::ID_SCREEN_MODE);
    EXPECT_FALSE(m_host.IsFullScreen());
    m_host.GetWindowPosition(x, y);
    EXPECT_EQ(x, 123);
    EXPECT_EQ(y, 45);
    Deliver(platform::EventType::Move, 0, 200, 100);
    EXPECT_EQ(theApp.m_ptWindowPos.x, 200);
}

TEST_F(MainWndTest, ADesktopListingOnlyItsOwnModeKeepsTheStoredFullScreenAndSwitches) {
    platform::DisplayInfo info;
    info.desktop = {1280, 1024, 24, 60};
    info.modes = {info.desktop};
    // Must come before CheckDisplay, which judges the stored choice by these modes. None of them
    // is as small as the stage, yet the choice must stay.
    m_host.SetDisplayInfo(info);
    theApp.m_bFullScreen = 1;  // the player's stored choice
    ASSERT_TRUE(theApp.CheckDisplay());
    ASSERT_TRUE(Create(new CMainWnd));
    EXPECT_TRUE(m_host.IsFullScreen());
    // The window starts in full screen, so the first command leads to a window and the second one
    // back.
    for (bool wantFull : {false, true}) {
        SCOPED_TRACE(wantFull ? "Alt+Enter back to full screen" : "Alt+Enter to a window");
        Deliver(platform::EventType::Command, CMainWnd::ID_SCREEN_MODE);
        EXPECT_EQ(m_host.IsFullScreen(), wantFull);
        EXPECT_EQ(theApp.m_bFullScreen, wantFull ? 1 : 0);
    }
}

TEST_F(MainWndTest, ARefusedInstanceRaisesTheRunningWindow) {
    ASSERT_TRUE(Create(new CMainWnd));
    // False means that no other instance holds the name. The second CGameApp plays a second start
    // of the program: it gets true and asks the first one to come forward.
    ASSERT_FALSE(theApp.CheckSingleInstance("Raise me", true));
    CGameApp second;
    EXPECT_TRUE(second.CheckSingleInstance("Raise me", true));
    platform::HostEvent e;
    // The request arrives some time later as a host event, so the queue is emptied again and
    // again, for at least one second before giving up.
    for (int i = 0; i < 200 && !m_host.IsRaised(); ++i) {
        while (m_host.PollEvent(e)) theMainWnd->HandleEvent(e);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_TRUE(m_host.IsRaised());
    // Gives the name up, so that a later check in this process does not find it taken.
    theApp.CloseInstanceLock();
}

// One copy runs per title: a start in a window that another copy refuses says
// so on standard error; a headless run is never refused.
TEST_F(MainWndTest, AStartTheOneCopyRuleEndsSaysSoAndAHeadlessRunIsNeverRefused) {
    m_game.AddFile("QUELB.SUF", std::string_view("[StartUpInfo]\r\nTITLE=Only One\r\n"));
    theApp.m_strGameDir = m_game.Dir();
    platform::InstanceLock running;  // the other copy's window
    ASSERT_TRUE(running.Acquire("Only One", {}));
    for (const bool headless : {false, true}) {
        SCOPED_TRACE(headless ? "headless" : "in a window");
        platform::DisplayInfo info = m_host.GetDisplayInfo();
        info.madeUp = headless;
        m_host.SetDisplayInfo(info);
        testing::internal::CaptureStderr();
        const bool started = theApp.InitInstance();
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_EQ(started, headless);
        EXPECT_EQ(said.find("another copy of Only One runs") != std::string::npos, !headless) << said;
        if (started) theApp.ExitInstance();
    }
    platform::InstanceLock next;
    EXPECT_FALSE(next.Acquire("Only One", {})) << "the other copy keeps its lock";
}

}  // namespace
