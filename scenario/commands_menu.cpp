#include "scenario/commands_menu.h"

#include "scenario/dispatch_table.h"
#include "scenario/engine_window.h"
#include "scenario/scenario_engine.h"

namespace {
constexpr uint8_t OP_CONFIRM = 0xb3;
}

void CMenuCommands::Register(CDispatchTable& table) {
    table.Bind<&CMenuCommands::CmdConfirm>(OP_CONFIRM, *this);
    table.Bind<&CMenuCommands::CmdOpenSaveLoadMenu>(0xe5, *this);
    table.Bind<&CMenuCommands::CmdOpenConfigMenu>(0xe6, *this);
    table.Bind<&CMenuCommands::CmdOpenTitleMenu>(0xe9, *this);
    table.Bind<&CMenuCommands::CmdEnableGameMenu>(0xf4, *this);
}

bool CMenuCommands::CmdConfirm() {
    const int32_t variable = m_e.FetchValue();
    m_e.FetchLine();  // the question is part of the mode's picture
    const uint8_t mode = m_e.FetchByte();
    CEngineWindow* window = m_e.Window();
    if (window && window->IsConfirmMenuOpen()) {
        m_e.Resume();
        return true;
    }
    m_nResultVar = variable;
    // A question that cannot be shown (an unknown mode, a missing picture)
    // would never be answered: it counts as no, so the scenario goes on.
    if (!window || !window->OpenConfirmMenu(mode, [this](int answer) { OnConfirmAnswer(answer); }))
        OnConfirmAnswer(0);
    return true;
}

void CMenuCommands::OnConfirmAnswer(int answer) {
    m_e.SetVariable(m_nResultVar, answer);
    m_e.ResumeFrom(OP_CONFIRM);
}

// 0 and 2 the save screen, 1 and 3 the load screen, anything else none.
bool CMenuCommands::CmdOpenSaveLoadMenu() {
    const uint8_t which = m_e.FetchByte();
    if (CEngineWindow* window = m_e.Window()) {
        if (which == 0 || which == 2) window->OpenSaveMenu();
        else if (which == 1 || which == 3) window->OpenLoadMenu();
    }
    m_e.Resume();
    return true;
}

bool CMenuCommands::CmdOpenConfigMenu() {
    if (m_e.Window()) m_e.Window()->OpenConfigMenu();
    m_e.Resume();
    return true;
}

bool CMenuCommands::CmdOpenTitleMenu() {
    const int32_t variable = m_e.FetchValue();
    if (m_e.Window()) m_e.Window()->OpenTitleMenu(variable);
    m_e.Resume();
    return true;
}

bool CMenuCommands::CmdEnableGameMenu() {
    const uint8_t on = m_e.FetchByte();
    if (m_e.Window()) m_e.Window()->SetRightClickMenu(on != 0);
    m_e.Resume();
    return true;
}
