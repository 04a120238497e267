#include "tests/support/headless_program.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "core/frame_timer.h"
#include "core/game_app.h"
#include "core/input_state.h"
#include "app/main_wnd.h"
#include "resources/save_file.h"
#include "tools/scenario/assembler.h"

namespace {

// An unset variable reads as "(unset)", so it compares differently from an empty one.
std::string Env(const char* name) {
    const char* v = std::getenv(name);
    return v ? v : "(unset)";
}

// Whatever a test did to the program's globals, the next test finds them as
// the program starts, and the process's own environment and host come back.
TEST(HeadlessProgram, PutsBackWhatATestChanged) {
    setenv("XDG_CONFIG_HOME", "/before/config", 1);
    // One variable starts set and the other unset, to cover both ways of restoring.
    unsetenv("XDG_RUNTIME_DIR");
    platform::HeadlessHost outer;
    platform::SetHost(&outer);
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        HeadlessProgram program;
        EXPECT_EQ(platform::GetHost(), &program.Host());
        EXPECT_EQ(Env("XDG_RUNTIME_DIR"), program.Home().Dir());
        EXPECT_EQ(Env("XDG_CONFIG_HOME"), program.Home().Path("config"));
        EXPECT_EQ(theApp.m_strGameDir, program.Game().Dir());
        // What the round before left must be gone.
        EXPECT_EQ(theApp.m_strTitle, "NoTitle");
        EXPECT_EQ(theApp.m_bMusicOn, 1u);
        EXPECT_EQ(theApp.TextOn(), 1u);
        // TextOn() refers into the settings array, so the write through it below changes theApp
        // itself.
        EXPECT_EQ(&theApp.TextOn(), &theApp.m_SysSettings[6]);
        EXPECT_EQ(theMainWnd, nullptr);
        EXPECT_EQ(theInput, nullptr);
        EXPECT_FALSE(theSaveFile.IsOpen());
        EXPECT_FALSE(theQuitRequested);
        EXPECT_EQ(theFrameTimer.m_dwOffset, 0u);

        program.Game().AddFolderPart("KKD", {});
        // A scenario holding only the end command, so the loop below finishes by itself.
        program.Game().AddFile("ISF/START.isf", *tools::AssembleScenarioFile("end\n", nullptr));
        theApp.m_strTitle = "Changed";
        theApp.m_bMusicOn = 0;
        theApp.TextOn() = 0;
        theFrameTimer.m_dwOffset = 77;
        ASSERT_EQ(program.SetMainWindow(std::make_unique<CMainWnd>()).CreateMainWindow(), 1) << program.Messages();
        EXPECT_NE(theInput, nullptr);
        EXPECT_TRUE(theSaveFile.IsOpen());
        // The end command closes the window; the program stops there.
        while (program.Pass()) {
        }
        // Left set on purpose: the destructor has to clear it.
        theQuitRequested = true;
    }
    EXPECT_EQ(platform::GetHost(), &outer);
    EXPECT_EQ(Env("XDG_CONFIG_HOME"), "/before/config");
    EXPECT_EQ(Env("XDG_RUNTIME_DIR"), "(unset)");
    EXPECT_EQ(theMainWnd, nullptr);
    EXPECT_EQ(theInput, nullptr);
    EXPECT_FALSE(theSaveFile.IsOpen());
    EXPECT_FALSE(theQuitRequested);
    EXPECT_EQ(theApp.m_strTitle, "NoTitle");
    // outer is a local, so the global must not keep pointing at it.
    platform::SetHost(nullptr);
    unsetenv("XDG_CONFIG_HOME");
}

}  // namespace
