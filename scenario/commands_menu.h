#pragma once
// The menu commands: the save, load, configuration and title screens, the scenario's own
// yes/no question (whose answer the engine waits for), and whether a right
// click opens the game menu.
#include <cstdint>

class CDispatchTable;
class CScenarioEngine;

class CMenuCommands {
public:
    explicit CMenuCommands(CScenarioEngine& engine) : m_e(engine) {}
    void Register(CDispatchTable& table);

private:
    bool CmdConfirm();
    bool CmdOpenSaveLoadMenu();
    bool CmdOpenConfigMenu();
    bool CmdOpenTitleMenu();
    bool CmdEnableGameMenu();
    void OnConfirmAnswer(int answer);

    CScenarioEngine& m_e;
    int32_t m_nResultVar = 0;
};
