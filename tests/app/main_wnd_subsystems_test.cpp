#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <thread>

#include "core/virtual_keys.h"
#include "graphics/screen.h"
#include "platform/files/journaled_file.h"
#include "scenario/scenario_engine.h"
#include "state/var_array.h"
#include "sound/sound_bookkeeping.h"
#include "sound/sound_device.h"
#include "sound/sound_system.h"
#include "tests/app/app_fixture.h"
#include "tools/images/png_writer.h"
#include "tools/sounds/wave_builder.h"

namespace {

class MainWndSubsystemsTest : public AppFixture {
protected:
    // Passes of the main loop, each `ms` virtual milliseconds after the last, until the window is gone.
    void Passes(int count, uint32_t ms = 1) {
        // The count is an upper limit: Pass returning false stops the loop, so a test may ask for
        // ten passes even when the window closes during an early one.
        for (int i = 0; i < count && m_program.Pass(ms); ++i) {
        }
    }
    // Follows theMainWnd without a check, so it may be called only after Create has succeeded.
    CScenarioEngine& Engine() { return *theMainWnd->m_pEngine; }
    // The frame is one row-major array 800 pixels wide: (400, 300) is index 300 * 800 + 400 =
    // 240400. The mask drops the top byte, which carries no colour. Coordinates are not checked
    // against the frame.
    uint32_t FramePixel(int x, int y) const { return m_host.Frame()[size_t(y) * 800 + size_t(x)] & 0xFFFFFF; }
};

TEST_F(MainWndSubsystemsTest, TheWindowShowsTheStage) {
    // The picture is as large as the stage, so both opposite corners and the centre must show its
    // colour; a shifted or cropped picture would fail at (0, 0) or (799, 599).
    m_game.AddFile("KKD/pic.png", WritePng(SolidPng(800, 600, 200, 40, 10, 255, 2)));
    ASSERT_TRUE(Create(new CMainWnd));
    ASSERT_NE(theMainWnd->m_pScreen, nullptr);
    EXPECT_EQ(FramePixel(400, 300), 0u) << "nothing shown yet: black";
    ASSERT_TRUE(theMainWnd->m_pScreen->LoadImage(1, "pic.png"));
    theMainWnd->m_pScreen->ShowSlot(1, 0, 0);
    theMainWnd->Repaint(nullptr);
    // 200, 40 and 10 pack to 0xC8280A, the form FramePixel returns once the top byte is masked
    // off.
    const uint32_t want = (200u << 16) | (40u << 8) | 10u;  // blue, green, red, X in memory
    for (auto [x, y] : {std::pair{0, 0}, {799, 599}, {400, 300}}) EXPECT_EQ(FramePixel(x, y), want) << x << "," << y;
    EXPECT_TRUE(m_host.MessageLog().empty());
}

TEST_F(MainWndSubsystemsTest, AMissingScenarioSetEndsTheStart) {
    // The folder has to go before Create, since the scenario set is looked for during the start.
    // The failure must give one message and leave no host window behind.
    std::filesystem::remove_all(m_game.Path("ISF"));
    EXPECT_FALSE(Create(new CMainWnd));
    ASSERT_EQ(m_host.MessageLog().size(), 1u);
    EXPECT_NE(m_host.MessageLog()[0].find("連結ファイル ISF が使用できません。"), std::string::npos) << m_host.MessageLog()[0];
    EXPECT_FALSE(m_host.HasWindow());
}

TEST_F(MainWndSubsystemsTest, AMissingImageIsToldAndLeavesTheSlot) {
    ASSERT_TRUE(Create(new CMainWnd));
    EXPECT_FALSE(theMainWnd->m_pScreen->LoadImage(1, "none.png"));
    ASSERT_EQ(m_host.MessageLog().size(), 1u);
    EXPECT_NE(m_host.MessageLog()[0].find("none.png がオープンできません。"), std::string::npos) << m_host.MessageLog()[0];
}

TEST_F(MainWndSubsystemsTest, ADamagedSaveFileIsToldOnce) {
    std::vector<uint8_t> noise(20000);
    for (size_t i = 0; i < noise.size(); ++i) noise[i] = uint8_t((i * 2654435761u) >> 13);
    struct Case { const char* what; std::vector<uint8_t> bytes; };
    const Case cases[] = {
        {"words", {std::begin("not a save file at all, just words"), std::end("not a save file at all, just words")}},
        {"random bytes longer than a header", noise},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The window before lets its save file go first.
        m_program.EndMainWindow();
        m_game.AddFile("QUELB.SAV", c.bytes);
        // Without the last case's copy, this one is kept under the first name.
        std::remove(m_game.Path("QUELB.SAV.bad").c_str());
        const size_t told = m_host.MessageLog().size();
        ASSERT_TRUE(Create(new CMainWnd));
        ASSERT_FALSE(theSaveFile.DamageReport().empty());
        ASSERT_EQ(m_host.MessageLog().size(), told + 1);
        EXPECT_NE(m_host.MessageLog().back().find(theSaveFile.DamageReport()), std::string::npos);
        // One damaged file, kept whole, and a new one: not a list of damaged sections.
        EXPECT_NE(theSaveFile.DamageReport().find(m_game.Path("QUELB.SAV.bad")), std::string::npos);
        EXPECT_EQ(theSaveFile.DamageReport().find("セクション"), std::string::npos) << theSaveFile.DamageReport();
        EXPECT_EQ(m_game.ReadFile("QUELB.SAV.bad"), c.bytes);
        Passes(5);
        EXPECT_EQ(m_host.MessageLog().size(), told + 1);
    }
}

TEST_F(MainWndSubsystemsTest, ASaveFileThatCannotBeUsedIsToldOnceAndTheGameGoesOn) {
    // A folder where the save file should be: it can be neither read nor made.
    m_game.AddFile("QUELB.SAV/inside", std::string_view("x"));
    // Every command that would write the save file: none may tell the player again.
    AddScenario("START", "set_flag_count 64\nset_var_count 8\nopen_global_area 32, 4\nsave_global_flags 0, 7\n"
                         "save_global_range 0, 1, 1, 1\nwait 100000000\n");
    ASSERT_TRUE(Create(new CMainWnd));
    ASSERT_EQ(m_host.MessageLog().size(), 1u);
    EXPECT_NE(m_host.MessageLog()[0].find("セーブファイル " + m_game.Path("QUELB.SAV") + " が使用できないため、この回のプレイは保存されません。"),
              std::string::npos)
        << m_host.MessageLog()[0];
    Passes(10);
    EXPECT_EQ(Engine().GetState(), CScenarioEngine::WAIT_TIMER);
    EXPECT_EQ(m_host.MessageLog().size(), 1u) << m_host.MessageLog().back();
    EXPECT_TRUE(theMainWnd->HasWindow());
}

TEST_F(MainWndSubsystemsTest, ASaveTheWriterThreadCouldNotLandIsToldAtTheNextPass) {
    ASSERT_TRUE(Create(new CMainWnd));
    const size_t told = m_host.MessageLog().size();
    theSaveFile.SetBackgroundWrites(true);
    // The predicate is asked about commit steps and answers true for the one that shall fail, here
    // the sync. It is set before the write is queued, so the writer cannot finish the commit
    // first.
    theSaveFile.SetCommitFault([](int step) { return step == platform::FILE_SYNC; });
    EXPECT_TRUE(theSaveFile.WriteDirectory()) << "queued: the window does not wait for the disk";
    // The writer runs in real time; passes pick its failure up.
    for (int i = 0; i < 500 && m_host.MessageLog().size() == told; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        Passes(1);
    }
    ASSERT_EQ(m_host.MessageLog().size(), told + 1);
    EXPECT_NE(m_host.MessageLog().back().find("セーブデータの書き込みに失敗しました。"), std::string::npos)
        << m_host.MessageLog().back();
    Passes(5);
    EXPECT_EQ(m_host.MessageLog().size(), told + 1) << "told once";
    // The fault is lifted before anything else is written. The first Flush must succeed although
    // an earlier write failed, and the second write and Flush show that saving works again after
    // the failure.
    theSaveFile.SetCommitFault({});
    EXPECT_TRUE(theSaveFile.Flush());
    EXPECT_TRUE(theSaveFile.WriteDirectory());
    EXPECT_TRUE(theSaveFile.Flush());
}

TEST_F(MainWndSubsystemsTest, TheFirstPassRunsTheStartScenarioOneInstructionAPass) {
    AddScenario("START", "set_var_count 10\nset_var 1, 5\nset_var 2, 7\ninc_var 1\nwait 100000000\n");
    ASSERT_TRUE(Create(new CMainWnd));
    Passes(1);
    EXPECT_EQ(Engine().ScenarioName(), "START.isf") << "the first pass loads it and runs its first instruction";
    // Only set_var_count has run, so variable 1 still has its starting value; set_var 1, 5 belongs
    // to the second pass.
    EXPECT_EQ(Engine().Vars().Get(1), 0);
    Passes(1);
    EXPECT_EQ(Engine().Vars().Get(1), 5);
    EXPECT_EQ(Engine().Vars().Get(2), 0) << "one instruction per pass";
    EXPECT_FALSE(theMainWnd->IsIdleWaiting()) << "a running engine keeps the loop going";
    // Passes three and four run set_var 2, 7 and inc_var 1, which turns 5 into 6. The next two
    // reach the wait and stay in it.
    Passes(2);
    EXPECT_EQ(Engine().Vars().Get(1), 6);
    EXPECT_EQ(Engine().Vars().Get(2), 7);
    Passes(2);
    EXPECT_EQ(Engine().GetState(), CScenarioEngine::WAIT_TIMER);
    EXPECT_TRUE(theMainWnd->IsIdleWaiting()) << "a waiting engine lets the loop wait for events";
}

TEST_F(MainWndSubsystemsTest, MinimisedTheEngineRestsAndTheLoopMayWait) {
    // A round of the loop costs two passes, inc_var and goto, and the label costs none. Five
    // passes thus leave variable 1 at 2.
    AddScenario("START", "set_var_count 4\nloop:\ninc_var 1\ngoto loop\n");
    ASSERT_TRUE(Create(new CMainWnd));
    Passes(5);
    EXPECT_FALSE(theMainWnd->IsIdleWaiting());
    m_host.Minimize();
    const int32_t before = Engine().Vars().Get(1);
    Passes(6);
    EXPECT_EQ(Engine().Vars().Get(1), before);
    EXPECT_TRUE(theMainWnd->IsIdleWaiting()) << "a minimised game must not spin";
    m_host.Restore();
    Passes(6);
    // Six passes are three full rounds wherever in the loop the engine stopped, so the count must
    // rise by exactly 3. A higher value would mean that the minimised passes were made up for.
    EXPECT_EQ(Engine().Vars().Get(1), before + 3);
    EXPECT_FALSE(theMainWnd->IsIdleWaiting());
}

TEST_F(MainWndSubsystemsTest, AnEngineErrorEndsTheProgram) {
    AddScenario("START", "jump_scenario \"NOWHERE\"\n");
    ASSERT_TRUE(Create(new CMainWnd));
    Passes(10);
    EXPECT_TRUE(theQuitRequested);
    // The CMainWnd object outlives its host window here, which is why it can still be asked.
    EXPECT_FALSE(theMainWnd->HasWindow());
    EXPECT_FALSE(m_host.MessageLog().empty()) << "the load failure is told";
    EXPECT_FALSE(theApp.OnIdle(0)) << "nothing runs any more";
}

TEST_F(MainWndSubsystemsTest, SkipModesEndOnlyWhenTheirKeysAreUp) {
    ASSERT_TRUE(Create(new CMainWnd));
    Passes(2);
    const struct {
        bool ctrlHeld, shiftHeld, skipMode;
        bool wantCtrlSkip, wantSkipMode;
    } cases[] = {
        {true, true, false, true, false},
        {false, false, false, false, false},
        // Skip mode from the menu is not Ctrl skip: letting Ctrl go keeps it.
        {false, false, true, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.ctrlHeld << c.shiftHeld << c.skipMode);
        Deliver(c.ctrlHeld ? platform::EventType::KeyDown : platform::EventType::KeyUp, VK_CONTROL);
        Deliver(c.shiftHeld ? platform::EventType::KeyDown : platform::EventType::KeyUp, VK_SHIFT);
        // Both key skips are switched on by hand after the key events, so the pass only has to
        // decide which of them to end.
        Engine().SetShiftSkip(true);
        Engine().SetCtrlSkip(true);
        Engine().SetSkipMode(c.skipMode);
        Passes(1);
        // IsSkipping(false) counts key skipping and skip mode alike, so the third row expects true
        // with no key held. IsSkipping(true) leaves key skipping out, so the first row expects
        // false although both keys are down.
        EXPECT_EQ(Engine().IsSkipping(false), c.wantCtrlSkip);
        EXPECT_EQ(Engine().IsSkipping(true), c.wantSkipMode);
    }
}

TEST_F(MainWndSubsystemsTest, TheEndOfAnAwaitedSoundResumesTheEngine) {
    ASSERT_TRUE(Create(new CMainWnd));
    CSoundDevice* device = theMainWnd->m_pSound->GetDevice();
    ASSERT_NE(device, nullptr) << "the headless host has a sound output";
    Passes(2);
    ASSERT_EQ(Engine().GetState(), CScenarioEngine::WAIT_TIMER);
    // 50 ms of tone in effect slot 3, which the scenario waits for.
    const auto wave = sounds::MakePcmWave(1, 22050, 16, sounds::Pcm16Bytes(sounds::Sine(22050, 1, 1102, 440, 0.5)));
    ASSERT_TRUE(theMainWnd->m_pSound->LoadSoundBytes(wave.data(), wave.size(), 3));
    device->Play(3, false, true);
    // Ties the engine's present wait to slot 3 by hand. When the tone ends, the window must clear
    // the waited slot, free the channel and set the engine running.
    Engine().SetWaitedSe(3);
    Engine().SetChannelState(3, CHANNEL_TRACKED);
    Passes(20, 1);
    EXPECT_EQ(Engine().GetState(), CScenarioEngine::WAIT_TIMER) << "still playing after 20 ms";
    Passes(100, 1);
    EXPECT_EQ(Engine().GetState(), CScenarioEngine::ENGINE_RUNNING);
    EXPECT_EQ(Engine().GetWaitedSe(), -1);
    EXPECT_EQ(Engine().GetChannelState(3), CHANNEL_IDLE);
}

TEST_F(MainWndSubsystemsTest, NoSoundOutputAsksAndKeepsThePlayersSwitches) {
    // The failure and the answer must both be in place before Create, because the sound output is
    // opened and the question asked during the start.
    m_host.Audio().SetFailOpen(true);
    theApp.m_bPlayerSoundOn = theApp.m_bPlayerVoiceOn = 1;
    m_host.QueueAnswer(platform::MessageBoxAnswer::Yes);
    ASSERT_TRUE(Create(new CMainWnd));
    ASSERT_EQ(m_host.MessageLog().size(), 1u);
    EXPECT_NE(m_host.MessageLog()[0].find("DirectSound"), std::string::npos);
    EXPECT_EQ(theMainWnd->m_pSound->GetDevice(), nullptr);
    EXPECT_EQ(theApp.m_bSoundDeviceMissing, 1u);
    // The player's own switch stays on: a missing device is noted in m_bSoundDeviceMissing instead
    // of overwriting the player's choice.
    EXPECT_EQ(theApp.m_bPlayerSoundOn, 1u);
    Passes(3);
    EXPECT_TRUE(theMainWnd->HasWindow());
    theApp.m_bSoundDeviceMissing = 0;
    theApp.m_bSoundOn = theApp.m_bVoiceOn = 1;
}

TEST_F(MainWndSubsystemsTest, RefusingToGoOnWithoutSoundEndsTheStart) {
    m_host.Audio().SetFailOpen(true);
    m_host.QueueAnswer(platform::MessageBoxAnswer::No);
    EXPECT_FALSE(Create(new CMainWnd));
    EXPECT_FALSE(m_host.HasWindow());
    // theApp is shared with the other tests, so the traces of the failed sound start are wiped
    // from it.
    theApp.m_bSoundDeviceMissing = 0;
    theApp.m_bSoundOn = theApp.m_bVoiceOn = 1;
}

TEST_F(MainWndSubsystemsTest, AFaceNoInstalledFontStandsForIsToldOnceAtStart) {
    struct FaceCase {
        const char* face;
        size_t wantMessages;
    };
    for (const auto c : {FaceCase{"ＭＳ ゴシック", 0}, FaceCase{"No Such Face At All", 1}}) {
        SCOPED_TRACE(c.face);
        // Written before Create, since the check on the face is part of the start. snprintf cuts a
        // name that is too long and still ends it with a zero.
        std::snprintf(theApp.m_fonts[0].szFace, sizeof theApp.m_fonts[0].szFace, "%s", c.face);
        const size_t before = m_host.MessageLog().size();
        ASSERT_TRUE(Create(new CMainWnd));
        ASSERT_EQ(m_host.MessageLog().size() - before, c.wantMessages);
        if (c.wantMessages) {
            EXPECT_NE(m_host.MessageLog().back().find(c.face), std::string::npos);
        }
        Passes(3);
        EXPECT_TRUE(theMainWnd->HasWindow());
        // The next round calls Create again, so the window is destroyed, the object freed and the
        // global pointer cleared, in that order.
        theMainWnd->DestroyWindow();
        delete theMainWnd;
        theMainWnd = nullptr;
    }
    theApp.SetLanguageFont(0);
}

}  // namespace
