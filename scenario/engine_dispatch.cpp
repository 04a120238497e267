#include "scenario/command_table.h"
#include "scenario/operand_decoder.h"
#include "scenario/scenario_engine.h"
#include "scenario/value_operand.h"

void CScenarioEngine::BuildDispatch() {
    m_dispatch.fill(&CScenarioEngine::CmdUnknown);
    RegisterDecodeOnly();
    RegisterFlowCommands();
    RegisterCalcCommands();
    RegisterWaitCommands();
}

// Commands of the message windows, the stage, the cursor set, menus, sound and
// the ignored ones: their operands are decoded (value operands resolved, so
// random ones advance the shared sequence) and the engine goes on. Each
// subsystem's wiring replaces its group's entries.
void CScenarioEngine::RegisterDecodeOnly() {
    for (const CommandInfo& command : AllCommands()) m_dispatch[command.opcode] = &CScenarioEngine::CmdDecodeOnly;
}

bool CScenarioEngine::CmdDecodeOnly() {
    const CommandInfo* command = FindCommand(uint8_t(m_nState));
    std::vector<DecodedOperand> operands;
    DecodeOperands(*command, m_reader, operands);
    for (const DecodedOperand& op : operands)
        if (op.kind == 'v') ResolveValue(op.number);
    Resume();
    return true;
}

bool CScenarioEngine::CmdUnknown() {
    Resume();
    return true;
}
