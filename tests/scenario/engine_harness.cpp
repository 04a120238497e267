#include "tests/scenario/engine_harness.h"

#include "core/game_app.h"
#include "platform/files/file.h"
#include "state/flag_array.h"
#include "state/var_array.h"
#include "tools/scenario/scenario_writer.h"

#include <gtest/gtest.h>

#include <memory>

EngineHarness::EngineHarness() {
    theApp.m_strTitle = "EngineHarness";
    Game().AddFolderPart("ISF", {});
    Game().AddFolderPart("KKD", {});
}

void EngineHarness::AddScenario(const std::string& name, const std::vector<uint8_t>& file) {
    Game().AddFile("ISF/" + name, file);
}

void EngineHarness::AddSource(const std::string& name, std::string_view source) {
    std::vector<std::string> errors;
    auto file = tools::AssembleScenarioFile(source, &errors);
    // ASSERT_TRUE returns from this function only. The test is marked as failed but its caller
    // goes on, without this scenario.
    ASSERT_TRUE(file) << name << ": " << (errors.empty() ? "" : errors[0]);
    AddScenario(name, *file);
}

void EngineHarness::AddConformance(const std::string& file) {
    const std::string path = std::string(TM_CONFORMANCE_DIR) + "/" + file;
    auto bytes = platform::ReadWholeFile(path);
    ASSERT_TRUE(bytes) << path;
    AddConformanceSource(file, std::string(bytes->begin(), bytes->end()));
}

void EngineHarness::AddConformanceSource(const std::string& file, std::string_view source) {
    std::vector<std::string> errors;
    auto assembled = tools::AssembleScenario(source, &errors);
    ASSERT_TRUE(assembled) << file << ": " << (errors.empty() ? "" : errors[0]);
    // The name is cut at its first dot and put in capitals, so "sub2.txt" becomes SUB2.isf, the
    // name other scenarios use to reach it.
    std::string stem = file.substr(0, file.find('.'));
    for (char& c : stem) c = char(std::toupper(static_cast<unsigned char>(c)));
    AddScenario(stem + ".isf", tools::WriteScenarioFile(assembled->code, assembled->labels, assembled->options));
    for (const tools::ScenarioExpectation& e : assembled->expectations) m_expectations.push_back({file, e});
}

std::vector<std::string> EngineHarness::UnmetExpectations() {
    std::vector<std::string> unmet;
    CScenarioEngine& engine = Engine();
    for (const auto& [file, e] : m_expectations) {
        const bool flag = e.target == tools::ScenarioExpectation::Target::Flag;
        // The range includes both ends: "flag 2..4" checks 2, 3 and 4 and can give three lines.
        for (uint32_t n = e.first; n <= e.last; ++n) {
            const int32_t got = flag ? int32_t(engine.Flags().Get(n)) : engine.Vars().Get(n);
            if (got == e.value) continue;
            unmet.push_back(file + ":" + std::to_string(e.line) + ": " + (flag ? "flag " : "$") + std::to_string(n) +
                            " is " + std::to_string(got) + ", expected " + std::to_string(e.value));
        }
    }
    return unmet;
}

CScenarioEngine& EngineHarness::Start() {
    CMainWnd& wnd = m_program.SetMainWindow(std::make_unique<CMainWnd>());
    // Both ticks begin at the virtual clock's present time, so the first pass does not count the
    // time before the window existed.
    theApp.m_dwLastFrameTick = theApp.m_dwLastUpdate = Host().Clock().NowMs();
    // A window whose engine could not start is gone again; its engine stays to be looked at.
    wnd.CreateMainWindow();
    if (!wnd.m_pEngine) {
        ADD_FAILURE() << "the main window made no engine\n" << Messages();
        // The reference returned must stay valid even when no engine was made, so the failure is
        // recorded and an idle engine put in its place.
        wnd.m_pEngine = std::make_unique<CScenarioEngine>();
    }
    return *wnd.m_pEngine;
}

bool EngineHarness::Pass(uint32_t ms) {
    // The order matters: the window and the engine's error are looked at only after the pass has
    // run, and neither once the loop itself has ended.
    return m_program.Pass(ms) && theMainWnd->HasWindow() && !Engine().HasError();
}

int EngineHarness::Run(int maxPasses) {
    int passes = 0;
    // No real program offset is expected to equal this start value, so the first pass cannot be
    // taken for a rest on an end command.
    uint32_t lastPc = UINT32_MAX;
    size_t lastDepth = 0;
    std::string lastName;
    while (passes < maxPasses) {
        // Counted before the pass, so the pass that ends the loop is part of the result.
        ++passes;
        if (!Pass(1)) break;
        CScenarioEngine& engine = Engine();
        const int32_t state = engine.GetState();
        if (state != CScenarioEngine::ENGINE_RUNNING) break;
        // Only the end command leaves everything as it was.
        if (engine.ProgramOffset() == lastPc && engine.SubroutineDepth() == lastDepth &&
            engine.ScenarioName() == lastName)
            break;
        // Offset, depth and name are compared together, since a call or a jump can arrive at the
        // same offset in another place.
        lastPc = engine.ProgramOffset();
        lastDepth = engine.SubroutineDepth();
        lastName = engine.ScenarioName();
    }
    return passes;
}

bool EngineHarness::Shown(std::string_view fragment) const {
    for (const std::string& m : m_program.Host().MessageLog())
        if (m.find(fragment) != std::string::npos) return true;
    return false;
}

void EngineHarness::Send(platform::EventType type, int value) { m_program.Deliver(type, value, 400, 300); }
