#include "scenario/commands_system.h"

#include "core/game_app.h"
#include "core/system_messages.h"
#include "resources/file_set.h"
#include "scenario/dispatch_table.h"
#include "scenario/engine_window.h"
#include "scenario/scenario_engine.h"

namespace {
constexpr int SCENARIO_SET_CACHE = 10;
}  // namespace

void CSystemCommands::Register(CDispatchTable& table) { table.Bind<&CSystemCommands::CmdSwitchFileSet>(0xf0, *this); }

// The set of the kind is opened anew on the name; a set left without parts
// stops the game, as a missing set at start does.
bool CSystemCommands::CmdSwitchFileSet() {
    const uint8_t kind = m_e.FetchByte();
    const std::string name = m_e.FetchName();
    m_e.Resume();
    bool opened = false;
    if (kind == 0) {
        if (!m_e.m_pFileSet) m_e.m_pFileSet = std::make_unique<CFileSet>();
        const std::string folder = ResolveGameFolder(theApp.m_strSaveDir);
        opened = !folder.empty() && m_e.m_pFileSet->Open(folder, name, SCENARIO_SET_CACHE, 0) &&
                 m_e.m_pFileSet->PartCount() > 0;
    } else if (m_e.m_pWindow) {
        // The music stream gives its open entry back before its set goes.
        if (kind == FILE_SET_MUSIC) m_e.ReleaseMusicFile();
        opened = m_e.m_pWindow->ReopenFileSet(kind, name);
    }
    if (!opened) m_e.Fail(FileSetUnusableMessage(kind, name));
    return true;
}
