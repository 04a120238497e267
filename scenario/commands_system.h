#pragma once
// The system commands that reach past the story: a resource set switched to
// another base name.
class CDispatchTable;
class CScenarioEngine;

class CSystemCommands {
public:
    explicit CSystemCommands(CScenarioEngine& engine) : m_e(engine) {}
    void Register(CDispatchTable& table);

private:
    bool CmdSwitchFileSet();

    CScenarioEngine& m_e;
};
