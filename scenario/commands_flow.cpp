#include "scenario/commands_flow.h"
#include "core/system_messages.h"
#include "scenario/dispatch_table.h"
#include "scenario/engine_window.h"
#include "scenario/scenario_engine.h"

CFlowCommands::CFlowCommands(CScenarioEngine& engine) : m_e(engine) {}

void CFlowCommands::Register(CDispatchTable& table) {
    table.Bind<&CFlowCommands::CmdEnd>(0x00, *this);
    table.Bind<&CFlowCommands::CmdJumpScenario>(0x01, *this);
    table.Bind<&CFlowCommands::CmdCallScenario>(0x02, *this);
    table.Bind<&CFlowCommands::CmdReturnScenario>(0x03, *this);
    table.Bind<&CFlowCommands::CmdGoto>(0x04, *this);
    table.Bind<&CFlowCommands::CmdGosub>(0x05, *this);
    table.Bind<&CFlowCommands::CmdReturn>(0x06, *this);
    table.Bind<&CFlowCommands::CmdOnGoto>(0x07, *this);
    table.Bind<&CFlowCommands::CmdOnGosub>(0x08, *this);
}

bool CFlowCommands::CmdEnd() {
    // The program counter stays here: after a refused quit question the next pass asks again.
    if (m_e.m_pWindow) m_e.m_pWindow->PostClose();
    m_e.Resume();
    return false;
}

bool CFlowCommands::CmdJumpScenario() {
    const std::string name = m_e.FetchName();
    m_e.Resume();
    // A jump does not come back, so the stacks are emptied before the new scenario loads;
    // CmdCallScenario leaves them alone.
    m_e.ResetStacks();
    m_e.LoadScenario(name);
    return false;
}

bool CFlowCommands::CmdCallScenario() {
    const std::string name = m_e.FetchName();
    m_e.Resume();
    // The return point is the instruction after this one.
    m_e.m_nPc = m_e.ReturnPoint();
    m_e.CallScenario(name);
    return false;
}

bool CFlowCommands::CmdReturnScenario() {
    m_e.Resume();
    m_e.ReturnScenario();
    return false;
}

bool CFlowCommands::CmdGoto() {
    const uint16_t label = m_e.FetchWord();
    m_e.Resume();
    m_e.JumpToLabel(label);
    return false;
}

bool CFlowCommands::CmdGosub() {
    const uint16_t label = m_e.FetchWord();
    m_e.Resume();
    // A label outside the table goes straight to JumpToLabel with nothing pushed, so a jump that
    // has no target leaves no return point on the stack.
    if (label >= m_e.m_image.labels.size()) return m_e.JumpToLabel(label);
    if (m_e.PushSubroutine(m_e.ReturnPoint())) m_e.JumpToLabel(label);
    return false;
}

bool CFlowCommands::CmdReturn() {
    m_e.Resume();
    if (m_e.m_subStack.empty()) {
        m_e.Fail(MSG_NO_SUBROUTINE_RETURN);
        return false;
    }
    const uint32_t offset = m_e.m_subStack.back();
    m_e.m_subStack.pop_back();
    m_e.JumpToOffset(offset);
    return false;
}

// The operands are an index, a count and then that many two-byte labels. With index 2 and count 3,
// four bytes are skipped and the third label is read.
std::optional<uint16_t> CFlowCommands::FetchIndexedLabel() {
    const int32_t index = m_e.FetchValue();
    const uint8_t count = m_e.FetchByte();
    m_e.Resume();
    // With a count of 3, both -1 and 3 pick nothing. An empty list picks nothing for any index.
    if (index < 0 || index >= count) return std::nullopt;
    m_e.m_reader.Skip(2 * size_t(index));
    const uint16_t label = m_e.FetchWord();
    // A list cut short fails the reader, and that counts as no label, so a bad read is not used as
    // a jump target.
    if (!m_e.m_reader.ok()) return std::nullopt;
    return label;
}

bool CFlowCommands::CmdOnGoto() {
    const std::optional<uint16_t> label = FetchIndexedLabel();
    if (!label) return true;
    m_e.JumpToLabel(*label);
    return false;
}

bool CFlowCommands::CmdOnGosub() {
    const std::optional<uint16_t> found = FetchIndexedLabel();
    if (!found) return true;
    const uint16_t label = *found;
    if (label >= m_e.m_image.labels.size()) return m_e.JumpToLabel(label);
    // ReturnPoint is the instruction after this one, so labels left unread in the list do not
    // affect where the subroutine returns.
    if (m_e.PushSubroutine(m_e.ReturnPoint())) m_e.JumpToLabel(label);
    return false;
}
