#pragma once
// A headless game for engine tests: a temporary game folder, the headless host
// with its virtual clock, the input latches, and the main window made as the
// program makes it, with its own engine, run one idle pass of the main loop at
// a time.
#include "app/input_state.h"
#include "app/main_wnd.h"
#include "platform/headless_host.h"
#include "scenario/scenario_engine.h"
#include "tools/testgame/temp_game.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

class EngineHarness {
public:
    EngineHarness();
    ~EngineHarness();

    // A compiled scenario in the game's "ISF" folder part.
    void AddScenario(const std::string& name, const std::vector<uint8_t>& file);
    // Assembles the text form; fails the test on assembler errors.
    void AddSource(const std::string& name, std::string_view source);
    // A file of tests/scenario/conformance, assembled.
    void AddConformance(const std::string& file);

    // Creates the main window (after the scenarios are in place), which opens
    // the save file and creates the engine; the engine it made. A second call
    // ends the first window and starts afresh, as a new run of the program.
    CScenarioEngine& Start();
    CScenarioEngine& Engine() { return *theMainWnd->m_pEngine; }
    // One pass of the main loop `ms` virtual milliseconds after the last: the
    // host's events, then the idle pass. False once the loop has ended (the
    // window closed, or the engine stopped on an error).
    bool Pass(uint32_t ms = 17);
    // Passes until the engine rests on an end command, waits, stops on an error,
    // or maxPasses have run. Returns the passes that ran.
    int Run(int maxPasses = 100000);

    // Delivers an input event through the host and the main window, as the main loop does.
    void Send(platform::EventType type, int value);

    platform::HeadlessHost& Host() { return m_host; }
    tools::TempGame& Game() { return m_game; }
    CInputState& Input() { return *theInput; }
    // Every message box shown, one a line (for failure output).
    std::string Messages() const;
    // Whether a message box with this text was shown.
    bool Shown(std::string_view fragment) const;

private:
    void EndWindow();

    tools::TempGame m_home, m_game;
    platform::HeadlessHost m_host;
    std::unique_ptr<CMainWnd> m_wnd;
    std::unique_ptr<CInputState> m_input;
    long m_idleCount = 0;
};
