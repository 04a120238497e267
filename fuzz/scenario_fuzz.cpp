// The scenario loader on arbitrary files, then a bounded run of the
// interpreter on what it accepted, and the disassembler on the same image.
#include "core/frame_timer.h"
#include "core/game_app.h"
#include "core/input_state.h"
#include "app/main_engine_window.h"
#include "app/main_wnd.h"
#include "platform/clock.h"
#include "platform/headless_host.h"
#include "scenario/scenario_cipher.h"
#include "scenario/scenario_engine.h"
#include "scenario/scenario_file.h"
#include "tools/scenario/disassembler.h"
#include "tools/testgame/temp_game.h"

#include <cstdint>
#include <cstdlib>
#include <memory>

namespace {

constexpr int MAX_PASSES = 3000;

struct Environment {
    tools::TempGame game;
    platform::HeadlessHost host;
    CMainWnd wnd;
    CMainEngineWindow engineWindow{wnd};
    CInputState input;
    Environment() {
        platform::SetHost(&host);
        platform::SetClockSource(&host.Clock());
        theApp.m_strGameDir = game.Dir();
        // No save file: the global-area commands then fail fast instead of committing to disk.
        theMainWnd = &wnd;
        theInput = &input;
        theFrameTimer.Reset();
        platform::SetMessageBoxEcho(getenv("TM_FUZZ_ECHO") != nullptr);
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Environment env;
    const std::vector<uint8_t> file(data, data + size);
    CScenarioCipher cipher;
    ScenarioImage image;
    if (ParseScenarioFile(file, cipher, "START.isf", image) == ScenarioFileError::None) tools::DisassembleScenario(image);

    env.game.AddFile("ISF/START.isf", file);
    CScenarioEngine engine(&env.engineWindow);
    for (int pass = 0; pass < MAX_PASSES; ++pass) {
        env.host.Clock().Advance(17);
        theFrameTimer.Tick();
        if (engine.Tick(theFrameTimer.m_dwNow) && !engine.Step()) break;
        // Waits end at once, so the run reaches as far into the code as it can.
        if (engine.GetState() != CScenarioEngine::ENGINE_RUNNING) engine.EndWait();
    }
    // The end command posts a close request each pass; nobody else takes them.
    platform::HostEvent event;
    while (env.host.PollEvent(event)) {
    }
    return 0;
}
