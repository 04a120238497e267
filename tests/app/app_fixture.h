#pragma once
// A headless main window over a temporary game folder with an empty image set
// and a start scenario that only waits.
#include <gtest/gtest.h>

#include <cstdlib>

#include "app/frame_timer.h"
#include "app/game_app.h"
#include "app/input_state.h"
#include "app/main_loop.h"
#include "app/main_wnd.h"
#include "platform/headless_host.h"
#include "resources/save_file.h"
#include "tools/scenario/assembler.h"
#include "tools/testgame/temp_game.h"

class AppFixture : public testing::Test {
protected:
    void SetUp() override {
        setenv("XDG_CONFIG_HOME", m_home.Dir().c_str(), 1);
        setenv("XDG_RUNTIME_DIR", m_home.Dir().c_str(), 1);
        m_game.AddFolderPart("KKD", {});
        AddScenario("START", "wait 100000000\n");
        platform::SetHost(&m_host);
        theApp.m_strGameDir = m_game.Dir();
        theApp.m_strTitle = "AppFixture";
        theApp.m_bFullScreen = 0;
        theApp.m_dwLastFrameTick = theApp.m_dwLastUpdate = 0;
        theQuitRequested = false;
        theInput = new CInputState;
    }
    void TearDown() override {
        if (theMainWnd) {
            theMainWnd->DestroyWindow();
            delete theMainWnd;
            theMainWnd = nullptr;
        }
        delete theInput;
        theInput = nullptr;
        theSaveFile.Close();
        platform::SetHost(nullptr);
        unsetenv("XDG_CONFIG_HOME");
        unsetenv("XDG_RUNTIME_DIR");
    }
    // Assembles the text form into the game's scenario set.
    void AddScenario(const std::string& name, std::string_view source) {
        std::vector<std::string> errors;
        const auto file = tools::AssembleScenarioFile(source, &errors);
        ASSERT_TRUE(file) << name << ": " << (errors.empty() ? "" : errors[0]);
        m_game.AddFile("ISF/" + name + ".isf", *file);
    }
    // Makes wnd the main window and creates it.
    bool Create(CMainWnd* wnd) {
        theMainWnd = wnd;
        return wnd->CreateMainWindow() == 1;
    }
    void Deliver(platform::EventType type, int value = 0, int x = 0, int y = 0) {
        platform::HostEvent e;
        e.type = type;
        e.value = value;
        e.x = x;
        e.y = y;
        m_host.PostEvent(e);
        platform::HostEvent got;
        while (m_host.PollEvent(got)) theMainWnd->HandleEvent(got);
    }

    tools::TempGame m_home, m_game;
    platform::HeadlessHost m_host;
};
