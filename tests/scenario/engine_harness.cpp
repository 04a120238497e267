#include "tests/scenario/engine_harness.h"

#include "app/game_app.h"
#include "app/main_loop.h"
#include "platform/files/file.h"
#include "resources/save_file.h"
#include "tools/scenario/assembler.h"

#include <gtest/gtest.h>

#include <cstdlib>

EngineHarness::EngineHarness() {
    // The window keeps its settings under the user's folders: those of the test.
    setenv("XDG_CONFIG_HOME", m_home.Dir().c_str(), 1);
    setenv("XDG_RUNTIME_DIR", m_home.Dir().c_str(), 1);
    platform::SetHost(&m_host);
    theApp.m_strGameDir = m_game.Dir();
    theApp.m_strSaveDir = ".\\";
    theApp.m_strStartScenario = "START";
    theApp.m_strTitle = "EngineHarness";
    theApp.m_bFullScreen = 0;
    for (uint32_t& s : theApp.m_SysSettings) s = 1;
    theQuitRequested = false;
    theSaveFile.Close();
    // The window object lives as long as the harness; Start creates it on the host.
    m_wnd = std::make_unique<CMainWnd>();
    theMainWnd = m_wnd.get();
    m_input = std::make_unique<CInputState>();
    theInput = m_input.get();
    m_game.AddFolderPart("ISF", {});
    m_game.AddFolderPart("KKD", {});
}

EngineHarness::~EngineHarness() {
    EndWindow();
    theSaveFile.Close();
    theInput = nullptr;
    platform::SetHost(nullptr);
    unsetenv("XDG_CONFIG_HOME");
    unsetenv("XDG_RUNTIME_DIR");
}

void EngineHarness::EndWindow() {
    if (!m_wnd) return;
    m_wnd->DestroyWindow();
    m_wnd.reset();
    theMainWnd = nullptr;
    // What was posted to the ended window (the end command's close) ends with it.
    platform::HostEvent event;
    while (m_host.PollEvent(event)) {
    }
}

void EngineHarness::AddScenario(const std::string& name, const std::vector<uint8_t>& file) {
    m_game.AddFile("ISF/" + name, file);
}

void EngineHarness::AddSource(const std::string& name, std::string_view source) {
    std::vector<std::string> errors;
    auto file = tools::AssembleScenarioFile(source, &errors);
    ASSERT_TRUE(file) << name << ": " << (errors.empty() ? "" : errors[0]);
    AddScenario(name, *file);
}

void EngineHarness::AddConformance(const std::string& file) {
    const std::string path = std::string(TM_CONFORMANCE_DIR) + "/" + file;
    auto bytes = platform::ReadWholeFile(path);
    ASSERT_TRUE(bytes) << path;
    std::string stem = file.substr(0, file.find('.'));
    for (char& c : stem) c = char(std::toupper(static_cast<unsigned char>(c)));
    AddSource(stem + ".isf", std::string(bytes->begin(), bytes->end()));
}

CScenarioEngine& EngineHarness::Start() {
    if (m_wnd->m_bCreated) {
        EndWindow();
        m_wnd = std::make_unique<CMainWnd>();
        theMainWnd = m_wnd.get();
    }
    theQuitRequested = false;
    theApp.m_dwLastFrameTick = theApp.m_dwLastUpdate = m_host.Clock().NowMs();
    m_idleCount = 0;
    // A window whose engine could not start is gone again; its engine stays to be looked at.
    m_wnd->CreateMainWindow();
    if (!m_wnd->m_pEngine) {
        ADD_FAILURE() << "the main window made no engine\n" << Messages();
        m_wnd->m_pEngine = new CScenarioEngine;
    }
    return *m_wnd->m_pEngine;
}

bool EngineHarness::Pass(uint32_t ms) {
    m_host.Clock().Advance(ms);
    platform::HostEvent event;
    while (m_wnd->HasWindow() && m_host.PollEvent(event)) {
        m_wnd->HandleEvent(event);
        m_idleCount = 0;
    }
    if (!m_wnd->HasWindow()) return false;
    if (!theApp.OnIdle(m_idleCount++)) m_idleCount = 0;
    return m_wnd->HasWindow() && !Engine().HasError();
}

int EngineHarness::Run(int maxPasses) {
    int passes = 0;
    uint32_t lastPc = UINT32_MAX;
    size_t lastDepth = 0;
    std::string lastName;
    while (passes < maxPasses) {
        ++passes;
        if (!Pass(1)) break;
        CScenarioEngine& engine = Engine();
        const int32_t state = engine.GetState();
        if (state != CScenarioEngine::ENGINE_RUNNING) break;
        // Only the end command leaves everything as it was.
        if (engine.ProgramOffset() == lastPc && engine.SubroutineDepth() == lastDepth &&
            engine.ScenarioName() == lastName)
            break;
        lastPc = engine.ProgramOffset();
        lastDepth = engine.SubroutineDepth();
        lastName = engine.ScenarioName();
    }
    return passes;
}

bool EngineHarness::Shown(std::string_view fragment) const {
    for (const std::string& m : m_host.MessageLog())
        if (m.find(fragment) != std::string::npos) return true;
    return false;
}

std::string EngineHarness::Messages() const {
    std::string out;
    for (const std::string& m : m_host.MessageLog()) out += m + "\n";
    return out;
}

void EngineHarness::Send(platform::EventType type, int value) {
    platform::HostEvent event;
    event.type = type;
    event.value = value;
    event.x = 400;
    event.y = 300;
    m_host.PostEvent(event);
    platform::HostEvent got;
    while (m_wnd->HasWindow() && m_host.PollEvent(got)) m_wnd->HandleEvent(got);
}
