#pragma once
// The program's global state for one test, made as the program starts and put
// back as it was when the test ends: the user's folders in the environment (a
// temporary home), the headless host, theApp (made anew, over a temporary game
// folder), theInput, theSaveFile, the clock and main-loop globals, the main
// window and the quit request.
//   HeadlessProgram program;
//   program.Game().AddFolderPart("KKD", {});
//   program.SetMainWindow(std::make_unique<CMainWnd>()).CreateMainWindow();
//   while (program.Pass()) ...
#include "app/main_loop.h"
#include "platform/headless_host.h"
#include "tools/testgame/temp_game.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class CMainWnd;

class HeadlessProgram {
public:
    HeadlessProgram();
    ~HeadlessProgram();
    HeadlessProgram(const HeadlessProgram&) = delete;
    HeadlessProgram& operator=(const HeadlessProgram&) = delete;

    platform::HeadlessHost& Host() { return m_host; }
    const platform::HeadlessHost& Host() const { return m_host; }
    // The user's home: settings under "config", the instance lock in the folder itself.
    tools::TempGame& Home() { return m_home; }
    // The game folder theApp starts over.
    tools::TempGame& Game() { return m_game; }

    // Makes wnd the main window (not yet created), with the input latches the
    // program makes beside it; it is deleted by EndMainWindow.
    CMainWnd& SetMainWindow(std::unique_ptr<CMainWnd> wnd);
    // Ends the main window, whoever made it, and what the program ends with it
    // (its pending events, the input latches, the save file, the quit
    // request), so that the next window starts as a new run does.
    void EndMainWindow();

    // One pass of the main loop `ms` virtual milliseconds after the last;
    // false, with nothing run, once the main window is gone.
    bool Pass(uint32_t ms = 1);
    // Posts an event and delivers it as a pass does before its idle step.
    void Deliver(platform::EventType type, int value = 0, int x = 0, int y = 0);
    // Every message box shown, one a line (for failure output).
    std::string Messages() const;

private:
    struct SavedVariable {
        std::string name;
        std::optional<std::string> value;
    };
    static void ResetGlobals();

    tools::TempGame m_home, m_game;
    std::vector<SavedVariable> m_environment;
    platform::Host* m_previousHost = nullptr;
    platform::HeadlessHost m_host;
    MainLoopState m_loop;
};
