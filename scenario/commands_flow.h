#pragma once
// The flow commands: the end, scenario jumps, calls and returns, labels and subroutines.
#include <cstdint>
#include <optional>

class CDispatchTable;
class CScenarioEngine;

class CFlowCommands {
public:
    explicit CFlowCommands(CScenarioEngine& engine);
    void Register(CDispatchTable& table);

private:
    bool CmdEnd();
    bool CmdJumpScenario();
    bool CmdCallScenario();
    bool CmdReturnScenario();
    bool CmdGoto();
    bool CmdGosub();
    bool CmdReturn();
    bool CmdOnGoto();
    bool CmdOnGosub();
    // The label an indexed jump picks; nullopt when the index is outside its list.
    std::optional<uint16_t> FetchIndexedLabel();

    CScenarioEngine& m_e;
};
