#include "scenario/commands_external.h"
#include "core/game_app.h"
#include "core/message_box.h"
#include "core/system_messages.h"
#include "platform/files/paths.h"
#include "platform/process.h"
#include "scenario/dispatch_table.h"
#include "scenario/engine_window.h"
#include "scenario/scenario_engine.h"

// The scenario may start a program that ships with the game and open a
// document; neither lets a name from game data choose what runs: a program is
// one plain file name in the game folder, started with an argument vector,
// and the engine waits for it in its own state, polled by Tick.

namespace {

// The last argument is the window's handle in hexadecimal; no program can reach this window, so it is 0.
constexpr char NO_WINDOW_HANDLE[] = "0x00000000";

}  // namespace

CExternalCommands::CExternalCommands(CScenarioEngine& engine) : m_e(engine) {}

CExternalCommands::~CExternalCommands() = default;

void CExternalCommands::Register(CDispatchTable& table) {
    table.Bind<&CExternalCommands::CmdRunProgram>(0x09, *this);
    table.Bind<&CExternalCommands::CmdShellOpen>(0x0a, *this);
}

bool CExternalCommands::CmdRunProgram() {
    const std::string name = m_e.FetchName() + ".EXE";
    std::optional<std::string> path;
    if (platform::IsPlainFileName(name)) path = platform::ResolvePath(theApp.m_strGameDir.empty() ? "." : theApp.m_strGameDir, name);
    std::optional<platform::Process> process;
    if (path) {
        process = platform::Process::Start(
            *path, {name, "/PARA", std::to_string(theApp.m_ptWindowPos.x), std::to_string(theApp.m_ptWindowPos.y),
                    theApp.m_bFullScreen ? "1" : "0", std::to_string(theApp.m_bSoundOn), std::to_string(theApp.m_nSeVolume),
                    std::to_string(theApp.m_bMusicOn), std::to_string(theApp.m_nBgmVolume), NO_WINDOW_HANDLE});
    }
    if (!process) {
        if (m_e.m_pWindow) m_e.m_pWindow->ShowMessage(RunFailedMessage(path ? *path : name), MB_ICONSTOP);
        m_e.Resume();
        return true;
    }
    m_pProgram = std::make_unique<platform::Process>(std::move(*process));
    return true;
}

bool CExternalCommands::PollProgram() {
    if (!m_pProgram || m_pProgram->Poll()) {
        m_pProgram.reset();
        m_e.Resume();
        return true;
    }
    return false;
}

bool CExternalCommands::CmdShellOpen() {
    const std::string document = m_e.FetchLine(255);
    m_e.Resume();
    const bool url = document.rfind("http://", 0) == 0 || document.rfind("https://", 0) == 0;
    bool opened = false;
    if (url) {
        opened = platform::OpenDocument(document);
    } else if (auto path = platform::ResolvePath(ResolveGamePath(theApp.m_strDataDir), document)) {
        // Only a file inside the data folder: ResolvePath refuses absolute names and "..".
        opened = platform::IsRegularFile(*path) && platform::OpenDocument(*path);
    }
    if (!opened) {
        if (m_e.m_pWindow) m_e.m_pWindow->ShowMessage(OpenFailedMessage(document), MB_ICONSTOP);
    }
    return true;
}
