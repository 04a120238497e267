/*
 * Builds the engine's opcode table and supplies the two fallback handlers for it. The table keeps
 * raw pointers to the engine and its command groups, so both must outlive any Run. Decode-only
 * commands are bound first, then the groups' own handlers, and the unknown handler takes the rest.
 */
#include "scenario/command_groups.h"
#include "scenario/command_table.h"
#include "scenario/dispatch_table.h"
#include "scenario/operand_decoder.h"
#include "scenario/scenario_engine.h"

void CScenarioEngine::BuildDispatch() {
    m_pGroups = std::make_unique<CCommandGroups>(*this);
    for (const CommandInfo& command : AllCommands())
        if (command.run == CommandRun::DecodeOnly)
            m_dispatch.Bind<&CScenarioEngine::CmdDecodeOnly>(command.opcode, *this, CDispatchTable::Binding::DecodeOnly);
    m_pGroups->Register(m_dispatch);
    // Has to come last: it fills the whole remainder of the table, so any Bind after it would
    // abort.
    m_dispatch.BindRest<&CScenarioEngine::CmdUnknown>(*this);
}

// The operands are decoded (value operands resolved, so random ones advance
// the shared sequence) and the engine goes on.
bool CScenarioEngine::CmdDecodeOnly() {
    // While a handler runs, m_nState is taken as its opcode.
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

void CScenarioEngine::HoldDrawLog(std::vector<uint8_t> blob) { m_pGroups->stage.HoldDrawLog(std::move(blob)); }

bool CScenarioEngine::HasDrawLog() const { return m_pGroups->stage.HasDrawLog(); }

bool CScenarioEngine::TransitionMusicPass() { return m_pGroups->stage.TransitionMusicPass(); }
