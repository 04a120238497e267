#include "tests/scenario/engine_harness.h"

#include "app/frame_timer.h"
#include "app/game_app.h"
#include "platform/clock.h"
#include "platform/files/file.h"
#include "resources/save_file.h"
#include "tools/scenario/assembler.h"

#include <gtest/gtest.h>

EngineHarness::EngineHarness() {
    platform::SetHost(&m_host);
    platform::SetClockSource(&m_host.Clock());
    theApp.m_strGameDir = m_game.Dir();
    theApp.m_strSaveDir = ".\\";
    theApp.m_strStartScenario = "START";
    for (uint32_t& s : theApp.m_SysSettings) s = 1;
    theSaveFile.Close();
    EXPECT_TRUE(theSaveFile.Open(m_game.Path("SAVE.DAT")));
    m_wnd = std::make_unique<CMainWnd>();
    theMainWnd = m_wnd.get();
    m_input = std::make_unique<CInputState>();
    theInput = m_input.get();
    theFrameTimer.Reset();
    m_game.AddFolderPart("ISF", {});
}

EngineHarness::~EngineHarness() {
    m_engine.reset();
    theSaveFile.Close();
    theInput = nullptr;
    theMainWnd = nullptr;
    platform::SetClockSource(nullptr);
    platform::SetHost(nullptr);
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
    m_engine = std::make_unique<CScenarioEngine>();
    return *m_engine;
}

bool EngineHarness::Pass(uint32_t ms) {
    m_host.Clock().Advance(ms);
    theInput->Update();
    theFrameTimer.Tick();
    if (m_engine->Tick(theFrameTimer.m_dwNow)) return m_engine->Step();
    return !m_engine->HasError();
}

int EngineHarness::Run(int maxPasses) {
    int passes = 0;
    uint32_t lastPc = UINT32_MAX;
    size_t lastDepth = 0;
    std::string lastName;
    while (passes < maxPasses) {
        ++passes;
        if (!Pass(1)) break;
        const int32_t state = m_engine->GetState();
        if (state != CScenarioEngine::ENGINE_RUNNING) break;
        // Only the end command leaves everything as it was.
        if (m_engine->ProgramOffset() == lastPc && m_engine->SubroutineDepth() == lastDepth &&
            m_engine->ScenarioName() == lastName)
            break;
        lastPc = m_engine->ProgramOffset();
        lastDepth = m_engine->SubroutineDepth();
        lastName = m_engine->ScenarioName();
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
    while (m_host.PollEvent(got)) m_wnd->HandleEvent(got);
}
