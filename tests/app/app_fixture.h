#pragma once
// A headless main window over a temporary game folder with an empty image set
// and a start scenario that only waits.
#include <gtest/gtest.h>

#include <memory>

#include "core/frame_timer.h"
#include "core/game_app.h"
#include "core/input_state.h"
#include "app/main_loop.h"
#include "app/main_wnd.h"
#include "platform/headless_host.h"
#include "resources/save_file.h"
#include "tests/support/headless_program.h"
#include "tools/scenario/assembler.h"
#include "tools/testgame/temp_game.h"

class AppFixture : public testing::Test {
protected:
    void SetUp() override {
        m_game.AddFolderPart("KKD", {});
        AddScenario("START", "wait 100000000\n");
        theApp.m_strTitle = "AppFixture";
    }
    // Assembles the text form into the game's scenario set.
    void AddScenario(const std::string& name, std::string_view source) {
        std::vector<std::string> errors;
        const auto file = tools::AssembleScenarioFile(source, &errors);
        ASSERT_TRUE(file) << name << ": " << (errors.empty() ? "" : errors[0]);
        m_game.AddFile("ISF/" + name + ".isf", *file);
    }
    // Makes wnd the main window (ending the one before) and creates it.
    bool Create(CMainWnd* wnd) {
        return m_program.SetMainWindow(std::unique_ptr<CMainWnd>(wnd)).CreateMainWindow() == 1;
    }
    void Deliver(platform::EventType type, int value = 0, int x = 0, int y = 0) {
        m_program.Deliver(type, value, x, y);
    }

    HeadlessProgram m_program;
    platform::HeadlessHost& m_host = m_program.Host();
    tools::TempGame& m_game = m_program.Game();
};
