#include "scenario/command_table.h"
#include "scenario/operand_decoder.h"
#include "scenario/scenario_engine.h"
#include "scenario/value_operand.h"

void CScenarioEngine::BuildDispatch() {
    m_dispatch.fill(&CScenarioEngine::CmdUnknown);
    // Groups whose subsystems are not wired yet: decoded and resumed. Each
    // subsystem's registration replaces its group's line; the ignored
    // commands stay decode-only for good.
    RegisterDecodeOnly(CommandGroup::Message);
    RegisterStageCommands();
    RegisterDecodeOnly(CommandGroup::Cursor);
    RegisterSoundCommands();
    RegisterDecodeOnly(CommandGroup::System);
    RegisterDecodeOnly(CommandGroup::Ignored);
    // Wired groups.
    RegisterFlowCommands();
    RegisterCalcCommands();
    RegisterWaitCommands();
    RegisterExternalCommands();
}

// The operands are decoded (value operands resolved, so random ones advance
// the shared sequence) and the engine goes on.
void CScenarioEngine::RegisterDecodeOnly(CommandGroup group) {
    for (const CommandInfo& command : AllCommands())
        if (command.group == group) m_dispatch[command.opcode] = &CScenarioEngine::CmdDecodeOnly;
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
