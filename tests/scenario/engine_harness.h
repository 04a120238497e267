#pragma once
// A headless game for engine tests: the program's state for one test (a
// temporary game folder, the headless host with its virtual clock, theApp and
// the input latches), and the main window made as the program makes it, with
// its own engine, run one pass of the main loop at a time.
#include "core/input_state.h"
#include "app/main_wnd.h"
#include "platform/headless_host.h"
#include "scenario/scenario_engine.h"
#include "tests/support/headless_program.h"
#include "tools/scenario/assembler.h"
#include "tools/testgame/temp_game.h"

#include <string>
#include <string_view>
#include <vector>

class EngineHarness {
public:
    EngineHarness();

    // A compiled scenario in the game's "ISF" folder part.
    void AddScenario(const std::string& name, const std::vector<uint8_t>& file);
    // Assembles the text form; fails the test on assembler errors.
    void AddSource(const std::string& name, std::string_view source);
    // A file of tests/scenario/conformance, assembled as FILE.isf; its expectations are kept.
    void AddConformance(const std::string& file);
    // The same for a text given here, named as such a file.
    void AddConformanceSource(const std::string& file, std::string_view source);
    // One line for every kept expectation the engine's variables and flags do
    // not meet, naming the file and line that states it.
    std::vector<std::string> UnmetExpectations();
    size_t ExpectationCount() const { return m_expectations.size(); }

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

    platform::HeadlessHost& Host() { return m_program.Host(); }
    tools::TempGame& Game() { return m_program.Game(); }
    CInputState& Input() { return *theInput; }
    // Every message box shown, one a line (for failure output).
    std::string Messages() const { return m_program.Messages(); }
    // Whether a message box with this text was shown.
    bool Shown(std::string_view fragment) const;

private:
    struct FileExpectation {
        std::string file;
        tools::ScenarioExpectation expectation;
    };

    HeadlessProgram m_program;
    std::vector<FileExpectation> m_expectations;
};
