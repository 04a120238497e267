#include "tests/support/headless_program.h"

#include "core/frame_timer.h"
#include "core/game_app.h"
#include "core/input_state.h"
#include "app/main_wnd.h"
#include "resources/save_file.h"

#include <cstdlib>
#include <memory>

namespace {

// theApp and the save file are made anew in place, as at the program's start,
// so nothing a test set survives it.
template <typename T>
void MakeAnew(T& global) {
    std::destroy_at(&global);
    std::construct_at(&global);
}

}  // namespace

HeadlessProgram::HeadlessProgram() {
    const std::pair<const char*, std::string> variables[] = {
        {"XDG_CONFIG_HOME", m_home.Path("config")},
        {"XDG_RUNTIME_DIR", m_home.Dir()},
        // No test plays the machine's own CD drive; a test names an image instead.
        {"TESSARAMUNE_CD", "none"},
    };
    for (const auto& [name, value] : variables) {
        const char* before = std::getenv(name);
        // The value is copied before setenv, which may invalidate the pointer from getenv; nullopt
        // keeps an unset variable apart from an empty one.
        m_environment.push_back({name, before ? std::optional<std::string>(before) : std::nullopt});
        setenv(name, value.c_str(), 1);
    }
    m_previousHost = platform::GetHost();
    platform::SetHost(&m_host);
    ResetGlobals();
    // Comes after ResetGlobals, which rebuilds theApp and would wipe the folder.
    theApp.m_strGameDir = m_game.Dir();
}

HeadlessProgram::~HeadlessProgram() {
    EndMainWindow();
    theApp.CloseInstanceLock();
    ResetGlobals();
    platform::SetHost(m_previousHost);
    for (const SavedVariable& v : m_environment) {
        if (v.value) setenv(v.name.c_str(), v.value->c_str(), 1);
        else unsetenv(v.name.c_str());
    }
}

void HeadlessProgram::ResetGlobals() {
    MakeAnew(theApp);
    MakeAnew(theSaveFile);
    theFrameTimer = CFrameTimer();
    SetFixedAdvance(0);
    theAnimToggle = 0;
    theLastTickTime = theLastStepTime = 0;
    theQuitRequested = false;
}

CMainWnd& HeadlessProgram::SetMainWindow(std::unique_ptr<CMainWnd> wnd) {
    // An earlier window and its input latches are freed first, as the pointers are overwritten
    // below.
    EndMainWindow();
    theInput = new CInputState;
    theMainWnd = wnd.release();
    return *theMainWnd;
}

void HeadlessProgram::EndMainWindow() {
    if (theMainWnd) {
        theMainWnd->DestroyWindow();
        delete theMainWnd;
        theMainWnd = nullptr;
        // What was posted to the ended window (the end command's close) ends with it.
        platform::HostEvent event;
        // Events are taken and dropped until the queue is empty, so none reaches the next window.
        while (m_host.PollEvent(event)) {
        }
    }
    delete theInput;
    theInput = nullptr;
    theSaveFile.Close();
    theQuitRequested = false;
    m_loop = {};
}

bool HeadlessProgram::Pass(uint32_t ms) {
    m_host.Clock().Advance(ms);
    return RunOnePass(m_host, m_loop);
}

void HeadlessProgram::Deliver(platform::EventType type, int value, int x, int y) {
    platform::HostEvent event;
    event.type = type;
    event.value = value;
    event.x = x;
    event.y = y;
    m_host.PostEvent(event);
    DeliverEvents(m_host, m_loop);
}

std::string HeadlessProgram::Messages() const {
    std::string out;
    for (const std::string& m : m_host.MessageLog()) out += m + "\n";
    return out;
}
