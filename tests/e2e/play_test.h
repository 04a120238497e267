#pragma once
// The fixture the end-to-end tests play the real program with on the headless
// host: the program's state for one test over a game folder of its own (a copy
// of a built game such as the demo, or a game the test makes), input in the
// input script's own form, and looks at the shown frame.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "app/main_loop.h"
#include "app/main_wnd.h"
#include "core/game_app.h"
#include "graphics/rect.h"
#include "platform/headless_host.h"
#include "platform/input_script.h"
#include "scenario/scenario_engine.h"
#include "tests/e2e/demo_title.h"
#include "tests/support/headless_program.h"
#include "tools/scenario/assembler.h"
#include "tools/testgame/temp_game.h"
#include "ui/message/msg_window.h"
#include "ui/message/msg_window_set.h"

// Text is blended onto the picture, so a channel may come out one below its value.
inline bool IsWhite(uint32_t p) { return (p >> 16 & 0xFF) >= 0xF0 && (p >> 8 & 0xFF) >= 0xF0 && (p & 0xFF) >= 0xF0; }

// Scenario lines that set window 0 up as the demo does and open it: the frame
// at (20, 420), the text area from (150, 16), 24-pixel text.
inline std::string DemoWindowLines(int textSpeed) {
    return "setup_msg_window 0, 0, \"waku.kkp\"\n"
           "move_msg_window 0, 20, 420, 0, 0, 0\n"
           "set_text_rect 0, 150, 16, 590, 130\n"
           "set_font_size 0, 24\n"
           "set_text_speed 0, " + std::to_string(textSpeed) + "\n"
           "open_msg_window 0\n";
}

class PlayTest : public testing::Test {
protected:
    // A built game copied into the game folder, without its save file.
    void CopyGame(const std::string& dir) {
        namespace fs = std::filesystem;
        fs::copy(dir, m_game.Dir(), fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        RemoveSaveFile();
    }
    void RemoveSaveFile() {
        for (const char* stray : {"QUELB.SAV", "QUELB.SAV.lock"}) std::filesystem::remove(m_game.Path(stray));
    }
    // The built demo in dir, copied and installed as its player's installation does.
    void InstallDemoFrom(const std::string& dir) {
        CopyGame(dir);
        InstallDemo(m_game.Dir());
    }
    // The game's start scenario, assembled from source.
    void AddStart(std::string_view source) {
        std::vector<std::string> errors;
        const auto file = tools::AssembleScenarioFile(source, &errors);
        ASSERT_TRUE(file) << (errors.empty() ? "" : errors[0]);
        m_game.AddFile("ISF/START.isf", *file);
    }
    // A game of one setup file with the given title, an empty image set and the start scenario.
    void MakeTestGame(std::string_view title, std::string_view start) {
        m_game.AddFile("QUELB.SUF", "[StartUpInfo]\r\nTITLE=" + std::string(title) + "\r\n");
        m_game.AddFolderPart("KKD", {});
        AddStart(start);
    }
    // Starts the program over the game folder, runs its main loop with
    // beforePass before every pass, and ends it; false when it did not start.
    bool PlayToTheEnd(const std::function<void()>& beforePass) {
        theApp.m_strGameDir = m_game.Dir();
        const bool started = theApp.InitInstance();
        if (started) RunMainLoop(m_host, beforePass);
        theApp.ExitInstance();
        return started;
    }

    // Input in the script's own form, `ms` from now.
    void Input(uint32_t ms, const std::string& line) {
        const platform::InputScript script = platform::ParseInputScript(std::to_string(Now() + ms) + " " + line);
        ASSERT_TRUE(script.error.empty()) << script.error;
        for (const platform::TimedEvent& e : script.events) m_host.AddEvent(e.atMs, e.event);
    }
    uint32_t Now() const { return m_host.Elapsed(); }
    // Ends the run without the quit question, once.
    void Close() {
        if (!m_closing) CloseAtOnce(m_host);
        m_closing = true;
    }

    static CScenarioEngine& Engine() { return *theMainWnd->m_pEngine; }
    static CMsgWindow& Window0() { return *theMainWnd->m_pMsgWindowSet->Window(0); }
    // Whether the story waits for the player, in the engine or in window 0's
    // click wait, with the last click 300 ms ago or more; if so, the click is
    // now.
    bool TimeToClickOn(uint32_t& lastClick) const {
        const int32_t state = Engine().GetState();
        if (Now() <= lastClick + 300 || (state != CScenarioEngine::WAIT_INPUT && Window0().PrintState() != PRINT_WAIT))
            return false;
        lastClick = Now();
        return true;
    }
    static bool InPrologue() {
        return theMainWnd && theMainWnd->m_pEngine && Engine().ScenarioName() == "PROLOGUE.isf";
    }
    uint32_t Pixel(int x, int y) const { return m_host.Frame()[size_t(y) * 800 + size_t(x)]; }
    // Pixels of one colour inside a rectangle of the shown frame.
    int Count(const Rect& r, bool (*colour)(uint32_t)) const {
        int n = 0;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x) n += colour(Pixel(x, y)) ? 1 : 0;
        return n;
    }

    HeadlessProgram m_program;
    platform::HeadlessHost& m_host = m_program.Host();
    tools::TempGame& m_game = m_program.Game();
    bool m_closing = false;
};
