#pragma once
// The global areas of the save file: flags and variables kept across games.
#include <cstdint>

class CDispatchTable;
class CScenarioEngine;

class CGlobalCommands {
public:
    explicit CGlobalCommands(CScenarioEngine& engine);
    void Register(CDispatchTable& table);

private:
    bool CmdSaveGlobalFlags();
    bool CmdLoadGlobalFlags();
    bool CmdOpenGlobalArea();
    bool CmdSaveGlobalRange();
    bool CmdLoadGlobalRange();
    void GlobalRange(bool save);

    // The sizes of the global areas, from the save file until the scenario opens them.
    uint16_t m_nGlobalFlags = 0;
    uint16_t m_nGlobalVars = 0;

    CScenarioEngine& m_e;
};
