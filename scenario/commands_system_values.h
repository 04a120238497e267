#pragma once
// The system values: the player's settings and modes a scenario sets, tests and reads.
class CDispatchTable;
class CScenarioEngine;

class CSystemValueCommands {
public:
    explicit CSystemValueCommands(CScenarioEngine& engine);
    void Register(CDispatchTable& table);

private:
    bool CmdSetSystemValue();
    bool CmdIfSystemValue();
    bool CmdGetSystemState();
    void ApplySystemValue(int index, int value);
    bool TestSystemValue(int index, int value) const;

    CScenarioEngine& m_e;
};
