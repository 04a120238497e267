// The frame-animation commands: load, start, commit the shown frame, close.
#include <string>

#include "graphics/screen.h"
#include "scenario/commands_stage.h"
#include "scenario/dispatch_table.h"
#include "scenario/engine_window.h"
#include "scenario/scenario_engine.h"

namespace {

CKanPlayer* Player(CEngineWindow* window) {
    CScreen* stage = window ? window->Stage() : nullptr;
    // The player is a part of the stage, so the pointer is null only when the window or its stage
    // is missing, and it must not outlive that stage.
    return stage ? &stage->Kan() : nullptr;
}

}  // namespace

void CStageCommands::RegisterAnimCommands(CDispatchTable& table) {
    table.Bind<&CStageCommands::CmdAnimStart>(0x5c, *this);
    table.Bind<&CStageCommands::CmdAnimShow>(0x5d, *this);
    table.Bind<&CStageCommands::CmdAnimLoad>(0x65, *this);
    table.Bind<&CStageCommands::CmdAnimClose>(0x69, *this);
}

bool CStageCommands::CmdAnimStart() {
    // These five bytes are not used, but they stand before the selector and have to be read past
    // to reach it.
    for (int i = 0; i < 5; ++i) m_e.FetchByte();
    const int32_t selector = m_e.FetchValue();
    if (CKanPlayer* kan = Player(m_e.m_pWindow)) kan->Start(uint32_t(selector));
    m_e.Resume();
    return true;
}

bool CStageCommands::CmdAnimShow() {
    if (CKanPlayer* kan = Player(m_e.m_pWindow)) kan->CommitFrame();
    m_e.Resume();
    return true;
}

bool CStageCommands::CmdAnimLoad() {
    for (int i = 0; i < 4; ++i) m_e.FetchByte();
    std::string name = m_e.FetchName();
    // The name is cut at its first dot, so "a.b.c" becomes "a.Kan". Without a dot, find returns
    // npos and substr keeps the whole name.
    name = name.substr(0, name.find('.')) + ".Kan";
    // A file that cannot be loaded leaves the player empty, without a word.
    if (CKanPlayer* kan = Player(m_e.m_pWindow)) kan->Load(name.c_str());
    m_e.Resume();
    return true;
}

bool CStageCommands::CmdAnimClose() {
    if (CKanPlayer* kan = Player(m_e.m_pWindow)) kan->Reset();
    m_e.Resume();
    return true;
}
